// Unicode over ICU: conversions between UTF-8, UTF-16 and UTF-32, case mapping, normalisation
// and the per-thread break iterators.
#include "util.h"

#include <cstdlib>
#include <cstring>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "util_breaks.h"

// =============================================================================================
// Conversions

namespace {

// Counts a null text as empty, which lets the case and normalisation functions accept null.
int32_t utf16Length(const UChar* text) { return text == nullptr ? 0 : u_strlen(text); }

void setLength(int32_t* outLength, int32_t length) {
  if (outLength != nullptr) {
    *outLength = length;
  }
}

// Runs an ICU string function into a buffer that starts at `step` units and grows by `step`
// while ICU reports an overflow. Answers NULL when ICU fails otherwise.
template <typename Unit, typename Fn>
Unit* growingConvert(int32_t step, int32_t* outLength, Fn fn) {
  // A step of at least 1 guarantees that each retry has more room than the last.
  step = std::max<int32_t>(step, 1);
  int32_t capacity = step;
  for (;;) {
    auto* out = static_cast<Unit*>(feMalloc(sizeof(Unit) * capacity));
    UErrorCode uErr = U_ZERO_ERROR;
    // Each round starts over in a new buffer, so `fn` must be repeatable and may not rely on
    // output from an earlier round.
    int32_t length = fn(out, capacity, &uErr);
    // An exactly full buffer is not terminated: grow once more to keep the terminator.
    if (uErr == U_BUFFER_OVERFLOW_ERROR || uErr == U_STRING_NOT_TERMINATED_WARNING ||
        (U_SUCCESS(uErr) && length >= capacity)) {
      std::free(out);
      capacity += step;
      continue;
    }
    // Null is returned without touching `outLength`, so callers must check the pointer before
    // using the length.
    if (U_FAILURE(uErr)) {
      std::free(out);
      return nullptr;
    }
    // The test above ensures that length is below capacity, so the terminator fits. The buffer now
    // belongs to the caller, who releases it with free().
    out[length] = 0;
    setLength(outLength, length);
    return out;
  }
}

}  // namespace

UChar* feUTF16FromUTF8(const char* utf8, int32_t* outLength) {
  if (utf8 == nullptr) {
    return nullptr;
  }
  int32_t n = static_cast<int32_t>(std::strlen(utf8));
  // One round is enough, since n bytes of UTF-8 never give more than n UTF-16 units: "é" is two
  // bytes and one unit. Malformed input makes ICU fail, and the result is null.
  return growingConvert<UChar>(n + 1, outLength, [&](UChar* out, int32_t cap, UErrorCode* e) {
    int32_t len = 0;
    u_strFromUTF8(out, cap, &len, utf8, n, e);
    return len;
  });
}

char* feUTF16ToUTF8(const UChar* utf16, int32_t* outLength) {
  if (utf16 == nullptr) {
    return nullptr;
  }
  // One unit can take three bytes, so this may need several rounds. For "€", n is 1 and the first
  // buffer holds 2; the 3 bytes overflow it, and the next one of 4 has room for them and the
  // terminator.
  int32_t n = utf16Length(utf16);
  // Unpaired surrogates (possible in layout glyph strings) become U+FFFD rather than failing.
  char* out = growingConvert<char>(n + 1, outLength, [&](char* buf, int32_t cap, UErrorCode* e) {
    int32_t len = 0;
    u_strToUTF8WithSub(buf, cap, &len, utf16, n, 0xFFFD, nullptr, e);
    return len;
  });
  FE_ASSERT(out != NULL);
  return out;
}

UChar32* feUTF32FromUTF16(const UChar* utf16, int32_t* outLength) {
  if (utf16 == nullptr) {
    return nullptr;
  }
  int32_t n = utf16Length(utf16);
  // Code points are never more numerous than units, so the first buffer suffices. No substitute is
  // given here, so an unpaired surrogate yields null, unlike in feUTF16ToUTF8.
  return growingConvert<UChar32>(n + 1, outLength, [&](UChar32* out, int32_t cap, UErrorCode* e) {
    int32_t len = 0;
    u_strToUTF32(out, cap, &len, utf16, n, e);
    return len;
  });
}

UChar* feUTF16FromUTF32(const UChar32* utf32, int32_t* outLength) {
  if (utf32 == nullptr) {
    return nullptr;
  }
  int32_t n = 0;
  // The input must end with a zero code point, which is the only sign of its length.
  while (utf32[n] != 0) {
    n++;
  }
  // A code point above U+FFFF takes two units, so twice the count plus a terminator covers the
  // worst case.
  return growingConvert<UChar>(2 * n + 1, outLength, [&](UChar* out, int32_t cap, UErrorCode* e) {
    int32_t len = 0;
    u_strFromUTF32(out, cap, &len, utf32, n, e);
    return len;
  });
}

