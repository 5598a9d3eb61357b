// The user's own data: n-gram counts, and resetting, exporting and importing what was learned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/userdata.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "support/LexiconTestSupport.h"

using namespace lexicontest;

namespace {

const std::vector<WordSpec> kWords = {{"good", 500, 0}, {"morning", 200, 0}, {"to", 900, 0},
                                      {"you", 800, 0},  {"all", 300, 0},     {"night", 100, 0}};

// A user database copied from a reference of kWords, and a vocabulary over it.
class UserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reference = dir.subdir("reference");
    writeReference(reference, kWords, 1);
    paths = std::make_unique<LexiconPaths>(reference, dir.subdir("mutable"));
    open();
  }
  void TearDown() override { close(); }

  void open() {
    int err = -1;
    db = paths->initialize(&err);
    ASSERT_NE(db, nullptr);
    vocab = feVocabCreate(db);
    store = feUserNgramStoreCreate(db);
  }
  void close() {
    feUserNgramStoreFree(&store);
    EXPECT_EQ(store, nullptr);
    feVocabFree(&vocab);
    if (db != nullptr) {
      sqlite3_close(db);
      db = nullptr;
    }
  }

  int increment(std::vector<const char*> words, int amount) {
    return feUserNgramIncrementMatch(store, static_cast<int>(words.size()), words.data(), amount);
  }
  int countOf(std::vector<const char*> words) {
    FeUserNgram* ngram = feUserNgramMatch(store, static_cast<int>(words.size()), words.data());
    int count = ngram != nullptr ? ngram->count : -1;
    feUserNgramFree(&ngram);
    return count;
  }

  TempDir dir;
  std::string reference;
  std::unique_ptr<LexiconPaths> paths;
  sqlite3* db = nullptr;
  FeVocab* vocab = nullptr;
  FeUserNgramStore* store = nullptr;
};

// ---------------------------------------------------------------------------------------------
// N-grams

TEST_F(UserDataTest, SameWordsInTheSameOrderAreOneNgram) {
  int created = increment({"good", "morning", "to"}, 2);
  EXPECT_GT(created, 0);
  EXPECT_EQ(increment({"good", "morning", "to"}, 3), -1);  // incremented, not created
  EXPECT_EQ(countOf({"good", "morning", "to"}), 5);
  EXPECT_GT(increment({"to", "morning", "good"}, 1), created);
  EXPECT_EQ(countOf({"to", "morning", "good"}), 1);
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM ngrams"), 2);
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM ngramsWords"), 6);

  const char* words[] = {"good", "morning", "to"};
  FeUserNgram* ngram = feUserNgramMatch(store, 3, words);
  ASSERT_NE(ngram, nullptr);
  EXPECT_EQ(ngram->ngramID, created);
  EXPECT_EQ(ngram->n, 3);
  feUserNgramFree(&ngram);
  EXPECT_EQ(ngram, nullptr);
}

TEST_F(UserDataTest, LengthIsPartOfTheNgram) {
  increment({"good", "morning", "to"}, 1);
  EXPECT_EQ(countOf({"good", "morning"}), -1);
  increment({"good", "morning"}, 4);
  EXPECT_EQ(countOf({"good", "morning"}), 4);
  EXPECT_EQ(countOf({"good", "morning", "to"}), 1);
  EXPECT_EQ(feUserNgramLookup(store, 0, nullptr), nullptr);
}

TEST_F(UserDataTest, UnknownWordChangesNothing) {
  EXPECT_EQ(increment({"good", "unheard"}, 1), -1);
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM ngrams"), 0);
  EXPECT_EQ(wordTextsToWordIDs(store, 0, nullptr), nullptr);
  // A word with a quote in it is a value, never SQL.
  EXPECT_EQ(increment({"good", "x' OR '1'='1"}, 1), -1);
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM ngrams"), 0);
}

// ---------------------------------------------------------------------------------------------
// Reset, export, import

TEST_F(UserDataTest, ResetRemovesEverythingTheUserLearned) {
  feVocabLearn(vocab, "good", 3);
  feVocabLearn(vocab, "zorblax", 2);
  feVocabForget(vocab, "night");
  increment({"good", "morning"}, 1);
  close();

  int err = -1;
  ASSERT_TRUE(feResetMutable(paths->mainDb.c_str(), &err));
  EXPECT_EQ(err, FE_OK);

  Db check(paths->mainDb);
  EXPECT_EQ(check.words(),
            (std::vector<std::string>{"all|0|0", "good|0|0", "morning|0|0", "night|0|0", "to|0|0", "you|0|0"}));
  EXPECT_EQ(check.integer("SELECT COUNT(*) FROM ngrams"), 0);
  EXPECT_EQ(check.integer("SELECT COUNT(*) FROM ngramsWords"), 0);
  // The triggers put "night" back into the live total.
  EXPECT_EQ(check.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"),
            500 + 200 + 900 + 800 + 300 + 100);
}

