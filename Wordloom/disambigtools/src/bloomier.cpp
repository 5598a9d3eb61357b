/*
 * Builds, queries, saves and maps a table in which a key's value is the XOR of its fingerprint and
 * the cells its hashes choose. A build draws hash parameters, peels the graph of entries and cells
 * into an order, then writes one cell per entry in the reverse of that order; a query repeats the
 * XOR and decodes the result. Cells and hasher belong together: under other parameters the same
 * cells mean nothing, so both are saved and loaded as a set. Loading checks the header first,
 * because the mapping's size and the cell indexes depend on its numbers.
 */
#include "bloomier.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/Log.h"
#include "bpgraph.h"
#include "feerror.h"

namespace {

// Each try draws new parameters, which can cure an unlucky draw; the limit ends the loop when the
// table is simply too small.
constexpr int kMaxFillTries = 100;
// The bloom header is one short line; a larger file is not a header.
constexpr size_t kMaxHeaderBytes = 4096;

std::string filePath(const char* prefix, const char* suffix) { return std::string(prefix) + suffix; }

// Widened before multiplying: 300,000,000 cells of 16 bytes take 4,800,000,000 bytes, more than 32
// bits hold.
size_t cellArrayBytes(const FeBloomier* filter) { return static_cast<size_t>(filter->nCells) * filter->cellBytes; }

// getCell and cellXOR for this file's own loops, where the exported functions would not inline.
inline uint8_t* cellAt(const FeBloomier* filter, uint32_t index) {
  return filter->cells + static_cast<size_t>(index) * filter->cellBytes;
}

inline void xorInto(uint8_t* dst, const uint8_t* src, uint8_t cellBytes) {
  for (uint8_t k = 0; k < cellBytes; k++) {
    dst[k] ^= src[k];
  }
}

// The number in a cell of 1..4 bytes, least significant first.
inline uint32_t littleEndian(const uint8_t* c, uint8_t cellBytes) {
  switch (cellBytes) {
    case 1:
      return c[0];
    case 2:
      return c[0] | static_cast<uint32_t>(c[1]) << 8;
    case 3:
      return c[0] | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16;
    default:
      return c[0] | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
             static_cast<uint32_t>(c[3]) << 24;
  }
}

// nCells is at least 1, so the remainder is defined and lies in 0..nCells-1. Two hashes may agree:
// with 10 cells, 13 and 23 both choose cell 3, and XORing that cell twice cancels it.
uint32_t cellIndex(const FeBloomier* filter, const FeNgram* ngram, uint32_t i) {
  return filter->hasher->ops->hash(filter->hasher, ngram, i) % static_cast<uint32_t>(filter->nCells);
}

// The fingerprint XOR all of the n-gram's cells: the raw pattern a query decodes.
void xorPattern(const FeBloomier* filter, const FeNgram* ngram, uint8_t* cell) {
  // The fingerprint goes first because it fills the buffer, which callers pass uninitialized; the
  // cells are then XORed into it.
  filter->hasher->ops->fingerprint(filter->hasher, ngram, cell, filter->cellBytes);
  for (uint32_t i = 0; i < filter->nHashes; i++) {
    xorInto(cell, cellAt(filter, cellIndex(filter, ngram, i)), filter->cellBytes);
  }
}

// With cellBytes 2 and maxValue 1000, the bytes E8 03 read 0x03E8 = 1000 and are accepted, while
// E9 03 reads 1001 and is absent. In cells over 4 bytes, one non-zero byte after the fourth is
// enough to reject the pattern.
uint32_t decodeCell(const FeBloomier* filter, const uint8_t* cell) {
  const int valueBytes = std::min<int>(filter->cellBytes, 4);
  for (int k = valueBytes; k < filter->cellBytes; k++) {
    if (cell[k] != 0) {
      return FE_BLOOMIER_ABSENT;
    }
  }
  uint32_t value = 0;
  for (int k = valueBytes - 1; k >= 0; k--) {
    value = (value << 8) | cell[k];
  }
  return value > filter->maxValue ? FE_BLOOMIER_ABSENT : value;
}

bool ngramLengthValid(const FeNgram* ngram) {
  const uint32_t n = feNgramLength(ngram);
  return n >= 1 && n <= FE_MAX_NGRAM;
}

bool sameNgram(const FeNgram* x, const FeNgram* y) {
  return memcmp(x, y, sizeof(FeNgram) * (feNgramLength(x) + 1)) == 0;
}

// The length element is compared along with the words, so only identical n-grams rank as equal and
// sorting places them side by side.
bool lessNgram(const FeNgram* x, const FeNgram* y) {
  return std::lexicographical_compare(x, x + feNgramLength(x) + 1, y, y + feNgramLength(y) + 1);
}

// Peeling fails every time for a repeated n-gram; finding one tells the caller why.
bool hasDuplicate(int count, const FeNgram* const* ngrams) {
  // Sorts a copy of the pointers: the caller's array must keep its order, since values[e] belongs
  // to ngrams[e].
  std::vector<const FeNgram*> sorted(ngrams, ngrams + count);
  std::sort(sorted.begin(), sorted.end(), lessNgram);
  for (size_t k = 1; k < sorted.size(); k++) {
    if (sameNgram(sorted[k - 1], sorted[k])) {
      return true;
    }
  }
  return false;
}

// The edges follow the hasher's current parameters, so they are rebuilt after every draw. Hashes
// that agree add parallel edges, which keeps such a cell's count above 1 while the entry is
// present.
void addEdges(FeBPGraph* g, const FeBloomier* filter, int count, const FeNgram* const* ngrams) {
  feBPGraphClear(g);
  for (int e = 0; e < count; e++) {
    for (uint32_t i = 0; i < filter->nHashes; i++) {
      feBPAddEdge(g, e, static_cast<int>(cellIndex(filter, ngrams[e], i)));
    }
  }
}

// Repeatedly takes a cell with a single entry, assigns that entry to it and removes the entry,
// which may leave other cells with a single entry. Records (entry, cell) in assignment order and
// answers whether every entry was assigned.
bool peel(FeBPGraph* g, std::vector<std::pair<int, int>>* order) {
  order->clear();
  std::vector<int> stack;
  for (int c = 0; c < g->nCells; c++) {
    if (g->vB[c].n == 1) {
      stack.push_back(c);
    }
  }
  int32_t cells[MAX_HASHES];
  while (!stack.empty()) {
    const int cellI = stack.back();
    stack.pop_back();
    // A stacked cell may have lost its entry since. If entry 5 alone reaches cells 2 and 7, both
    // are stacked; cell 7 is popped first and takes the entry, and cell 2 is then found empty.
    // Counts only fall during peeling, so a stacked cell holds 0 or 1.
    if (g->vB[cellI].n == 0) {
      continue;
    }
    FE_ASSERT(g->vB[cellI].n == 1);
    const int e = feBPNeighbourItems(&g->vB[cellI])[0];
    order->emplace_back(e, cellI);
    const int nCellsOfE = g->vA[e].n;
    FE_ASSERT(nCellsOfE <= MAX_HASHES);
    // Copied before the removal, which empties the entry's list; the loop below still needs the
    // cells that lost an edge.
    std::copy_n(feBPNeighbourItems(&g->vA[e]), nCellsOfE, cells);
    feBPDelEdges(g, e);
    for (int k = 0; k < nCellsOfE; k++) {
      if (g->vB[cells[k]].n == 1) {
        stack.push_back(cells[k]);
      }
    }
  }
  // When entries are left over, every cell they reach has at least two edges, so these parameters
  // allow no order.
  return static_cast<int>(order->size()) == g->nEntries;
}

// In reverse peeling order each entry's cell is still zero and no later entry reads it, so it
// can be set to make the entry's pattern equal its value.
void assignCells(FeBloomier* filter, const std::vector<std::pair<int, int>>& order, const FeNgram* const* ngrams,
                 const uint32_t* values) {
  uint8_t pattern[FE_MAX_CELL_BYTES];
  uint8_t valueCell[FE_MAX_CELL_BYTES];
  // Suppose entry 0 was peeled first through cell 4, then entry 1 through cell 6. Entry 1 is
  // written first; entry 0 may read cell 6, so it must wait for it. Cell 4 held entry 0 alone, so
  // writing it last leaves entry 1's result intact.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const auto [e, cell] = *it;
    // The entry reaches its cell exactly once, as the cell had a single edge when peeled. If the
    // fingerprint and the other cells give 0x5A and the value is 0x03, the cell becomes 0x59, and
    // a query computes 0x5A ^ 0x59 = 0x03.
    xorPattern(filter, ngrams[e], pattern);
    intToCell(values[e], valueCell, filter->cellBytes);
    cellXOR(pattern, valueCell, filter->cellBytes);
    setCell(filter, cell, pattern);
  }
}

