#include "ngram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "feerror.h"

namespace {

constexpr int kStoreHashes = 3;

// feNgramStoreMaxCode, inlined in this file's look-ups.
inline uint32_t maxCodeOf(int valueBytes) {
  FE_ASSERT(valueBytes >= 1 && valueBytes <= 3);
  return (1u << (8 * valueBytes)) - 2u;
}
// Three-hash peeling succeeds with high probability from about 1.222 cells per entry once the
// table is large; small tables need proportionally more room, which the fixed margin gives.
constexpr double kCellsPerEntry = 1.23;
constexpr int kCellMargin = 32;
constexpr size_t kMaxNgramFileBytes = 4096;

// The table size for `entries` n-grams, or -1 when it would not fit the cell count's type.
int cellsForEntries(int entries) {
  const double cells = std::floor(kCellsPerEntry * entries) + kCellMargin;
  return cells <= 0x7FFFFFFF ? static_cast<int>(cells) : -1;
}

uint32_t quantise(float value, double shift, uint32_t maxCode) {
  // A hair above the exact quotient keeps the top value (0) from truncating one step short.
  const double code = std::floor((static_cast<double>(value) - shift) * maxCode / -shift + 1e-6);
  if (code <= 0) {
    return 0;
  }
  return code >= maxCode ? maxCode : static_cast<uint32_t>(code);
}

bool valuesValid(int count, const float* values) {
  for (int k = 0; k < count; k++) {
    if (!std::isfinite(values[k]) || values[k] > 0.0f) {
      return false;
    }
  }
  return true;
}

float smallestValue(int count, const float* values) {
  float shift = 0.0f;
  for (int k = 0; k < count; k++) {
    shift = std::fmin(shift, values[k]);
  }
  // With every value 0 the range would be empty; [-1, 0] keeps the scale positive.
  return shift < 0.0f ? shift : -1.0f;
}

std::string filePath(const char* prefix, const char* suffix) { return std::string(prefix) + suffix; }

struct NgramHeader {
  float shift = 0;
  float scaleinv = 0;
  int valueBytes = 0;
};

bool readNgramHeader(const std::string& path, NgramHeader* h, int* err) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return false;
  }
  std::string text(kMaxNgramFileBytes, '\0');
  text.resize(fread(text.data(), 1, kMaxNgramFileBytes, f));
  fclose(f);
  // The valb width keeps an absurd number from overflowing the conversion.
  const int fields = sscanf(text.c_str(), "shift %f scaleinv %f valb %3d", &h->shift, &h->scaleinv, &h->valueBytes);
  const bool valid = fields == 3 && std::isfinite(h->shift) && std::isfinite(h->scaleinv) && h->scaleinv > 0.0f &&
                     std::isfinite(1.0f / h->scaleinv) && 1.0f / h->scaleinv > 0.0f && h->valueBytes >= 1 &&
                     h->valueBytes <= 3;
  if (!valid) {
    _feSetErr(err, FE_ERR_NGRAM_STORE_MALFORMED);
  }
  return valid;
}

}  // namespace

uint32_t feNgramStoreMaxCode(int valueBytes) { return maxCodeOf(valueBytes); }

FeNgramStore* feNgramStoreCreate(int entries, int valueBytes, int errorBytes) {
  if (entries < 0 || valueBytes < 1 || valueBytes > 3 || errorBytes < 1 ||
      valueBytes + errorBytes > FE_MAX_CELL_BYTES || cellsForEntries(entries) < 0) {
    return nullptr;
  }
  auto* store = static_cast<FeNgramStore*>(feCalloc(1, sizeof(FeNgramStore)));
  store->valueBytes = valueBytes;
  store->shift = -1.0f;
  store->scale = 1.0f / static_cast<float>(feNgramStoreMaxCode(valueBytes));
  // Drawn parameters give the empty cells random patterns: with all parameters zero every
  // n-gram would decode to code 0 and be found.
  FeNgramHasher* hasher = feNgramHasherCreate(kStoreHashes);
  feNgramHasherInitialize(hasher);
  store->filter = feBloomierCreate(static_cast<uint8_t>(valueBytes + errorBytes), cellsForEntries(entries),
                                   feNgramStoreMaxCode(valueBytes), kStoreHashes, hasher);
  return store;
}

