/*
 * Converts UTF-8 to ICU's UTF-16 strings, maps the whole text by the locale's rules and converts
 * back, so the result may differ in byte length from the input.
 */
#include "Platform/foundation/CaseMapping.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform {
namespace {

icu::Locale icuLocale(const Locale& locale) {
  icu::Locale result = icu::Locale::createCanonical(locale.identifier().c_str());
  // An identifier ICU cannot turn into a locale falls back to the root locale's default rules.
  return result.isBogus() ? icu::Locale::getRoot() : result;
}

std::string toUTF8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString fromUTF8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string uppercased(std::string_view text, const Locale& locale) {
  icu::UnicodeString u = fromUTF8(text);
  u.toUpper(icuLocale(locale));
  return toUTF8(u);
}

std::string lowercased(std::string_view text, const Locale& locale) {
  icu::UnicodeString u = fromUTF8(text);
  u.toLower(icuLocale(locale));
  return toUTF8(u);
}

}  // namespace platform
