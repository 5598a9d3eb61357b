#pragma once
// Locale-aware re-casing of candidate and tap texts (ICU rules of the locale's language, so a
// Turkish "i" upper-cases to "İ").

#include <string>
#include <string_view>

namespace orvala {

std::string uppercasedText(std::string_view text, const std::string& localeIdentifier);
std::string lowercasedText(std::string_view text, const std::string& localeIdentifier);
// Only the first character upper-cased; the rest is kept as it is, so "iPhone" and "NASA" keep
// their inner capitals.
std::string capitalizedFirstCharacter(std::string_view text, const std::string& localeIdentifier);

}  // namespace orvala