// Writes one code point as a terminated string and returns its units: U+1F600 gives D83D DE00 and
// 2. Invalid values give an empty string and 0. Three units hold the longest result, a pair and
// its terminator.
int32_t feUTF16FromCodePoint(UChar32 codePoint, UChar out[3]) {
  out[0] = 0;
  // Surrogates need their own test because U16_APPEND would store one as an ordinary single unit.
  if (codePoint < 0 || codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) {
    return 0;
  }
  int32_t length = 0;
  UBool isError = false;
  // The limit of 2 keeps the third unit free for the terminator.
  U16_APPEND(out, length, 2, codePoint, isError);
  if (isError) {
    out[0] = 0;
    return 0;
  }
  out[length] = 0;
  return length;
}

// A surrogate pair counts once, so the result can be smaller than the string's length in units.
int32_t feUTF16CountCodePoints(const UChar* utf16) { return utf16 == nullptr ? 0 : u_countChar32(utf16, -1); }

// =============================================================================================
// Case mapping and normalisation

UChar* feUTF16ToLower(const UChar* text, const char* locale, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    // A null locale becomes "", ICU's root locale; passing null on would select the process's
    // default locale and make results depend on the machine. A null text yields an allocated empty
    // string, not null.
    return u_strToLower(buf, cap, text != nullptr ? text : u"", n, locale != nullptr ? locale : "", e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

UChar* feUTF16ToUpper(const UChar* text, const char* locale, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    // Upper-casing can lengthen the text. "ß" becomes "SS", which exactly fills the first buffer
    // of 2 units, so a second round with 4 makes room for the terminator.
    return u_strToUpper(buf, cap, text != nullptr ? text : u"", n, locale != nullptr ? locale : "", e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

// Decomposition can lengthen the text as well: a precomposed "é" becomes two units in NFD. The
// growing buffer absorbs this.
UChar* feUTF16ToNorm(const UChar* text, const UNormalizer2* normalizer, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    return unorm2_normalize(normalizer, text != nullptr ? text : u"", n, buf, cap, e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

namespace {

// The instance belongs to ICU and is shared, so it must not be closed.
const UNormalizer2* nfc() {
  UErrorCode uErr = U_ZERO_ERROR;
  const UNormalizer2* normalizer = unorm2_getNFCInstance(&uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  return normalizer;
}

const UNormalizer2* nfd() {
  UErrorCode uErr = U_ZERO_ERROR;
  const UNormalizer2* normalizer = unorm2_getNFDInstance(&uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  return normalizer;
}

UChar* utf8ToLowerNorm(const char* utf8, const char* locale, const UNormalizer2* normalizer, int32_t* outLength) {
  UChar* utf16 = feUTF16FromUTF8(utf8);
  if (utf16 == nullptr) {
    return nullptr;
  }
  UChar* lower = feUTF16ToLower(utf16, locale);
  // Normalising comes last because lower-casing can itself produce text that is not normalised.
  // `outLength` therefore describes the final string and not a step on the way.
  UChar* out = feUTF16ToNorm(lower, normalizer, outLength);
  std::free(utf16);
  std::free(lower);
  return out;
}

// Goes through UTF-16, where ICU's case functions work. Null or malformed input gives null;
// otherwise the caller owns the result.
char* utf8CaseMap(const char* utf8, const char* locale, bool upper) {
  UChar* utf16 = feUTF16FromUTF8(utf8);
  if (utf16 == nullptr) {
    return nullptr;
  }
  UChar* mapped = upper ? feUTF16ToUpper(utf16, locale) : feUTF16ToLower(utf16, locale);
  char* out = feUTF16ToUTF8(mapped);
  std::free(utf16);
  std::free(mapped);
  return out;
}

}  // namespace

UChar* feUTF16ToNFCNorm(const UChar* text, int32_t* outLength) { return feUTF16ToNorm(text, nfc(), outLength); }

UChar* feUTF16ToNFDNorm(const UChar* text, int32_t* outLength) { return feUTF16ToNorm(text, nfd(), outLength); }

UChar* feUTF8ToLowerNFCNorm(const char* utf8, const char* locale, int32_t* outLength) {
  return utf8ToLowerNorm(utf8, locale, nfc(), outLength);
}

UChar* feUTF8ToLowerNFDNorm(const char* utf8, const char* locale, int32_t* outLength) {
  return utf8ToLowerNorm(utf8, locale, nfd(), outLength);
}

char* feUTF8ToUTF8NFC(const char* utf8) {
  UChar* utf16 = feUTF16FromUTF8(utf8);
  if (utf16 == nullptr) {
    return nullptr;
  }
  // Composes without changing case: "e" followed by a combining acute accent comes back as the
  // single character "é".
  UChar* composed = feUTF16ToNFCNorm(utf16);
  char* out = feUTF16ToUTF8(composed);
  std::free(utf16);
  std::free(composed);
  return out;
}

char* feUTF8ToLower(const char* utf8, const char* locale) { return utf8CaseMap(utf8, locale, false); }

char* feUTF8ToUpper(const char* utf8, const char* locale) { return utf8CaseMap(utf8, locale, true); }

namespace {

// The text with its first code point case-mapped in the locale (ICU's full mapping, so the
// first character may become several) and the rest copied as it stands.
char* utf8FirstCharacterCaseMap(const char* utf8, const char* locale, bool upper) {
  if (utf8 == nullptr) {
    return nullptr;
  }
  const int32_t length = static_cast<int32_t>(std::strlen(utf8));
  // Becomes the byte length of the first character, for example 2 for "élan". For an empty text it
  // stays 0, and the result is an allocated empty string.
  int32_t end = 0;
  UChar32 first = 0;
  if (length > 0) {
    U8_NEXT(utf8, end, length, first);
    // U8_NEXT gives a negative value for a malformed sequence. Only the first character is checked
    // this way; bytes after it are copied without validation.
    if (first < 0) {
      return nullptr;
    }
  }
  // The copy gives the first character a terminator of its own, as utf8CaseMap takes a C string.
  const std::string head(utf8, static_cast<size_t>(end));
  char* mapped = utf8CaseMap(head.c_str(), locale, upper);
  if (mapped == nullptr) {
    return nullptr;
  }
  const size_t mappedLength = std::strlen(mapped);
  const size_t restLength = static_cast<size_t>(length - end);
  char* out = static_cast<char*>(feMalloc(mappedLength + restLength + 1));
  std::memcpy(out, mapped, mappedLength);
  // The extra byte is the source's terminator. Upper-casing "ßa" joins the mapped "SS" to "a" and
  // that zero, four bytes in all.
  std::memcpy(out + mappedLength, utf8 + end, restLength + 1);
  std::free(mapped);
  return out;
}

}  // namespace

char* feUTF8LowerFirstCharacter(const char* utf8, const char* locale) {
  return utf8FirstCharacterCaseMap(utf8, locale, false);
}

char* feUTF8UpperFirstCharacter(const char* utf8, const char* locale) {
  return utf8FirstCharacterCaseMap(utf8, locale, true);
}

// Tests the general category, so a titlecase letter such as U+01C5 counts as neither upper nor
// lower case.
bool feIsUpperCaseLetter(UChar32 c) { return u_isupper(c); }

bool feIsLowerCaseLetter(UChar32 c) { return u_islower(c); }

// Uses the Unicode White_Space property, which includes the no-break space U+00A0.
bool feIsWhiteSpace(UChar32 c) { return u_isUWhiteSpace(c); }

// =============================================================================================
// Break iterators
//
// One character-break and one word-break iterator per thread, opened on first use and reset to
// each new text, so no two calls ever share an iterator's state.

namespace {

struct ThreadBreakIterators {
  UBreakIterator* character = nullptr;
  UBreakIterator* word = nullptr;
  // Runs when the thread ends and closes only what that thread opened.
  ~ThreadBreakIterators() {
    if (character != nullptr) {
      ubrk_close(character);
    }
    if (word != nullptr) {
      ubrk_close(word);
    }
  }
};

thread_local ThreadBreakIterators breakIterators;

}  // namespace

namespace feutil {

// The iterator remains owned by the thread, so callers must not close it. ICU does not copy
// `text`, which must stay alive while the iterator is in use, and the next call on the same thread
// moves the iterator to another text.
UBreakIterator* characterIterator(const UChar* text, int32_t length) {
  UErrorCode uErr = U_ZERO_ERROR;
  if (breakIterators.character == nullptr) {
    breakIterators.character = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &uErr);
    FE_ASSERT(U_SUCCESS(uErr));
  }
  ubrk_setText(breakIterators.character, text, length, &uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  return breakIterators.character;
}

// Returns the iterator without setting a text, so the caller must attach one before moving it and
// detach it before that text is freed, as forEachWordSegment does.
UBreakIterator* wordIterator() {
  if (breakIterators.word == nullptr) {
    UErrorCode uErr = U_ZERO_ERROR;
    breakIterators.word = ubrk_open(UBRK_WORD, "", nullptr, 0, &uErr);
    FE_ASSERT(U_SUCCESS(uErr));
  }
  return breakIterators.word;
}

}  // namespace feutil