// A value above maxValue would decode as absent, and a query refuses an n-gram of invalid length,
// so neither could be read back after a fill.
bool fillInputsValid(const FeBloomier* filter, int count, const FeNgram* const* ngrams, const uint32_t* values) {
  for (int e = 0; e < count; e++) {
    if (values[e] > filter->maxValue || !ngramLengthValid(ngrams[e])) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Files

bool writeWhole(const std::string& path, const void* bytes, size_t size, int* err) {
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return false;
  }
  bool ok = size == 0 || fwrite(bytes, 1, size, f) == size;
  // fclose stands first so that it runs even after a short write. It also flushes the buffer, so a
  // full disk may show only here.
  ok = (fclose(f) == 0) && ok;
  if (!ok) {
    _feSetErr(err, FE_ERR_WRITE_FILE);
  }
  return ok;
}

// Reads "cellBytes %hhu maxValue %u nCells %d nHashes %hhu" the way scanf would (white space
// optional around every field), but with every number checked against its type's range.
class HeaderReader {
 public:
  explicit HeaderReader(const std::string& text) : text_(text) {}

  bool keyword(const char* word) {
    skipSpace();
    const size_t len = strlen(word);
    // pos_ never passes the end of the text, so compare does not throw; a remainder shorter than
    // the word just compares unequal.
    if (text_.compare(pos_, len, word) != 0) {
      return false;
    }
    pos_ += len;
    return true;
  }

  bool number(uint64_t limit, uint64_t* out) {
    skipSpace();
    const size_t start = pos_;
    uint64_t v = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      v = v * 10 + static_cast<uint64_t>(text_[pos_] - '0');
      // Testing after each digit keeps v from wrapping, since the limits used here fit in 32 bits.
      // With limit 255, "256" gives 2, 25 and 256, and fails at the last digit with *out
      // untouched.
      if (v > limit) {
        return false;
      }
      pos_++;
    }
    *out = v;
    // Without a digit the answer is false, although *out has been set to 0.
    return pos_ > start;
  }

 private:
  void skipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || (text_[pos_] >= '\t' && text_[pos_] <= '\r'))) {
      pos_++;
    }
  }

  // A reference, not a copy: the text must outlive the reader.
  const std::string& text_;
  size_t pos_ = 0;
};

