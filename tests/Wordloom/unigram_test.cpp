/*
 * Checks the unigram index by comparing its answers with plain scans over the same words. The
 * fixture writes a lexicon, opens it as a vocabulary and keeps its own list of words and flags;
 * stores are then built from the vocabulary, with or without a cache database. Query tests turn
 * typed text into a vector, run an edit query, and compare both the ids and the growth of the
 * store's box counter with what combinatorics predicts. Cache tests free a store, alter or reopen
 * the database, and create the store again to see whether it was loaded or rebuilt. A store must
 * be freed before the cache connection under it is closed, which is why many tests use inner
 * blocks.
 */
#include "Wordloom/disambigtools/src/unigram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace {

namespace fs = std::filesystem;

// Keeps repeated ids, so hasDuplicates can still see a word that was answered twice. With n = 0
// the array is not read, so a null results pointer is fine.
std::vector<int> sortedIds(FeUnigramResult** results, int n) {
  std::vector<int> ids;
  for (int i = 0; i < n; i++) ids.push_back(results[i]->wordId);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Runs a query, frees its results and answers their sorted ids.
template <typename Query>
std::vector<int> idsOf(Query query) {
  // Starts as a non-null dummy, so a query that finds nothing must itself store null; leaving the
  // argument untouched fails the check below.
  FeUnigramResult** results = reinterpret_cast<FeUnigramResult**>(1);
  int n = query(&results);
  if (n == 0) {
    EXPECT_EQ(results, nullptr);
  }
  // The ids are copied out before the results are freed.
  std::vector<int> ids = sortedIds(results, n);
  feUnigramResultArrayFree(&results, n);
  return ids;
}

// Needs sorted input, because adjacent_find compares neighbours only. The lists from idsOf meet
// this.
bool hasDuplicates(std::vector<int> ids) { return std::adjacent_find(ids.begin(), ids.end()) != ids.end(); }

// Binomial coefficient, the expected number of boxes for an edit query. After step i, c equals C(n
// - r + i, i), so each division is exact. For choose(4, 3), c goes 1*2/1 = 2, 2*3/2 = 3, 3*4/3 =
// 4. An r outside 0..n gives 0.
long choose(int n, int r) {
  if (r < 0 || r > n) return 0;
  long c = 1;
  for (int i = 1; i <= r; i++) c = c * (n - r + i) / i;
  return c;
}

// Input to makeLexicon. The flags go unchanged to the writer; a word with bit 1 or bit 2 set is
// expected to be absent from the index.
struct Word {
  std::string text;
  int flags;
};

// One word of the test's own record of the vocabulary, which bruteForce scans. It has to follow
// every change made to the vocabulary, or the expected ids drift from the real ones.
struct VocabWord {
  int id;
  std::string text;
  int flags;
};

// A lexicon written by the engine's own writer and opened as a vocabulary, a cache database and
// the two layouts, all in a fresh temporary directory.
class UnigramTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but GoogleTest still runs TearDown, so the
  // pointers it frees start out null. The lexicon is left to each test, since the tests need
  // different words.
  void SetUp() override {
    ASSERT_TRUE(folder.valid());
    dir = folder.path();
    openCache();
    layout1d = feKeyboardLayout1DCreateAndFill("qazwsxedcrfvtgbyhnujmikolp", nullptr, nullptr, "en", "qwerty");
    layout2d = feBasic2dQwertyLayout();
  }

  // Runs after the test body has returned, so StoreGuard locals have already freed their stores by
  // the time the vocabulary, layouts and connection go away.
  void TearDown() override {
    feVocabFree(&vocab);
    feKeyboardLayoutFree(&layout1d);
    feKeyboardLayoutFree(&layout2d);
    sqlite3_close(cache);
  }

  // Returns void because ASSERT macros need it. A failed statement ends only this helper; the
  // calling test is marked as failed but goes on.
  static void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << sql << ": " << (message ? message : "");
  }

  // The path is fixed, so opening again reaches whatever the previous connection left on disk.
  void openCache() { ASSERT_EQ(sqlite3_open((dir / "cache.db").c_str(), &cache), SQLITE_OK); }
  // Free any store that uses the connection first: SQLite refuses to close a connection with
  // unfinished statements, and the store would be left with an old handle.
  void reopenCache() {
    sqlite3_close(cache);
    openCache();
  }

  // Writes the lexicon (ids 1, 2, ... in order; repeated texts are left out) and opens it.
  void makeLexicon(const std::vector<Word>& words) {
    int err = 0;
    std::string path = (dir / "main.db").string();
    FeLexiconWriter* writer = feLexiconWriterCreate(path.c_str(), &err);
    ASSERT_NE(writer, nullptr);
    for (const Word& w : words) {
      // All words get the same frequency, 10, as no test here depends on it.
      int id = feLexiconWriterAddWord(writer, w.text.c_str(), 10, w.flags, &err);
      ASSERT_EQ(err, 0);
      // A repeated text gives no positive id but must not raise an error either. Recording only
      // positive ids keeps vocabWords free of words that the lexicon does not hold.
      if (id > 0) vocabWords.push_back({id, w.text, w.flags});
    }
    // The writer is finished and freed before the same file is opened for reading as a vocabulary.
    ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
    feLexiconWriterFree(&writer);
    vocab = feVocabCreateFromFile(path.c_str());
    ASSERT_NE(vocab, nullptr);
  }

  // Random lower-case words of 1 to maxLength letters.
  void makeRandomLexicon(int count, int maxLength, unsigned seed) {
    // A fixed seed makes a failure repeatable. The exact words may still differ between standard
    // libraries, since the distributions are not specified bit for bit, so tests compute their
    // expected ids instead of listing them.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> length(1, maxLength);
    std::vector<Word> words;
    for (int i = 0; i < count; i++) {
      std::string text;
      // The length is drawn once, in the loop's initialiser. Short texts repeat often, as there
      // are only 26 one-letter words, so the lexicon ends up with fewer than count words.
      for (int n = length(rng); n > 0; n--) text.push_back(static_cast<char>(letter(rng)));
      words.push_back({text, 0});
    }
    makeLexicon(words);
  }

  // Learns a new word in the vocabulary (as the engine does) and answers its id.
  int learn(const std::string& text) {
    // Changes the vocabulary and the test's record but no store. A test that wants the word in an
    // open store must also call feUnigramInsertEntry, and the cache tests skip that call on
    // purpose.
    int id = feVocabLearn(vocab, text.c_str(), 1);
    EXPECT_GT(id, 0) << text;
    vocabWords.push_back({id, text, 0});
    return id;
  }

  // The record keeps the word but sets bit 1 in its flags, so bruteForce passes over it just as
  // the index should.
  int forget(const std::string& text) {
    int id = feVocabForget(vocab, text.c_str());
    for (VocabWord& w : vocabWords) {
      if (w.id == id) w.flags |= 1;
    }
    return id;
  }

  // Words are recorded in the order they are added, so the last one has the highest id, the value
  // expected in maxWid. The record must not be empty.
  int lastId() const { return vocabWords.back().id; }

  // The quantised shape of a word as the index stores it.
  std::vector<uint8_t> shape(const std::string& text, const FeKeyboardLayout* layout) {
    // Uses the engine's own quantisation, so a word on the very edge of a cube falls on the same
    // side here as in the index. Text with no letter on the layout gives an empty shape.
    float* v = nullptr;
    int k = feWordToVector(text.c_str(), layout, &v);
    std::vector<uint8_t> bytes;
    if (k > 0) {
      FeKdValue* value = feKdValueCreateFromFloatVector(k, v);
      // Copied before the value is freed, because coords belongs to it.
      bytes.assign(value->coords, value->coords + k);
      feKdValueFree(&value);
    }
    free(v);
    return bytes;
  }

  // Unquantised coordinates for use as a query: one float per letter on the 1-D layout, two on
  // 2-D. Callers pass text whose letters are on the layout.
  std::vector<float> vectorOf(const std::string& text, const FeKeyboardLayout* layout) {
    float* v = nullptr;
    int k = feWordToVector(text.c_str(), layout, &v);
    std::vector<float> out(v, v + k);
    free(v);
    return out;
  }

  // Ids of the live words whose shapes satisfy `accept`, found by scanning every word.
  std::vector<int> bruteForce(const FeKeyboardLayout* layout,
                              const std::function<bool(const std::vector<uint8_t>&)>& accept) {
    std::vector<int> ids;
    for (const VocabWord& w : vocabWords) {
      // Either flag bit takes a word out, matching the words the index leaves out.
      if ((w.flags & 3) != 0) continue;
      std::vector<uint8_t> s = shape(w.text, layout);
      if (!s.empty() && accept(s)) ids.push_back(w.id);
    }
    // Sorted to be comparable with idsOf, which discards the order of the answer.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  platform::TemporaryDirectory folder{"unigram-test"};
  fs::path dir;
  sqlite3* cache = nullptr;
  FeVocab* vocab = nullptr;
  FeKeyboardLayout* layout1d = nullptr;
  FeKeyboardLayout* layout2d = nullptr;
  std::vector<VocabWord> vocabWords;
};

