// Shared engine services: errors, value types, Unicode over ICU, chunking, synthetic taps,
// tokenisers, variation selectors, memory buffers and MessagePack.
#include "util.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <unordered_set>

#include <msgpack.h>
#include <sqlite3.h>
#include <unicode/putil.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/udata.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "layout.h"

// =============================================================================================
// Errors and allocation

namespace {

// Indexed by code.
const char* const kErrorMessages[] = {
    "There was no error!",        "Error opening file",
    "Error writing to file",      "Error reading from file",
    "SQLite DB is broken",        "File for DB was not found or couldn't be opened",
    "Backup DB was malformed.",   "Couldn't update schema",
    "Version file was malformed", "The version supplied is unsupported",
    "Malformed Hasher",           "The ngram store file was malformed",
};
constexpr int kErrorMessageCount = sizeof(kErrorMessages) / sizeof(kErrorMessages[0]);

}  // namespace

const char* feErrorString(int code) {
  if (code < 0 || code >= kErrorMessageCount) {
    return "Unknown error. Did you initialize your error?";
  }
  return kErrorMessages[code];
}

void feAssertFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: (%s), %s:%d\n", condition, file, line);
  std::fflush(stderr);
  std::abort();
}

void* feMalloc(size_t size) {
  void* out = std::malloc(size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

void* feCalloc(size_t count, size_t size) {
  void* out = std::calloc(count == 0 ? 1 : count, size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

void* feRealloc(void* pointer, size_t size) {
  void* out = std::realloc(pointer, size == 0 ? 1 : size);
  FE_ASSERT(out != NULL);
  return out;
}

char* feStrdup(const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  size_t n = std::strlen(text) + 1;
  char* out = static_cast<char*>(feMalloc(n));
  std::memcpy(out, text, n);
  return out;
}

// =============================================================================================
// Value types

void feInputModifierClear(FeInputModifier* modifier) { modifier->shifted = 0; }

FeUserInputGroup* feUserInputGroupCreate(int count, const char* context) {
  FE_ASSERT(count >= 0);
  auto* group = static_cast<FeUserInputGroup*>(feMalloc(sizeof(FeUserInputGroup)));
  group->text = feStrdup(context);
  group->count = count;
  group->inputs = static_cast<FeUserInput*>(feCalloc(count, sizeof(FeUserInput)));
  for (int i = 0; i < count; i++) {
    group->inputs[i].pos = FE_POSITION_NOT_ON_LAYOUT;
    group->inputs[i].preciseChar = 0;
    group->inputs[i].spaceWeight = 0;
    feInputModifierClear(&group->inputs[i].modifier);
  }
  return group;
}

void feUserInputGroupFree(FeUserInputGroup** group) {
  if (group == nullptr || *group == nullptr) {
    return;
  }
  std::free((*group)->text);
  std::free((*group)->inputs);
  std::free(*group);
  *group = nullptr;
}

FeUserInputGroup* feCopyAndTruncateInputGroup(const FeUserInputGroup* group, int first, int end) {
  if (group == nullptr || first < 0 || first >= group->count || first >= end || end > group->count) {
    return nullptr;
  }
  FeUserInputGroup* out = feUserInputGroupCreate(end - first, nullptr);
  std::memcpy(out->inputs, group->inputs + first, sizeof(FeUserInput) * (end - first));
  return out;
}

FeNgram* feNgramCreate(uint32_t n) {
  auto* ngram = static_cast<FeNgram*>(feCalloc(n + 1, sizeof(FeNgram)));
  ngram[0] = n;
  return ngram;
}

void feNgramFree(FeNgram** ngram) {
  if (ngram == nullptr) {
    return;
  }
  std::free(*ngram);
  *ngram = nullptr;
}

FeByteArray* feByteArrayCreate(uint32_t length) {
  auto* array = static_cast<FeByteArray*>(feCalloc(1, sizeof(FeByteArray) + length));
  array->length = length;
  array->bytes = reinterpret_cast<uint8_t*>(array + 1);
  return array;
}

void feByteArrayFree(FeByteArray** array) {
  if (array == nullptr) {
    return;
  }
  std::free(*array);
  *array = nullptr;
}

FeUnigramResult* feUnigramResultCreate(int32_t wordId) {
  auto* result = static_cast<FeUnigramResult*>(feMalloc(sizeof(FeUnigramResult)));
  result->wordId = wordId;
  return result;
}

FeUnigramResult* feUnigramResultClone(const FeUnigramResult* result) { return feUnigramResultCreate(result->wordId); }

void feUnigramResultFree(FeUnigramResult** result) {
  if (result == nullptr) {
    return;
  }
  std::free(*result);
  *result = nullptr;
}

void feUnigramResultArrayFree(FeUnigramResult*** results, int count) {
  if (results == nullptr || *results == nullptr) {
    return;
  }
  for (int i = 0; i < count; i++) {
    feUnigramResultFree(&(*results)[i]);
  }
  std::free(*results);
  *results = nullptr;
}

// =============================================================================================
// ICU data and SQLite

std::atomic<bool> icuWasLoaded{false};

void feSetICUDataDirectory(const char* path) {
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  if (icuWasLoaded.load()) {
    return;
  }
  u_setDataDirectory(path != nullptr ? path : "");
  icuWasLoaded.store(true);
}

void feLazyExec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  int sqliteErr = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (sqliteErr == SQLITE_INTERRUPT) {
    // Interrupted (sqlite3_interrupt): a cancel. Whatever the open transaction did is undone.
    sqlite3_free(message);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  if (sqliteErr != 0) {
    std::fprintf(stderr, "SQL error in \"%s\": %s\n", sql, message ? message : "?");
  }
  sqlite3_free(message);
  FE_ASSERT(sqliteErr == 0);
}

void feEndInterruptibleTransaction(sqlite3* db) {
  if (sqlite3_get_autocommit(db)) return;
  feLazyExec(db, "END TRANSACTION");
}

// =============================================================================================
// Conversions

namespace {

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
  step = std::max<int32_t>(step, 1);
  int32_t capacity = step;
  for (;;) {
    auto* out = static_cast<Unit*>(feMalloc(sizeof(Unit) * capacity));
    UErrorCode uErr = U_ZERO_ERROR;
    int32_t length = fn(out, capacity, &uErr);
    // An exactly full buffer is not terminated: grow once more to keep the terminator.
    if (uErr == U_BUFFER_OVERFLOW_ERROR || uErr == U_STRING_NOT_TERMINATED_WARNING ||
        (U_SUCCESS(uErr) && length >= capacity)) {
      std::free(out);
      capacity += step;
      continue;
    }
    if (U_FAILURE(uErr)) {
      std::free(out);
      return nullptr;
    }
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
  while (utf32[n] != 0) {
    n++;
  }
  return growingConvert<UChar>(2 * n + 1, outLength, [&](UChar* out, int32_t cap, UErrorCode* e) {
    int32_t len = 0;
    u_strFromUTF32(out, cap, &len, utf32, n, e);
    return len;
  });
}

int32_t feUTF16FromCodePoint(UChar32 codePoint, UChar out[3]) {
  out[0] = 0;
  if (codePoint < 0 || codePoint > 0x10FFFF || U_IS_SURROGATE(codePoint)) {
    return 0;
  }
  int32_t length = 0;
  UBool isError = false;
  U16_APPEND(out, length, 2, codePoint, isError);
  if (isError) {
    out[0] = 0;
    return 0;
  }
  out[length] = 0;
  return length;
}

int32_t feUTF16CountCodePoints(const UChar* utf16) { return utf16 == nullptr ? 0 : u_countChar32(utf16, -1); }

// =============================================================================================
// Case mapping and normalisation

UChar* feUTF16ToLower(const UChar* text, const char* locale, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    return u_strToLower(buf, cap, text != nullptr ? text : u"", n, locale != nullptr ? locale : "", e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

UChar* feUTF16ToUpper(const UChar* text, const char* locale, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    return u_strToUpper(buf, cap, text != nullptr ? text : u"", n, locale != nullptr ? locale : "", e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

UChar* feUTF16ToNorm(const UChar* text, const UNormalizer2* normalizer, int32_t* outLength) {
  int32_t n = utf16Length(text);
  UChar* out = growingConvert<UChar>(n + 1, outLength, [&](UChar* buf, int32_t cap, UErrorCode* e) {
    return unorm2_normalize(normalizer, text != nullptr ? text : u"", n, buf, cap, e);
  });
  FE_ASSERT(out != NULL);
  return out;
}

namespace {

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
  UChar* out = feUTF16ToNorm(lower, normalizer, outLength);
  std::free(utf16);
  std::free(lower);
  return out;
}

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
  int32_t end = 0;
  UChar32 first = 0;
  if (length > 0) {
    U8_NEXT(utf8, end, length, first);
    if (first < 0) {
      return nullptr;
    }
  }
  const std::string head(utf8, static_cast<size_t>(end));
  char* mapped = utf8CaseMap(head.c_str(), locale, upper);
  if (mapped == nullptr) {
    return nullptr;
  }
  const size_t mappedLength = std::strlen(mapped);
  const size_t restLength = static_cast<size_t>(length - end);
  char* out = static_cast<char*>(feMalloc(mappedLength + restLength + 1));
  std::memcpy(out, mapped, mappedLength);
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

bool feIsUpperCaseLetter(UChar32 c) { return u_isupper(c); }

bool feIsLowerCaseLetter(UChar32 c) { return u_islower(c); }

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

UBreakIterator* wordIterator() {
  if (breakIterators.word == nullptr) {
    UErrorCode uErr = U_ZERO_ERROR;
    breakIterators.word = ubrk_open(UBRK_WORD, "", nullptr, 0, &uErr);
    FE_ASSERT(U_SUCCESS(uErr));
  }
  return breakIterators.word;
}

}  // namespace

// =============================================================================================
// Chunks and shapes

FeChunkedString* feChunkString(const char* word, const FeKeyboardLayout* layout) {
  UChar* lowerNFC = feUTF8ToLowerNFCNorm(word, layout->language);
  if (lowerNFC == nullptr) {
    return nullptr;
  }
  UChar* text = feKeyboardLayoutNorm(layout, lowerNFC);
  std::free(lowerNFC);
  int32_t length = u_strlen(text);

  auto* chunked = static_cast<FeChunkedString*>(feMalloc(sizeof(FeChunkedString)));
  chunked->text = text;
  chunked->textLength = length;
  chunked->count = 0;
  chunked->chunks = static_cast<FeChunk*>(feMalloc(sizeof(FeChunk) * (length + 1)));

  UBreakIterator* it = characterIterator(text, length);
  int32_t start = ubrk_first(it);
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
    FE_ASSERT(chunked->count < length + 1);
    chunked->chunks[chunked->count].start = start;
    chunked->chunks[chunked->count].length = end - start;
    chunked->count++;
  }
  return chunked;
}

void feChunkedStringFree(FeChunkedString** chunked) {
  if (chunked == nullptr || *chunked == nullptr) {
    return;
  }
  std::free((*chunked)->chunks);
  std::free((*chunked)->text);
  std::free(*chunked);
  *chunked = nullptr;
}

namespace {

// The first code point of units[0, length) that is a glyph of the layout, if any.
bool placeFirstGlyph(const FeKeyboardLayout* layout, const UChar* units, int32_t length, FePositionedChunk* out) {
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U16_NEXT(units, i, length, c);
    FePosition pos;
    if (feKeyboardLayoutGetPositionNoNormalize(layout, c, &pos)) {
      out->codePoint = c;
      out->pos = pos;
      return true;
    }
  }
  return false;
}

}  // namespace

FePositionedChunkedString* fePositionChunkString(const char* word, const FeKeyboardLayout* layout) {
  FeChunkedString* chunked = feChunkString(word, layout);
  if (chunked == nullptr) {
    return nullptr;
  }
  auto* positioned = static_cast<FePositionedChunkedString*>(feMalloc(sizeof(FePositionedChunkedString)));
  positioned->chunked = chunked;
  positioned->positioned = static_cast<FePositionedChunk*>(feCalloc(chunked->count, sizeof(FePositionedChunk)));
  positioned->onLayout = static_cast<uint8_t*>(feCalloc(chunked->count, 1));

  for (int i = 0; i < chunked->count; i++) {
    const FeChunk& chunk = chunked->chunks[i];
    const UChar* units = chunked->text + chunk.start;
    FePositionedChunk* entry = &positioned->positioned[i];
    entry->codePoint = 0;
    entry->pos = FE_POSITION_NOT_ON_LAYOUT;
    bool found = placeFirstGlyph(layout, units, chunk.length, entry);
    if (!found) {
      // An accented letter without its own key sits on the key of its base letter.
      UChar* copy = static_cast<UChar*>(feMalloc(sizeof(UChar) * (chunk.length + 1)));
      std::memcpy(copy, units, sizeof(UChar) * chunk.length);
      copy[chunk.length] = 0;
      int32_t decomposedLength = 0;
      UChar* decomposed = feUTF16ToNFDNorm(copy, &decomposedLength);
      if (decomposedLength != chunk.length) {
        found = placeFirstGlyph(layout, decomposed, decomposedLength, entry);
      }
      std::free(decomposed);
      std::free(copy);
    }
    positioned->onLayout[i] = found ? 1 : 0;
  }
  return positioned;
}

void fePositionedChunkedStringFree(FePositionedChunkedString** positioned) {
  if (positioned == nullptr || *positioned == nullptr) {
    return;
  }
  feChunkedStringFree(&(*positioned)->chunked);
  std::free((*positioned)->positioned);
  std::free((*positioned)->onLayout);
  std::free(*positioned);
  *positioned = nullptr;
}

int feWordToVector(const char* word, const FeKeyboardLayout* layout, float** outVector) {
  *outVector = nullptr;
  FePositionedChunkedString* positioned = fePositionChunkString(word, layout);
  if (positioned == nullptr) {
    return 0;
  }
  int onLayout = 0;
  for (int i = 0; i < positioned->chunked->count; i++) {
    onLayout += positioned->onLayout[i];
  }
  if (onLayout == 0) {
    fePositionedChunkedStringFree(&positioned);
    return 0;
  }
  int dimension = layout->is2d ? 2 * onLayout : onLayout;
  auto* vector = static_cast<float*>(feMalloc(sizeof(float) * dimension));
  int k = 0;
  for (int i = 0; i < positioned->chunked->count; i++) {
    if (!positioned->onLayout[i]) {
      continue;
    }
    FePosition pos = positioned->positioned[i].pos;
    if (layout->is2d) {
      FE_ASSERT(pos.is2d);
      vector[k++] = pos.x;
      vector[k++] = pos.y;
    } else {
      FE_ASSERT(!pos.is2d);
      vector[k++] = pos.x;
    }
  }
  fePositionedChunkedStringFree(&positioned);
  *outVector = vector;
  return dimension;
}

// =============================================================================================
// Synthetic taps

namespace {

// The key a character is typed on: the character lower-cased alone in the layout's language,
// transliterated, and its first code point looked up. False when nothing is left to look up.
bool keyPositionOfCharacter(const FeKeyboardLayout* layout, UChar32 c, FePosition* out) {
  UChar single[3];
  if (feUTF16FromCodePoint(c, single) == 0) {
    return false;
  }
  UChar* lower = feUTF16ToLower(single, layout->language);
  UChar* typed = feKeyboardLayoutNorm(layout, lower);
  std::free(lower);
  bool found = false;
  int32_t length = u_strlen(typed);
  if (length > 0) {
    UChar32 first;
    int32_t i = 0;
    U16_NEXT(typed, i, length, first);
    found = feKeyboardLayoutGetPosition(layout, first, out);
  }
  std::free(typed);
  return found;
}

}  // namespace

FeUserInputGroup* feWordToInputGroup(const FeKeyboardLayout* layout, const char* word, const char* context,
                                     float spaceWeight) {
  UChar* utf16 = feUTF16FromUTF8(word);
  if (utf16 == nullptr) {
    return nullptr;
  }
  int32_t length = 0;
  UChar* decomposed = feUTF16ToNFDNorm(utf16, &length);
  std::free(utf16);

  int32_t numCodePoints = u_countChar32(decomposed, length);
  FeUserInputGroup* group = feUserInputGroupCreate(numCodePoints, context);
  int32_t inputGroupIndex = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(decomposed, i, length, c);
    FeUserInput* input = &group->inputs[inputGroupIndex++];
    input->spaceWeight = spaceWeight;
    feInputModifierClear(&input->modifier);
    FePosition pos;
    if (keyPositionOfCharacter(layout, c, &pos)) {
      input->pos = pos;
      input->preciseChar = 0;
      input->modifier.shifted = feIsUpperCaseLetter(c) ? 1 : 0;
    } else {
      input->pos = FE_POSITION_NOT_ON_LAYOUT;
      input->preciseChar = c;
    }
  }
  FE_ASSERT(numCodePoints == inputGroupIndex);
  std::free(decomposed);
  return group;
}

// =============================================================================================
// Candidate id lists

int feMergeResults(FeUnigramResult*** list, int count, FeUnigramResult* const* newList, int newCount, bool unique) {
  if (newCount <= 0) {
    return count;
  }
  *list = static_cast<FeUnigramResult**>(feRealloc(*list, sizeof(FeUnigramResult*) * (count + newCount)));
  // The search merges thousands of ids per query: past a few comparisons a hash set of the ids
  // held before the call replaces the scan of the whole list for every new id.
  const bool hashed = unique && static_cast<int64_t>(count) * newCount > 1024;
  std::unordered_set<int32_t> held;
  if (hashed) {
    held.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; i++) {
      held.insert((*list)[i]->wordId);
    }
  }
  int total = count;
  for (int j = 0; j < newCount; j++) {
    if (unique) {
      bool seen = false;
      if (hashed) {
        seen = held.count(newList[j]->wordId) != 0;
      } else {
        for (int i = 0; i < count && !seen; i++) {
          seen = (*list)[i]->wordId == newList[j]->wordId;
        }
      }
      if (seen) {
        continue;
      }
    }
    (*list)[total++] = feUnigramResultClone(newList[j]);
  }
  if (total > 0 && total < count + newCount) {
    *list = static_cast<FeUnigramResult**>(feRealloc(*list, sizeof(FeUnigramResult*) * total));
  }
  return total;
}

// =============================================================================================
// Tokenisers

namespace {

struct TokenList {
  char** tokens = nullptr;
  int count = 0;
  int capacity = 0;

  void append(const char* bytes, size_t length) {
    if (count == capacity) {
      capacity = capacity == 0 ? 5 : capacity * 2;
      tokens = static_cast<char**>(feRealloc(tokens, sizeof(char*) * capacity));
    }
    char* token = static_cast<char*>(feMalloc(length + 1));
    std::memcpy(token, bytes, length);
    token[length] = 0;
    tokens[count++] = token;
  }
};

bool isValidUTF8(const char* text, int32_t length) {
  UErrorCode uErr = U_ZERO_ERROR;
  int32_t needed = 0;
  u_strFromUTF8(nullptr, 0, &needed, text, length, &uErr);
  return uErr == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(uErr);
}

// Walks the word-break segments of a UTF-8 text; `keep` gets each segment's bytes.
template <typename Keep>
void forEachWordSegment(const char* text, Keep keep) {
  int32_t length = static_cast<int32_t>(std::strlen(text));
  UErrorCode uErr = U_ZERO_ERROR;
  UText* utext = utext_openUTF8(nullptr, text, length, &uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  UBreakIterator* it = wordIterator();
  ubrk_setUText(it, utext, &uErr);
  FE_ASSERT(U_SUCCESS(uErr));
  int32_t start = ubrk_first(it);
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
    keep(text + start, static_cast<size_t>(end - start));
  }
  // Detach the iterator from the text before the text goes away.
  ubrk_setText(it, u"", 0, &uErr);
  utext_close(utext);
}

int finish(TokenList& list, char*** outTokens) {
  *outTokens = list.tokens;
  return list.count;
}

}  // namespace

int feTokenizeString(const char* text, char*** outTokens, bool leadingMarker) {
  *outTokens = nullptr;
  TokenList list;
  if (text == nullptr || !isValidUTF8(text, static_cast<int32_t>(std::strlen(text)))) {
    return 0;
  }
  if (leadingMarker) {
    list.append("<p>", 3);
  }
  forEachWordSegment(text, [&](const char* segment, size_t length) {
    unsigned char first = static_cast<unsigned char>(segment[0]);
    if (first == '\n') {
      list.append("<p>", 3);
    } else if (!std::isspace(first)) {
      list.append(segment, length);
    }
  });
  return finish(list, outTokens);
}

int feTokenizeStringIntoASCIIWordsOnly(const char* text, char*** outTokens) {
  *outTokens = nullptr;
  TokenList list;
  if (text == nullptr || !isValidUTF8(text, static_cast<int32_t>(std::strlen(text)))) {
    return 0;
  }
  forEachWordSegment(text, [&](const char* segment, size_t length) {
    unsigned char first = static_cast<unsigned char>(segment[0]);
    if (first < 0x80 && std::isalnum(first)) {
      list.append(segment, length);
    }
  });
  return finish(list, outTokens);
}

void feTokenArrayFree(char*** tokens, int count) {
  if (tokens == nullptr || *tokens == nullptr) {
    return;
  }
  for (int i = 0; i < count; i++) {
    std::free((*tokens)[i]);
  }
  std::free(*tokens);
  *tokens = nullptr;
}

// =============================================================================================
// Variation selectors

const char emojiVariationSelectorUTF8[4] = {'\xEF', '\xB8', '\x8F', '\0'};

namespace {

// Emoji whose default presentation is text, ascending.
const UChar32 kVariationSelectorTable[] = {
    0xA9,    0xAE,    0x203C,  0x2049,  0x2122,  0x2139,  0x2194,  0x2195,  0x2196,  0x2197, 0x2198, 0x2199,
    0x21A9,  0x21AA,  0x231A,  0x231B,  0x24C2,  0x25AA,  0x25AB,  0x25B6,  0x25C0,  0x25FB, 0x25FC, 0x25FD,
    0x25FE,  0x2600,  0x2601,  0x260E,  0x2611,  0x2614,  0x2615,  0x261D,  0x263A,  0x2648, 0x2649, 0x264A,
    0x264B,  0x264C,  0x264D,  0x264E,  0x264F,  0x2650,  0x2651,  0x2652,  0x2653,  0x2660, 0x2663, 0x2665,
    0x2666,  0x2668,  0x267B,  0x267F,  0x2693,  0x26A0,  0x26A1,  0x26AA,  0x26AB,  0x26BD, 0x26BE, 0x26C4,
    0x26C5,  0x26D4,  0x26EA,  0x26F2,  0x26F3,  0x26F5,  0x26FA,  0x26FD,  0x2702,  0x2708, 0x2709, 0x270C,
    0x270F,  0x2712,  0x2714,  0x2716,  0x2733,  0x2734,  0x2744,  0x2747,  0x2757,  0x2764, 0x27A1, 0x2934,
    0x2935,  0x2B05,  0x2B06,  0x2B07,  0x2B1B,  0x2B1C,  0x2B50,  0x2B55,  0x3030,  0x303D, 0x3297, 0x3299,
    0x1F004, 0x1F170, 0x1F171, 0x1F17E, 0x1F17F, 0x1F202, 0x1F21A, 0x1F22F, 0x1F237,
};
static_assert(sizeof(kVariationSelectorTable) / sizeof(kVariationSelectorTable[0]) == 105);

}  // namespace

bool feNeedsVariationSelector(UChar32 c) {
  return std::binary_search(std::begin(kVariationSelectorTable), std::end(kVariationSelectorTable), c);
}

int feAddVariationSelectors(const char* text, char** outText) {
  *outText = nullptr;
  if (text == nullptr) {
    return 0;
  }
  int32_t length = static_cast<int32_t>(std::strlen(text));
  FeBufferWriteInfo* out = feBufferWriteInfoCreate(8);
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(text, i, length, c);
    if (c < 0) {
      c = 0xFFFD;
    }
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(bytes, n, c);
    bufferWriter(out, bytes, n);
    if (feNeedsVariationSelector(c)) {
      UChar32 next = -1;
      if (i < length) {
        int32_t peek = i;
        U8_NEXT(text, peek, length, next);
      }
      if (next != emojiVariationSelector) {
        bufferWriter(out, emojiVariationSelectorUTF8, 3);
      }
    }
  }
  bufferWriter(out, "", 1);
  size_t written = 0;
  *outText = reinterpret_cast<char*>(feBufferWriteInfoTakeData(out, &written));
  feBufferWriteInfoFree(&out);
  return static_cast<int>(written);
}

// =============================================================================================
// Memory buffers

FeBufferReadInfo feBufferReadInfoMake(const void* data, size_t size) {
  FeBufferReadInfo info;
  info.data = static_cast<const uint8_t*>(data);
  info.size = data == nullptr ? 0 : size;
  info.position = 0;
  info.error = FE_MSGPACK_OK;
  return info;
}

FeBufferWriteInfo* feBufferWriteInfoCreate(size_t initialCapacity) {
  auto* info = static_cast<FeBufferWriteInfo*>(feMalloc(sizeof(FeBufferWriteInfo)));
  info->capacity = std::max<size_t>(initialCapacity, 1);
  info->data = static_cast<uint8_t*>(feMalloc(info->capacity));
  info->length = 0;
  info->writable = true;
  return info;
}

void feBufferWriteInfoFree(FeBufferWriteInfo** info) {
  if (info == nullptr || *info == nullptr) {
    return;
  }
  std::free((*info)->data);
  std::free(*info);
  *info = nullptr;
}

uint8_t* feBufferWriteInfoTakeData(FeBufferWriteInfo* info, size_t* outLength) {
  uint8_t* data = info->data;
  if (outLength != nullptr) {
    *outLength = info->length;
  }
  info->capacity = 1;
  info->data = static_cast<uint8_t*>(feMalloc(info->capacity));
  info->length = 0;
  return data;
}

bool bufferReader(FeBufferReadInfo* info, void* data, size_t length) {
  // Compared as remaining bytes so that a huge length cannot wrap the sum.
  if (info->position > info->size || length > info->size - info->position) {
    return false;
  }
  if (length > 0) {
    std::memcpy(data, info->data + info->position, length);
  }
  info->position += length;
  return true;
}

bool bufferWriter(FeBufferWriteInfo* info, const void* data, size_t length) {
  FE_ASSERT(info->writable);
  if (length > info->capacity - info->length) {
    size_t needed = info->length + length;
    FE_ASSERT(needed >= info->length);
    size_t capacity = std::max<size_t>(info->capacity, 1);
    while (capacity < needed) {
      FE_ASSERT(capacity <= SIZE_MAX / 2);
      capacity *= 2;
    }
    info->data = static_cast<uint8_t*>(feRealloc(info->data, capacity));
    info->capacity = capacity;
  }
  if (length > 0) {
    std::memcpy(info->data + info->length, data, length);
  }
  info->length += length;
  return true;
}

// =============================================================================================
// MessagePack writing: msgpack-c's packer writes through bufferWriter.

namespace {

int packerWrite(void* data, const char* bytes, size_t length) {
  return bufferWriter(static_cast<FeBufferWriteInfo*>(data), bytes, length) ? 0 : -1;
}

template <typename Fn>
bool pack(FeBufferWriteInfo* w, Fn fn) {
  if (!w->writable) {
    return false;
  }
  msgpack_packer packer;
  msgpack_packer_init(&packer, w, packerWrite);
  return fn(&packer) == 0;
}

}  // namespace

bool feMsgpackWriteNil(FeBufferWriteInfo* w) {
  return pack(w, [](msgpack_packer* p) { return msgpack_pack_nil(p); });
}

bool feMsgpackWriteBool(FeBufferWriteInfo* w, bool value) {
  return pack(w, [&](msgpack_packer* p) { return value ? msgpack_pack_true(p) : msgpack_pack_false(p); });
}

bool feMsgpackWriteUInt(FeBufferWriteInfo* w, uint64_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_uint64(p, value); });
}

bool feMsgpackWriteInt(FeBufferWriteInfo* w, int64_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_int64(p, value); });
}

