// The hash family of the n-gram store: a few hash functions and a fingerprint over the word ids
// of an n-gram, with parameters drawn when a store is built and saved beside it ("hasher" file).
//
// Hash i of an n-gram w1..wn is  sum over j of ((a[5i + j - 1] * wj + b[5i + j - 1]) mod P),
// on unsigned 32 bits with wrap-around (no reduction when P is 0). Fingerprint word t is the same
// sum over the parameters fA, fB; its bytes, least significant first, fill cell bytes 4t..4t+3.
//
// A hasher is an object with a class tag (`CWNGRAM`) and a table of operations; every operation
// checks the tag, so a stray pointer stops the program instead of hashing garbage.
#pragma once

#include <cstdint>

#include "feerror.h"
#include "fetypes.h"

// Words per n-gram.
#define FE_MAX_NGRAM 5
// 32-bit words of fingerprint: a cell holds at most 16 bytes.
#define FE_MAX_FINGERPRINT_WORDS 4
#define FE_MAX_CELL_BYTES (4 * FE_MAX_FINGERPRINT_WORDS)
// Hash functions a filter may use.
#define MAX_HASHES 8
// Parameters per hash function or fingerprint word: one multiplier and addend per n-gram word.
#define FE_HASH_PARAMS_PER_FUNCTION FE_MAX_NGRAM
#define FE_MAX_HASH_PARAMS (FE_HASH_PARAMS_PER_FUNCTION * MAX_HASHES)
#define FE_FINGERPRINT_PARAMS (FE_HASH_PARAMS_PER_FUNCTION * FE_MAX_FINGERPRINT_WORDS)

// The class tag of n-gram hashers (a 16-byte text).
extern const char CWNGRAM[16];

struct FeNgramHasher;

// The operations of a hasher class, in this order.
struct FeNgramHasherOps {
  uint32_t (*hash)(const FeNgramHasher* hasher, const FeNgram* ngram, uint32_t i);
  void (*fingerprint)(const FeNgramHasher* hasher, const FeNgram* ngram, uint8_t* cell, uint8_t cellBytes);
  void (*serialize)(const FeNgramHasher* hasher, const char* path, int* err);
  void (*initialize)(FeNgramHasher* hasher);
  void (*free)(FeNgramHasher** hasher);
};

// The parameters. Arrays have room for the largest family; only the first n…Params are used.
struct FeNgramHasherData {
  uint32_t nHashes;
  uint32_t nHashParams;  // nHashes * 5
  uint32_t a[FE_MAX_HASH_PARAMS];
  uint32_t b[FE_MAX_HASH_PARAMS];
  uint32_t nFingerprintParams;  // 20
  uint32_t fA[FE_FINGERPRINT_PARAMS];
  uint32_t fB[FE_FINGERPRINT_PARAMS];
  uint32_t P;  // modulus; 0 means no reduction
};

struct FeNgramHasher {
  char _cls[16];
  const FeNgramHasherOps* ops;
  FeNgramHasherData* data;
  // Unique to this hasher and its current parameters: new when it is created, read or
  // initialised, so that sums kept from it (FeNgramHashPrefix) can tell they are stale. A
  // parameter written directly (as tests do) leaves it: sums taken before are then stale.
  uint64_t generation;
};

// x mod P on 32 bits, with P = 0 meaning no reduction: the term each n-gram element adds.
inline uint32_t feNgramHashReduce(uint32_t x, uint32_t P) {
  // The common modulus 0xFFFFFFFF avoids a division.
  if (P == 0xFFFFFFFFu) {
    return x == 0xFFFFFFFFu ? 0 : x;
  }
  return P == 0 ? x : x % P;
}

// The hash and fingerprint sums of an n-gram without its last element, for hashing many n-grams
// that differ only there: a search asks for one history followed by each of its candidates.
// Finished with a last element (feNgramHashLast, feNgramFingerprintLast) they are the whole
// n-gram's feNgramHash and feNgramFingerprint, bit for bit: the sums wrap on 32 bits, so adding
// the last term to the kept sum is the same addition in the same order.
struct FeNgramHashPrefix {
  uint32_t n;                 // the whole n-gram's length, 1..FE_MAX_NGRAM
  uint32_t nHashes;           // hash functions with parameters for n elements
  uint32_t fingerprintWords;  // fingerprint words with parameters for n elements
  uint32_t P;
  uint64_t generation;  // the hasher's when the sums were taken
  // Per hash function and fingerprint word: the sum over the first n - 1 elements and the
  // multiplier and addend of the last.
  uint32_t hashSum[MAX_HASHES], hashMul[MAX_HASHES], hashAdd[MAX_HASHES];
  uint32_t fpSum[FE_MAX_FINGERPRINT_WORDS], fpMul[FE_MAX_FINGERPRINT_WORDS], fpAdd[FE_MAX_FINGERPRINT_WORDS];
};