// Owns the store and frees it at the end of the block, which also fixes when a test lets go of the
// cache. A null store is allowed, as feUnigramStoreDeserialize may give one. Pass it by reference:
// a copy would free the same store again.
struct StoreGuard {
  FeUnigramStore* store;
  explicit StoreGuard(FeUnigramStore* s) : store(s) {}
  ~StoreGuard() { feUnigramStoreFree(&store); }
};

// Letter i of a shape (cluster coordinates) lies in the cube of query letter j.
bool letterInCube(const std::vector<uint8_t>& word, int i, const FeKdBox* cube, int j, int cluster) {
  // With cluster 2, i = 1 and j = 3, word[2] and word[3] are checked against ranges[6] and
  // ranges[7]. Each coordinate of the letter has to fit.
  for (int c = 0; c < cluster; c++) {
    uint8_t v = word[i * cluster + c];
    const FeKdRange& r = cube->ranges[j * cluster + c];
    // Both ends of a range belong to it.
    if (v < r.a || v > r.b) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

TEST_F(UnigramTest, BuildsOneTreePerDimensionFromTheLiveWords) {
  // Ids run from 1 to 8 in this order. "123" has an id but no letter on the layout, so it enters
  // no tree. The longest word has five letters, which with the unused slot 0 makes six slots.
  makeLexicon({{"the", 0}, {"a", 0}, {"gone", 1}, {"<s>", 2}, {"Hello", 0}, {"123", 0}, {"be", 0}, {"hello", 0}});
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, nullptr));
  FeUnigramStore* store = s.store;
  EXPECT_EQ(store->nTrees, 6);
  EXPECT_EQ(store->trees[0], nullptr);
  EXPECT_EQ(store->trees[1]->n, 1);
  EXPECT_EQ(store->trees[2]->n, 1);
  EXPECT_EQ(store->trees[3]->n, 1);
  EXPECT_EQ(store->trees[4]->n, 0);  // "gone" is deleted: an empty tree keeps the slot
  EXPECT_EQ(store->trees[5]->n, 2);  // both spellings of hello
  EXPECT_EQ(store->maxWid, 8);
  EXPECT_TRUE(store->dirty);  // no cache to write to
  EXPECT_FALSE(store->loadedFromCache);
  EXPECT_STREQ(store->language, "en");
  EXPECT_STREQ(store->layoutName, "qwerty");
  EXPECT_FALSE(store->is2d);

  // Radius zero accepts only the same quantised point. "Hello" and "hello" share one shape, so
  // both ids come back.
  std::vector<float> hello = vectorOf("hello", layout1d);
  EXPECT_EQ(idsOf([&](FeUnigramResult*** out) { return feUnigramCube(store, 5, hello.data(), 0.0f, out); }),
            (std::vector<int>{5, 8}));
  // The vector holds five floats, so the query has to give up for lack of a tree before it reads a
  // ninth coordinate.
  EXPECT_EQ(idsOf([&](FeUnigramResult*** out) { return feUnigramCube(store, 9, hello.data(), 0.0f, out); }),
            std::vector<int>{});
}

