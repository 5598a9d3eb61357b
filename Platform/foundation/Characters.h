#pragma once
// Unicode text primitives over UTF-8 strings, through ICU: user-perceived characters (extended
// grapheme clusters), code points, the standard character sets and case mapping.
// Malformed UTF-8 is read as U+FFFD per bad sequence; nothing here fails.

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The string split into its extended grapheme clusters, as views into `text`, in order.
std::vector<std::string_view> graphemes(std::string_view text);

// The code points of `text` in order.
std::u32string codePoints(std::string_view text);

// One code point of a UTF-8 text and the bytes [begin, end) it takes there. A malformed sequence
// is one step of U+FFFD with `wellFormed` false.
struct CodePointAt {
  char32_t value = 0;
  size_t begin = 0;
  size_t end = 0;
  bool wellFormed = true;
};

// The code point that starts at byte `offset` of `text` (offset < text.size()).
CodePointAt codePointAt(std::string_view text, size_t offset);

// Walks the code points of `text` with their byte offsets, without copying it:
//   for (const CodePointAt& c : CodePointWalk(text)) ...
// The walk views `text`, which must outlive it.
class CodePointWalk {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CodePointAt;
    using difference_type = std::ptrdiff_t;
    using pointer = const CodePointAt*;
    using reference = const CodePointAt&;

    Iterator() = default;
    const CodePointAt& operator*() const { return current_; }
    const CodePointAt* operator->() const { return &current_; }
    Iterator& operator++() {
      load(current_.end);
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return current_.begin == other.current_.begin; }

   private:
    friend class CodePointWalk;
    Iterator(std::string_view text, size_t offset) : text_(text) { load(offset); }
    void load(size_t offset) {
      current_ = offset < text_.size() ? codePointAt(text_, offset) : CodePointAt{0, text_.size(), text_.size(), true};
    }
    std::string_view text_;
    CodePointAt current_{0, 0, 0, true};
  };

  explicit CodePointWalk(std::string_view text) : text_(text) {}
  Iterator begin() const { return Iterator(text_, 0); }
  Iterator end() const { return Iterator(text_, text_.size()); }

 private:
  std::string_view text_;
};

// The code points of `text` with their byte offsets, in order.
std::vector<CodePointAt> codePointsWithOffsets(std::string_view text);

// The byte offset of the first malformed UTF-8 sequence, or text.size() when there is none.
size_t firstMalformedOffset(std::string_view text);

// Appends one code point as UTF-8.
void appendUTF8(std::string& out, char32_t codePoint);

// Lower-cased with the default (root) rules, not a particular language's.
std::string lowercased(std::string_view text);

// Equal after canonical normalisation (NFC): "é" precomposed equals "e" + U+0301.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Orders texts by code point after canonical normalisation (NFC), so canonically equivalent texts
// compare equal; case-sensitive and the same in every locale (every capital letter of the Latin
// alphabet before every small one). Negative, zero or positive.
int canonicalCompare(std::string_view a, std::string_view b);

// The canonical decomposition (NFD) of `text`: canonically equal texts give the same bytes, so
// hashing this form agrees with canonicallyEqual.
std::string canonicalDecomposition(std::string_view text);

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
