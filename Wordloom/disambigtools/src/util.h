// The engine's shared text services: Unicode conversion, normalisation and case mapping over ICU,
// word chunking and word shapes, synthetic taps, merging of candidate id lists, the two
// tokenisers, the emoji variation-selector repair, and the memory buffers and MessagePack
// readers and writers through which the engine's binary blobs are made and read.
//
// Text crosses the engine as zero-terminated UTF-8; Unicode work is done in zero-terminated UTF-16
// (UChar). Every returned pointer is new and owned by the caller: strings and arrays are released
// with free(), structured values with their `…Free` function. Invalid UTF-8 input answers NULL
// where noted; ICU failures on valid input are fatal (FE_ASSERT).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <unicode/unorm2.h>
#include <unicode/utypes.h>

#include "feerror.h"
#include "fetypes.h"

struct FeKeyboardLayout;
struct sqlite3;
struct sqlite3_stmt;

// ---------------------------------------------------------------------------------------------
// ICU data

// True once feSetICUDataDirectory has set the data directory in this process.
extern std::atomic<bool> icuWasLoaded;

// Sets ICU's data directory to `path` the first time it is called in the process (under a
// process-wide lock) and sets icuWasLoaded; later calls do nothing. Must run before the first ICU
// service is opened. Harmless when ICU's data is built into the library: ICU falls back to it.
void feSetICUDataDirectory(const char* path);

// ---------------------------------------------------------------------------------------------
// SQLite
//
// Statements that write the user's databases can fail for reasons outside the engine: another
// process holds the lock (the keyboard and the app share the folder), the disk is full, the file
// is damaged or cannot be written. Those are reported, never fatal, and a write sequence never
// commits half-way: after such a failure inside a transaction the transaction is rolled back and
// every later statement of it through feLazyExec or feStepWrite on that connection is skipped
// (answers false) until the statement that ends it (COMMIT, END, ROLLBACK or the outermost
// RELEASE; a new BEGIN also starts afresh). Any other failure is a bug and fatal.

// SQLite results caused by the file or its surroundings rather than by a bug: BUSY, LOCKED, FULL,
// IOERR, READONLY, CANTOPEN, PERM, CORRUPT, NOTADB, NOMEM and INTERRUPT.
bool feIsEnvironmentalSQLiteError(int rc);

// The time a connection to a user's database waits for a lock held elsewhere before a statement
// answers SQLITE_BUSY (default 1000 ms; tests shorten it). feUseBusyTimeout applies it.
void feSetDatabaseBusyTimeout(int milliseconds);
int feDatabaseBusyTimeout(void);
void feUseBusyTimeout(sqlite3* db);

// Runs one SQL statement (or several separated by semicolons) under the rules above; true on
// success. An interrupt (sqlite3_interrupt) is a cancel: the open transaction is rolled back.
bool feLazyExec(sqlite3* db, const char* sql);

// Steps a statement that returns no rows under the same rules, then resets it and clears its
// bindings; true when it ran to completion.
bool feStepWrite(sqlite3_stmt* stmt);

// The SQLite result of the last failure that feLazyExec or feStepWrite reported on this thread
// (SQLITE_OK when none), so that a caller can tell a full disk from a lock.
int feLastSQLiteFailure(void);

// Ends a transaction begun with feLazyExec(db, "BEGIN TRANSACTION") around work that may be
// interrupted. The interrupt may already have ended it (a failed BEGIN, or the rollback of
// feLazyExec); then there is nothing left to end.
void feEndInterruptibleTransaction(sqlite3* db);

// ---------------------------------------------------------------------------------------------
// Conversions (outLength, when given, receives the length in units without the terminator)

// NULL when `utf8` is NULL or not valid UTF-8.
UChar* feUTF16FromUTF8(const char* utf8, int32_t* outLength = nullptr);
char* feUTF16ToUTF8(const UChar* utf16, int32_t* outLength = nullptr);
// UTF-32 (zero-terminated UChar32 arrays); NULL on unpaired surrogates / invalid code points.
UChar32* feUTF32FromUTF16(const UChar* utf16, int32_t* outLength = nullptr);
UChar* feUTF16FromUTF32(const UChar32* utf32, int32_t* outLength = nullptr);
// One code point as UTF-16 into `out` (room for 2 units and the terminator); answers the length,
// 0 for a value that is not a Unicode scalar value.
int32_t feUTF16FromCodePoint(UChar32 codePoint, UChar out[3]);
// Number of code points in a UTF-16 text (a lone surrogate counts as one).
int32_t feUTF16CountCodePoints(const UChar* utf16);