TEST_F(UnigramTest, AnEmptyVocabularyHasOnlyTheEmptySlotUntilAWordIsLearned) {
  makeLexicon({});
  StoreGuard s(feUnigramStoreCreate(vocab, layout2d, cache));
  EXPECT_EQ(s.store->nTrees, 1);
  EXPECT_EQ(s.store->maxWid, 0);
  // A usable cache is given, yet the store stays dirty, unlike a store with words, which is
  // written as soon as it is built.
  EXPECT_TRUE(s.store->dirty);

  const int word = learn("word");
  feUnigramInsertEntry(s.store, layout2d, "word", word);
  // Four letters with two coordinates each need dimension 8, so the array grows from one slot to
  // nine.
  ASSERT_EQ(s.store->nTrees, 9);
  EXPECT_EQ(s.store->maxWid, word);
  std::vector<float> shape = vectorOf("word", layout2d);
  EXPECT_EQ(idsOf([&](FeUnigramResult*** out) { return feUnigramCube(s.store, 8, shape.data(), 0.01f, out); }),
            (std::vector<int>{word}));
  // A word with nothing on the layout changes nothing.
  s.store->dirty = false;
  // The word does get a vocabulary id, but with no shape to insert neither maxWid nor the dirty
  // mark may move.
  feUnigramInsertEntry(s.store, layout2d, "123", learn("123"));
  EXPECT_FALSE(s.store->dirty);
  EXPECT_EQ(s.store->maxWid, word);
}

// ---------------------------------------------------------------------------------------------
// Queries against brute-force enumeration

struct EditCase {
  // Parameters shared by two suites. The meaning of letters and queries depends on the test that
  // reads them, so a row made for one suite cannot simply be moved to the other.
  const char* what;
  bool is2d;
  int letters;   // query letters
  int edits;     // substitutions, insertions or deletions
  int endFlag;   // insertion only
  long queries;  // box queries of substitution or insertion
};

// GoogleTest finds this overload by the argument's type and prints the description, not the raw
// bytes, when a case fails.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

class UnigramEditTest : public UnigramTest, public ::testing::WithParamInterface<EditCase> {};

// A substitution box opens the ranges of the chosen letters and keeps the cube for the rest. The
// scan states the same rule without boxes: a word matches when at most c.edits of its letters lie
// outside their cubes.
TEST_P(UnigramEditTest, SubstitutionEqualsBruteForce) {
  const EditCase c = GetParam();
  makeRandomLexicon(4000, 7, 99);
  const FeKeyboardLayout* layout = c.is2d ? layout2d : layout1d;
  const int cluster = c.is2d ? 2 : 1;
  StoreGuard s(feUnigramStoreCreate(vocab, layout, nullptr));
  const float radius = 0.06f;

  std::mt19937 rng(c.letters * 7 + c.edits);
  for (int trial = 0; trial < 5; trial++) {
    std::string typed;
    for (int i = 0; i < c.letters; i++) typed.push_back(static_cast<char>('a' + rng() % 26));
    std::vector<float> q = vectorOf(typed, layout);
    // Every typed letter is on the layout, so k is letters * cluster.
    const int k = static_cast<int>(q.size());
    FeKdBox* cube = feKdCubeBuilder(k, q.data(), radius);

    // The counter runs for the life of the store, so the test compares its growth.
    int64_t before = s.store->boxQueries;
    std::vector<int> got = idsOf([&](FeUnigramResult*** out) {
      return feUnigramSubstitution(s.store, k, q.data(), c.edits, cluster, out, radius);
    });
    EXPECT_EQ(s.store->boxQueries - before, c.queries);
    // A word that needs fewer edits lies in several boxes: with 4 letters and 2 substitutions an
    // exact match lies in all 6, yet its id may appear only once.
    EXPECT_FALSE(hasDuplicates(got));
    std::vector<int> expected = bruteForce(layout, [&](const std::vector<uint8_t>& w) {
      if (static_cast<int>(w.size()) != k) return false;
      int outside = 0;
      // A letter counts once even when both of its 2-D coordinates are outside, since an edit
      // replaces whole letters.
      for (int i = 0; i < c.letters; i++) outside += !letterInCube(w, i, cube, i, cluster);
      return outside <= c.edits;
    });
    EXPECT_EQ(got, expected) << typed;
    feKdBoxFree(&cube);
  }
}

