#pragma once
// The locale of the current language. Key texts and long-press alternatives take their lower-
// and upper-case forms from it when they are built, so the keyboard controller sets it from the
// new language code before it loads that language's keyboards. Starts as "en".

#include <string>

#include "Platform/foundation/Locale.h"

namespace orvala {

// A copy of the current locale; safe from any thread (the keyboard uses it on the main thread).
platform::Locale globalLocale();
void setGlobalLocale(const std::string& localeIdentifier);

}  // namespace orvala
