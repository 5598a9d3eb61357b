/*
 * Splits, decodes, compares and trims UTF-8 text with ICU. Code point functions mostly go through
 * codePointAt(), which turns malformed bytes into a flagged U+FFFD, while normalisation and
 * lower-casing convert the whole text to UTF-16 and back. Grapheme and trimming results are views
 * into the caller's text, which must outlive them. Character sets wrap a frozen ICU set that is
 * hidden from the header.
 */
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// ICU reports failures only for allocation or bad arguments built into this file; either is a
// programming error, not something a caller could recover from.
void requireSuccess(UErrorCode status, const char* what) {
  // U_FAILURE is true for errors only; ICU's warning codes pass.
  if (U_FAILURE(status)) {
    fatalError(std::string("platform: ICU failure in ") + what + ": " + u_errorName(status));
  }
}

// Creating a break iterator is costly; each thread keeps one and resets its text.
icu::BreakIterator& characterBreakIterator() {
  // The lambda runs once per thread, on first use. A break iterator holds its text and position,
  // so threads cannot share one.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    requireSuccess(status, "createCharacterInstance");
    return it;
  }();
  return *iterator;
}

}  // namespace

// Over a UTF-8 UText the iterator's boundaries are byte offsets, so they slice `text` directly.
// For "e" + U+0301 + "x" (1 + 2 + 1 bytes) the boundaries are 0, 3 and 4, giving views of 3 bytes
// and 1 byte.
std::vector<std::string_view> graphemes(std::string_view text) {
  std::vector<std::string_view> result;
  if (text.empty()) return result;
  UErrorCode status = U_ZERO_ERROR;
  UText utext = UTEXT_INITIALIZER;
  utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
  requireSuccess(status, "utext_openUTF8");
  icu::BreakIterator& it = characterBreakIterator();
  it.setText(&utext, status);
  requireSuccess(status, "BreakIterator::setText");
  int32_t start = it.first();
  for (int32_t end = it.next(); end != icu::BreakIterator::DONE; start = end, end = it.next()) {
    result.push_back(text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
  }
  // Detach the iterator from the stack UText before it goes away.
  UText empty = UTEXT_INITIALIZER;
  utext_openUTF8(&empty, "", 0, &status);
  it.setText(&empty, status);
  utext_close(&empty);
  utext_close(&utext);
  return result;
}

// Needs offset < text.size(), or the subtraction for the window wraps. For a three-byte character
// at offset 5, i ends at 3 and the result covers bytes [5, 8).
CodePointAt codePointAt(std::string_view text, size_t offset) {
  // U8_NEXT counts in int32_t; a window of the few bytes one code point can take keeps any
  // offset of a long text in range.
  const size_t window = std::min<size_t>(text.size() - offset, U8_MAX_LENGTH);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data() + offset);
  int32_t i = 0;
  UChar32 c;
  // Sets c negative for a malformed sequence but still moves i forward by at least one byte, so a
  // walk over bad input ends.
  U8_NEXT(s, i, static_cast<int32_t>(window), c);
  CodePointAt out;
  out.begin = offset;
  out.end = offset + static_cast<size_t>(i);
  // The flag is what tells a bad sequence from a genuine U+FFFD in the text, since both have the
  // same value.
  out.wellFormed = c >= 0;
  out.value = c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
  return out;
}

std::vector<CodePointAt> codePointsWithOffsets(std::string_view text) {
  std::vector<CodePointAt> result;
  for (const CodePointAt& c : CodePointWalk(text)) result.push_back(c);
  return result;
}

size_t firstMalformedOffset(std::string_view text) {
  for (const CodePointAt& c : CodePointWalk(text)) {
    if (!c.wellFormed) return c.begin;
  }
  return text.size();
}

std::u32string codePoints(std::string_view text) {
  std::u32string result;
  // Each code point takes at least one byte, so the byte count is an upper bound and the loop does
  // not reallocate.
  result.reserve(text.size());
  for (const CodePointAt& c : CodePointWalk(text)) result.push_back(c.value);
  return result;
}

void appendUTF8(std::string& out, char32_t codePoint) {
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(buffer, n, U8_MAX_LENGTH, static_cast<UChar32>(codePoint), error);
  // Surrogates and values above U+10FFFF have no UTF-8 form; U+FFFD is appended in their place.
  if (error) {
    out += "\xEF\xBF\xBD";
    return;
  }
  out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

std::string lowercased(std::string_view text) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The text is mapped as a whole because some mappings depend on context: a capital sigma at the
  // end of a word becomes the final form.
  s.toLower(icu::Locale::getRoot());
  std::string out;
  s.toUTF8String(out);
  return out;
}

