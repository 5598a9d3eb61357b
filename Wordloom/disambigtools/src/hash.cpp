/*
 * Turns n-grams into hash values and fingerprint bytes using tables of multipliers and addends,
 * and saves and restores those tables as a tab-separated text file. Hashing, fingerprinting,
 * initialising, saving and freeing check the class tag and then go through the hasher's ops table,
 * while the prefix function reads the tables directly. A created hasher has zeroed tables and
 * needs initialising before its values tell n-grams of one length apart; a loaded one takes its
 * tables from the file. Creation and initialisation each take a new generation number, which
 * prefixes copy.
 */
#include "hash.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "feerror.h"

// Serves both as the in-memory class tag and as the first line of the hasher file, so changing it
// makes files already written unreadable.
const char CWNGRAM[16] = "CWNGRAM";

namespace {

// The tag and its terminating zero: what strcmp against CWNGRAM compares, in one load.
void checkClass(const FeNgramHasher* hasher) { FE_ASSERT(memcmp(hasher->_cls, CWNGRAM, sizeof("CWNGRAM")) == 0); }

// Process-wide and shared by all hashers; the first number handed out is 1, so 0 can stand for no
// generation.
std::atomic<uint64_t> lastGeneration{0};

// Relaxed order is enough because only the uniqueness of the number matters; it publishes no other
// data.
uint64_t newGeneration() { return lastGeneration.fetch_add(1, std::memory_order_relaxed) + 1; }

// The sum over the n-gram's first `count` elements.
inline uint32_t affineSum(const uint32_t* mul, const uint32_t* add, const FeNgram* ngram, uint32_t count, uint32_t P) {
  // The sum wraps modulo 2^32 and is not reduced again, so a sum over the first n - 1 elements can
  // be finished later by adding the last term.
  uint32_t h = 0;
  for (uint32_t j = 0; j < count; j++) {
    // Element 0 of the key is its length, so parameter j belongs to word j + 1.
    h += feNgramHashReduce(mul[j] * ngram[j + 1] + add[j], P);
  }
  return h;
}

inline uint32_t affineSum(const uint32_t* mul, const uint32_t* add, const FeNgram* ngram, uint32_t P) {
  return affineSum(mul, add, ngram, feNgramLength(ngram), P);
}

// Function i owns the slice of a and b that starts at FE_HASH_PARAMS_PER_FUNCTION * i, and an
// n-gram uses the first n entries of it. The assertions keep the read inside the filled part of
// the tables.
uint32_t ngramHash(const FeNgramHasher* hasher, const FeNgram* ngram, uint32_t i) {
  checkClass(hasher);
  const FeNgramHasherData* d = hasher->data;
  const uint32_t n = feNgramLength(ngram);
  FE_ASSERT(n >= 1 && n <= FE_MAX_NGRAM);
  FE_ASSERT(d->nHashParams >= FE_HASH_PARAMS_PER_FUNCTION * i + n);
  const uint32_t base = FE_HASH_PARAMS_PER_FUNCTION * i;
  return affineSum(d->a + base, d->b + base, ngram, d->P);
}

// Fills the cell four bytes at a time, lowest byte first, with each 32-bit sum drawn from its own
// slice of fA and fB. For a cell of 6 bytes, word 0 gives bytes 0 to 3 and word 1 gives bytes 4
// and 5, its upper half being dropped. A sum of 0x11223344 is stored as 44 33 22 11.
void ngramFingerprint(const FeNgramHasher* hasher, const FeNgram* ngram, uint8_t* cell, uint8_t cellBytes) {
  checkClass(hasher);
  const FeNgramHasherData* d = hasher->data;
  const uint32_t n = feNgramLength(ngram);
  FE_ASSERT(n >= 1 && n <= FE_MAX_NGRAM);
  for (uint32_t word = 0, byte = 0; byte < cellBytes; word++) {
    FE_ASSERT(word < FE_MAX_FINGERPRINT_WORDS);
    const uint32_t base = FE_HASH_PARAMS_PER_FUNCTION * word;
    FE_ASSERT(d->nFingerprintParams >= base + n);
    uint32_t x = affineSum(d->fA + base, d->fB + base, ngram, d->P);
    for (int k = 0; k < 4 && byte < cellBytes; k++, byte++) {
      cell[byte] = static_cast<uint8_t>(x & 0xFF);
      x >>= 8;
    }
  }
}

// P = 0 means no modulus, which also avoids a division by zero; otherwise the result lies in 0 to
// P - 1.
uint32_t drawParameter(uint32_t P) {
  const uint32_t r = static_cast<uint32_t>(rand());
  return P == 0 ? r : r % P;
}

// The values come from rand(), so the seed and the order of the draws (a and b in turn, then fA
// and fB in turn) decide the tables. Reordering the loops would give other hashes for the same
// seed.
void ngramHasherInitialize(FeNgramHasher* hasher) {
  checkClass(hasher);
  // The tables are about to change, so prefixes taken earlier must no longer match this hasher's
  // generation.
  hasher->generation = newGeneration();
  FeNgramHasherData* d = hasher->data;
  for (uint32_t k = 0; k < d->nHashParams; k++) {
    d->a[k] = drawParameter(d->P);
    d->b[k] = drawParameter(d->P);
  }
  for (uint32_t k = 0; k < d->nFingerprintParams; k++) {
    d->fA[k] = drawParameter(d->P);
    d->fB[k] = drawParameter(d->P);
  }
}

// Every value is followed by a tab, the last one too: key a with 7 and 9 gives "a", tab, 7, tab,
// 9, tab, newline. The reader skips the empty field this leaves.
bool writeArray(FILE* f, const char* key, const uint32_t* values, uint32_t count) {
  if (fprintf(f, "%s\t", key) < 0) {
    return false;
  }
  for (uint32_t k = 0; k < count; k++) {
    if (fprintf(f, "%u\t", values[k]) < 0) {
      return false;
    }
  }
  return fputc('\n', f) != EOF;
}

void ngramHasherSerialize(const FeNgramHasher* hasher, const char* path, int* err) {
  _feSetErr(err, FE_OK);
  checkClass(hasher);
  const FeNgramHasherData* d = hasher->data;
  FILE* f = fopen(path, "w");
  if (f == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return;
  }
  // Each count is written before its arrays because the reader refuses an array whose count it has
  // not seen. The chain stops at the first failed write.
  bool ok = fprintf(f, "%s\n", CWNGRAM) >= 0 && fprintf(f, "nHashes\t%u\n", d->nHashes) >= 0 &&
            fprintf(f, "nHashParams\t%u\n", d->nHashParams) >= 0 && writeArray(f, "a", d->a, d->nHashParams) &&
            writeArray(f, "b", d->b, d->nHashParams) &&
            fprintf(f, "nFingerprintParams\t%u\n", d->nFingerprintParams) >= 0 &&
            writeArray(f, "fA", d->fA, d->nFingerprintParams) && writeArray(f, "fB", d->fB, d->nFingerprintParams) &&
            fprintf(f, "P\t%u\n", d->P) >= 0;
  // fclose comes first in the expression so that the file is closed even after a failed write; it
  // also reports errors that appear only when buffered data is flushed.
  ok = (fclose(f) == 0) && ok;
  if (!ok) {
    _feSetErr(err, FE_ERR_WRITE_FILE);
  }
}

void ngramHasherFree(FeNgramHasher** hasher) {
  if (hasher == nullptr || *hasher == nullptr) {
    return;
  }
  checkClass(*hasher);
  feNgramHasherDataFree(&(*hasher)->data);
  // Wiped before the release, after the last use of the tag.
  memset((*hasher)->_cls, 0, sizeof((*hasher)->_cls));
  free(*hasher);
  *hasher = nullptr;
}

const FeNgramHasherOps kNgramHasherOps = {
    ngramHash, ngramFingerprint, ngramHasherSerialize, ngramHasherInitialize, ngramHasherFree,
};

// Everything but the tag, ops, data and generation starts at zero, including the counts and
// parameter tables; the caller fills them in.
FeNgramHasher* allocateHasher() {
  auto* hasher = static_cast<FeNgramHasher*>(feCalloc(1, sizeof(FeNgramHasher)));
  memcpy(hasher->_cls, CWNGRAM, sizeof(CWNGRAM));
  hasher->ops = &kNgramHasherOps;
  hasher->data = static_cast<FeNgramHasherData*>(feCalloc(1, sizeof(FeNgramHasherData)));
  hasher->generation = newGeneration();
  return hasher;
}

// ---------------------------------------------------------------------------------------------
// Reading the hasher file

// The largest hasher file the writer can produce is well under 2 KiB; anything far larger is
// not a hasher file, and reading it whole would only waste memory.
constexpr long kMaxHasherFileBytes = 64 * 1024;
constexpr size_t kMaxValueChars = 64;

// False means the file could not be opened or read. An oversized file still returns true with
// tooLarge set, so the caller can report it as malformed rather than unopenable.
bool readSmallFile(const char* path, std::string* out, bool* tooLarge) {
  FILE* f = fopen(path, "rb");
  if (f == nullptr) {
    return false;
  }
  char buf[4096];
  size_t got;
  *tooLarge = false;
  while ((got = fread(buf, 1, sizeof(buf), f)) > 0) {
    out->append(buf, got);
    if (out->size() > static_cast<size_t>(kMaxHasherFileBytes)) {
      *tooLarge = true;
      break;
    }
  }
  const bool readError = ferror(f) != 0;
  fclose(f);
  return !readError;
}

// A decimal number of at most 32 bits, nothing else.
bool parseUint32(std::string_view text, uint32_t* out) {
  if (text.empty() || text.size() > kMaxValueChars) {
    return false;
  }
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return false;
    }
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so v stays far below the 64-bit limit: 4294967295 passes, and
    // 4294967296 fails on its last digit.
    if (v > 0xFFFFFFFFull) {
      return false;
    }
  }
  *out = static_cast<uint32_t>(v);
  return true;
}