struct BloomHeader {
  uint8_t cellBytes = 0;
  uint32_t maxValue = 0;
  int nCells = 0;
  uint8_t nHashes = 0;
};

// Answers the number of fields read; 4 means the header is complete.
int parseHeader(const std::string& text, BloomHeader* h) {
  HeaderReader r(text);
  uint64_t v = 0;
  if (!r.keyword("cellBytes") || !r.number(0xFF, &v)) {
    return 0;
  }
  h->cellBytes = static_cast<uint8_t>(v);
  if (!r.keyword("maxValue") || !r.number(0xFFFFFFFFu, &v)) {
    return 1;
  }
  h->maxValue = static_cast<uint32_t>(v);
  if (!r.keyword("nCells") || !r.number(0x7FFFFFFF, &v)) {
    return 2;
  }
  h->nCells = static_cast<int>(v);
  if (!r.keyword("nHashes") || !r.number(0xFF, &v)) {
    return 3;
  }
  h->nHashes = static_cast<uint8_t>(v);
  return 4;
}

bool readHeader(const std::string& path, BloomHeader* h, int* err) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return false;
  }
  std::string text(kMaxHeaderBytes, '\0');
  // Shrinks the text to the bytes actually read, so the zero padding is not parsed.
  text.resize(fread(text.data(), 1, kMaxHeaderBytes, f));
  fclose(f);
  const int fields = parseHeader(text, h);
  if (fields != 4) {
    platform::systemLog("Wordloom: the Bloom filter header holds " + std::to_string(fields) + " of its 4 fields");
    _feSetErr(err, FE_ERR_READ_FILE);
    return false;
  }
  // This must precede any use of the numbers: nCells is a divisor, and cellBytes has to fit the
  // fixed stack buffers of a query.
  if (!feBloomierParamsValid(h->cellBytes, h->nCells, h->maxValue, h->nHashes)) {
    platform::systemLog("Wordloom: the Bloom filter header is out of range");
    _feSetErr(err, FE_ERR_READ_FILE);
    return false;
  }
  return true;
}