// The box counts are C(letters, edits): C(4, 2) = 6, C(5, 1) = 5, C(6, 3) = 20. With 9
// substitutions in 4 letters every range is open, which is one box. Test names come from the index
// because the descriptions contain spaces and commas, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(Cases, UnigramEditTest,
                         ::testing::Values(EditCase{"4 letters, 2 substitutions", false, 4, 2, 0, 6},
                                           EditCase{"4 letters, 4 substitutions", false, 4, 4, 0, 1},
                                           EditCase{"4 letters, 9 substitutions", false, 4, 9, 0, 1},
                                           EditCase{"5 letters, none", false, 5, 0, 0, 1},
                                           EditCase{"5 letters, 1, 2-D", true, 5, 1, 0, 5},
                                           EditCase{"6 letters, 3, 2-D", true, 6, 3, 0, 20}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A class of its own, so that these rows run the insertion and deletion tests but not the
// substitution test.
class UnigramIndelTest : public UnigramTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(UnigramIndelTest, InsertionEqualsBruteForce) {
  const EditCase c = GetParam();
  makeRandomLexicon(4000, 8, 7);
  const FeKeyboardLayout* layout = c.is2d ? layout2d : layout1d;
  const int cluster = c.is2d ? 2 : 1;
  StoreGuard s(feUnigramStoreCreate(vocab, layout, nullptr));
  const float radius = 0.04f;
  // Letters in the words looked for: the typed ones plus one open slot per insertion.
  const int slots = c.letters + c.edits;

  std::mt19937 rng(c.letters * 13 + c.edits + c.endFlag);
  for (int trial = 0; trial < 5; trial++) {
    std::string typed;
    for (int i = 0; i < c.letters; i++) typed.push_back(static_cast<char>('a' + rng() % 26));
    std::vector<float> q = vectorOf(typed, layout);
    const int k = static_cast<int>(q.size());
    FeKdBox* cube = feKdCubeBuilder(k, q.data(), radius);

    int64_t before = s.store->boxQueries;
    std::vector<int> got = idsOf([&](FeUnigramResult*** out) {
      return feUnigramInsertion(s.store, k, q.data(), c.edits, c.endFlag, cluster, out, radius);
    });
    // There are C(slots, letters) placements, less one when endFlag is not 1. One letter into 3
    // gives C(4, 3) = 4, or 3 without the placement at the end; two into 4 give C(6, 4) = 15.
    EXPECT_EQ(s.store->boxQueries - before, c.queries);
    EXPECT_FALSE(hasDuplicates(got));
    // The query letters appear in order among the word's letters (a subsequence), with the
    // placement "all extra letters at the end" only when endFlag is 1.
    std::vector<int> expected = bruteForce(layout, [&](const std::vector<uint8_t>& w) {
      if (static_cast<int>(w.size()) != slots * cluster) return false;
      // Tries to place each typed letter at or after slot. It is a std::function because it calls
      // itself. The prefix argument stays true while letter i sits in slot i, that is, while no
      // gap has been left so far.
      std::function<bool(int, int, bool)> match = [&](int letter, int slot, bool prefix) {
        // Still being a prefix here means all the extra letters are at the end. Refusing that
        // placement does not refuse the word: "aab" into "aabb" also fits slots 0, 1 and 3, so the
        // loop goes on and finds it.
        if (letter == c.letters) return !(prefix && c.endFlag != 1);
        for (int at = slot; at < slots; at++) {
          if (letterInCube(w, at, cube, letter, cluster) && match(letter + 1, at + 1, prefix && at == letter))
            return true;
        }
        return false;
      };
      return match(0, 0, true);
    });
    EXPECT_EQ(got, expected) << typed;
    feKdBoxFree(&cube);
  }
}

// The reverse of insertion: the typed text is longer than the word, and each box keeps the cubes
// of some typed letters in their order. The row's endFlag and queries values are not used here.
TEST_P(UnigramIndelTest, DeletionEqualsBruteForce) {
  const EditCase c = GetParam();
  makeRandomLexicon(4000, 8, 8);
  const FeKeyboardLayout* layout = c.is2d ? layout2d : layout1d;
  const int cluster = c.is2d ? 2 : 1;
  StoreGuard s(feUnigramStoreCreate(vocab, layout, nullptr));
  const float radius = 0.04f;
  const int typedLetters = c.letters + c.edits;  // delete `edits` of them to reach `letters`
  const int kept = c.letters;

  std::mt19937 rng(c.letters * 17 + c.edits);
  for (int trial = 0; trial < 5; trial++) {
    std::string typed;
    for (int i = 0; i < typedLetters; i++) typed.push_back(static_cast<char>('a' + rng() % 26));
    std::vector<float> q = vectorOf(typed, layout);
    const int k = static_cast<int>(q.size());
    FeKdBox* cube = feKdCubeBuilder(k, q.data(), radius);

    int64_t before = s.store->boxQueries;
    std::vector<int> got = idsOf(
        [&](FeUnigramResult*** out) { return feUnigramDeletion(s.store, k, q.data(), c.edits, cluster, out, radius); });
    // For 3 kept of 4 typed letters this is C(4, 3) = 4, and for 4 of 6 it is 15. The first two
    // rows differ only in endFlag, so both expect 4 here.
    EXPECT_EQ(s.store->boxQueries - before, choose(typedLetters, kept));
    // Repeated typed letters make boxes overlap: dropping either "a" of "aab" leaves "ab", whose
    // id must still come back once.
    EXPECT_FALSE(hasDuplicates(got));
    // The word's letters match some subsequence of the typed letters.
    std::vector<int> expected = bruteForce(layout, [&](const std::vector<uint8_t>& w) {
      if (static_cast<int>(w.size()) != kept * cluster) return false;
      // Matches letters of the word against typed letters from position from onwards. Moving on to
      // j + 1 keeps the order and uses no typed letter twice.
      std::function<bool(int, int)> match = [&](int letter, int from) {
        if (letter == kept) return true;
        for (int j = from; j < typedLetters; j++) {
          if (letterInCube(w, letter, cube, j, cluster) && match(letter + 1, j + 1)) return true;
        }
        return false;
      };
      return match(0, 0);
    });
    EXPECT_EQ(got, expected) << typed;
    feKdBoxFree(&cube);
  }
}

// `letters` are the query letters for insertion and the remaining letters for deletion; the
// query counts are those of insertion.
INSTANTIATE_TEST_SUITE_P(Cases, UnigramIndelTest,
                         ::testing::Values(EditCase{"1 into 3 letters", false, 3, 1, 1, 4},
                                           EditCase{"1 into 3 letters, not at the end", false, 3, 1, 0, 3},
                                           EditCase{"2 into 4 letters, 2-D", true, 4, 2, 1, 15},
                                           EditCase{"1 into 2 letters, 2-D", true, 2, 1, 0, 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The search scores candidates in the order an edit query answers them, and the order decides
// between equal scores and what a bound prunes: an edit query must answer exactly what running its
// boxes one by one gives, box after box in lexicographic order, each box's ids in tree order, an id
// held by an earlier box left out. The trees hold words added after the build and ids held twice
// (a word added again), so the values' order must follow the grown tree.
TEST_F(UnigramTest, EditQueriesAnswerWhatTheirBoxesGiveOneByOne) {
  // Unlike the brute-force tests, this one compares order as well as content, so it reads the
  // result arrays directly and not through idsOf, which sorts.
  makeRandomLexicon(3000, 7, 21);
  struct Kind {
    const char* what;
    int typed;  // query letters
    int edits;
  };
  // Few edits are answered box by box, more in one pass over the tree: both ways are compared.
  const Kind kinds[] = {{"substitution", 5, 1}, {"substitution", 6, 3}, {"insertion", 4, 1},
                        {"insertion", 4, 2},    {"deletion", 6, 1},     {"deletion", 7, 3}};
  // Both stores are built before the words below are added, so those words reach the trees only
  // through feUnigramInsertEntry.
  StoreGuard store1d(feUnigramStoreCreate(vocab, layout1d, nullptr));
  StoreGuard store2d(feUnigramStoreCreate(vocab, layout2d, nullptr));
  std::mt19937 rng(5);
  auto randomWord = [&](int length) {
    std::string text;
    for (int i = 0; i < length; i++) text.push_back(static_cast<char>('a' + rng() % 26));
    return text;
  };
  // Words learned after the trees were built, and words added a second time.
  for (int i = 0; i < 300; i++) {
    const std::string text = randomWord(3 + static_cast<int>(rng() % 5));
    // Calls the vocabulary directly because learn() would fail the test when an id is not
    // positive; random text without one is just skipped.
    const int id = feVocabLearn(vocab, text.c_str(), 1);
    if (id <= 0) continue;
    vocabWords.push_back({id, text, 0});
    feUnigramInsertEntry(store1d.store, layout1d, text.c_str(), id);
    feUnigramInsertEntry(store2d.store, layout2d, text.c_str(), id);
  }
  for (int i = 0; i < 200; i++) {
    // The reference stays valid because this loop adds nothing to vocabWords. Inserting the word
    // again puts a second point with the same id into each tree.
    const VocabWord& w = vocabWords[rng() % vocabWords.size()];
    if ((w.flags & 3) != 0) continue;
    feUnigramInsertEntry(store1d.store, layout1d, w.text.c_str(), w.id);
    feUnigramInsertEntry(store2d.store, layout2d, w.text.c_str(), w.id);
  }
  for (bool is2d : {false, true}) {
    const FeKeyboardLayout* layout = is2d ? layout2d : layout1d;
    const int cluster = is2d ? 2 : 1;
    // Taken by reference, so that the guard is not copied and the store not freed at the end of
    // each round.
    StoreGuard& s = is2d ? store2d : store1d;
    // Typed letters made from a word the query should find, so that every query finds some.
    auto typedFor = [&](const std::string& kindName, int typedLetters, int edits) {
      // Length of the word to start from. For an insertion with 4 typed letters and 2 edits, a
      // 6-letter word loses two letters; for a deletion with 7 typed and 3 edits, a 4-letter word
      // gains three.
      const int wordLetters = kindName == "insertion"  ? typedLetters + edits
                              : kindName == "deletion" ? typedLetters - edits
                                                       : typedLetters;
      // Draws until the length fits, so the lexicon must hold a word of that length. Lengths 4 to
      // 6 are needed here, and the lexicon is built with words of 1 to 7 letters.
      std::string word;
      while (static_cast<int>(word.size()) != wordLetters) word = vocabWords[rng() % vocabWords.size()].text;
      for (int e = 0; e < edits; e++) {
        const size_t at = rng() % word.size();
        const char letter = static_cast<char>('a' + rng() % 26);
        if (kindName == "substitution") word[at] = letter;
        if (kindName == "insertion") word.erase(at, 1);
        if (kindName == "deletion") word.insert(word.begin() + static_cast<std::ptrdiff_t>(at), letter);
      }
      return word;
    };
    const float radius = is2d ? 0.12f : 0.06f;
    for (const Kind& kind : kinds) {
      size_t found = 0;
      for (int trial = 0; trial < 6; trial++) {
        const std::string typed = typedFor(kind.what, kind.typed, kind.edits);
        std::vector<float> q = vectorOf(typed, layout);
        const int k = static_cast<int>(q.size());
        const int letters = k / cluster;
        FeKdBox* cube = feKdCubeBuilder(k, q.data(), radius);
        // The boxes, in the order of their combinations.
        std::vector<FeKdBox*> boxes;
        const std::string kindName = kind.what;
        // Each box stands for one choice of r positions out of slots. Substitution chooses the
        // letters to open, insertion the slots that the typed letters take, and deletion the typed
        // letters to keep.
        const int slots = kindName == "insertion" ? letters + kind.edits : letters;
        const int r = kindName == "substitution" ? kind.edits
                      : kindName == "insertion"  ? letters
                                                 : letters - kind.edits;
        std::vector<int> chosen(r);
        for (int i = 0; i < r; i++) chosen[i] = i;
        while (true) {
          // A deletion box has only the kept letters. In 2-D, 7 typed letters with 3 edits give r
          // = 4 and dimension 8, while 4 typed letters with 2 insertions give 6 slots and
          // dimension 12.
          const int dimension = (kindName == "deletion" ? r : slots) * cluster;
          // Insertion writes only the chosen slots below, so this comparison relies on a new box
          // starting with open ranges in the others.
          FeKdBox* box = feKdBoxCreate(dimension);
          if (kindName == "substitution") {
            // The whole cube is copied first, then the chosen letters are opened over it; the
            // other order would close them again.
            std::copy(cube->ranges, cube->ranges + k, box->ranges);
            for (int letter : chosen)
              for (int c = 0; c < cluster; c++) box->ranges[letter * cluster + c] = {0, 255};
          } else {
            for (int i = 0; i < r; i++)
              for (int c = 0; c < cluster; c++) {
                // Insertion spreads the typed letters out, deletion packs the kept ones together.
                // With chosen = {0, 2, 3, 5}, an insertion moves letter 1 to slot 2, which in 2-D
                // copies ranges 2 and 3 to 4 and 5.
                const int to = (kindName == "insertion" ? chosen[i] : i) * cluster + c;
                const int from = (kindName == "insertion" ? i : chosen[i]) * cluster + c;
                box->ranges[to] = cube->ranges[from];
              }
          }
          boxes.push_back(box);
          // Steps to the next combination in lexicographic order: find the last position not yet
          // at its highest value, raise it, and restart those after it. With 4 slots and r = 2,
          // {0, 3} has its second position at the limit, so it becomes {1, 2}.
          int i = r - 1;
          while (i >= 0 && chosen[i] == slots - r + i) i--;
          // Every position is at its limit, so the last combination has been added.
          if (i < 0) break;
          chosen[i]++;
          for (int j = i + 1; j < r; j++) chosen[j] = chosen[j - 1] + 1;
        }
        std::vector<int> expected;
        std::set<int> held;
        // A reference to the stored pointer, because feKdBoxFree takes the pointer's address.
        for (FeKdBox*& box : boxes) {
          FeUnigramResult** results = nullptr;
          const int n = feUnigramBox(s.store, box, &results);
          // Ids are checked only against earlier boxes and join held once the box is done. An id
          // stored twice in the tree therefore appears twice within its first box, and the edit
          // query must repeat it in the same way.
          std::vector<int> fresh;
          for (int i = 0; i < n; i++) {
            if (held.count(results[i]->wordId) == 0) fresh.push_back(results[i]->wordId);
          }
          feUnigramResultArrayFree(&results, n);
          expected.insert(expected.end(), fresh.begin(), fresh.end());
          held.insert(fresh.begin(), fresh.end());
          feKdBoxFree(&box);
        }

        // Read after the boxes were run one by one, since those queries may count too.
        const int64_t before = s.store->boxQueries;
        FeUnigramResult** results = nullptr;
        int n = 0;
        if (kindName == "substitution") {
          n = feUnigramSubstitution(s.store, k, q.data(), kind.edits, cluster, &results, radius);
        } else if (kindName == "insertion") {
          // endFlag is 1 because the list of boxes includes the first combination, with all extra
          // letters at the end.
          n = feUnigramInsertion(s.store, k, q.data(), kind.edits, 1, cluster, &results, radius);
        } else {
          n = feUnigramDeletion(s.store, k, q.data(), kind.edits, cluster, &results, radius);
        }
        std::vector<int> got;
        for (int i = 0; i < n; i++) got.push_back(results[i]->wordId);
        feUnigramResultArrayFree(&results, n);
        // The counter must show every box even when the query answers them all in one pass: 35 for
        // a deletion of 3 from 7 letters, C(7, 4).
        EXPECT_EQ(s.store->boxQueries - before, static_cast<int64_t>(boxes.size())) << kind.what;
        EXPECT_EQ(got, expected) << kind.what << " of \"" << typed << "\"" << (is2d ? " in 2-D" : " in 1-D");
        found += got.size();
        feKdBoxFree(&cube);
      }
      // Two empty lists are equal, so without this check the comparison could pass while testing
      // nothing.
      EXPECT_GT(found, 0u) << kind.what << " finds nothing here: the comparison shows nothing";
    }
  }
}

TEST_F(UnigramTest, TheExamplesMakeTheirNumbersOfBoxQueries) {
  makeRandomLexicon(500, 6, 3);
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, nullptr));
  std::vector<float> q4 = vectorOf("abcd", layout1d);
  std::vector<float> q3 = vectorOf("abc", layout1d);
  struct Example {
    const char* what;
    std::function<int(FeUnigramResult***)> run;
    long queries;
  };
  // The counts follow from the choices: C(4, 2) = 6, C(4, 4) = 1, C(4, 3) = 4 placements with the
  // end allowed, C(3, 2) = 3 pairs of kept letters, and a plain cube is one box.
  const Example examples[] = {
      {"k = 4, 2 substitutions",
       [&](auto out) { return feUnigramSubstitution(s.store, 4, q4.data(), 2, 1, out, 0.1f); }, 6},
      {"k = 4, 4 substitutions",
       [&](auto out) { return feUnigramSubstitution(s.store, 4, q4.data(), 4, 1, out, 0.1f); }, 1},
      {"1 insertion into 3", [&](auto out) { return feUnigramInsertion(s.store, 3, q3.data(), 1, 1, 1, out, 0.1f); },
       4},
      {"1 deletion from 3", [&](auto out) { return feUnigramDeletion(s.store, 3, q3.data(), 1, 1, out, 0.1f); }, 3},
      {"cube", [&](auto out) { return feUnigramCube(s.store, 3, q3.data(), 0.1f, out); }, 1},
  };
  for (const Example& e : examples) {
    int64_t before = s.store->boxQueries;
    // The ids are not needed here, but idsOf also checks the empty answer and frees the results.
    idsOf(e.run);
    EXPECT_EQ(s.store->boxQueries - before, e.queries) << e.what;
  }
  // With every range open, substitution finds every word of the dimension.
  EXPECT_EQ(idsOf([&](auto out) { return feUnigramSubstitution(s.store, 4, q4.data(), 4, 1, out, 0.1f); }),
            bruteForce(layout1d, [](const std::vector<uint8_t>& w) { return w.size() == 4; }));
}

TEST_F(UnigramTest, DimensionsWithoutATreeAnswerNothing) {
  makeLexicon({{"abc", 0}});
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, nullptr));
  // Twelve coordinates cover the largest dimension asked for below, 9.
  const float q[12] = {0.5f};
  int64_t before = s.store->boxQueries;
  // The only word has three letters, so dimension 3 alone has points. The calls aim at dimension
  // 0, at 4 directly and by insertion, at 7, at 0 by deleting all three letters, at 8 by deletion
  // from 9, and at words longer than the longest.
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramCube(s.store, 0, q, 0.1f, out); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramCube(s.store, 4, q, 0.1f, out); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramSubstitution(s.store, 7, q, 1, 1, out, 0.1f); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramInsertion(s.store, 3, q, 1, 1, 1, out, 0.1f); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramDeletion(s.store, 3, q, 3, 1, out, 0.1f); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramDeletion(s.store, 9, q, 1, 1, out, 0.1f); }).empty());
  EXPECT_TRUE(idsOf([&](auto out) { return feUnigramPrediction(s.store, 3, q, 2, out, 0.1f); }).empty());
  // A missing tree must not count as a box query either, or the counter would no longer equal the
  // boxes searched.
  EXPECT_EQ(s.store->boxQueries, before);
}