// Exactly `count` values separated by tabs (empty fields, as the writer's trailing tab, skipped).
bool parseArray(std::string_view data, uint32_t* values, uint32_t count) {
  uint32_t got = 0;
  size_t pos = 0;
  // The bound includes data.size() so that text ending in a tab yields one last empty field; pos
  // then moves past the end and the loop stops.
  while (pos <= data.size()) {
    size_t end = data.find('\t', pos);
    if (end == std::string_view::npos) {
      end = data.size();
    }
    std::string_view field = data.substr(pos, end - pos);
    if (!field.empty()) {
      // Testing the count before parsing keeps a surplus value from being written past the
      // expected entries.
      if (got == count || !parseUint32(field, &values[got])) {
        return false;
      }
      got++;
    }
    pos = end + 1;
  }
  return got == count;
}

// What the reader has seen so far; the arrays belong to a count only once it has been read.
struct HasherParse {
  bool haveNHashes = false, haveNHashParams = false, haveNFingerprintParams = false, haveP = false;
  bool haveA = false, haveB = false, haveFA = false, haveFB = false;
};

// Refuses a repeated key and a value above limit. The limit matters because the count later bounds
// writes into the fixed-size tables.
bool parseCount(std::string_view data, bool* seen, uint32_t limit, uint32_t* out) {
  if (*seen || !parseUint32(data, out) || *out > limit) {
    return false;
  }
  *seen = true;
  return true;
}

