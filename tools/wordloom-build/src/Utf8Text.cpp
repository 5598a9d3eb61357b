/*
 * Checks, escapes, normalises and classifies UTF-8 text for the readers and the vocabulary code.
 * Unicode rules come from ICU, which works in UTF-16, so toNFC and foldCase convert there and
 * back, while the character tests walk code points and ignore malformed ones. normalizeText builds
 * on toNFC, and both upper-case tests share one predicate. No function keeps state between calls.
 */
#include "tools/wordloom-build/src/Utf8Text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <stdexcept>

#include "Platform/foundation/Characters.h"

namespace wordloombuild {

// An offset equal to the length means that nothing is malformed. badOffset is written only on
// failure and otherwise keeps its old value.
bool isValidUtf8(std::string_view bytes, size_t* badOffset) {
  const size_t bad = platform::firstMalformedOffset(bytes);
  if (bad == bytes.size()) return true;
  if (badOffset) *badOffset = bad;
  return false;
}

std::string escapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [&out](unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", value);
    out += buffer;
  };
  for (const platform::CodePointAt& c : platform::CodePointWalk(text)) {
    if (!c.wellFormed) {
      for (size_t b = c.begin; b < c.end; ++b) hex(static_cast<unsigned char>(text[b]));
    } else if (c.value < 0x20 || (c.value >= 0x7F && c.value <= 0x9F)) {
      // The code point is written, not its bytes: U+0085 is stored as C2 85 but comes out as \x85.
      hex(static_cast<unsigned>(c.value));
    } else {
      out.append(text.substr(c.begin, c.end - c.begin));
    }
  }
  return out;
}

std::string toNFC(std::string_view utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normaliser unavailable");
  const icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Text already in NFC goes back as its own bytes, without a second conversion.
  if (nfc->isNormalized(source, status) && U_SUCCESS(status)) return std::string(utf8);
  // ICU calls do nothing when handed a failed status, so an error from the check must be cleared
  // before normalising.
  status = U_ZERO_ERROR;
  const icu::UnicodeString normalized = nfc->normalize(source, status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU NFC normalisation failed");
  std::string out;
  normalized.toUTF8String(out);
  return out;
}

std::string normalizeText(std::string_view utf8) {
  std::string text = toNFC(utf8);
  static constexpr std::string_view kRightSingleQuote = "\xE2\x80\x99";  // U+2019
  static constexpr std::string_view kModifierApostrophe = "\xCA\xBC";    // U+02BC
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // In well-formed UTF-8 a lead byte never occurs inside another character, so testing at each
    // byte cannot match halfway through one. The 7 bytes of "don’t" become the 5 of "don't".
    const std::string_view rest(text.data() + i, text.size() - i);
    if (rest.starts_with(kRightSingleQuote)) {
      out += '\'';
      i += kRightSingleQuote.size();
    } else if (rest.starts_with(kModifierApostrophe)) {
      out += '\'';
      i += kModifierApostrophe.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string foldCase(std::string_view utf8) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // Folding can change the number of letters: "Straße" becomes "strasse".
  s.foldCase();
  std::string out;
  s.toUTF8String(out);
  return out;
}

namespace {

bool isUpperOrTitle(const platform::CodePointAt& c) {
  const auto value = static_cast<UChar32>(c.value);
  return c.wellFormed && (u_isupper(value) || u_istitle(value));
}

}  // namespace

bool startsUpperCase(std::string_view utf8) { return !utf8.empty() && isUpperOrTitle(platform::codePointAt(utf8, 0)); }

bool hasUpperCase(std::string_view utf8) {
  for (const platform::CodePointAt& c : platform::CodePointWalk(utf8)) {
    if (isUpperOrTitle(c)) return true;
  }
  return false;
}

bool hasLetter(std::string_view utf8) {
  for (const platform::CodePointAt& c : platform::CodePointWalk(utf8)) {
    if (c.wellFormed && u_isalpha(static_cast<UChar32>(c.value))) return true;
  }
  return false;
}

}  // namespace wordloombuild