// Ids follow the list, so "car" is 1 and "carpets" is 8. Prediction leaves out "car" itself, "cat"
// and "ca", and also "scar", which contains the letters but does not begin with them.
TEST_F(UnigramTest, PredictionFindsLongerWordsByTheirBeginning) {
  makeLexicon({{"car", 0},
               {"cart", 0},
               {"carts", 0},
               {"cars", 0},
               {"care", 0},
               {"cat", 0},
               {"scar", 0},
               {"carpets", 0},
               {"ca", 0}});
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, nullptr));
  std::vector<float> q = vectorOf("car", layout1d);
  // Two extra letters reach lengths 4 and 5; "carpets", with 7, stays out.
  EXPECT_EQ(idsOf([&](auto out) { return feUnigramPrediction(s.store, 3, q.data(), 2, out, 0.0f); }),
            (std::vector<int>{2, 3, 4, 5}));
  // Extra out of range reaches the longest words.
  EXPECT_EQ(idsOf([&](auto out) { return feUnigramPrediction(s.store, 3, q.data(), -1, out, 0.0f); }),
            (std::vector<int>{2, 3, 4, 5, 8}));
  // One extra letter reaches length 4 only, so "carts" drops out as well.
  EXPECT_EQ(idsOf([&](auto out) { return feUnigramPrediction(s.store, 3, q.data(), 1, out, 0.0f); }),
            (std::vector<int>{2, 4, 5}));
}