const char* mmapErrorName(int code) {
  switch (code) {
    case ENXIO:
      return "ENXIO";
    case EBADF:
      return "EBADF";
    case ENOMEM:
      return "ENOMEM";
    case EACCES:
      return "EACCES";
    case ENODEV:
      return "ENODEV";
    case EINVAL:
      return "EINVAL";
    case EOVERFLOW:
      return "EOVERFLOW";
    default:
      return nullptr;
  }
}

void printMmapError(int code) {
  const char* name = mmapErrorName(code);
  if (name != nullptr) {
    platform::systemLog(std::string("Wordloom: mapping the Bloom filter failed: ") + name);
  } else {
    platform::systemLog("Wordloom: mapping the Bloom filter failed with error " + std::to_string(code));
  }
}

// Maps the bits file; it must be a regular file of exactly `bytes` bytes.
uint8_t* mapCells(const std::string& path, size_t bytes, int* err) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return nullptr;
  }
  struct stat st;
  // Touching a mapped page that lies wholly past the end of its file raises SIGBUS, so the size is
  // matched before mapping: 1000 cells of 2 bytes need exactly 2000 bytes.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != bytes) {
    platform::systemLog("Wordloom: " + path + " does not hold the cells its header names");
    close(fd);
    _feSetErr(err, FE_ERR_READ_FILE);
    return nullptr;
  }
  void* mapped = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0);
  // Saved at once, because close may overwrite errno. The mapping itself outlives the descriptor.
  const int mapErrno = errno;
  close(fd);
  if (mapped == MAP_FAILED) {
    printMmapError(mapErrno);
    _feSetErr(err, FE_ERR_READ_FILE);
    return nullptr;
  }
  return static_cast<uint8_t*>(mapped);
}

// The hasher must supply every parameter the filter's queries read.
bool hasherFits(const FeNgramHasher* hasher, const BloomHeader& h) {
  const FeNgramHasherData* d = hasher->data;
  // Fingerprint parameters are counted per 4-byte word, rounded up: 5-byte cells need (5 + 3) / 4
  // = 2 words. A hasher with more parameters than that is accepted, but the number of hashes must
  // match exactly.
  const uint32_t fingerprintWords = (h.cellBytes + 3u) / 4u;
  return d->nHashes == h.nHashes && d->nFingerprintParams >= FE_HASH_PARAMS_PER_FUNCTION * fingerprintWords;
}

}  // namespace

bool feBloomierParamsValid(uint8_t cellBytes, int nCells, uint32_t maxValue, uint8_t nHashes) {
  if (cellBytes < 1 || cellBytes > FE_MAX_CELL_BYTES || nCells < 1 || nHashes < 1 || nHashes > MAX_HASHES ||
      maxValue == 0xFFFFFFFFu) {
    return false;
  }
  // The size test comes first because shifting a 32-bit 1 by 32 bits is undefined. One-byte cells
  // allow values up to 255, two-byte cells up to 65535.
  return cellBytes >= 4 || maxValue < (1u << (8 * cellBytes));
}