namespace {

// `text` in the form of the normaliser that `instance` gives (ICU's NFC or NFD getter).
icu::UnicodeString normalizedWith(const icu::Normalizer2* (*instance)(UErrorCode&), const char* name,
                                  std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  // The normaliser is a shared instance owned by ICU and must not be deleted.
  const icu::Normalizer2* normalizer = instance(status);
  requireSuccess(status, name);
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  icu::UnicodeString n = normalizer->normalize(s, status);
  requireSuccess(status, "normalize");
  return n;
}

icu::UnicodeString nfcNormalized(std::string_view text) {
  return normalizedWith(&icu::Normalizer2::getNFCInstance, "getNFCInstance", text);
}

}  // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
  // Identical bytes skip the normalisation. Otherwise malformed sequences become U+FFFD first, so
  // texts with different bad bytes can still be equal.
  if (a == b) return true;
  return nfcNormalized(a) == nfcNormalized(b);
}

// In UTF-16 units U+10000 begins with D800 and would sort before U+FF01; by code point it sorts
// after it.
int canonicalCompare(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  // Code point order, not UTF-16 unit order: the two differ above U+FFFF.
  return nfcNormalized(a).compareCodePointOrder(nfcNormalized(b));
}

std::string canonicalDecomposition(std::string_view text) {
  const icu::UnicodeString n = normalizedWith(&icu::Normalizer2::getNFDInstance, "getNFDInstance", text);
  std::string out;
  n.toUTF8String(out);
  return out;
}

// Decodes inwards from both ends and stops at the first code point outside the set. With
// whitespaces(), "  a b " (6 bytes) gives begin 2 and end 5, so "a b" remains with its inner
// space. A malformed sequence also stops the trimming, even if the set contains U+FFFD.
std::string_view trimmingCharacters(std::string_view text, const CharacterSet& set) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !set.contains(static_cast<char32_t>(c))) break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    // Bounded by begin, so the backward pass does not re-enter the part already trimmed. When
    // every code point is in the set, begin reaches length and the result is empty.
    U8_PREV(s, begin, previous, c);
    if (c < 0 || !set.contains(static_cast<char32_t>(c))) break;
    end = previous;
  }
  return text.substr(static_cast<size_t>(begin), static_cast<size_t>(end - begin));
}

struct CharacterSet::Impl {
  icu::UnicodeSet set;
};

CharacterSet CharacterSet::fromPattern(const char16_t* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  auto impl = std::make_unique<Impl>(Impl{icu::UnicodeSet(icu::UnicodeString(pattern), status)});
  requireSuccess(status, "UnicodeSet pattern");
  // A frozen set can no longer be changed, which lets threads read it at the same time without a
  // lock.
  impl->set.freeze();
  return CharacterSet(std::move(impl));
}

CharacterSet::CharacterSet(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Copies get their own Impl. The source must not be moved-from, as its impl_ would be null.
CharacterSet::CharacterSet(const CharacterSet& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
CharacterSet& CharacterSet::operator=(const CharacterSet& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr needs the
// complete Impl to delete it.
CharacterSet::CharacterSet(CharacterSet&&) noexcept = default;
CharacterSet& CharacterSet::operator=(CharacterSet&&) noexcept = default;
CharacterSet::~CharacterSet() = default;

// Like the other standard sets, built from its pattern on the first call and shared afterwards;
// initialising a static local is thread-safe.
const CharacterSet& CharacterSet::alphanumerics() {
  static const CharacterSet set = fromPattern(u"[[:L:][:M:][:N:]]");
  return set;
}
const CharacterSet& CharacterSet::letters() {
  static const CharacterSet set = fromPattern(u"[[:L:][:M:]]");
  return set;
}
const CharacterSet& CharacterSet::whitespaces() {
  static const CharacterSet set = fromPattern(u"[[:Zs:]\\u0009]");
  return set;
}
const CharacterSet& CharacterSet::newlines() {
  static const CharacterSet set = fromPattern(u"[\\u000A-\\u000D\\u0085\\u2028\\u2029]");
  return set;
}
const CharacterSet& CharacterSet::whitespacesAndNewlines() {
  static const CharacterSet set = fromPattern(u"[[:Zs:]\\u0009-\\u000D\\u0085\\u2028\\u2029]");
  return set;
}
const CharacterSet& CharacterSet::uppercaseLetters() {
  static const CharacterSet set = fromPattern(u"[[:Lu:][:Lt:]]");
  return set;
}

// Repeated characters have no further effect, and malformed bytes in `characters` add U+FFFD to
// the set.
CharacterSet CharacterSet::withCharactersInString(std::string_view characters) {
  auto impl = std::make_unique<Impl>();
  for (char32_t c : codePoints(characters)) impl->set.add(static_cast<UChar32>(c));
  impl->set.freeze();
  return CharacterSet(std::move(impl));
}

bool CharacterSet::contains(char32_t codePoint) const { return impl_->set.contains(static_cast<UChar32>(codePoint)); }

// Malformed bytes are tested as U+FFFD here, unlike in trimmingCharacters(). Empty text gives
// false.
bool CharacterSet::containsAnyOf(std::string_view text) const {
  for (char32_t c : codePoints(text)) {
    if (contains(c)) return true;
  }
  return false;
}

}  // namespace platform