bool feMsgpackWriteFixedUInt8(FeBufferWriteInfo* w, uint8_t value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_fix_uint8(p, value); });
}

bool feMsgpackWriteFloat(FeBufferWriteInfo* w, float value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_float(p, value); });
}

bool feMsgpackWriteDouble(FeBufferWriteInfo* w, double value) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_double(p, value); });
}

bool feMsgpackWriteArrayHeader(FeBufferWriteInfo* w, uint32_t count) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_array(p, count); });
}

bool feMsgpackWriteMapHeader(FeBufferWriteInfo* w, uint32_t count) {
  return pack(w, [&](msgpack_packer* p) { return msgpack_pack_map(p, count); });
}

bool feMsgpackWriteStr(FeBufferWriteInfo* w, const char* bytes, uint32_t length) {
  return pack(w, [&](msgpack_packer* p) {
    int rc = msgpack_pack_str(p, length);
    return rc != 0 ? rc : msgpack_pack_str_body(p, bytes, length);
  });
}

bool feMsgpackWriteBin(FeBufferWriteInfo* w, const void* bytes, uint32_t length) {
  return pack(w, [&](msgpack_packer* p) {
    int rc = msgpack_pack_bin(p, length);
    return rc != 0 ? rc : msgpack_pack_bin_body(p, bytes, length);
  });
}