// The reset undeletes words but keeps the rows that are never words: sentence markers stay out.
TEST(ResetMutable, KeepsTheNotAUnigramFlag) {
  TempDir dir;
  const std::string reference = dir.subdir("reference");
  writeReference(reference,
                 {{"<s>", 9, FE_VOCAB_FLAG_NOT_UNIGRAM}, {"</s>", 8, FE_VOCAB_FLAG_NOT_UNIGRAM}, {"good", 5, 0}}, 1);
  LexiconPaths paths(reference, dir.subdir("mutable"));
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  Db(db).exec("UPDATE vocab SET flags = flags | 1");  // everything forgotten
  sqlite3_close(db);
  ASSERT_TRUE(feResetMutable(paths.mainDb.c_str(), &err));
  EXPECT_EQ(Db(paths.mainDb).rows("SELECT text, flags FROM vocab ORDER BY wordID"),
            (std::vector<std::string>{"<s>|2", "</s>|2", "good|0"}));
}

TEST(ResetMutable, MissingDatabaseIsAnErrorAndIsNotCreated) {
  TempDir dir;
  int err = -1;
  EXPECT_FALSE(feResetMutable(dir.file("main.db").c_str(), &err));
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
  EXPECT_FALSE(exists(dir.file("main.db")));
}

TEST_F(UserDataTest, ExportAndImportCarryWordsFrequenciesFlagsAndNgrams) {
  feVocabLearn(vocab, "good", 3);
  feVocabLearn(vocab, "zorblax", 2);
  feVocabLearn(vocab, "night", 1);
  feVocabForget(vocab, "night");
  increment({"good", "zorblax"}, 4);
  close();

  std::string exportDb = dir.file("export.db");
  std::string exportVer = dir.file("export.ver");
  int err = -1;
  ASSERT_TRUE(feExportMutable(paths->mainDb.c_str(), exportVer.c_str(), exportDb.c_str(), &err));
  EXPECT_EQ(err, FE_OK);
  EXPECT_EQ(readFile(exportVer), "schema\t2\n");
  // Exporting again replaces the export instead of failing on its tables.
  ASSERT_TRUE(feExportMutable(paths->mainDb.c_str(), exportVer.c_str(), exportDb.c_str(), &err));

  // A fresh install of the same language takes the export in, twice.
  TempDir other;
  LexiconPaths fresh(reference, other.subdir("mutable"));
  sqlite3* freshDb = fresh.initialize(&err);
  ASSERT_NE(freshDb, nullptr);
  sqlite3_close(freshDb);
  for (int round = 1; round <= 2; round++) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(feImportMutable(fresh.mainDb.c_str(), exportVer.c_str(), exportDb.c_str(), &err));
    EXPECT_EQ(err, FE_OK);
    Db check(fresh.mainDb);
    std::vector<std::string> words = check.words();
    auto has = [&words](const std::string& row) { return std::find(words.begin(), words.end(), row) != words.end(); };
    EXPECT_TRUE(has("good|0|" + std::to_string(3 * round)));
    EXPECT_TRUE(has("zorblax|0|" + std::to_string(2 * round)));
    EXPECT_TRUE(has("night|1|" + std::to_string(round)));
    EXPECT_EQ(check.rows("SELECT ng.count, (SELECT group_concat(text, ' ') FROM (SELECT "
                         "v.text FROM ngramsWords nw, vocab v WHERE v.wordID = nw.wordID AND "
                         "nw.ngramID = ng.ngramID ORDER BY nw.position)) FROM ngrams ng"),
              std::vector<std::string>{std::to_string(4 * round) + "|good zorblax"});
    EXPECT_EQ(check.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"),
              check.integer("SELECT SUM(staticFreq) FROM vocab WHERE (flags & 3) = 0"));
  }
}

TEST_F(UserDataTest, ImportRefusesBadExportsAndChangesNothing) {
  feVocabLearn(vocab, "good", 3);
  close();
  std::string before = readFile(paths->mainDb);

  std::string exportDb = dir.file("export.db");
  std::string exportVer = dir.file("export.ver");
  struct Case {
    const char* name;
    std::string dbContent;  // empty: a database with an unrelated table
    const char* version;    // NULL: no version file
    int err;
  };
  const Case cases[] = {
      {"NotADatabase", std::string(4096, '\x03'), "schema\t2\n", FE_ERR_BACKUP_MALFORMED},
      {"NoExportTables", "", "schema\t2\n", FE_ERR_BACKUP_MALFORMED},
      {"UnsupportedSchema", "", "schema\t3\n", FE_ERR_VERSION_UNSUPPORTED},
      {"NoVersionFile", "", nullptr, FE_ERR_OPEN_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(exportDb);
    std::filesystem::remove(exportVer);
    if (c.dbContent.empty()) {
      Db(exportDb).exec("CREATE TABLE unrelated (x)");
    } else {
      writeFile(exportDb, c.dbContent);
    }
    if (c.version != nullptr) {
      writeFile(exportVer, c.version);
    }
    int err = -1;
    EXPECT_FALSE(feImportMutable(paths->mainDb.c_str(), exportVer.c_str(), exportDb.c_str(), &err));
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(readFile(paths->mainDb), before);
  }
  int err = -1;
  EXPECT_FALSE(feImportMutable(paths->mainDb.c_str(), exportVer.c_str(), dir.file("none.db").c_str(), &err));
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
}

}  // namespace