// ---------------------------------------------------------------------------------------------
// The cache

namespace {

// Equal bytes show that a loaded tree has the same structure as the built one, not just the same
// words. Slot 0 is skipped as it holds no tree, and a null slot gives an empty blob so that later
// dimensions keep their place.
std::vector<std::vector<uint8_t>> blobsOf(const FeUnigramStore* store) {
  std::vector<std::vector<uint8_t>> blobs;
  for (int d = 1; d < store->nTrees; d++) {
    uint8_t* bytes = nullptr;
    size_t n = store->trees[d] ? feKdTreeSerialize(store->trees[d], &bytes) : 0;
    blobs.emplace_back(bytes, bytes + n);
    free(bytes);
  }
  return blobs;
}

}  // namespace

TEST_F(UnigramTest, ACacheSurvivesClosingAndReopening) {
  makeRandomLexicon(3000, 9, 21);
  // Holds copies of the bytes, as the store they come from is freed before the cache is reopened.
  std::vector<std::vector<uint8_t>> built;
  {
    StoreGuard s(feUnigramStoreCreate(vocab, layout2d, cache));
    EXPECT_FALSE(s.store->loadedFromCache);
    EXPECT_FALSE(s.store->dirty);  // written at once
    built = blobsOf(s.store);
  }
  reopenCache();
  StoreGuard again(feUnigramStoreCreate(vocab, layout2d, cache));
  EXPECT_TRUE(again.store->loadedFromCache);
  EXPECT_FALSE(again.store->dirty);
  // maxWid has to come back with the trees, since it tells which vocabulary words are newer than
  // the cache.
  EXPECT_EQ(again.store->maxWid, lastId());
  EXPECT_EQ(blobsOf(again.store), built);

  // The entry of one layout is not used for another mode.
  StoreGuard other(feUnigramStoreCreate(vocab, layout1d, cache));
  EXPECT_FALSE(other.store->loadedFromCache);
}

