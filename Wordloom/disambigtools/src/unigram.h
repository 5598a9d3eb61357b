// The word-shape index of one language module and layout, and its cache in "cache.db".
//
// The search never scans the vocabulary: it turns the taps into a query vector of the same form
// as a word's shape (one coordinate per letter on a 1-D layout, x and y per letter on a 2-D one)
// and asks this index for the ids of words whose shapes lie near it, allowing for mistyped
// (substitution), extra (insertion) and missing (deletion) letters. The index holds one k-d tree
// per shape dimension, built from the live words of the vocabulary.
//
// Building the trees is slow, so they are cached in the engine's cache database and reloaded on
// the next start, then topped up with the words whose ids are above the cached `maxWid`. A cache
// entry is keyed by language, layout name and layout mode, and carries a hash of the layout's
// glyph positions and the cache format version: an entry made for other glyph positions, of
// another version, with a missing dimension or with any blob that cannot be read is ignored and
// the trees are rebuilt. A damaged cache is never an error.
//
// Query results are arrays of new `FeUnigramResult` pointers (fetypes.h); the caller releases
// them with feUnigramResultArrayFree. Every query answers its count; a dimension of 0 or one with
// no tree answers 0 results and a NULL array. `cluster` is the number of coordinates per letter
// (1 on a 1-D layout, 2 on a 2-D layout) and must divide the query's dimension.
//
// Used only on the engine's serial queue; the cache database is shared by the engine's modules.
#pragma once

#include <cstdint>
#include <vector>

#include "fetypes.h"
#include "kdtree.h"

struct sqlite3;
struct FeVocab;
struct FeKeyboardLayout;

// Version of the cached form; entries of any other version are rebuilt.
inline constexpr int FE_UNIGRAM_CACHE_VERSION = 1;

struct FeUnigramStore {
  int nTrees;              // length of `trees`: the largest shape dimension plus one
  FeKdTree** trees;        // slot k holds the tree of dimension k; slot 0 is always NULL
  FeVocab* vocab;          // the module's vocabulary, not owned
  sqlite3* cacheDatabase;  // the engine's "cache.db", not owned; NULL for no cache
  char* layoutName;        // owned
  char* language;          // owned
  bool is2d;               // layout mode
  bool loadedFromCache;    // the trees came from the cache
  int maxWid;              // the largest word id in the index
  bool dirty;              // the trees differ from what the cache holds
  int64_t glyphHash;       // feLayoutGlyphHash of the layout the shapes were made on
  int64_t boxQueries;      // tree box queries run so far (diagnostics for tests and benchmarks)
};

// A hash of the layout's mode and its glyphs' code points and positions (y only on 2-D layouts).
// Shapes made on layouts with equal hashes are interchangeable.
int64_t feLayoutGlyphHash(const FeKeyboardLayout* layout);

// ---------------------------------------------------------------------------------------------
// Creating, caching and freeing

// The index of the vocabulary's live words on `layout`: read from the cache and topped up with
// the words above the cached maxWid, or built from the vocabulary and written to the cache.
// `cacheDb` may be NULL (the index is then built every time). Never NULL.
FeUnigramStore* feUnigramStoreCreate(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb);
// The index as the cache holds it for this layout (not topped up), or NULL when there is no
// usable cache entry.
FeUnigramStore* feUnigramStoreDeserialize(FeVocab* vocab, const FeKeyboardLayout* layout, sqlite3* cacheDb);
// Replaces the layout's cache entry with the store's trees in one transaction; clears dirty.
// False (and the store stays dirty, the old entry kept) without a cache or when a write fails.
bool feUnigramStoreSerialize(FeUnigramStore* store);
// Deletes a layout's cache entry. True on success.
bool feUnigramSerializePurge(sqlite3* cacheDb, const char* layoutName, const char* language, bool is2d);
// Drops the cache tables "trees" and "stores" (NULL is ignored).
void feUnigramStoreClearSerialization(sqlite3* cacheDb);
// Creates the cache tables and their indexes if missing; tables of an older layout are dropped
// and recreated (NULL is ignored).
void createSerializationTables(sqlite3* cacheDb);

// Adds one word (a learned word) by its shape on `layout` and marks the store dirty; a word
// without letters on the layout changes nothing. A dimension beyond the present trees gets its
// tree (up to FE_MAX_WORD_LENGTH), so a learned word is always found.
void feUnigramInsertEntry(FeUnigramStore* store, const FeKeyboardLayout* layout, const char* text, int wordId);

void feUnigramStoreFree(FeUnigramStore** store);

// ---------------------------------------------------------------------------------------------
// Queries

// Ids of the words of the box's dimension whose shapes lie inside the box.
int feUnigramBox(FeUnigramStore* store, const FeKdBox* box, FeUnigramResult*** out);

// Ids of the words of dimension k inside the cube of `radius` around `query`.
int feUnigramCube(FeUnigramStore* store, int k, const float* query, float radius, FeUnigramResult*** out);

// Words of dimension k within the cube except for up to `substitutions` letters, which may be
// anything: one box query per choice of min(substitutions, letters) letters. Ids unique.
int feUnigramSubstitution(FeUnigramStore* store, int k, const float* query, int substitutions, int cluster,
                          FeUnigramResult*** out, float radius);

// Words with `insertions` letters more than the query: one box query of dimension
// (letters + insertions) × cluster per order-keeping placement of the query letters among the
// slots, the other slots open. Unless `endFlag` is 1 the placement with every extra letter after
// the query's last letter is left out. Ids unique.
int feUnigramInsertion(FeUnigramStore* store, int k, const float* query, int insertions, int endFlag, int cluster,
                       FeUnigramResult*** out, float radius);

// Words with `deletions` letters fewer: one cube query per order-keeping choice of the query
// letters that remain. Ids unique.
int feUnigramDeletion(FeUnigramStore* store, int k, const float* query, int deletions, int cluster,
                      FeUnigramResult*** out, float radius);

// The same queries answering plain word ids into `out` (emptied first), in the same order; the
// search uses these, which allocate nothing per id.
int feUnigramBoxIds(FeUnigramStore* store, const FeKdBox* box, std::vector<int32_t>* out);
int feUnigramCubeIds(FeUnigramStore* store, int k, const float* query, float radius, std::vector<int32_t>* out);
int feUnigramSubstitutionIds(FeUnigramStore* store, int k, const float* query, int substitutions, int cluster,
                             std::vector<int32_t>* out, float radius);
int feUnigramInsertionIds(FeUnigramStore* store, int k, const float* query, int insertions, int endFlag, int cluster,
                          std::vector<int32_t>* out, float radius);
int feUnigramDeletionIds(FeUnigramStore* store, int k, const float* query, int deletions, int cluster,
                         std::vector<int32_t>* out, float radius);

// Words longer than the query (by up to `extra` coordinates, or up to the longest when extra is
// out of range) whose first k coordinates lie in the query's cube. Ids in dimension order, not
// made unique.
int feUnigramPrediction(FeUnigramStore* store, int k, const float* query, int extra, FeUnigramResult*** out,
                        float radius);