FeBloomier* feBloomierCreate(uint8_t cellBytes, int nCells, uint32_t maxValue, uint8_t nHashes, FeNgramHasher* hasher) {
  FE_ASSERT(nHashes <= MAX_HASHES);
  FE_ASSERT(feBloomierParamsValid(cellBytes, nCells, maxValue, nHashes));
  FE_ASSERT(hasher != nullptr && hasher->data->nHashes == nHashes);
  auto* filter = static_cast<FeBloomier*>(feCalloc(1, sizeof(FeBloomier)));
  filter->cellBytes = cellBytes;
  filter->nCells = nCells;
  filter->maxValue = maxValue;
  filter->nHashes = nHashes;
  filter->hasher = hasher;
  // The size is computed from the filter's own fields, so they are set first. mmapped stays false
  // from the zeroed allocation, which permits writes and makes feBloomierFree use free.
  filter->cells = static_cast<uint8_t*>(feCalloc(cellArrayBytes(filter), 1));
  return filter;
}

uint32_t feBloomierQuery(const FeBloomier* filter, const FeNgram* ngram) {
  if (!ngramLengthValid(ngram)) {
    return FE_BLOOMIER_ABSENT;
  }
  uint8_t cell[FE_MAX_CELL_BYTES];
  xorPattern(filter, ngram, cell);
  return decodeCell(filter, cell);
}

uint32_t feBloomierQueryLast(const FeBloomier* filter, const FeNgramHashPrefix* prefix, uint32_t last) {
  // A prefix summed under earlier parameters would lead to unrelated cells and a wrong answer.
  FE_ASSERT(prefix->generation == filter->hasher->generation);
  const uint8_t cellBytes = filter->cellBytes;
  if (cellBytes <= 4) {
    // The whole pattern is the value: XOR the cells into one little-endian number.
    uint32_t x = feNgramFingerprintWordLast(prefix, last, 0);
    for (uint32_t i = 0; i < filter->nHashes; i++) {
      x ^= littleEndian(cellAt(filter, feNgramHashLast(prefix, last, i) % static_cast<uint32_t>(filter->nCells)),
                        cellBytes);
    }
    // The fingerprint word has four bytes, but a smaller cell uses only the low ones: for 2-byte
    // cells the mask is (1 << 16) - 1 = 0xFFFF. Four-byte cells bypass it, since a shift by 32 is
    // undefined.
    const uint32_t value = cellBytes == 4 ? x : x & ((1u << (8 * cellBytes)) - 1u);
    return value > filter->maxValue ? FE_BLOOMIER_ABSENT : value;
  }
  // Larger cells go byte by byte, because decodeCell must also see the bytes after the fourth.
  uint8_t cell[FE_MAX_CELL_BYTES];
  feNgramFingerprintLast(prefix, last, cell, filter->cellBytes);
  for (uint32_t i = 0; i < filter->nHashes; i++) {
    xorInto(cell, cellAt(filter, feNgramHashLast(prefix, last, i) % static_cast<uint32_t>(filter->nCells)),
            filter->cellBytes);
  }
  return decodeCell(filter, cell);
}

bool feBloomierFill(FeBloomier* filter, int count, const FeNgram* const* ngrams, const uint32_t* values) {
  FE_ASSERT(!filter->mmapped);
  FE_ASSERT(count >= 0);
  // Cleared before the inputs are checked, so that every false answer leaves zero cells and
  // assignCells starts from the zeros it relies on.
  memset(filter->cells, 0, cellArrayBytes(filter));
  if (!fillInputsValid(filter, count, ngrams, values)) {
    return false;
  }
  FeBPGraph* g = feBPGraphCreate(count, filter->nCells);
  std::vector<std::pair<int, int>> order;
  order.reserve(static_cast<size_t>(count));
  bool succeeded = false;
  int tries = 0;
  while (!succeeded && tries < kMaxFillTries) {
    tries++;
    // The parameters of the try that succeeds must stay in place, because assignCells hashes the
    // n-grams again with them. With count 0 the first try succeeds with an empty order.
    feNgramHasherInitialize(filter->hasher);
    addEdges(g, filter, count, ngrams);
    succeeded = peel(g, &order);
    // Two copies of an n-gram choose the same cells, so none of those cells ever drops to one
    // edge, whatever the parameters. The sort is paid for once, and only after a failure.
    if (!succeeded && tries == 1 && hasDuplicate(count, ngrams)) {
      break;
    }
  }
  feBPGraphFree(&g);
  if (succeeded) {
    assignCells(filter, order, ngrams, values);
  }
  return succeeded;
}

