#include "unigram.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "feerror.h"
#include "layout.h"
#include "schema.h"
#include "util.h"
#include "vocab.h"

namespace {

// Vocabulary rows whose flags have neither the deleted nor the not-a-unigram bit.
constexpr int kSkippedFlags = 3;

const char* modeName(bool is2d) { return is2d ? "2d" : "1d"; }

char* copyString(const char* text) {
  const char* source = text != nullptr ? text : "";
  size_t length = strlen(source) + 1;
  char* copy = static_cast<char*>(malloc(length));
  FE_ASSERT(copy != NULL);
  memcpy(copy, source, length);
  return copy;
}

// Binds layout name, language and mode to parameters first, first + 1 and first + 2.
void bindLayoutKey(sqlite3_stmt* stmt, int first, const char* layoutName, const char* language, bool is2d) {
  int sqliteErr = sqlite3_bind_text(stmt, first, layoutName, -1, SQLITE_TRANSIENT);
  sqliteErr |= sqlite3_bind_text(stmt, first + 1, language, -1, SQLITE_TRANSIENT);
  sqliteErr |= sqlite3_bind_text(stmt, first + 2, modeName(is2d), -1, SQLITE_STATIC);
  FE_ASSERT(sqliteErr == 0);
}

// Runs a statement without results; false when it cannot be prepared or does not finish.
bool execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

FeUnigramStore* newStore(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb, int nTrees) {
  auto* store = static_cast<FeUnigramStore*>(calloc(1, sizeof(FeUnigramStore)));
  FE_ASSERT(store != NULL);
  store->nTrees = nTrees;
  store->trees = static_cast<FeKdTree**>(calloc(static_cast<size_t>(nTrees), sizeof(FeKdTree*)));
  FE_ASSERT(store->trees != NULL);
  store->vocab = vocab;
  store->cacheDatabase = cacheDb;
  store->layoutName = copyString(layout->layoutName);
  store->language = copyString(layout->language);
  store->is2d = layout->is2d;
  store->glyphHash = feLayoutGlyphHash(layout);
  return store;
}

// Makes room for trees up to dimension `dimension`, each new slot holding an empty tree.
void growTrees(FeUnigramStore* store, int dimension) {
  if (dimension < store->nTrees) {
    return;
  }
  int nTrees = dimension + 1;
  auto* trees = static_cast<FeKdTree**>(realloc(store->trees, sizeof(FeKdTree*) * static_cast<size_t>(nTrees)));
  FE_ASSERT(trees != NULL);
  for (int d = store->nTrees; d < nTrees; d++) {
    trees[d] = d == 0 ? nullptr : feKdTreeCreate(d);
  }
  store->trees = trees;
  store->nTrees = nTrees;
}

// The quantised shape of a word, or NULL when it has no letters on the layout or too many.
FeKdValue* shapeValue(const char* text, const FeKeyboardLayout* layout, int wordId) {
  float* vector = nullptr;
  int dimension = feWordToVector(text, layout, &vector);
  FeKdValue* value = nullptr;
  if (dimension > 0 && dimension <= FE_MAX_WORD_LENGTH) {
    value = feKdValueCreateFromFloatVector(dimension, vector);
    value->id = wordId;
  }
  free(vector);
  return value;
}

}  // namespace

int64_t feLayoutGlyphHash(const FeKeyboardLayout* layout) {
  // FNV-1a over the mode, the glyph count and each glyph's code point and coordinates.
  uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](const void* data, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < length; i++) {
      hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
  };
  uint8_t mode = layout->is2d ? 2 : 1;
  mix(&mode, 1);
  int32_t count = layout->nGlyphs;
  mix(&count, sizeof count);
  for (int i = 0; i < layout->nGlyphs; i++) {
    const FePositionedGlyph& glyph = layout->glyphs[i];
    int32_t codePoint = glyph.glyph;
    float x = glyph.pos.x;
    float y = layout->is2d ? glyph.pos.y : 0.0f;  // y means nothing on a line
    mix(&codePoint, sizeof codePoint);
    mix(&x, sizeof x);
    mix(&y, sizeof y);
  }
  return static_cast<int64_t>(hash);
}