// The count must come earlier in the file. Since parseCount accepts it only once, it cannot change
// after the array has been checked against it.
bool parseArrayLine(std::string_view data, bool countSeen, bool* seen, uint32_t* values, uint32_t count) {
  if (!countSeen || *seen || !parseArray(data, values, count)) {
    return false;
  }
  *seen = true;
  return true;
}

bool parseHasherLine(std::string_view line, FeNgramHasherData* d, HasherParse* s) {
  const size_t tab = line.find('\t');
  if (tab == std::string_view::npos) {
    return false;
  }
  const std::string_view key = line.substr(0, tab);
  const std::string_view data = line.substr(tab + 1);
  if (key == "nHashes") {
    return parseCount(data, &s->haveNHashes, MAX_HASHES, &d->nHashes);
  }
  if (key == "nHashParams") {
    return parseCount(data, &s->haveNHashParams, FE_MAX_HASH_PARAMS, &d->nHashParams);
  }
  if (key == "nFingerprintParams") {
    return parseCount(data, &s->haveNFingerprintParams, FE_FINGERPRINT_PARAMS, &d->nFingerprintParams);
  }
  if (key == "a") {
    return parseArrayLine(data, s->haveNHashParams, &s->haveA, d->a, d->nHashParams);
  }
  if (key == "b") {
    return parseArrayLine(data, s->haveNHashParams, &s->haveB, d->b, d->nHashParams);
  }
  if (key == "fA") {
    return parseArrayLine(data, s->haveNFingerprintParams, &s->haveFA, d->fA, d->nFingerprintParams);
  }
  if (key == "fB") {
    return parseArrayLine(data, s->haveNFingerprintParams, &s->haveFB, d->fB, d->nFingerprintParams);
  }
  if (key == "P") {
    return parseCount(data, &s->haveP, 0xFFFFFFFFu, &d->P);
  }
  return true;  // unknown keys are skipped
}