// The sums of the n-gram's first n - 1 elements (its last element is not read) into out; false,
// out unchanged, when n is outside 1..FE_MAX_NGRAM.
bool feNgramHashPrefixOf(const FeNgramHasher* hasher, const FeNgram* ngram, FeNgramHashPrefix* out);

// feNgramHash(hasher, ngram, i) of the prefix's n-gram with `last` as its last element
// (i < the prefix's nHashes, asserted). Inline: a filter query finishes several per look-up.
inline uint32_t feNgramHashLast(const FeNgramHashPrefix* prefix, uint32_t last, uint32_t i) {
  FE_ASSERT(i < prefix->nHashes);
  return prefix->hashSum[i] + feNgramHashReduce(prefix->hashMul[i] * last + prefix->hashAdd[i], prefix->P);
}

// Word `word` of the fingerprint of the prefix's n-gram with `last` as its last element (asserted
// to have parameters): cell bytes 4 word .. 4 word + 3, least significant first.
inline uint32_t feNgramFingerprintWordLast(const FeNgramHashPrefix* prefix, uint32_t last, uint32_t word) {
  FE_ASSERT(word < prefix->fingerprintWords);
  return prefix->fpSum[word] + feNgramHashReduce(prefix->fpMul[word] * last + prefix->fpAdd[word], prefix->P);
}

// feNgramFingerprint of the prefix's n-gram with `last` as its last element (cellBytes 1..16,
// every word it needs with parameters: asserted).
inline void feNgramFingerprintLast(const FeNgramHashPrefix* prefix, uint32_t last, uint8_t* cell, uint8_t cellBytes) {
  for (uint32_t word = 0, byte = 0; byte < cellBytes; word++) {
    uint32_t x = feNgramFingerprintWordLast(prefix, last, word);
    for (int k = 0; k < 4 && byte < cellBytes; k++, byte++) {
      cell[byte] = static_cast<uint8_t>(x & 0xFF);
      x >>= 8;
    }
  }
}

// A hasher with nHashes (1..MAX_HASHES) hash functions, 5 * nHashes hash parameters, 20 fingerprint
// parameters and P = 0xFFFFFFFF. The parameters are zero until feNgramHasherInitialize draws them.
FeNgramHasher* feNgramHasherCreate(uint32_t nHashes);

// The i-th hash of an n-gram (i < nHashes, 1 <= n <= FE_MAX_NGRAM; both asserted).
uint32_t feNgramHash(const FeNgramHasher* hasher, const FeNgram* ngram, uint32_t i);

// Writes the first cellBytes (1..16) bytes of the n-gram's fingerprint into cell.
void feNgramFingerprint(const FeNgramHasher* hasher, const FeNgram* ngram, uint8_t* cell, uint8_t cellBytes);

// Draws every parameter as rand() mod P (rand() itself when P is 0), from the C library's
// generator as the caller has seeded it.
void feNgramHasherInitialize(FeNgramHasher* hasher);

// Writes the hasher file at path. err: FE_ERR_OPEN_FILE when it cannot be created,
// FE_ERR_WRITE_FILE when writing fails.
void feNgramHasherSerialize(const FeNgramHasher* hasher, const char* path, int* err);

// Reads a hasher file. Answers NULL with err FE_ERR_OPEN_FILE (cannot open) or
// FE_ERR_HASHER_MALFORMED (anything but a well-formed file: wrong first line, a count that is
// missing, repeated or too large, an array line with the wrong number of values, a value that is
// not a 32-bit decimal number, a count without its two arrays). Unknown keys are skipped; a
// missing P line leaves P = 0.
FeNgramHasher* feNgramHasherDeserialize(const char* path, int* err);

// Frees the hasher and its data; sets the pointer to NULL. NULL is accepted.
void feHasherFree(FeNgramHasher** hasher);
// Frees parameter data; sets the pointer to NULL.
void feNgramHasherDataFree(FeNgramHasherData** data);