// ---------------------------------------------------------------------------------------------
// Case mapping and normalisation (locale: a language code such as "tr"; NULL or "" = root)

UChar* feUTF16ToLower(const UChar* text, const char* locale, int32_t* outLength = nullptr);
UChar* feUTF16ToUpper(const UChar* text, const char* locale, int32_t* outLength = nullptr);

// `normalizer` is an ICU normaliser such as unorm2_getNFCInstance's.
UChar* feUTF16ToNorm(const UChar* text, const UNormalizer2* normalizer, int32_t* outLength = nullptr);
UChar* feUTF16ToNFCNorm(const UChar* text, int32_t* outLength = nullptr);
UChar* feUTF16ToNFDNorm(const UChar* text, int32_t* outLength = nullptr);

// Lower-cased in the locale, then normalised; UTF-16 result. NULL for invalid UTF-8.
UChar* feUTF8ToLowerNFCNorm(const char* utf8, const char* locale, int32_t* outLength = nullptr);
UChar* feUTF8ToLowerNFDNorm(const char* utf8, const char* locale, int32_t* outLength = nullptr);
// UTF-8 in NFC; NULL for invalid UTF-8.
char* feUTF8ToUTF8NFC(const char* utf8);
// UTF-8 lower / upper case in the locale; NULL for invalid UTF-8.
char* feUTF8ToLower(const char* utf8, const char* locale);
char* feUTF8ToUpper(const char* utf8, const char* locale);

// A copy with only the first character lower / upper case in the locale (ICU's full mapping:
// "ß…" upper-cases to "SS…"); the rest is copied byte for byte. "" stays ""; NULL for NULL or
// invalid UTF-8 in the first character.
char* feUTF8LowerFirstCharacter(const char* utf8, const char* locale);
char* feUTF8UpperFirstCharacter(const char* utf8, const char* locale);

// Character properties (ICU): general category Lu / Ll; the white-space property.
bool feIsUpperCaseLetter(UChar32 c);
bool feIsLowerCaseLetter(UChar32 c);
bool feIsWhiteSpace(UChar32 c);

// ---------------------------------------------------------------------------------------------
// Words as chunks and shapes

struct FeChunk {
  int length;  // UTF-16 units
  int start;   // offset into FeChunkedString.text
};

// A word split into user-perceived characters (grapheme clusters) after lower-casing in the
// layout's language, NFC and the layout's forward transliteration.
struct FeChunkedString {
  int count;
  FeChunk* chunks;
  UChar* text;
  int textLength;
};

struct FePositionedChunk {
  int codePoint;   // the code point placed on the layout (0 when off the layout)
  FePosition pos;  // FE_POSITION_NOT_ON_LAYOUT when off the layout
};

struct FePositionedChunkedString {
  FeChunkedString* chunked;
  FePositionedChunk* positioned;  // chunked->count entries
  uint8_t* onLayout;              // chunked->count flags, 1 where the chunk is on the layout
};

// NULL when the word is NULL or not valid UTF-8. Each thread has its own character-break
// iterator, so different threads may chunk at once (each with its own layout: a layout's
// transliterators are not shared between threads).
FeChunkedString* feChunkString(const char* word, const FeKeyboardLayout* layout);
FePositionedChunkedString* fePositionChunkString(const char* word, const FeKeyboardLayout* layout);
void feChunkedStringFree(FeChunkedString** chunked);
void fePositionedChunkedStringFree(FePositionedChunkedString** positioned);

// The word's shape: for each on-layout chunk x (1-D) or x, y (2-D). Answers the dimension and sets
// *outVector to a new array of that many floats, or NULL when the dimension is 0 (also for
// invalid UTF-8).
int feWordToVector(const char* word, const FeKeyboardLayout* layout, float** outVector);

// Synthetic taps for a typed word: one tap per code point of its NFD form, at the key of the
// character (lower-cased and transliterated), shifted when the character is an upper-case letter;
// a character without a key becomes a precise tap off the layout. NULL for invalid UTF-8.
FeUserInputGroup* feWordToInputGroup(const FeKeyboardLayout* layout, const char* word, const char* context,
                                     float spaceWeight);

