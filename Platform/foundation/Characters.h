#pragma once
// Unicode text primitives over UTF-8 strings, through ICU: user-perceived characters (extended
// grapheme clusters), code points, the standard character sets and case mapping.
// Malformed UTF-8 is read as U+FFFD per bad sequence; nothing here fails.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The string split into its extended grapheme clusters, as views into `text`, in order.
std::vector<std::string_view> graphemes(std::string_view text);

// The code points of `text` in order.
std::u32string codePoints(std::string_view text);

// Appends one code point as UTF-8.
void appendUTF8(std::string& out, char32_t codePoint);

// Lower-cased with the default (root) rules, not a particular language's.
std::string lowercased(std::string_view text);

// Equal after canonical normalisation (NFC): "é" precomposed equals "e" + U+0301.
bool canonicallyEqual(std::string_view a, std::string_view b);

class CharacterSet;

// `text` without the leading and trailing code points that are in `set`.
std::string_view trimmingCharacters(std::string_view text, const CharacterSet& set);

// An immutable set of code points. Safe to share between threads.
class CharacterSet {
 public:
  // Unicode letters, marks and numbers (general categories L, M, N).
  static const CharacterSet& alphanumerics();
  // Letters and marks (categories L, M).
  static const CharacterSet& letters();
  // Space separators (category Zs) and the tab; line breaks are not members.
  static const CharacterSet& whitespaces();
  // U+000A to U+000D, U+0085, U+2028 and U+2029.
  static const CharacterSet& newlines();
  // The union of whitespaces and newlines.
  static const CharacterSet& whitespacesAndNewlines();
  // Upper-case and title-case letters (categories Lu, Lt).
  static const CharacterSet& uppercaseLetters();
  // The code points of `characters`.
  static CharacterSet withCharactersInString(std::string_view characters);

  bool contains(char32_t codePoint) const;
  // True when some code point of `text` is a member.
  bool containsAnyOf(std::string_view text) const;

  CharacterSet(const CharacterSet&);
  CharacterSet& operator=(const CharacterSet&);
  CharacterSet(CharacterSet&&) noexcept;
  CharacterSet& operator=(CharacterSet&&) noexcept;
  ~CharacterSet();

 private:
  struct Impl;
  explicit CharacterSet(std::unique_ptr<Impl> impl);
  static CharacterSet fromPattern(const char16_t* pattern);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