// ---------------------------------------------------------------------------------------------
// Cache tables

// Creates the tables if missing; false when the cache database cannot be used at all (a damaged
// or unreadable file), which the callers treat as having no cache.
static bool ensureSerializationTables(sqlite3* cacheDb) {
  static const char* const create =
      "CREATE TABLE IF NOT EXISTS trees (id INTEGER PRIMARY KEY, dimension INTEGER, "
      "language TEXT, layoutName TEXT, layoutMode TEXT, data BLOB);"
      "CREATE INDEX IF NOT EXISTS tree_layout ON trees (layoutName);"
      "CREATE TABLE IF NOT EXISTS stores (id INTEGER PRIMARY KEY, language TEXT, "
      "layoutName TEXT, layoutMode TEXT, maxWid INT, glyphHash INT, version INT);"
      "CREATE INDEX IF NOT EXISTS store_layout ON stores (layoutName);";
  if (!execute(cacheDb, create)) {
    return false;
  }
  // A stores table from before the glyph hash cannot key its trees safely: start afresh.
  sqlite3_stmt* probe = nullptr;
  int sqliteErr = sqlite3_prepare_v2(cacheDb, "SELECT glyphHash, version FROM stores LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (sqliteErr == SQLITE_OK) {
    return true;
  }
  feUnigramStoreClearSerialization(cacheDb);
  return execute(cacheDb, create);
}

void createSerializationTables(sqlite3* cacheDb) {
  if (cacheDb != nullptr) {
    ensureSerializationTables(cacheDb);
  }
}

void feUnigramStoreClearSerialization(sqlite3* cacheDb) { clearSerializationTables(cacheDb); }

bool feUnigramSerializePurge(sqlite3* cacheDb, const char* layoutName, const char* language, bool is2d) {
  if (cacheDb == nullptr || !ensureSerializationTables(cacheDb)) {
    return false;
  }
  static const char* const statements[] = {
      "DELETE FROM trees WHERE layoutName=? AND language=? AND layoutMode=?",
      "DELETE FROM stores WHERE layoutName=? AND language=? AND layoutMode=?",
  };
  for (const char* sql : statements) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(cacheDb, sql, -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return false;
    }
    bindLayoutKey(stmt, 1, layoutName, language, is2d);
    int stmtResult = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (stmtResult != SQLITE_DONE) {
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Writing the cache

static bool insertTreeRow(sqlite3_stmt* stmt, const FeUnigramStore* store, int dimension) {
  uint8_t* blob = nullptr;
  size_t length = feKdTreeSerialize(store->trees[dimension], &blob);
  int sqliteErr = sqlite3_bind_int(stmt, 1, dimension);
  FE_ASSERT(sqliteErr == 0);
  bindLayoutKey(stmt, 2, store->layoutName, store->language, store->is2d);
  // An empty tree is stored as an empty blob (zeroblob keeps it a BLOB, not NULL).
  sqliteErr = length > 0 ? sqlite3_bind_blob64(stmt, 5, blob, length, free) : sqlite3_bind_zeroblob(stmt, 5, 0);
  if (length == 0) {
    free(blob);
  }
  if (sqliteErr != SQLITE_OK) {
    return false;
  }
  int stmtResult = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return stmtResult == SQLITE_DONE;
}

static bool insertStoreRow(sqlite3* db, const FeUnigramStore* store) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "INSERT INTO stores (layoutName, language, layoutMode, maxWid, "
                         "glyphHash, version) VALUES (?, ?, ?, ?, ?, ?)",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  bindLayoutKey(stmt, 1, store->layoutName, store->language, store->is2d);
  int sqliteErr = sqlite3_bind_int(stmt, 4, store->maxWid);
  sqliteErr |= sqlite3_bind_int64(stmt, 5, store->glyphHash);
  sqliteErr |= sqlite3_bind_int(stmt, 6, FE_UNIGRAM_CACHE_VERSION);
  FE_ASSERT(sqliteErr == 0);
  int stmtResult = sqlite3_step(stmt);
  sqlite3_finalize(stmt);
  return stmtResult == SQLITE_DONE;
}

bool feUnigramStoreSerialize(FeUnigramStore* store) {
  sqlite3* db = store->cacheDatabase;
  if (db == nullptr || !ensureSerializationTables(db)) {
    return false;
  }
  // One transaction: a failed write leaves the previous entry as it was.
  if (!execute(db, "BEGIN TRANSACTION")) {
    return false;
  }
  bool ok = feUnigramSerializePurge(db, store->layoutName, store->language, store->is2d);
  sqlite3_stmt* stmt = nullptr;
  ok = ok && sqlite3_prepare_v2(db,
                                "INSERT INTO trees (dimension, layoutName, language, layoutMode, "
                                "data) VALUES (?, ?, ?, ?, ?)",
                                -1, &stmt, nullptr) == SQLITE_OK;
  for (int d = 1; ok && d < store->nTrees; d++) {
    if (store->trees[d] != nullptr) {
      ok = insertTreeRow(stmt, store, d);
    }
  }
  sqlite3_finalize(stmt);
  ok = ok && insertStoreRow(db, store);
  if (ok && execute(db, "COMMIT")) {
    store->dirty = false;
    return true;
  }
  execute(db, "ROLLBACK");
  return false;
}

// ---------------------------------------------------------------------------------------------
// Reading the cache

// The cached maxWid of the layout's entry when its glyph hash and version match.
static bool readStoreRow(sqlite3* db, const FeKeyboardLayout* layout, int64_t glyphHash, int* maxWid) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT maxWid, glyphHash, version FROM stores WHERE layoutName = ? "
                         "AND language = ? AND layoutMode = ?;",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  bindLayoutKey(stmt, 1, layout->layoutName, layout->language, layout->is2d);
  bool found = false;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER &&
      sqlite3_column_int64(stmt, 1) == glyphHash && sqlite3_column_int(stmt, 2) == FE_UNIGRAM_CACHE_VERSION) {
    *maxWid = sqlite3_column_int(stmt, 0);
    found = *maxWid >= 0;
  }
  sqlite3_finalize(stmt);
  return found;
}