// =============================================================================================
// MessagePack reading. msgpack-c's unpacker folds every integer form into one kind, but the
// engine's blobs must be read by exact form (a k-d coordinate is 0xCC + byte and nothing else),
// so item heads are decoded here.

namespace {

template <typename T>
bool readBigEndian(FeBufferReadInfo* r, T* out) {
  uint8_t bytes[sizeof(T)];
  if (!bufferReader(r, bytes, sizeof(T))) {
    return false;
  }
  uint64_t value = 0;
  for (size_t i = 0; i < sizeof(T); i++) {
    value = (value << 8) | bytes[i];
  }
  *out = static_cast<T>(value);
  return true;
}

bool fail(FeBufferReadInfo* r, size_t start, FeMsgpackError error) {
  r->position = start;
  r->error = error;
  return false;
}

bool readSize(FeBufferReadInfo* r, int bytes, uint32_t* out) {
  if (bytes == 1) {
    uint8_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  } else if (bytes == 2) {
    uint16_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  } else {
    uint32_t v;
    if (!readBigEndian(r, &v)) return false;
    *out = v;
  }
  return true;
}

bool readHead(FeBufferReadInfo* r, FeMsgpackObject* o) {
  uint8_t tag;
  if (!bufferReader(r, &tag, 1)) {
    return false;
  }
  o->extType = 0;
  if (tag <= 0x7F) {
    o->type = FE_MSGPACK_POSITIVE_FIXINT;
    o->as.u64 = tag;
    return true;
  }
  if (tag >= 0xE0) {
    o->type = FE_MSGPACK_NEGATIVE_FIXINT;
    o->as.s64 = static_cast<int8_t>(tag);
    return true;
  }
  if (tag <= 0x8F) {
    o->type = FE_MSGPACK_FIXMAP;
    o->as.size = tag & 0x0F;
    return true;
  }
  if (tag <= 0x9F) {
    o->type = FE_MSGPACK_FIXARRAY;
    o->as.size = tag & 0x0F;
    return true;
  }
  if (tag <= 0xBF) {
    o->type = FE_MSGPACK_FIXSTR;
    o->as.size = tag & 0x1F;
    return true;
  }
  switch (tag) {
    case 0xC0:
      o->type = FE_MSGPACK_NIL;
      return true;
    case 0xC2:
      o->type = FE_MSGPACK_BOOLEAN;
      o->as.boolean = false;
      return true;
    case 0xC3:
      o->type = FE_MSGPACK_BOOLEAN;
      o->as.boolean = true;
      return true;
    case 0xC4:
      o->type = FE_MSGPACK_BIN8;
      return readSize(r, 1, &o->as.size);
    case 0xC5:
      o->type = FE_MSGPACK_BIN16;
      return readSize(r, 2, &o->as.size);
    case 0xC6:
      o->type = FE_MSGPACK_BIN32;
      return readSize(r, 4, &o->as.size);
    case 0xC7:
    case 0xC8:
    case 0xC9: {
      o->type = tag == 0xC7 ? FE_MSGPACK_EXT8 : tag == 0xC8 ? FE_MSGPACK_EXT16 : FE_MSGPACK_EXT32;
      int bytes = tag == 0xC7 ? 1 : tag == 0xC8 ? 2 : 4;
      return readSize(r, bytes, &o->as.size) && bufferReader(r, &o->extType, 1);
    }
    case 0xCA: {
      uint32_t bits;
      if (!readBigEndian(r, &bits)) return false;
      o->type = FE_MSGPACK_FLOAT32;
      std::memcpy(&o->as.f32, &bits, sizeof(float));
      return true;
    }
    case 0xCB: {
      uint64_t bits;
      if (!readBigEndian(r, &bits)) return false;
      o->type = FE_MSGPACK_FLOAT64;
      std::memcpy(&o->as.f64, &bits, sizeof(double));
      return true;
    }
    case 0xCC: {
      uint8_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT8;
      o->as.u64 = v;
      return true;
    }
    case 0xCD: {
      uint16_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT16;
      o->as.u64 = v;
      return true;
    }
    case 0xCE: {
      uint32_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT32;
      o->as.u64 = v;
      return true;
    }
    case 0xCF: {
      uint64_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_UINT64;
      o->as.u64 = v;
      return true;
    }
    case 0xD0: {
      uint8_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT8;
      o->as.s64 = static_cast<int8_t>(v);
      return true;
    }
    case 0xD1: {
      uint16_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT16;
      o->as.s64 = static_cast<int16_t>(v);
      return true;
    }
    case 0xD2: {
      uint32_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT32;
      o->as.s64 = static_cast<int32_t>(v);
      return true;
    }
    case 0xD3: {
      uint64_t v;
      if (!readBigEndian(r, &v)) return false;
      o->type = FE_MSGPACK_SINT64;
      o->as.s64 = static_cast<int64_t>(v);
      return true;
    }
    case 0xD4:
    case 0xD5:
    case 0xD6:
    case 0xD7:
    case 0xD8: {
      static const FeMsgpackType kinds[] = {FE_MSGPACK_FIXEXT1, FE_MSGPACK_FIXEXT2, FE_MSGPACK_FIXEXT4,
                                            FE_MSGPACK_FIXEXT8, FE_MSGPACK_FIXEXT16};
      o->type = kinds[tag - 0xD4];
      o->as.size = 1u << (tag - 0xD4);
      return bufferReader(r, &o->extType, 1);
    }
    case 0xD9:
      o->type = FE_MSGPACK_STR8;
      return readSize(r, 1, &o->as.size);
    case 0xDA:
      o->type = FE_MSGPACK_STR16;
      return readSize(r, 2, &o->as.size);
    case 0xDB:
      o->type = FE_MSGPACK_STR32;
      return readSize(r, 4, &o->as.size);
    case 0xDC:
      o->type = FE_MSGPACK_ARRAY16;
      return readSize(r, 2, &o->as.size);
    case 0xDD:
      o->type = FE_MSGPACK_ARRAY32;
      return readSize(r, 4, &o->as.size);
    case 0xDE:
      o->type = FE_MSGPACK_MAP16;
      return readSize(r, 2, &o->as.size);
    case 0xDF:
      o->type = FE_MSGPACK_MAP32;
      return readSize(r, 4, &o->as.size);
    default:
      break;  // 0xC1: never used
  }
  r->error = FE_MSGPACK_INVALID;
  return false;
}

// Reads one head; on failure restores the position and records why.
bool readObject(FeBufferReadInfo* r, FeMsgpackObject* o) {
  size_t start = r->position;
  r->error = FE_MSGPACK_OK;
  if (!readHead(r, o)) {
    return fail(r, start, r->error == FE_MSGPACK_INVALID ? FE_MSGPACK_INVALID : FE_MSGPACK_TRUNCATED);
  }
  return true;
}

bool isUnsigned(FeMsgpackType t) {
  return t == FE_MSGPACK_POSITIVE_FIXINT || t == FE_MSGPACK_UINT8 || t == FE_MSGPACK_UINT16 || t == FE_MSGPACK_UINT32 ||
         t == FE_MSGPACK_UINT64;
}

bool isSigned(FeMsgpackType t) {
  return t == FE_MSGPACK_NEGATIVE_FIXINT || t == FE_MSGPACK_SINT8 || t == FE_MSGPACK_SINT16 || t == FE_MSGPACK_SINT32 ||
         t == FE_MSGPACK_SINT64;
}

bool isStr(FeMsgpackType t) {
  return t == FE_MSGPACK_FIXSTR || t == FE_MSGPACK_STR8 || t == FE_MSGPACK_STR16 || t == FE_MSGPACK_STR32;
}

}  // namespace

