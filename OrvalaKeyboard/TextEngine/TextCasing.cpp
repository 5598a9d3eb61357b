#include "OrvalaKeyboard/TextEngine/TextCasing.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

icu::UnicodeString fromUTF8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string toUTF8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace

std::string uppercasedText(std::string_view text, const std::string& localeIdentifier) {
  icu::UnicodeString s = fromUTF8(text);
  s.toUpper(icu::Locale(localeIdentifier.c_str()));
  return toUTF8(s);
}

std::string lowercasedText(std::string_view text, const std::string& localeIdentifier) {
  icu::UnicodeString s = fromUTF8(text);
  s.toLower(icu::Locale(localeIdentifier.c_str()));
  return toUTF8(s);
}

std::string capitalizedFirstCharacter(std::string_view text, const std::string& localeIdentifier) {
  const auto characters = platform::graphemes(text);
  if (characters.empty()) return std::string(text);
  const std::string_view first = characters.front();
  std::string out = uppercasedText(first, localeIdentifier);
  out.append(text.substr(first.size()));
  return out;
}

}  // namespace orvala
