#pragma once
// Locale-aware case mapping of UTF-8 text, through ICU: the rules of the locale's language
// (Turkish "i" upper-cases to "İ", Lithuanian keeps dots), not only the default rules.
// Malformed UTF-8 is read as U+FFFD per bad sequence; nothing here fails.

#include <string>
#include <string_view>

#include "Platform/foundation/Locale.h"

namespace platform {

std::string uppercased(std::string_view text, const Locale& locale);
std::string lowercased(std::string_view text, const Locale& locale);

}  // namespace platform