// Every parameter the hash functions read must have come from the file: a hasher with a count
// but no values would hash everything to the same cells.
bool hasherComplete(const FeNgramHasherData* d, const HasherParse& s) {
  // P may be absent, in which case it stays 0 as parseHasher set it. The equality ties nHashParams
  // to nHashes, so every hash function has a full slice.
  return s.haveNHashes && d->nHashes >= 1 && s.haveNHashParams &&
         d->nHashParams == FE_HASH_PARAMS_PER_FUNCTION * d->nHashes && s.haveA && s.haveB && s.haveNFingerprintParams &&
         d->nFingerprintParams >= 1 && s.haveFA && s.haveFB;
}

// The first line must be exactly the tag and end in a newline. Blank lines are skipped, and the
// last line may lack its newline.
bool parseHasher(std::string_view text, FeNgramHasherData* d) {
  size_t end = text.find('\n');
  if (end == std::string_view::npos || text.substr(0, end) != CWNGRAM) {
    return false;
  }
  HasherParse seen;
  d->P = 0;
  size_t pos = end + 1;
  while (pos < text.size()) {
    end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && !parseHasherLine(line, d, &seen)) {
      return false;
    }
    pos = end + 1;
  }
  return hasherComplete(d, seen);
}

}  // namespace

// The tables are still all zero here, so n-grams of the same length would all hash alike until
// feNgramHasherInitialize is called.
FeNgramHasher* feNgramHasherCreate(uint32_t nHashes) {
  FE_ASSERT(nHashes >= 1 && nHashes <= MAX_HASHES);
  FeNgramHasher* hasher = allocateHasher();
  FeNgramHasherData* d = hasher->data;
  d->nHashes = nHashes;
  d->nHashParams = FE_HASH_PARAMS_PER_FUNCTION * nHashes;
  d->nFingerprintParams = FE_FINGERPRINT_PARAMS;
  d->P = 0xFFFFFFFFu;
  return hasher;
}

uint32_t feNgramHash(const FeNgramHasher* hasher, const FeNgram* ngram, uint32_t i) {
  checkClass(hasher);
  return hasher->ops->hash(hasher, ngram, i);
}