bool feNgramStoreFill(FeNgramStore* store, int count, const FeNgram* const* ngrams, const float* values) {
  if (count < 0 || !valuesValid(count, values)) {
    return false;
  }
  const uint32_t maxCode = feNgramStoreMaxCode(store->valueBytes);
  const float shift = smallestValue(count, values);
  std::vector<uint32_t> codes(static_cast<size_t>(count));
  for (int k = 0; k < count; k++) {
    codes[static_cast<size_t>(k)] = quantise(values[k], shift, maxCode);
  }
  store->shift = shift;
  store->scale = static_cast<float>(-static_cast<double>(shift) / maxCode);
  return feBloomierFill(store->filter, count, ngrams, codes.data());
}

namespace {
float decodeCode(const FeNgramStore* store, uint32_t code, bool* found) {
  if (code == FE_BLOOMIER_ABSENT || code > maxCodeOf(store->valueBytes)) {
    *found = false;
    return 0.0f;
  }
  *found = true;
  return static_cast<float>(code) * store->scale + store->shift;
}
}  // namespace

float feNgramQuery(const FeNgramStore* store, const FeNgram* ngram, bool* found) {
  return decodeCode(store, feBloomierQuery(store->filter, ngram), found);
}

bool feNgramQueryPrefix(const FeNgramStore* store, const FeNgram* ngram, FeNgramHashPrefix* out) {
  return feNgramHashPrefixOf(store->filter->hasher, ngram, out);
}

float feNgramQueryLast(const FeNgramStore* store, const FeNgramHashPrefix* prefix, uint32_t last, bool* found) {
  return decodeCode(store, feBloomierQueryLast(store->filter, prefix, last), found);
}

void feNgramStoreSerialize(const FeNgramStore* store, const char* prefix, int* err) {
  _feSetErr(err, FE_OK);
  const std::string path = filePath(prefix, "ngram");
  FILE* f = fopen(path.c_str(), "w");
  if (f == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return;
  }
  bool ok = fprintf(f, "shift %.16f scaleinv %.16f valb %d\n", static_cast<double>(store->shift),
                    1.0 / static_cast<double>(store->scale), store->valueBytes) >= 0;
  ok = (fclose(f) == 0) && ok;
  if (!ok) {
    _feSetErr(err, FE_ERR_WRITE_FILE);
    return;
  }
  feBloomierSerialize(store->filter, prefix, err);
}

bool feNgramFilesExist(const char* prefix) {
  for (const char* suffix : {"ngram", "bloom", "bits", "hasher"}) {
    const std::string path = std::string(prefix) + suffix;
    if (access(path.c_str(), F_OK) == 0) return true;
  }
  return false;
}

FeNgramStore* feNgramStoreDeserialize(const char* prefix, int* err) {
  _feSetErr(err, FE_OK);
  NgramHeader h;
  if (!readNgramHeader(filePath(prefix, "ngram"), &h, err)) {
    return nullptr;
  }
  FeBloomier* filter = feBloomierMappedFromFile(prefix, err);
  if (filter == nullptr) {
    return nullptr;
  }
  // A cell must hold the value and at least one byte of fingerprint.
  if (filter->cellBytes <= h.valueBytes) {
    feBloomierFree(&filter);
    _feSetErr(err, FE_ERR_NGRAM_STORE_MALFORMED);
    return nullptr;
  }
  // Codes above the quantiser's top decode above log-probability 0. A header may allow them;
  // lowering the filter's bound makes direct filter queries refuse them too.
  filter->maxValue = std::min(filter->maxValue, feNgramStoreMaxCode(h.valueBytes));
  auto* store = static_cast<FeNgramStore*>(feCalloc(1, sizeof(FeNgramStore)));
  store->shift = h.shift;
  store->scale = 1.0f / h.scaleinv;
  store->valueBytes = h.valueBytes;
  store->filter = filter;
  return store;
}

void feNgramStoreFree(FeNgramStore** store) {
  if (store == nullptr || *store == nullptr) {
    return;
  }
  feBloomierFree(&(*store)->filter);
  free(*store);
  *store = nullptr;
}
