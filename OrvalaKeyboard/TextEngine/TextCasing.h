#pragma once
// Re-casing a candidate for a one-shot or automatic shift.

#include <string>
#include <string_view>

#include "Platform/foundation/Locale.h"

namespace orvala {

// Only the first character upper-cased by the locale's rules; the rest is kept as it is, so
// "iPhone" and "NASA" keep their inner capitals.
std::string capitalizedFirstCharacter(std::string_view text, const platform::Locale& locale);

}  // namespace orvala