void feBloomierSerialize(const FeBloomier* filter, const char* prefix, int* err) {
  _feSetErr(err, FE_OK);
  char header[160];
  // The longest possible line is well under 160 bytes, so snprintf cuts nothing and len is the
  // exact number of bytes to write.
  const int len = snprintf(header, sizeof(header), "cellBytes %u maxValue %u nCells %d nHashes %u\n", filter->cellBytes,
                           filter->maxValue, filter->nCells, filter->nHashes);
  // Stops at the first failure, leaving its error in err; files written before it remain.
  if (!writeWhole(filePath(prefix, "bloom"), header, static_cast<size_t>(len), err) ||
      !writeWhole(filePath(prefix, "bits"), filter->cells, cellArrayBytes(filter), err)) {
    return;
  }
  feNgramHasherSerialize(filter->hasher, filePath(prefix, "hasher").c_str(), err);
}

FeBloomier* feBloomierMappedFromFile(const char* prefix, int* err) {
  _feSetErr(err, FE_OK);
  BloomHeader h;
  if (!readHeader(filePath(prefix, "bloom"), &h, err)) {
    return nullptr;
  }
  const size_t bytes = static_cast<size_t>(h.nCells) * h.cellBytes;
  uint8_t* cells = mapCells(filePath(prefix, "bits"), bytes, err);
  if (cells == nullptr) {
    return nullptr;
  }
  FeNgramHasher* hasher = feNgramHasherDeserialize(filePath(prefix, "hasher").c_str(), err);
  if (hasher != nullptr && !hasherFits(hasher, h)) {
    feHasherFree(&hasher);
    _feSetErr(err, FE_ERR_HASHER_MALFORMED);
  }
  // Serves a failed read and a misfit alike; for the misfit it needs feHasherFree to have cleared
  // the pointer. The cells are already mapped here and must be released.
  if (hasher == nullptr) {
    munmap(cells, bytes);
    return nullptr;
  }
  auto* filter = static_cast<FeBloomier*>(feCalloc(1, sizeof(FeBloomier)));
  filter->cellBytes = h.cellBytes;
  filter->nCells = h.nCells;
  filter->maxValue = h.maxValue;
  filter->nHashes = h.nHashes;
  filter->cells = cells;
  filter->mmapped = true;
  filter->hasher = hasher;
  return filter;
}

void feBloomierFree(FeBloomier** filter) {
  if (filter == nullptr || *filter == nullptr) {
    return;
  }
  FeBloomier* f = *filter;
  // The two kinds of memory need different releases, and munmap needs the length, so nCells and
  // cellBytes must not change during the filter's life.
  if (f->mmapped) {
    munmap(f->cells, cellArrayBytes(f));
  } else {
    free(f->cells);
  }
  feHasherFree(&f->hasher);
  free(f);
  *filter = nullptr;
}

uint8_t* getCell(const FeBloomier* filter, int index) {
  return filter->cells + static_cast<size_t>(index) * filter->cellBytes;
}

void setCell(FeBloomier* filter, int index, const uint8_t* cell) {
  // Mapped cells are read-only pages, so a write to them would fault.
  FE_ASSERT(!filter->mmapped);
  memcpy(getCell(filter, index), cell, filter->cellBytes);
}

void cellXOR(uint8_t* dst, const uint8_t* src, uint8_t cellBytes) { xorInto(dst, src, cellBytes); }

// The value 0x0304 in a 3-byte cell becomes 04 03 00. Bytes after the fourth are zero, as
// decodeCell demands, and the k < 4 test also avoids shifting by 32 bits or more.
void intToCell(uint32_t value, uint8_t* cell, uint8_t cellBytes) {
  for (uint8_t k = 0; k < cellBytes; k++) {
    cell[k] = k < 4 ? static_cast<uint8_t>(value >> (8 * k)) : 0;
  }
}
