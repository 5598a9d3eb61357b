// A Bloomier filter: maps hashed n-grams to small numbers without storing the n-grams.
//
// Each n-gram has nHashes cells (hash i mod nCells) and a fingerprint of cellBytes bytes. A query
// XORs the fingerprint with those cells; the value is the little-endian number in the first
// min(cellBytes, 4) bytes, and the n-gram is absent when a later byte is non-zero or the number
// exceeds maxValue. The builder chooses cell contents so that every stored n-gram decodes to its
// value; an n-gram never stored decodes to a random pattern, which is absent unless it happens to
// pass both tests. A lookup reads nHashes cells and allocates nothing.
//
// Files, for a prefix p: "<p>bloom" (text header), "<p>bits" (the raw cells, nCells x cellBytes
// bytes, mapped read-only when read), "<p>hasher" (the hash parameters, see hash.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "fetypes.h"
#include "hash.h"

// The answer of a query for an n-gram that is not stored.
#define FE_BLOOMIER_ABSENT 0xFFFFFFFFu

struct FeBloomier {
  uint8_t cellBytes;  // 1..FE_MAX_CELL_BYTES
  int nCells;         // >= 1
  uint8_t* cells;     // nCells * cellBytes bytes; read-only when mmapped
  uint8_t nHashes;    // 1..MAX_HASHES
  uint32_t maxValue;  // < 0xFFFFFFFF, and < 2^(8 cellBytes) for cells under 4 bytes
  bool mmapped;
  FeNgramHasher* hasher;  // owned
};

// True when a filter with these parameters can exist (the limits listed in FeBloomier).
bool feBloomierParamsValid(uint8_t cellBytes, int nCells, uint32_t maxValue, uint8_t nHashes);

// An empty filter (cells zero) that takes ownership of the hasher. The parameters must be valid
// (asserted; see feBloomierParamsValid) and the hasher must have nHashes hash functions.
FeBloomier* feBloomierCreate(uint8_t cellBytes, int nCells, uint32_t maxValue, uint8_t nHashes, FeNgramHasher* hasher);

// The value stored for the n-gram, or FE_BLOOMIER_ABSENT. An n-gram whose length is not
// 1..FE_MAX_NGRAM is absent.
uint32_t feBloomierQuery(const FeBloomier* filter, const FeNgram* ngram);

// feBloomierQuery of the n-gram whose first elements `prefix` summed (feNgramHashPrefixOf with
// this filter's hasher, of the same generation: asserted) and whose last element is `last`.
uint32_t feBloomierQueryLast(const FeBloomier* filter, const FeNgramHashPrefix* prefix, uint32_t last);

// Builds the cells so that each of the count n-grams queries to its value, drawing new hash
// parameters (feNgramHasherInitialize) for each of up to 100 tries. It prints nothing: the tools
// that build stores keep standard output for their own results.
// Answers false, leaving the cells zero, when a value exceeds maxValue, an n-gram's length is not
// 1..FE_MAX_NGRAM, an n-gram occurs twice, or no try peels (the table is too small for count).
// The filter must not be mapped (asserted).
bool feBloomierFill(FeBloomier* filter, int count, const FeNgram* const* ngrams, const uint32_t* values);

// Writes "<prefix>bloom", "<prefix>bits" and "<prefix>hasher". err: FE_ERR_OPEN_FILE when a file
// cannot be created, FE_ERR_WRITE_FILE when writing fails.
void feBloomierSerialize(const FeBloomier* filter, const char* prefix, int* err);

// Reads a filter written by feBloomierSerialize: the header, then the cells (mapped privately and
// read-only), then the hasher. Nothing in the files is trusted: answers NULL with err
//   FE_ERR_OPEN_FILE        a file cannot be opened;
//   FE_ERR_READ_FILE        the header lacks a field or holds a value out of range (no cells, too
//                           many hashes, cells over 16 bytes, maxValue that cannot be decoded),
//                           the bits file's size is not nCells x cellBytes, or mapping fails;
//   FE_ERR_HASHER_MALFORMED the hasher is malformed or lacks parameters the filter needs.
FeBloomier* feBloomierMappedFromFile(const char* prefix, int* err);

// Unmaps or frees the cells, frees the hasher and the filter; sets the pointer to NULL.
void feBloomierFree(FeBloomier** filter);

// Cell helpers of the builder and the query.
uint8_t* getCell(const FeBloomier* filter, int index);
void setCell(FeBloomier* filter, int index, const uint8_t* cell);
// dst ^= src over cellBytes bytes.
void cellXOR(uint8_t* dst, const uint8_t* src, uint8_t cellBytes);
// The number in the first min(cellBytes, 4) bytes, little-endian; the rest zero.
void intToCell(uint32_t value, uint8_t* cell, uint8_t cellBytes);