bool feMsgpackReadObject(FeBufferReadInfo* r, FeMsgpackObject* out) { return readObject(r, out); }

bool feMsgpackReadNil(FeBufferReadInfo* r) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  return o.type == FE_MSGPACK_NIL || fail(r, start, FE_MSGPACK_WRONG_TYPE);
}

bool feMsgpackReadBool(FeBufferReadInfo* r, bool* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_BOOLEAN) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.boolean;
  return true;
}

bool feMsgpackReadUInt(FeBufferReadInfo* r, uint64_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (!isUnsigned(o.type)) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.u64;
  return true;
}

bool feMsgpackReadInt(FeBufferReadInfo* r, int64_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (isSigned(o.type)) {
    *out = o.as.s64;
    return true;
  }
  if (isUnsigned(o.type) && o.as.u64 <= static_cast<uint64_t>(INT64_MAX)) {
    *out = static_cast<int64_t>(o.as.u64);
    return true;
  }
  return fail(r, start, FE_MSGPACK_WRONG_TYPE);
}

bool feMsgpackReadFixedUInt8(FeBufferReadInfo* r, uint8_t* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_UINT8) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = static_cast<uint8_t>(o.as.u64);
  return true;
}

bool feMsgpackReadFloat(FeBufferReadInfo* r, float* out) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_FLOAT32) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  *out = o.as.f32;
  return true;
}