// Reads every dimension from the largest down; each of 1..largest must be there exactly once.
static bool readTreeRows(sqlite3* db, FeUnigramStore* store) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT dimension, data FROM trees WHERE layoutName = ? AND "
                         "language = ? AND layoutMode = ? ORDER BY dimension DESC;",
                         -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  bindLayoutKey(stmt, 1, store->layoutName, store->language, store->is2d);
  int expected = -1;  // the dimension the next row must have
  bool ok = true;
  int stmtResult;
  while (ok && (stmtResult = sqlite3_step(stmt)) == SQLITE_ROW) {
    int dimension = sqlite3_column_int(stmt, 0);
    if (expected == -1) {
      if (dimension < 1 || dimension > FE_MAX_WORD_LENGTH) {
        ok = false;
        break;
      }
      growTrees(store, dimension);
      expected = dimension;
    }
    if (dimension != expected || sqlite3_column_type(stmt, 1) == SQLITE_NULL) {
      ok = false;
      break;
    }
    const void* blob = sqlite3_column_blob(stmt, 1);
    int length = sqlite3_column_bytes(stmt, 1);
    if (length > 0) {
      FeKdTree* tree = feKdTreeDeserialize(static_cast<const uint8_t*>(blob), static_cast<size_t>(length), dimension);
      if (tree == nullptr) {
        ok = false;
        break;
      }
      feKdTreeFree(&store->trees[dimension]);
      store->trees[dimension] = tree;
    }
    expected--;
  }
  sqlite3_finalize(stmt);
  return ok && expected == 0;
}

FeUnigramStore* feUnigramStoreDeserialize(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb) {
  if (cacheDb == nullptr || !ensureSerializationTables(cacheDb)) {
    return nullptr;
  }
  int64_t glyphHash = feLayoutGlyphHash(layout);
  int maxWid = 0;
  if (!readStoreRow(cacheDb, layout, glyphHash, &maxWid)) {
    return nullptr;
  }
  FeUnigramStore* store = newStore(vocab, layout, cacheDb, 1);
  if (!readTreeRows(cacheDb, store)) {
    feUnigramStoreFree(&store);
    return nullptr;
  }
  store->loadedFromCache = true;
  store->maxWid = maxWid;
  return store;
}