TEST_F(UnigramTest, WordsNewerThanTheCacheAreFoundAfterARestart) {
  makeRandomLexicon(200, 6, 4);
  // The lexicon has words of up to 6 letters and this one has 27, so adding it on load has to
  // enlarge the array of trees as well as fill existing ones.
  const std::string longWord = "averyveryverylongwordindeed";  // longer than any tree
  std::vector<std::pair<int, std::string>> learned;
  {
    StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
    // A learned word is indexed at once; the cache is rewritten when the store is flushed.
    learned.push_back({learn("zebra"), "zebra"});
    feUnigramInsertEntry(s.store, layout1d, "zebra", learned.back().first);
    EXPECT_TRUE(s.store->dirty);
    EXPECT_TRUE(feUnigramStoreSerialize(s.store));
    EXPECT_FALSE(s.store->dirty);
  }
  // Learned while the cache was not rewritten: above the cached maxWid, topped up on load.
  learned.push_back({learn("quokka"), "quokka"});
  // These words go into the vocabulary only. The vocabulary stays open throughout, so the restart
  // concerns the store and its cache connection.
  learned.push_back({learn(longWord), longWord});
  const int goneId = learn("gone");
  EXPECT_EQ(forget("gone"), goneId);
  reopenCache();
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
  EXPECT_TRUE(s.store->loadedFromCache);
  // "gone" was learned after the long word, but a forgotten word is not added and does not move
  // maxWid.
  EXPECT_EQ(s.store->maxWid, learned.back().first);
  for (const auto& [id, text] : learned) {
    std::vector<float> q = vectorOf(text, layout1d);
    std::vector<int> ids =
        idsOf([&](auto out) { return feUnigramCube(s.store, static_cast<int>(q.size()), q.data(), 0.0f, out); });
    // Other words may share the shape, so only this id is counted. Exactly one also shows that
    // "zebra", already in the written cache, is not added a second time.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << text;
  }
  std::vector<float> gone = vectorOf("gone", layout1d);
  std::vector<int> ids = idsOf([&](auto out) { return feUnigramCube(s.store, 4, gone.data(), 0.0f, out); });
  EXPECT_EQ(std::count(ids.begin(), ids.end(), goneId), 0);
}

// One way to spoil a good cache entry. The SQL may hold several statements, since sqlite3_exec
// runs them in turn.
struct Damage {
  const char* what;
  const char* sql;  // run on the cache after a good entry was written
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.what; }

class UnigramDamageTest : public UnigramTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(UnigramDamageTest, ADamagedCacheIsRebuilt) {
  // Words of up to 7 letters on the 1-D layout give trees of dimension 1 to 7, so the statements
  // that name a dimension have a row to change.
  makeRandomLexicon(1500, 7, 31);
  std::vector<std::vector<uint8_t>> built;
  {
    StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
    built = blobsOf(s.store);
  }
  exec(cache, GetParam().sql);
  reopenCache();
  {
    StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
    // One bad row is enough to reject the whole entry: all trees are rebuilt from the vocabulary,
    // not only the damaged one.
    EXPECT_FALSE(s.store->loadedFromCache) << GetParam().what;
    EXPECT_EQ(blobsOf(s.store), built);
    EXPECT_FALSE(s.store->dirty);  // the rebuilt trees were written back
  }
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
  // A second load succeeds only if the rewrite replaced the damaged rows; a leftover duplicate or
  // old table would cause another rebuild.
  EXPECT_TRUE(s.store->loadedFromCache);
  EXPECT_EQ(blobsOf(s.store), built);
}