bool feMsgpackReadArrayHeader(FeBufferReadInfo* r, uint32_t* outCount) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_FIXARRAY && o.type != FE_MSGPACK_ARRAY16 && o.type != FE_MSGPACK_ARRAY32) {
    return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  }
  *outCount = o.as.size;
  return true;
}

bool feMsgpackReadMapHeader(FeBufferReadInfo* r, uint32_t* outCount) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (o.type != FE_MSGPACK_FIXMAP && o.type != FE_MSGPACK_MAP16 && o.type != FE_MSGPACK_MAP32) {
    return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  }
  *outCount = o.as.size;
  return true;
}

bool feMsgpackReadStr(FeBufferReadInfo* r, char* buf, uint32_t capacity, uint32_t* outLength) {
  size_t start = r->position;
  FeMsgpackObject o;
  if (!readObject(r, &o)) return false;
  if (!isStr(o.type)) return fail(r, start, FE_MSGPACK_WRONG_TYPE);
  if (static_cast<uint64_t>(o.as.size) + 1 > capacity) return fail(r, start, FE_MSGPACK_TOO_LONG);
  if (!bufferReader(r, buf, o.as.size)) return fail(r, start, FE_MSGPACK_TRUNCATED);
  buf[o.as.size] = 0;
  if (outLength != nullptr) {
    *outLength = o.as.size;
  }
  return true;
}

// =============================================================================================
// Debugging aids

void fePrintfVector(int count, const float* values) {
  std::printf("(");
  for (int i = 0; i < count; i++) {
    std::printf(i == 0 ? "%f" : ", %f", values[i]);
  }
  std::printf(")\n");
}

bool feIsNDKDebug(void) { return false; }

bool feIsAndroidDebug(void) { return false; }