// ---------------------------------------------------------------------------------------------
// Building

// Runs `sql` (flags mask bound to 1, `minId` to 2 when given) over the vocabulary and hands each
// row's id and text to `row`.
template <typename Row>
static void forEachVocabRow(FeVocab* vocab, const char* sql, int minId, bool bindMinId, Row row) {
  sqlite3_stmt* stmt = nullptr;
  int sqliteErr = sqlite3_prepare_v2(vocab->database, sql, -1, &stmt, nullptr);
  FE_ASSERT(sqliteErr == 0);
  sqliteErr = sqlite3_bind_int(stmt, 1, kSkippedFlags);
  if (bindMinId) {
    sqliteErr |= sqlite3_bind_int(stmt, 2, minId);
  }
  FE_ASSERT(sqliteErr == 0);
  int stmtResult;
  while ((stmtResult = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    if (text != nullptr) {
      row(sqlite3_column_int(stmt, 0), text);
    }
  }
  FE_ASSERT(stmtResult == 101);
  sqlite3_finalize(stmt);
}

static FeUnigramStore* buildStore(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb) {
  std::vector<FeKdValue*> values;
  values.reserve(static_cast<size_t>(std::max(vocab->countUpperBound, 0)));
  int maxWid = 0;
  forEachVocabRow(vocab, "SELECT wordID, text, flags FROM vocab WHERE (flags & ?) = 0 ORDER BY wordID", 0, false,
                  [&](int id, const char* text) {
                    maxWid = id;
                    if (FeKdValue* value = shapeValue(text, layout, id)) {
                      values.push_back(value);
                    }
                  });
  FeUnigramStore* store = newStore(vocab, layout, cacheDb, 1);
  store->dirty = true;
  if (values.empty()) {
    return store;
  }
  std::stable_sort(values.begin(), values.end(),
                   [](const FeKdValue* a, const FeKdValue* b) { return feKdValueCompareDimension(a, b) < 0; });
  growTrees(store, values.back()->k);
  for (size_t first = 0; first < values.size();) {
    size_t end = first;
    while (end < values.size() && values[end]->k == values[first]->k) {
      end++;
    }
    feKdTreeFill(store->trees[values[first]->k], values.data() + first, static_cast<int>(end - first));
    first = end;
  }
  for (FeKdValue*& value : values) {
    feKdValueFree(&value);
  }
  store->maxWid = maxWid;
  feUnigramStoreSerialize(store);
  return store;
}

FeUnigramStore* feUnigramStoreCreate(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb) {
  FeUnigramStore* store = feUnigramStoreDeserialize(vocab, layout, cacheDb);
  if (store == nullptr) {
    return buildStore(vocab, layout, cacheDb);
  }
  forEachVocabRow(vocab, "SELECT wordID, text, flags FROM vocab WHERE (flags & ?) = 0 AND wordId > ?", store->maxWid,
                  true, [&](int id, const char* text) { feUnigramInsertEntry(store, layout, text, id); });
  return store;
}

void feUnigramInsertEntry(FeUnigramStore* store, const FeKeyboardLayout* layout, const char* text, int wordId) {
  FeKdValue* value = shapeValue(text, layout, wordId);
  if (value == nullptr) {
    return;
  }
  growTrees(store, value->k);
  feKdTreeInsert(store->trees[value->k], value);
  feKdValueFree(&value);
  store->dirty = true;
  store->maxWid = std::max(store->maxWid, wordId);
}

void feUnigramStoreFree(FeUnigramStore** store) {
  if (store == nullptr || *store == nullptr) {
    return;
  }
  for (int d = 0; d < (*store)->nTrees; d++) {
    feKdTreeFree(&(*store)->trees[d]);
  }
  free((*store)->trees);
  free((*store)->layoutName);
  free((*store)->language);
  free(*store);
  *store = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

bool hasTree(const FeUnigramStore* store, int k) { return k > 0 && k < store->nTrees && store->trees[k] != nullptr; }

// The ids of a run of box queries, in the order feMergeResults would give them (each box's ids
// in tree order; when unique, an id already held before that box is left out), kept as plain ids
// with one set of those held, so that the hundreds of boxes of an edit query allocate nothing per
// id until the list is handed out.
class IdCollector {
 public:
  IdCollector(FeUnigramStore* store, bool unique) : store_(store), unique_(unique), result_(feQueryResultCreate()) {}
  ~IdCollector() { feQueryResultFree(&result_); }
  IdCollector(const IdCollector&) = delete;
  IdCollector& operator=(const IdCollector&) = delete;

  void addBox(const FeKdBox* box) {
    if (!hasTree(store_, box->k)) {
      return;
    }
    store_->boxQueries++;
    result_->n = 0;
    const int n = feKdTreeQuery(store_->trees[box->k], box, result_);
    addBoxAnswer(result_->values, n);
  }

  // The values one box holds, in tree order.
  void addBoxAnswer(const FeKdValue* const* values, int n) {
    const size_t heldBefore = ids_.size();
    for (int i = 0; i < n; i++) {
      const int32_t id = values[i]->id;
      if (!unique_ || !held_.contains(id)) {
        ids_.push_back(id);
      }
    }
    if (unique_) {
      for (size_t i = heldBefore; i < ids_.size(); i++) held_.insert(ids_[i]);
    }
  }

  // The list as the queries answer it (NULL when empty); answers its length.
  int take(FeUnigramResult*** out) {
    *out = nullptr;
    if (ids_.empty()) {
      return 0;
    }
    *out = static_cast<FeUnigramResult**>(feMalloc(sizeof(FeUnigramResult*) * ids_.size()));
    for (size_t i = 0; i < ids_.size(); i++) {
      (*out)[i] = feUnigramResultCreate(ids_[i]);
    }
    return static_cast<int>(ids_.size());
  }

 private:
  FeUnigramStore* store_;
  bool unique_;
  FeQueryResult* result_;
  std::vector<int32_t> ids_;
  FeIdSet held_;
};

// Steps `index` (r increasing indexes below n) to the next combination in lexicographic order;
// false after the last one.
bool nextCombination(std::vector<int>& index, int n) {
  int r = static_cast<int>(index.size());
  int i = r - 1;
  while (i >= 0 && index[i] == n - r + i) {
    i--;
  }
  if (i < 0) {
    return false;
  }
  index[i]++;
  for (int j = i + 1; j < r; j++) {
    index[j] = index[j - 1] + 1;
  }
  return true;
}

std::vector<int> firstCombination(int r) {
  std::vector<int> index(static_cast<size_t>(r));
  for (int i = 0; i < r; i++) {
    index[i] = i;
  }
  return index;
}

void openLetter(FeKdBox* box, int letter, int cluster) {
  for (int c = 0; c < cluster; c++) {
    box->ranges[letter * cluster + c] = {0, 255};
  }
}

// ---------------------------------------------------------------------------------------------
// Edit queries in one pass
//
// An edit query is a run of boxes, one per combination of letters in lexicographic order, and
// its answer is each box's values in tree order with the ids held by an earlier box left out.
// The boxes open whole letters, so one by one they would visit most of the tree many times over.
// The same answer comes from one pass over the tree's values in query order: a value belongs to
// the answer of the first box that holds it and no other (its id is held from then on), so the
// values sorted stably by their first box, and grouped by it, are the boxes' answers in turn.

// Runs of more boxes than this keep the box-by-box path: their combination ranks would not fit.
constexpr uint64_t kMostBoxesInOnePass = uint64_t{1} << 48;
// With fewer edits the boxes open few letters, and the tree, box by box, leaves out more than one
// pass reads (measured on the English data in both layouts).
constexpr int kFewestSubstitutionsInOnePass = 3;
constexpr int kFewestInsertionsInOnePass = 2;
constexpr int kFewestDeletionsInOnePass = 3;

// Ranks of the r-combinations of n in lexicographic order (nextCombination's order).
class CombinationRanks {
 public:
  CombinationRanks(int n, int r) : n_(n), r_(r), table_(static_cast<size_t>(n + 1) * (r + 1), 0) {
    for (int m = 0; m <= n; m++) {
      at(m, 0) = 1;
      for (int k = 1; k <= std::min(m, r); k++) {
        at(m, k) = std::min(at(m - 1, k - 1) + (k <= m - 1 ? at(m - 1, k) : 0), kMostBoxesInOnePass);
      }
    }
  }

  // How many combinations there are, at most kMostBoxesInOnePass.
  uint64_t count() const { return choose(n_, r_); }

  // The rank of `chosen` (r increasing indexes below n).
  uint64_t rank(const int* chosen) const {
    uint64_t rank = 0;
    int next = 0;
    for (int i = 0; i < r_; i++) {
      for (int v = next; v < chosen[i]; v++) rank += choose(n_ - 1 - v, r_ - 1 - i);
      next = chosen[i] + 1;
    }
    return rank;
  }

 private:
  uint64_t& at(int m, int k) { return table_[static_cast<size_t>(m) * (r_ + 1) + k]; }
  uint64_t choose(int m, int k) const {
    return k < 0 || k > m || k > r_ ? 0 : table_[static_cast<size_t>(m) * (r_ + 1) + k];
  }

  int n_;
  int r_;
  std::vector<uint64_t> table_;
};

bool inRange(uint8_t c, const FeKdRange& range) { return c >= range.a && c <= range.b; }

// Whether one letter (cluster coordinates) lies in one letter's ranges; letters of one or two
// coordinates, the layouts' own, take no loop.
bool inRanges(const uint8_t* coords, const FeKdRange* ranges, int cluster) {
  if (cluster == 2) return inRange(coords[0], ranges[0]) && inRange(coords[1], ranges[1]);
  if (cluster == 1) return inRange(coords[0], ranges[0]);
  for (int c = 0; c < cluster; c++) {
    if (!inRange(coords[c], ranges[c])) return false;
  }
  return true;
}

// The answer of the boxes of tree `k`, one per combination that `ranks` counts, where
// firstBox(coords, chosen) tells whether some box holds a value and writes the first such box's
// combination into `chosen`. Counts every box as a box query, as running them would.
template <typename FirstBox>
int answerInOnePass(FeUnigramStore* store, int k, const CombinationRanks& ranks, FirstBox firstBox,
                    FeUnigramResult*** out) {
  *out = nullptr;
  store->boxQueries += static_cast<int64_t>(ranks.count());
  std::vector<FeKdNodeRun> runs;
  feKdTreeNodesInQueryOrder(store->trees[k], &runs);
  struct Hit {
    uint64_t box;
    const FeKdValue* value;
  };
  std::vector<Hit> hits;
  int chosen[FE_MAX_WORD_LENGTH];
  for (const FeKdNodeRun& run : runs) {
    for (int i = 0; i < run.count; i++) {
      const FeKdValue* value = run.nodes[i].value;
      if (firstBox(value->coords, chosen)) hits.push_back({ranks.rank(chosen), value});
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.box < b.box; });
  IdCollector ids(store, true);
  std::vector<const FeKdValue*> box;
  for (size_t i = 0; i < hits.size();) {
    box.clear();
    size_t end = i;
    for (; end < hits.size() && hits[end].box == hits[i].box; end++) box.push_back(hits[end].value);
    ids.addBoxAnswer(box.data(), static_cast<int>(box.size()));
    i = end;
  }
  return ids.take(out);
}

}  // namespace

int feUnigramBox(FeUnigramStore* store, const FeKdBox* box, FeUnigramResult*** out) {
  *out = nullptr;
  if (!hasTree(store, box->k)) {
    return 0;
  }
  FeQueryResult* result = feQueryResultCreate();
  store->boxQueries++;
  int n = feKdTreeQuery(store->trees[box->k], box, result);
  if (n > 0) {
    *out = static_cast<FeUnigramResult**>(malloc(sizeof(FeUnigramResult*) * static_cast<size_t>(n)));
    FE_ASSERT(*out != NULL);
    for (int i = 0; i < n; i++) {
      (*out)[i] = feUnigramResultCreate(result->values[i]->id);
    }
  }
  feQueryResultFree(&result);
  return n;
}

int feUnigramCube(FeUnigramStore* store, int k, const float* query, float radius, FeUnigramResult*** out) {
  *out = nullptr;
  if (!hasTree(store, k)) {
    return 0;
  }
  FeKdBox* box = feKdCubeBuilder(k, query, radius);
  int n = feUnigramBox(store, box, out);
  feKdBoxFree(&box);
  return n;
}

int feUnigramSubstitution(FeUnigramStore* store, int k, const float* query, int substitutions, int cluster,
                          FeUnigramResult*** out, float radius) {
  *out = nullptr;
  FE_ASSERT(cluster > 0);
  FE_ASSERT(k % cluster == 0);
  if (!hasTree(store, k) || substitutions < 0) {
    return 0;
  }
  const int letters = k / cluster;
  const int s = std::min(substitutions, letters);
  FeKdBox* cube = feKdCubeBuilder(k, query, radius);
  const CombinationRanks ranks(letters, s);
  int n = 0;
  if (s >= kFewestSubstitutionsInOnePass && ranks.count() < kMostBoxesInOnePass) {
    // A value is held by the boxes whose open letters include every letter outside the cube; the
    // first of them opens those letters and, for the rest, the lowest letters inside it.
    const FeKdRange* cubeRanges = cube->ranges;
    n = answerInOnePass(
        store, k, ranks,
        [&](const uint8_t* coords, int* chosen) {
          bool outside[FE_MAX_WORD_LENGTH];
          int nOutside = 0;
          for (int letter = 0; letter < letters; letter++) {
            outside[letter] = !inRanges(coords + letter * cluster, cubeRanges + letter * cluster, cluster);
            if (outside[letter] && ++nOutside > s) return false;
          }
          int spare = s - nOutside;
          int j = 0;
          for (int letter = 0; letter < letters && j < s; letter++) {
            if (outside[letter] || spare-- > 0) chosen[j++] = letter;
          }
          return true;
        },
        out);
  } else {
    FeKdBox* box = feKdBoxCreate(k);
    IdCollector ids(store, true);
    std::vector<int> chosen = firstCombination(s);
    do {
      memcpy(box->ranges, cube->ranges, sizeof(FeKdRange) * static_cast<size_t>(k));
      for (int letter : chosen) {
        openLetter(box, letter, cluster);
      }
      ids.addBox(box);
    } while (nextCombination(chosen, letters));
    feKdBoxFree(&box);
    n = ids.take(out);
  }
  feKdBoxFree(&cube);
  return n;
}

int feUnigramInsertion(FeUnigramStore* store, int k, const float* query, int insertions, int endFlag, int cluster,
                       FeUnigramResult*** out, float radius) {
  *out = nullptr;
  FE_ASSERT(cluster > 0);
  FE_ASSERT(k % cluster == 0);
  const int letters = k / cluster;
  const int slots = letters + insertions;
  if (k < 0 || insertions < 0 || !hasTree(store, slots * cluster)) {
    return 0;
  }
  FeKdBox* cube = letters > 0 ? feKdCubeBuilder(k, query, radius) : nullptr;
  const CombinationRanks ranks(slots, letters);
  int n = 0;
  // Without the placement "every extra letter at the end" the first box holding a value is not
  // the earliest placement of its letters; such runs stay box by box.
  if (letters > 0 && endFlag == 1 && insertions >= kFewestInsertionsInOnePass && ranks.count() < kMostBoxesInOnePass) {
    // The first placement holding a value puts each query letter in the earliest slot after the
    // previous letter's whose letter lies in its cube.
    const FeKdRange* cubeRanges = cube->ranges;
    n = answerInOnePass(
        store, slots * cluster, ranks,
        [&](const uint8_t* coords, int* placement) {
          int slot = 0;
          for (int letter = 0; letter < letters; letter++) {
            const int lastSlot = insertions + letter;
            while (slot <= lastSlot && !inRanges(coords + slot * cluster, cubeRanges + letter * cluster, cluster))
              slot++;
            if (slot > lastSlot) return false;
            placement[letter] = slot++;
          }
          return true;
        },
        out);
  } else {
    FeKdBox* box = feKdBoxCreate(slots * cluster);
    IdCollector ids(store, true);
    std::vector<int> placement = firstCombination(letters);
    bool first = true;
    do {
      // The first placement puts every extra letter after the query's last letter.
      if (!first || endFlag == 1) {
        for (int slot = 0; slot < slots; slot++) {
          openLetter(box, slot, cluster);
        }
        for (int letter = 0; letter < letters; letter++) {
          memcpy(&box->ranges[placement[letter] * cluster], &cube->ranges[letter * cluster],
                 sizeof(FeKdRange) * static_cast<size_t>(cluster));
        }
        ids.addBox(box);
      }
      first = false;
    } while (nextCombination(placement, slots));
    feKdBoxFree(&box);
    n = ids.take(out);
  }
  feKdBoxFree(&cube);
  return n;
}

int feUnigramDeletion(FeUnigramStore* store, int k, const float* query, int deletions, int cluster,
                      FeUnigramResult*** out, float radius) {
  *out = nullptr;
  FE_ASSERT(cluster > 0);
  FE_ASSERT(k % cluster == 0);
  FE_ASSERT(radius >= 0);
  const int letters = k / cluster;
  const int kept = letters - deletions;
  if (deletions < 0 || kept <= 0 || !hasTree(store, kept * cluster)) {
    return 0;
  }
  const CombinationRanks ranks(letters, kept);
  if (deletions >= kFewestDeletionsInOnePass && ranks.count() < kMostBoxesInOnePass) {
    // Each box is the cube of the query letters kept, coordinate by coordinate the full cube's.
    // The first holding a value keeps, for each of its letters, the earliest query letter after
    // the previous one's whose cube holds it.
    FeKdBox* cube = feKdCubeBuilder(k, query, radius);
    const FeKdRange* cubeRanges = cube->ranges;
    const int n = answerInOnePass(
        store, kept * cluster, ranks,
        [&](const uint8_t* coords, int* chosen) {
          int letter = 0;
          for (int i = 0; i < kept; i++) {
            const int lastLetter = deletions + i;
            while (letter <= lastLetter && !inRanges(coords + i * cluster, cubeRanges + letter * cluster, cluster)) {
              letter++;
            }
            if (letter > lastLetter) return false;
            chosen[i] = letter++;
          }
          return true;
        },
        out);
    feKdBoxFree(&cube);
    return n;
  }
  std::vector<float> vector(static_cast<size_t>(kept * cluster));
  IdCollector ids(store, true);
  std::vector<int> chosen = firstCombination(kept);
  do {
    for (int i = 0; i < kept; i++) {
      memcpy(&vector[static_cast<size_t>(i * cluster)], &query[chosen[i] * cluster],
             sizeof(float) * static_cast<size_t>(cluster));
    }
    FeKdBox* box = feKdCubeBuilder(kept * cluster, vector.data(), radius);
    ids.addBox(box);
    feKdBoxFree(&box);
  } while (nextCombination(chosen, letters));
  return ids.take(out);
}

int feUnigramPrediction(FeUnigramStore* store, int k, const float* query, int extra, FeUnigramResult*** out,
                        float radius) {
  *out = nullptr;
  const int last = extra >= 0 && k + extra < store->nTrees ? k + extra : store->nTrees - 1;
  if (k <= 0 || k >= last) {
    return 0;
  }
  FeKdBox* cube = feKdCubeBuilder(k, query, radius);
  IdCollector ids(store, false);
  for (int d = k + 1; d <= last; d++) {
    if (!hasTree(store, d)) {
      continue;
    }
    FeKdBox* box = feKdBoxCreate(d);
    memcpy(box->ranges, cube->ranges, sizeof(FeKdRange) * static_cast<size_t>(k));
    ids.addBox(box);
    feKdBoxFree(&box);
  }
  feKdBoxFree(&cube);
  return ids.take(out);
}