// ---------------------------------------------------------------------------------------------
// Candidate id lists

// Appends copies of newList's results to *list (grown with realloc; it may start NULL). With
// `unique`, a result is appended only if its id is not among the ids *list held before the call.
// Answers the new count of *list. newList stays with its owner.
int feMergeResults(FeUnigramResult*** list, int count, FeUnigramResult* const* newList, int newCount, bool unique);

// ---------------------------------------------------------------------------------------------
// Tokenisers (word-break segmentation; safe to run concurrently: each call uses its own clone)

// Context tokens: "<p>" first when leadingMarker, "<p>" for each segment starting with a line
// feed, white-space segments dropped, every other segment (words and punctuation) kept.
// Answers the count; *outTokens is a new array of new strings (NULL when there are none).
// Invalid UTF-8 gives 0 tokens.
int feTokenizeString(const char* text, char*** outTokens, bool leadingMarker);
// Only segments whose first byte is an ASCII letter or digit.
int feTokenizeStringIntoASCIIWordsOnly(const char* text, char*** outTokens);
void feTokenArrayFree(char*** tokens, int count);

// ---------------------------------------------------------------------------------------------
// Emoji variation selectors

inline constexpr UChar32 emojiVariationSelector = 0xFE0F;
extern const char emojiVariationSelectorUTF8[4];  // EF B8 8F and a terminator

// True for the emoji whose default presentation is text (they need U+FE0F to show as emoji).
bool feNeedsVariationSelector(UChar32 c);

// Copies `text`, inserting U+FE0F after each such emoji not already followed by one. Answers the
// byte length of *outText including its terminating zero (0 and NULL for a NULL text). Malformed
// UTF-8 sequences are copied as U+FFFD.
int feAddVariationSelectors(const char* text, char** outText);

// ---------------------------------------------------------------------------------------------
// Memory buffers for MessagePack

enum FeMsgpackError {
  FE_MSGPACK_OK = 0,
  FE_MSGPACK_TRUNCATED,   // the buffer ends inside the item
  FE_MSGPACK_WRONG_TYPE,  // the item has another type (or form) than the reader asked for
  FE_MSGPACK_TOO_LONG,    // a string does not fit the caller's buffer
  FE_MSGPACK_INVALID,     // the never-used byte 0xC1
};

// A reading cursor over bytes that stay with their owner. A failed read leaves the position where
// the item began and records why in `error`.
struct FeBufferReadInfo {
  const uint8_t* data;
  size_t size;
  size_t position;
  FeMsgpackError error;
};

FeBufferReadInfo feBufferReadInfoMake(const void* data, size_t size);

// A growable writing buffer.
struct FeBufferWriteInfo {
  uint8_t* data;
  size_t length;
  size_t capacity;
  bool writable;
};

FeBufferWriteInfo* feBufferWriteInfoCreate(size_t initialCapacity);
void feBufferWriteInfoFree(FeBufferWriteInfo** info);
// Hands the written bytes to the caller (release with free()); the buffer is left empty and can
// be written again.
uint8_t* feBufferWriteInfoTakeData(FeBufferWriteInfo* info, size_t* outLength);

// Copies `length` bytes and advances when they are all there; otherwise false, nothing copied.
bool bufferReader(FeBufferReadInfo* info, void* data, size_t length);
// Appends, doubling the capacity as needed. The buffer must be writable.
bool bufferWriter(FeBufferWriteInfo* info, const void* data, size_t length);

// ---------------------------------------------------------------------------------------------
// MessagePack writing (standard encoding; integers and headers in their shortest form unless named)

bool feMsgpackWriteNil(FeBufferWriteInfo* w);
bool feMsgpackWriteBool(FeBufferWriteInfo* w, bool value);
bool feMsgpackWriteUInt(FeBufferWriteInfo* w, uint64_t value);
bool feMsgpackWriteInt(FeBufferWriteInfo* w, int64_t value);
bool feMsgpackWriteFixedUInt8(FeBufferWriteInfo* w, uint8_t value);  // always 0xCC + byte
bool feMsgpackWriteFloat(FeBufferWriteInfo* w, float value);         // float 32
bool feMsgpackWriteDouble(FeBufferWriteInfo* w, double value);       // float 64
bool feMsgpackWriteArrayHeader(FeBufferWriteInfo* w, uint32_t count);
bool feMsgpackWriteMapHeader(FeBufferWriteInfo* w, uint32_t count);
bool feMsgpackWriteStr(FeBufferWriteInfo* w, const char* bytes, uint32_t length);
bool feMsgpackWriteBin(FeBufferWriteInfo* w, const void* bytes, uint32_t length);