void feNgramFingerprint(const FeNgramHasher* hasher, const FeNgram* ngram, uint8_t* cell, uint8_t cellBytes) {
  checkClass(hasher);
  hasher->ops->fingerprint(hasher, ngram, cell, cellBytes);
}

// Precomputes the part of each sum that does not depend on the last word, so many n-grams sharing
// their first n - 1 words can be finished with one term each. For n = 3 the sums cover words 1 and
// 2, and the stored multiplier and addend are entry 2 of the slice. The last word itself is not
// read. A length out of range answers false and leaves out untouched, where ngramHash would
// assert.
bool feNgramHashPrefixOf(const FeNgramHasher* hasher, const FeNgram* ngram, FeNgramHashPrefix* out) {
  checkClass(hasher);
  const FeNgramHasherData* d = hasher->data;
  const uint32_t n = feNgramLength(ngram);
  if (n < 1 || n > FE_MAX_NGRAM) {
    return false;
  }
  out->n = n;
  out->P = d->P;
  out->generation = hasher->generation;
  // Only the functions and words whose parameters reach n elements; the others are asserted
  // against when finished, as feNgramHash and feNgramFingerprint assert.
  out->nHashes = 0;
  for (uint32_t i = 0; i < d->nHashes && i < MAX_HASHES && d->nHashParams >= FE_HASH_PARAMS_PER_FUNCTION * i + n; i++) {
    const uint32_t base = FE_HASH_PARAMS_PER_FUNCTION * i;
    out->hashSum[i] = affineSum(d->a + base, d->b + base, ngram, n - 1, d->P);
    out->hashMul[i] = d->a[base + n - 1];
    out->hashAdd[i] = d->b[base + n - 1];
    out->nHashes = i + 1;
  }
  out->fingerprintWords = 0;
  for (uint32_t word = 0;
       word < FE_MAX_FINGERPRINT_WORDS && d->nFingerprintParams >= FE_HASH_PARAMS_PER_FUNCTION * word + n; word++) {
    const uint32_t base = FE_HASH_PARAMS_PER_FUNCTION * word;
    out->fpSum[word] = affineSum(d->fA + base, d->fB + base, ngram, n - 1, d->P);
    out->fpMul[word] = d->fA[base + n - 1];
    out->fpAdd[word] = d->fB[base + n - 1];
    out->fingerprintWords = word + 1;
  }
  return true;
}

void feNgramHasherInitialize(FeNgramHasher* hasher) {
  checkClass(hasher);
  hasher->ops->initialize(hasher);
}

void feNgramHasherSerialize(const FeNgramHasher* hasher, const char* path, int* err) {
  checkClass(hasher);
  hasher->ops->serialize(hasher, path, err);
}

// An unreadable file gives FE_ERR_OPEN_FILE; an oversized, invalid or incomplete one gives
// FE_ERR_HASHER_MALFORMED. The caller owns the returned hasher.
FeNgramHasher* feNgramHasherDeserialize(const char* path, int* err) {
  _feSetErr(err, FE_OK);
  std::string text;
  bool tooLarge = false;
  if (!readSmallFile(path, &text, &tooLarge)) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return nullptr;
  }
  FeNgramHasher* hasher = allocateHasher();
  if (tooLarge || !parseHasher(text, hasher->data)) {
    // Releases the partly filled hasher, so nothing from a rejected file reaches the caller.
    feHasherFree(&hasher);
    _feSetErr(err, FE_ERR_HASHER_MALFORMED);
    return nullptr;
  }
  return hasher;
}

// The ops function frees the data and the hasher and sets the caller's pointer to NULL.
void feHasherFree(FeNgramHasher** hasher) {
  if (hasher == nullptr || *hasher == nullptr) {
    return;
  }
  checkClass(*hasher);
  (*hasher)->ops->free(hasher);
}

void feNgramHasherDataFree(FeNgramHasherData** data) {
  if (data == nullptr || *data == nullptr) {
    return;
  }
  // The parameter tables lie inside the struct, so one free releases them all.
  free(*data);
  *data = nullptr;
}