// Each row breaks one condition for loading: a readable blob used to its last byte, one row per
// dimension with none missing, matching version and glyph positions, and a sensible maxWid. Moving
// dimension 7 to 500 also leaves 7 missing. The last row recreates the table without the version
// and glyphHash columns.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnigramDamageTest,
    ::testing::Values(
        Damage{"blob cut short", "UPDATE trees SET data = substr(data, 1, length(data) - 3) WHERE dimension = 5"},
        Damage{"blob cut to one byte", "UPDATE trees SET data = substr(data, 1, 1) WHERE dimension = 2"},
        Damage{"garbage blob", "UPDATE trees SET data = x'C1C1C1C1' WHERE dimension = 3"},
        Damage{"bytes after the tree", "UPDATE trees SET data = data || x'00' WHERE dimension = 4"},
        Damage{"data is NULL", "UPDATE trees SET data = NULL WHERE dimension = 1"},
        Damage{"missing dimension", "DELETE FROM trees WHERE dimension = 3"},
        Damage{"duplicate dimension",
               "INSERT INTO trees (dimension, language, layoutName, layoutMode, data) "
               "SELECT dimension, language, layoutName, layoutMode, data FROM trees WHERE dimension = 2"},
        Damage{"dimension out of range", "UPDATE trees SET dimension = 500 WHERE dimension = 7"},
        Damage{"wrong version", "UPDATE stores SET version = 99"},
        Damage{"other glyph positions", "UPDATE stores SET glyphHash = glyphHash + 1"},
        Damage{"no stores row", "DELETE FROM stores"}, Damage{"negative maxWid", "UPDATE stores SET maxWid = -5"},
        Damage{"tables from an older format",
               "DROP TABLE stores; CREATE TABLE stores (id INTEGER PRIMARY KEY, language TEXT, "
               "layoutName TEXT, layoutMode TEXT, maxWid INT);"
               "INSERT INTO stores (language, layoutName, layoutMode, maxWid) VALUES ('en', 'qwerty', '1d', 1500)"}),
    [](const auto& info) { return "kind" + std::to_string(info.index); });

TEST_F(UnigramTest, ACacheFileThatIsNoDatabaseMeansBuildingWithoutCache) {
  makeRandomLexicon(300, 6, 41);
  // Closed first, so that the file is not overwritten under an open connection.
  sqlite3_close(cache);
  {
    std::FILE* file = std::fopen((dir / "cache.db").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    for (int i = 0; i < 4096; i++) std::fputc((i * 37) & 0xFF, file);
    std::fclose(file);
  }
  // Opening still succeeds, because SQLite does not read the file until the first statement needs
  // it. The failure therefore shows up inside the store functions.
  openCache();
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
  EXPECT_FALSE(s.store->loadedFromCache);
  EXPECT_TRUE(s.store->dirty);  // nothing could be written
  EXPECT_EQ(s.store->maxWid, lastId());
  // With an unusable database, writing, purging and loading each report failure through their
  // return value, while the store built in memory stays usable.
  EXPECT_FALSE(feUnigramStoreSerialize(s.store));
  EXPECT_FALSE(feUnigramSerializePurge(cache, "qwerty", "en", false));
  EXPECT_EQ(feUnigramStoreDeserialize(vocab, layout1d, cache), nullptr);
}

TEST_F(UnigramTest, MovedGlyphsInvalidateTheCachedTrees) {
  // The two words mirror each other, so swapping the letters' positions also swaps their shapes.
  // Trees taken from the old cache would answer "pa" with id 2; rebuilt ones answer 1.
  makeLexicon({{"pa", 0}, {"ap", 0}});
  { StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache)); }
  // Same language, name and mode, but "a" and "p" swapped.
  FeKeyboardLayout* swapped =
      feKeyboardLayout1DCreateAndFill("pqzwsxedcrfvtgbyhnujmikola", nullptr, nullptr, "en", "qwerty");
  StoreGuard s(feUnigramStoreCreate(vocab, swapped, cache));
  EXPECT_FALSE(s.store->loadedFromCache);
  std::vector<float> pa = vectorOf("pa", swapped);
  EXPECT_EQ(idsOf([&](auto out) { return feUnigramCube(s.store, 2, pa.data(), 0.0f, out); }), (std::vector<int>{1}));
  feKeyboardLayoutFree(&swapped);
}

// Entries for both modes are written first, so the purge can be seen to remove the 1-D entry and
// leave the 2-D one.
TEST_F(UnigramTest, PurgeAndClearRemoveTheCacheEntry) {
  makeLexicon({{"one", 0}});
  { StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache)); }
  { StoreGuard s(feUnigramStoreCreate(vocab, layout2d, cache)); }
  EXPECT_TRUE(feUnigramSerializePurge(cache, "qwerty", "en", false));
  // Calls the load step directly, because feUnigramStoreCreate would rebuild a missing entry and
  // hide the purge.
  StoreGuard purged(feUnigramStoreDeserialize(vocab, layout1d, cache));
  EXPECT_EQ(purged.store, nullptr);
  StoreGuard kept(feUnigramStoreDeserialize(vocab, layout2d, cache));
  EXPECT_NE(kept.store, nullptr);

  feUnigramStoreClearSerialization(cache);
  sqlite3_stmt* stmt;
  // Preparing the query fails once the table is gone. SQLite then sets stmt to null, and
  // finalizing null does nothing.
  EXPECT_NE(sqlite3_prepare_v2(cache, "SELECT * FROM trees", -1, &stmt, nullptr), SQLITE_OK);
  sqlite3_finalize(stmt);
  StoreGuard none(feUnigramStoreDeserialize(vocab, layout2d, cache));
  EXPECT_EQ(none.store, nullptr);  // tables recreated empty
}

TEST_F(UnigramTest, AFailedWriteKeepsThePreviousEntryAndTheStoreDirty) {
  makeLexicon({{"one", 0}, {"two", 0}});
  { StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache)); }
  StoreGuard s(feUnigramStoreCreate(vocab, layout1d, cache));
  // The new word is in this store's trees but not in the cache, so there is a change that the
  // failed write could lose.
  feUnigramInsertEntry(s.store, layout1d, "three", learn("three"));
  // SQLite does not nest BEGIN, which gives a simple way to make a write fail with a healthy file.
  exec(cache, "BEGIN");  // another transaction is open: the write cannot start its own
  EXPECT_FALSE(feUnigramStoreSerialize(s.store));
  exec(cache, "COMMIT");
  EXPECT_TRUE(s.store->dirty);
  StoreGuard old(feUnigramStoreDeserialize(vocab, layout1d, cache));
  ASSERT_NE(old.store, nullptr);
  // Ids 1 and 2 were in the first write and "three" came later. Loading directly reports maxWid as
  // it was stored; newer words are added only by feUnigramStoreCreate.
  EXPECT_EQ(old.store->maxWid, 2);

  // A shallow copy that shares its trees with s.store, so it gets no guard and must not be freed.
  // Only its database pointer differs, which isolates the case of a store without a cache.
  FeUnigramStore noCache = *s.store;
  noCache.cacheDatabase = nullptr;
  EXPECT_FALSE(feUnigramStoreSerialize(&noCache));
}