// ---------------------------------------------------------------------------------------------
// MessagePack reading (strict: each item's exact form is reported, so a reader can insist on it)

enum FeMsgpackType {
  FE_MSGPACK_POSITIVE_FIXINT,
  FE_MSGPACK_NEGATIVE_FIXINT,
  FE_MSGPACK_FIXMAP,
  FE_MSGPACK_FIXARRAY,
  FE_MSGPACK_FIXSTR,
  FE_MSGPACK_NIL,
  FE_MSGPACK_BOOLEAN,
  FE_MSGPACK_BIN8,
  FE_MSGPACK_BIN16,
  FE_MSGPACK_BIN32,
  FE_MSGPACK_EXT8,
  FE_MSGPACK_EXT16,
  FE_MSGPACK_EXT32,
  FE_MSGPACK_FLOAT32,
  FE_MSGPACK_FLOAT64,
  FE_MSGPACK_UINT8,
  FE_MSGPACK_UINT16,
  FE_MSGPACK_UINT32,
  FE_MSGPACK_UINT64,
  FE_MSGPACK_SINT8,
  FE_MSGPACK_SINT16,
  FE_MSGPACK_SINT32,
  FE_MSGPACK_SINT64,
  FE_MSGPACK_FIXEXT1,
  FE_MSGPACK_FIXEXT2,
  FE_MSGPACK_FIXEXT4,
  FE_MSGPACK_FIXEXT8,
  FE_MSGPACK_FIXEXT16,
  FE_MSGPACK_STR8,
  FE_MSGPACK_STR16,
  FE_MSGPACK_STR32,
  FE_MSGPACK_ARRAY16,
  FE_MSGPACK_ARRAY32,
  FE_MSGPACK_MAP16,
  FE_MSGPACK_MAP32,
};

// One item's head. Scalars carry their value; strings, binaries and extensions their byte length
// (the body follows in the buffer, read it with bufferReader); arrays and maps their count.
struct FeMsgpackObject {
  FeMsgpackType type;
  int8_t extType;  // extensions only
  union {
    bool boolean;
    uint64_t u64;  // positive fixint, uint 8..64
    int64_t s64;   // negative fixint, int 8..64
    float f32;
    double f64;
    uint32_t size;  // str, bin, ext: bytes; array: items; map: pairs
  } as;
};

bool feMsgpackReadObject(FeBufferReadInfo* r, FeMsgpackObject* out);

bool feMsgpackReadNil(FeBufferReadInfo* r);
bool feMsgpackReadBool(FeBufferReadInfo* r, bool* out);
// Any unsigned form (positive fixint, uint 8..64).
bool feMsgpackReadUInt(FeBufferReadInfo* r, uint64_t* out);
// Any integer form whose value fits int64 (uint 64 above INT64_MAX is a wrong type).
bool feMsgpackReadInt(FeBufferReadInfo* r, int64_t* out);
// Only the 0xCC form.
bool feMsgpackReadFixedUInt8(FeBufferReadInfo* r, uint8_t* out);
// Only float 32.
bool feMsgpackReadFloat(FeBufferReadInfo* r, float* out);
// fixarray, array 16 or array 32.
bool feMsgpackReadArrayHeader(FeBufferReadInfo* r, uint32_t* outCount);
bool feMsgpackReadMapHeader(FeBufferReadInfo* r, uint32_t* outCount);
// A string into `buf` (capacity bytes, zero-terminated); its byte length to *outLength.
// FE_MSGPACK_TOO_LONG when length + 1 > capacity.
bool feMsgpackReadStr(FeBufferReadInfo* r, char* buf, uint32_t capacity, uint32_t* outLength);

// ---------------------------------------------------------------------------------------------
// Debugging aids

// "(" then the values as "%f" separated by ", ", then ")" and a line break, on standard output.
void fePrintfVector(int count, const float* values);
// Always false on this platform.
bool feIsNDKDebug(void);
bool feIsAndroidDebug(void);
