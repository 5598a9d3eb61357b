// The n-gram store: the language model's n-gram log-probabilities, quantised to valueBytes bytes
// and kept in a Bloomier filter whose cells carry errorBytes more bytes of fingerprint, so that an
// n-gram never stored answers "not found" except with probability about 2^(-8 errorBytes).
//
// Building (the language-data tool):
//     FeNgramStore *store = feNgramStoreCreate(count, valueBytes, errorBytes);
//     if (store && feNgramStoreFill(store, count, ngrams, logProbs))
//         feNgramStoreSerialize(store, prefix, &err);
//     feNgramStoreFree(&store);
// Reading (the engine, once per language): feNgramStoreDeserialize(prefix, &err), then
// feNgramQuery for each lookup.
//
// Files, for a prefix p (the engine uses "<reference dir>/ngrams"): "<p>ngram" (text:
// "shift %.16f scaleinv %.16f valb %d\n"), and the filter's "<p>bloom", "<p>bits", "<p>hasher".
//
// Quantisation: shift is the smallest value (below 0; -1 when every value is 0) and
// scale = -shift / (2^(8 valueBytes) - 2), so the codes 0..2^(8 valueBytes) - 2 span [shift, 0]
// and no code decodes above 0 (a probability above 1). A value v is stored as
// trunc((v - shift) / scale) and reads back as code * scale + shift, within one step (scale).
#pragma once

#include <cstdint>

#include "bloomier.h"
#include "fetypes.h"

struct FeNgramStore {
  float scale;
  float shift;
  int valueBytes;      // 1..3
  FeBloomier* filter;  // owned
};

// The largest code a store of valueBytes bytes uses: 2^(8 valueBytes) - 2.
uint32_t feNgramStoreMaxCode(int valueBytes);

// An empty store for up to `entries` n-grams (0..about 1.7e9), valueBytes 1..3, errorBytes >= 1 with
// valueBytes + errorBytes <= 16; NULL for parameters outside these ranges. The table has
// 1.23 x entries cells plus a margin that lets small stores fill. The hash parameters are drawn
// from the C library's generator (rand) here and on every try of the fill; seed it (srand) for
// a different store, or leave it for the same files from the same input.
FeNgramStore* feNgramStoreCreate(int entries, int valueBytes, int errorBytes);

// Quantises the count values and builds the filter. count must not exceed the entries the store
// was created for. Values are log-probabilities: each must be finite and at most 0. Answers false
// for a value outside that range, a repeated n-gram, an n-gram of length outside 1..FE_MAX_NGRAM,
// or a table that would not fill; the store then holds nothing, and like an empty store answers
// "not found" except at its false-positive rate. Do not write such a store.
bool feNgramStoreFill(FeNgramStore* store, int count, const FeNgram* const* ngrams, const float* values);

// The log-probability stored for the n-gram and *found = true; 0 and *found = false when it is
// not stored (or its code is above feNgramStoreMaxCode, which only a foreign file can hold).
float feNgramQuery(const FeNgramStore* store, const FeNgram* ngram, bool* found);

// feNgramQuery for many n-grams that differ only in their last element: feNgramQueryPrefix sums
// the hashes of the n-gram's first elements (its last is not read; false for a length outside
// 1..FE_MAX_NGRAM), and feNgramQueryLast answers what feNgramQuery answers for the n-gram with
// `last` in its last place. The prefix holds while the store's hasher keeps its generation.
bool feNgramQueryPrefix(const FeNgramStore* store, const FeNgram* ngram, FeNgramHashPrefix* out);
float feNgramQueryLast(const FeNgramStore* store, const FeNgramHashPrefix* prefix, uint32_t last, bool* found);

// Writes "<prefix>ngram" and the filter's three files. err: FE_ERR_OPEN_FILE when a file cannot be
// created, FE_ERR_WRITE_FILE when writing fails.
void feNgramStoreSerialize(const FeNgramStore* store, const char* prefix, int* err);

// Reads a store; NULL with err:
//   FE_ERR_OPEN_FILE             a file cannot be opened;
//   FE_ERR_NGRAM_STORE_MALFORMED the ngram file lacks a field, or holds a non-finite shift, a
//                                scaleinv that is not finite and positive, or valb outside 1..3,
//                                or the filter's cells have no room for valb bytes and a fingerprint
//                                byte (nothing more is read after a malformed ngram file);
//   and the codes of feBloomierMappedFromFile for the other three files.
// The filter's maxValue is lowered to feNgramStoreMaxCode(valb) if its header allows more, so that
// feBloomierQuery on store->filter keeps to the same bound as feNgramQuery.
FeNgramStore* feNgramStoreDeserialize(const char* prefix, int* err);

// True when any of the four files of a store with this prefix exists.
bool feNgramFilesExist(const char* prefix);

// Frees the filter and the store; sets the pointer to NULL. NULL is accepted.
void feNgramStoreFree(FeNgramStore** store);
