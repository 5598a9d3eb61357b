#pragma once
// The date form of the keyboard's records (usage analytics): "yyyy-MM-dd HH:mm:ss.SSS" in the
// "en_US" locale and the device's time zone, without a zone designator.

#include "Platform/foundation/DateFormatter.h"

namespace orvala {

// A new formatter on each call, so callers may change theirs freely.
platform::DateFormatter localizedDateFormatter();

}  // namespace orvala
