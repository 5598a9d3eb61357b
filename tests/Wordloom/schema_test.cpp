// The lexicon database: version files, the first copy, schema and vocabulary upgrades that keep
// the user's words, and the failures that must never cost the user their learned words.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "support/LexiconTestSupport.h"

using namespace lexicontest;

namespace {

// ---------------------------------------------------------------------------------------------
// Version files

struct VersionCase {
  const char* name;
  const char* content;
  FeVersion expected;
  int err;
};

void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionReadTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionReadTest, ReadsWhatTheFileHolds) {
  TempDir dir;
  const VersionCase& c = GetParam();
  writeFile(dir.file("v.ver"), c.content);
  int err = -1;
  FeVersion* version = feReadVersion(dir.file("v.ver").c_str(), &err);
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->schema, c.expected.schema);
  EXPECT_EQ(version->vocab, c.expected.vocab);
  EXPECT_EQ(version->ngram, c.expected.ngram);
  EXPECT_EQ(err, c.err);
  feVersionFree(&version);
  EXPECT_EQ(version, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VersionReadTest,
    ::testing::Values(VersionCase{"AllKeys", "schema\t3\nvocab\t5\nngram\t2\n", {3, 5, 2}, FE_OK},
                      VersionCase{"LargestOfRepeatedKey", "vocab\t3\nvocab\t2\nvocab\t3\n", {0, 3, 0}, FE_OK},
                      VersionCase{"LargestNotLast", "vocab\t2\nvocab\t3\nvocab\t1\n", {0, 3, 0}, FE_OK},
                      VersionCase{"AnyWhiteSpace", "schema 3\nvocab \t 5\n  ngram\t2\r\n", {3, 5, 2}, FE_OK},
                      VersionCase{"KeyRunIntoNumber", "schema3\nvocab\t1\n", {0, 1, 0}, FE_ERR_VERSION_MALFORMED},
                      VersionCase{"Empty", "", {0, 0, 0}, FE_OK},
                      VersionCase{"UnknownKeyIgnored", "colour\t9\nschema\t2\n", {2, 0, 0}, FE_OK},
                      VersionCase{"NoFinalLineFeed", "schema\t3\nvocab\t4", {3, 4, 0}, FE_OK},
                      VersionCase{"KeyWithoutNumber", "schema\t3\nvocab\n", {3, 0, 0}, FE_ERR_VERSION_MALFORMED},
                      VersionCase{"NumberNotDecimal", "schema\tthree\nvocab\t1\n", {0, 1, 0}, FE_ERR_VERSION_MALFORMED},
                      VersionCase{"Garbage", "\x01\x02\xff", {0, 0, 0}, FE_ERR_VERSION_MALFORMED}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return info.param.name; });

TEST(VersionFile, MissingFileReadsZerosWithOpenError) {
  TempDir dir;
  int err = -1;
  FeVersion* version = feReadVersion(dir.file("none.ver").c_str(), &err);
  FeVersion zeros = {0, 0, 0};
  EXPECT_TRUE(feVersionEquals(version, &zeros));
  EXPECT_EQ(err, FE_ERR_OPEN_FILE);
  feVersionFree(&version);
}

TEST(VersionFile, WritesOnlyPositiveNumbersAndReplacesTheOldFile) {
  TempDir dir;
  std::string path = dir.file("main.ver");
  writeFile(path, "schema\t1\nvocab\t9\nngram\t9\n");
  FeVersion version = {3, 7, 0};
  int err = -1;
  ASSERT_TRUE(feWriteVersion(&version, path.c_str(), &err));
  EXPECT_EQ(err, FE_OK);
  EXPECT_EQ(readFile(path), "schema\t3\nvocab\t7\n");
  // Nothing but the version file is left in the folder.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    entries++;
  }
  EXPECT_EQ(entries, 1);

  FeVersion* back = feReadVersion(path.c_str(), &err);
  EXPECT_TRUE(feVersionEquals(back, &version));
  feVersionFree(&back);
}

// The file is replaced through a temporary one: when that cannot be made, the old file stays.
TEST(VersionFile, ATemporaryNameInTheWayLeavesTheOldFileUnchanged) {
  TempDir dir;
  const std::string path = dir.file("main.ver");
  writeFile(path, "schema\t3\nvocab\t1\n");
  std::filesystem::create_directories(path + ".tmp");
  FeVersion version = {3, 2, 0};
  int err = -1;
  EXPECT_FALSE(feWriteVersion(&version, path.c_str(), &err));
  EXPECT_EQ(err, FE_ERR_WRITE_FILE);
  EXPECT_EQ(readFile(path), "schema\t3\nvocab\t1\n");
}

TEST(VersionFile, UnwritablePathFailsAndLeavesNothing) {
  TempDir dir;
  FeVersion version = {3, 1, 0};
  int err = -1;
  EXPECT_FALSE(feWriteVersion(&version, dir.file("no/such/dir/main.ver").c_str(), &err));
  EXPECT_EQ(err, FE_ERR_WRITE_FILE);
}

// ---------------------------------------------------------------------------------------------
// Reference writer

TEST(LexiconWriter, WritesASchema3ReferenceWithLinksAndEmoji) {
  TempDir dir;
  int err = -1;
  FeLexiconWriter* writer = feLexiconWriterCreate(dir.file("reference.db").c_str(), &err);
  ASSERT_NE(writer, nullptr);
  int good = feLexiconWriterAddWord(writer, "good", 500, 0, &err);
  int morning = feLexiconWriterAddWord(writer, "morning", 200, 0, &err);
  int cafe = feLexiconWriterAddWord(writer, "cafe\xcc\x81", 40, 0, &err);  // e + combining acute
  int marker = feLexiconWriterAddWord(writer, "<s>", 900, FE_VOCAB_FLAG_NOT_UNIGRAM, &err);
  EXPECT_EQ(good, 1);
  EXPECT_EQ(morning, 2);
  EXPECT_EQ(cafe, 3);
  EXPECT_EQ(marker, 4);
  // The caller's mistakes are refused without an error code.
  EXPECT_EQ(feLexiconWriterAddWord(writer, "good", 1, 0, &err), -1);
  EXPECT_EQ(feLexiconWriterAddWord(writer, "caf\xc3\xa9", 1, 0, &err), -1);  // same word in NFC
  EXPECT_EQ(feLexiconWriterAddWord(writer, "", 1, 0, &err), -1);
  EXPECT_EQ(feLexiconWriterAddWord(writer, "bad\xff", 1, 0, &err), -1);
  EXPECT_EQ(err, FE_OK);
  EXPECT_TRUE(feLexiconWriterSetNextWords(writer, good, morning, cafe, 0, &err));
  EXPECT_FALSE(feLexiconWriterSetNextWords(writer, good, 99, 0, 0, &err));
  EXPECT_FALSE(feLexiconWriterSetNextWords(writer, 0, morning, 0, 0, &err));
  const unsigned char blob[] = {0x92, 0x01, 0x02};
  EXPECT_TRUE(feLexiconWriterSetEmoji(writer, morning, blob, sizeof blob, "\xe2\x98\x80", &err));
  ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
  EXPECT_FALSE(feLexiconWriterAddWord(writer, "late", 1, 0, &err) > 0);
  feLexiconWriterFree(&writer);
  EXPECT_EQ(writer, nullptr);

  Db db(dir.file("reference.db"));
  EXPECT_EQ(detectSchema(db.get()), 3);
  EXPECT_EQ(db.rows("SELECT wordID, text, flags, staticFreq, next1, next2, next3, "
                    "quote(emojiblob), emojisynonym FROM vocab ORDER BY wordID"),
            (std::vector<std::string>{"1|good|0|500|2|3|0|NULL|NULL", "2|morning|0|200|0|0|0|X'920102'|\xe2\x98\x80",
                                      "3|caf\xc3\xa9|0|40|0|0|0|NULL|NULL", "4|<s>|2|900|0|0|0|NULL|NULL"}));
  // The live total leaves out the marker row.
  EXPECT_EQ(db.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"), 740);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                       "('vocab_count_ins', 'vocab_count_up', 'nocase_index')"),
            3);
}

TEST(LexiconWriter, AWriterFreedBeforeFinishingLeavesNoFile) {
  TempDir dir;
  int err = -1;
  FeLexiconWriter* writer = feLexiconWriterCreate(dir.file("reference.db").c_str(), &err);
  ASSERT_NE(writer, nullptr);
  feLexiconWriterAddWord(writer, "half", 1, 0, &err);
  feLexiconWriterFree(&writer);
  EXPECT_FALSE(exists(dir.file("reference.db")));
}

// ---------------------------------------------------------------------------------------------
// Initialisation

// The newer reference vocabulary (number 2) of the upgrade fixtures.
const std::vector<WordSpec> kReferenceV2 = {{"the", 5000, 0}, {"of", 3000, 0}, {"and", 2000, 0},
                                            {"cat", 100, 0},  {"dog", 90, 0},  {"new", 10, 0}};
// The older one (number 1): "gone" and "old" are not in the newer vocabulary.
const std::vector<WordSpec> kReferenceV1 = {{"gone", 7, 0},  {"old", 8, 0},    {"the", 5000, 0}, {"cat", 100, 0},
                                            {"of", 3000, 0}, {"and", 2000, 0}, {"dog", 90, 0}};

class LexiconInit : public ::testing::Test {
 protected:
  // Locks held by another connection are waited for briefly, so that the tests stay quick.
  LexiconInit()
      : reference(dir.subdir("reference")),
        mutableDir(dir.subdir("mutable")),
        paths(reference, mutableDir),
        busyTimeout(feDatabaseBusyTimeout()) {
    feSetDatabaseBusyTimeout(50);
  }
  ~LexiconInit() override { feSetDatabaseBusyTimeout(busyTimeout); }

  TempDir dir;
  std::string reference;
  std::string mutableDir;
  LexiconPaths paths;
  int busyTimeout;
};

// A user database as an older engine left it, with vocabulary 1: "cat" learned 3 times, "the"
// forgotten, the user's own word "zorblax" learned 5 times, and (from schema 2 on) n-grams that
// use "old" twice and "dog" once.
void buildUserDatabase(const std::string& path, int schema) {
  Db db(path);
  int id = 1;
  if (schema == 1) {
    buildSchema1(db);
    for (const WordSpec& word : kReferenceV1) {
      int flags = word.text == "the" ? FE_VOCAB_FLAG_DELETED : 0;
      int freq = word.text == "cat" ? 3 : 0;
      db.exec("INSERT INTO vocab VALUES (" + std::to_string(id++) + ", '" + word.text + "', " + std::to_string(flags) +
              ", " + std::to_string(word.staticFreq) + ", 0, 0, 0, " + std::to_string(freq) + ")");
    }
    db.exec("INSERT INTO vocab VALUES (" + std::to_string(id) + ", 'zorblax', 0, 0, 0, 0, 0, 5)");
    db.exec("INSERT INTO userBigrams VALUES (4, 7, 2)");
    return;
  }
  schema == 2 ? buildSchema2(db) : buildSchema3(db);
  for (const WordSpec& word : kReferenceV1) {
    int flags = word.text == "the" ? FE_VOCAB_FLAG_DELETED : 0;
    db.exec("INSERT INTO vocab (wordID, text, flags, staticFreq) VALUES (" + std::to_string(id++) + ", '" + word.text +
            "', " + std::to_string(flags) + ", " + std::to_string(word.staticFreq) + ")");
  }
  db.exec("INSERT INTO vocab (wordID, text, flags, staticFreq) VALUES (8, 'zorblax', 0, 0)");
  db.exec("INSERT INTO freqs VALUES (4, 0, 3)");  // cat
  db.exec("INSERT INTO freqs VALUES (8, 0, 5)");  // zorblax
  db.exec("INSERT INTO freqs VALUES (1, 0, 0)");  // gone: a frequency that fell back to 0
  // (old cat) x2, (the old) x1, (cat dog) x4
  db.exec("INSERT INTO ngrams VALUES (1, 2, 2, 0), (2, 2, 1, 0), (3, 2, 4, 0)");
  db.exec(
      "INSERT INTO ngramsWords VALUES (1, 0, 2), (1, 1, 4), (2, 0, 3), (2, 1, 2), "
      "(3, 0, 4), (3, 1, 7)");
}

std::vector<std::string> ngramTexts(Db& db) {
  return db.rows(
      "SELECT ng.count, (SELECT group_concat(text, ' ') FROM (SELECT v.text FROM "
      "ngramsWords nw, vocab v WHERE v.wordID = nw.wordID AND nw.ngramID = ng.ngramID "
      "ORDER BY nw.position)) FROM ngrams ng ORDER BY ng.ngramID");
}

void expectTotalsConsistent(Db& db) {
  EXPECT_EQ(db.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"),
            db.integer("SELECT COALESCE(SUM(staticFreq), 0) FROM vocab WHERE (flags & 3) = 0"));
}

TEST_F(LexiconInit, FirstStartCopiesTheReferenceWhole) {
  writeReference(reference, kReferenceV2, 2);
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_OK);
  {
    Db user(db);
    EXPECT_EQ(user.words(),
              (std::vector<std::string>{"and|0|0", "cat|0|0", "dog|0|0", "new|0|0", "of|0|0", "the|0|0"}));
    EXPECT_EQ(user.integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 2);
    expectTotalsConsistent(user);
  }
  sqlite3_close(db);
  EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t2\n");
}

struct UpgradeCase {
  const char* name;
  int schema;            // of the user's database
  bool withVersionFile;  // main.ver present (schema N, vocab 1)
  int referenceVocab;    // 1: same vocabulary, 2: newer
  std::vector<std::string> words;
  std::vector<std::string> ngrams;
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kKeptAfterNewVocab = {"and|0|0", "cat|0|3", "dog|0|0", "new|0|0",
                                                     "of|0|0",  "old|0|0", "the|1|0", "zorblax|0|5"};
const std::vector<std::string> kNgramsAfterUpgrade = {"2|old cat", "1|the old", "4|cat dog"};

class SchemaUpgradeTest : public LexiconInit, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(SchemaUpgradeTest, KeepsEveryLearnedWordFrequencyAndFlag) {
  const UpgradeCase& c = GetParam();
  writeReference(reference, c.referenceVocab == 2 ? kReferenceV2 : kReferenceV1, c.referenceVocab);
  buildUserDatabase(paths.mainDb, c.schema);
  if (c.withVersionFile) {
    writeFile(paths.mainVer, "schema\t" + std::to_string(c.schema) + "\nvocab\t1\n");
  }
  Db cache(dir.file("mutable/cache.db"));
  cache.exec("CREATE TABLE trees (x); CREATE TABLE stores (x)");

  // Twice: the second start must find everything in place and change nothing.
  for (int start = 0; start < 2; start++) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    int err = -1;
    sqlite3* db = paths.initialize(&err, cache.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(err, FE_OK);
    {
      Db user(db);
      EXPECT_EQ(detectSchema(db), 3);
      EXPECT_EQ(user.words(), c.words);
      EXPECT_EQ(ngramTexts(user), c.ngrams);
      expectTotalsConsistent(user);
    }
    sqlite3_close(db);
    EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t" + std::to_string(c.referenceVocab) + "\n");
  }
  bool vocabularyChanged = c.referenceVocab == 2 || !c.withVersionFile;
  EXPECT_EQ(cache.integer("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('trees', 'stores')"),
            vocabularyChanged ? 0 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, SchemaUpgradeTest,
    ::testing::Values(
        // Same vocabulary: only the schema steps run; every row stays.
        UpgradeCase{"Schema1SameVocab",
                    1,
                    true,
                    1,
                    {"and|0|0", "cat|0|3", "dog|0|0", "gone|0|0", "of|0|0", "old|0|0", "the|1|0", "zorblax|0|5"},
                    {}},
        UpgradeCase{"Schema2SameVocab",
                    2,
                    true,
                    1,
                    {"and|0|0", "cat|0|3", "dog|0|0", "gone|0|0", "of|0|0", "old|0|0", "the|1|0", "zorblax|0|5"},
                    kNgramsAfterUpgrade},
        UpgradeCase{"Schema3SameVocab",
                    3,
                    true,
                    1,
                    {"and|0|0", "cat|0|3", "dog|0|0", "gone|0|0", "of|0|0", "old|0|0", "the|1|0", "zorblax|0|5"},
                    kNgramsAfterUpgrade},
        // Newer vocabulary: "gone" (frequency 0, in no n-gram) goes; "old" stays once although
        // two n-grams use it; the user's word, its frequency and the forgotten "the" stay.
        UpgradeCase{"Schema1NewVocab",
                    1,
                    true,
                    2,
                    {"and|0|0", "cat|0|3", "dog|0|0", "new|0|0", "of|0|0", "the|1|0", "zorblax|0|5"},
                    {}},
        UpgradeCase{"Schema2NewVocab", 2, true, 2, kKeptAfterNewVocab, kNgramsAfterUpgrade},
        UpgradeCase{"Schema3NewVocab", 3, true, 2, kKeptAfterNewVocab, kNgramsAfterUpgrade},
        // No main.ver: the schema is read from the database and the reference vocabulary merged
        // in, so the user's words survive instead of being replaced by a fresh copy.
        UpgradeCase{"Schema2NoVersionFile", 2, false, 2, kKeptAfterNewVocab, kNgramsAfterUpgrade},
        UpgradeCase{"Schema3NoVersionFile", 3, false, 2, kKeptAfterNewVocab, kNgramsAfterUpgrade},
        UpgradeCase{"Schema1NoVersionFile",
                    1,
                    false,
                    2,
                    {"and|0|0", "cat|0|3", "dog|0|0", "new|0|0", "of|0|0", "the|1|0", "zorblax|0|5"},
                    {}}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return info.param.name; });

TEST_F(LexiconInit, TopWordsAreRecomputedAfterAVocabularyUpgrade) {
  writeReference(reference, kReferenceV2, 2);
  buildUserDatabase(paths.mainDb, 3);
  writeFile(paths.mainVer, "schema\t3\nvocab\t1\n");
  {
    // The top words as an earlier vocabulary stored them, by its ids (the, of, and).
    Db old(paths.mainDb);
    old.exec(
        "CREATE TABLE topN (wordID INTEGER, staticFreq INTEGER); "
        "INSERT INTO topN VALUES (3, 5000), (5, 3000), (6, 2000)");
  }
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  FeVocab* vocab = feVocabCreate(db);
  Db user(db);
  EXPECT_EQ(vocab->top[0], user.integer("SELECT wordID FROM vocab WHERE text = 'the'"));
  EXPECT_EQ(vocab->top[1], user.integer("SELECT wordID FROM vocab WHERE text = 'of'"));
  EXPECT_EQ(vocab->top[2], user.integer("SELECT wordID FROM vocab WHERE text = 'and'"));
  feVocabFree(&vocab);
  sqlite3_close(db);
}

TEST_F(LexiconInit, StaleVersionFileDoesNotRerunASchemaStep) {
  // main.ver says schema 2 but the database is already schema 3 (a crash after the upgrade).
  writeReference(reference, kReferenceV1, 1);
  buildUserDatabase(paths.mainDb, 3);
  writeFile(paths.mainVer, "schema\t2\nvocab\t1\n");
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_OK);
  Db user(db);
  EXPECT_EQ(user.text("SELECT text || '|' || value FROM vocab, freqs "
                      "WHERE vocab.wordID = freqs.wordID AND text = 'zorblax'"),
            "zorblax|5");
  sqlite3_close(db);
}

TEST_F(LexiconInit, OlderSchemaReferenceIsUpgradedInTmpDb) {
  // A reference of schema 2 with a newer vocabulary than the user's schema-3 database.
  {
    Db ref(reference + "/reference.db");
    buildSchema2(ref);
    int id = 1;
    for (const WordSpec& word : kReferenceV2) {
      ref.exec("INSERT INTO vocab (wordID, text, staticFreq) VALUES (" + std::to_string(id++) + ", '" + word.text +
               "', " + std::to_string(word.staticFreq) + ")");
    }
  }
  writeFile(paths.referenceVer, "schema\t2\nvocab\t2\n");
  buildUserDatabase(paths.mainDb, 3);
  writeFile(paths.mainVer, "schema\t3\nvocab\t1\n");
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_OK);
  {
    Db user(db);
    EXPECT_EQ(user.words(), kKeptAfterNewVocab);
    expectTotalsConsistent(user);
  }
  sqlite3_close(db);
  EXPECT_FALSE(exists(mutableDir + "/tmp.db"));
  EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t2\n");
}

TEST_F(LexiconInit, NewerReferenceSchemaFailsAndKeepsTheUserDatabase) {
  writeReference(reference, kReferenceV1, 1);
  writeFile(paths.referenceVer, "schema\t4\nvocab\t1\n");
  buildUserDatabase(paths.mainDb, 3);
  writeFile(paths.mainVer, "schema\t3\nvocab\t1\n");
  std::string before = readFile(paths.mainDb);
  int err = -1;
  EXPECT_EQ(paths.initialize(&err), nullptr);
  EXPECT_EQ(err, FE_ERR_SCHEMA_UPDATE);
  Db user(paths.mainDb);
  EXPECT_EQ(user.integer("SELECT value FROM freqs WHERE wordID = 8"), 5);
}

TEST_F(LexiconInit, UnreadableReferenceVersionFailsTheLoad) {
  writeReference(reference, kReferenceV1, 1);
  struct Case {
    const char* content;  // NULL: no file
    int err;
  };
  for (Case c : {Case{nullptr, FE_ERR_OPEN_FILE}, Case{"schema\n", FE_ERR_VERSION_MALFORMED}}) {
    std::filesystem::remove(paths.referenceVer);
    if (c.content != nullptr) {
      writeFile(paths.referenceVer, c.content);
    }
    int err = -1;
    EXPECT_EQ(paths.initialize(&err), nullptr);
    EXPECT_EQ(err, c.err);
  }
}

TEST_F(LexiconInit, MainDbThatCannotBeOpenedIsLeftAlone) {
  writeReference(reference, kReferenceV2, 2);
  // A folder where main.db should be: SQLite cannot open it, and nothing may be deleted.
  std::filesystem::create_directories(paths.mainDb);
  writeFile(paths.mainDb + "/keep", "x");
  writeFile(paths.mainVer, "schema\t3\nvocab\t2\n");
  int err = -1;
  EXPECT_EQ(paths.initialize(&err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
  EXPECT_TRUE(exists(paths.mainDb + "/keep"));
  EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t2\n");

  LexiconPaths nowhere(reference, dir.file("no/such/folder"));
  EXPECT_EQ(nowhere.initialize(&err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
}

TEST_F(LexiconInit, CorruptMainDbIsRebuiltFromTheReference) {
  writeReference(reference, kReferenceV2, 2);
  writeFile(paths.mainDb, std::string(8192, '\x5a'));
  writeFile(paths.mainVer, "schema\t3\nvocab\t2\n");
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_ERR_DB_BROKEN);  // reported as a warning: the old file was lost
  {
    Db user(db);
    EXPECT_EQ(user.integer("SELECT COUNT(*) FROM vocab"), 6);
  }
  sqlite3_close(db);
  EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t2\n");
}

class LockedMainDbTest : public LexiconInit, public ::testing::WithParamInterface<const char*> {};

TEST_P(LockedMainDbTest, FailsWithoutTouchingTheFiles) {
  writeReference(reference, kReferenceV2, 2);
  int err = -1;
  sqlite3* first = paths.initialize(&err);
  ASSERT_NE(first, nullptr);
  Db(first).exec(
      "INSERT INTO vocab (text) VALUES ('mine'); "
      "INSERT INTO freqs VALUES (last_insert_rowid(), 0, 4)");
  sqlite3_close(first);
  std::string dbBefore = readFile(paths.mainDb);
  std::string verBefore = readFile(paths.mainVer);

  {
    Db locker(paths.mainDb);
    locker.exec(GetParam());
    EXPECT_EQ(paths.initialize(&err), nullptr);
    EXPECT_EQ(err, FE_ERR_DB_LOCKED);
    EXPECT_EQ(readFile(paths.mainDb), dbBefore);
    EXPECT_EQ(readFile(paths.mainVer), verBefore);
    locker.exec("ROLLBACK");
  }

  sqlite3* again = paths.initialize(&err);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(err, FE_OK);
  {
    Db user(again);
    EXPECT_EQ(user.text("SELECT value FROM vocab, freqs WHERE vocab.wordID = freqs.wordID "
                        "AND text = 'mine'"),
              "4");
  }
  sqlite3_close(again);
}

INSTANTIATE_TEST_SUITE_P(Locks, LockedMainDbTest,
                         ::testing::Values("BEGIN EXCLUSIVE",  // no one may even read
                                           "BEGIN IMMEDIATE"   // another writer is at work
                                           ));

TEST(DatabaseCopy, GivesUpWhileTheSourceStaysLocked) {
  TempDir dir;
  writeReference(dir.path(), kReferenceV2, 2);
  Db dest(dir.file("main.db"));
  dest.exec("CREATE TABLE keep (x); INSERT INTO keep VALUES (1)");
  Db locker(dir.file("reference.db"));
  locker.exec("BEGIN EXCLUSIVE");

  int err = -1;
  EXPECT_FALSE(copyDatabaseFromPathWithRetries(dest.get(), dir.file("reference.db").c_str(), 3, 1, &err));
  EXPECT_EQ(err, FE_ERR_DB_LOCKED);
  EXPECT_EQ(dest.integer("SELECT x FROM keep"), 1);

  locker.exec("ROLLBACK");
  EXPECT_TRUE(copyDatabaseFromPathWithRetries(dest.get(), dir.file("reference.db").c_str(), 3, 1, &err));
  EXPECT_EQ(err, FE_OK);
  EXPECT_EQ(dest.integer("SELECT COUNT(*) FROM vocab"), 6);
}

TEST(DatabaseCopy, MissingOrBrokenSourceIsAnError) {
  TempDir dir;
  Db dest(dir.file("main.db"));
  int err = -1;
  EXPECT_FALSE(copyDatabaseFromPath(dest.get(), dir.file("none.db").c_str(), &err));
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
  EXPECT_FALSE(exists(dir.file("none.db")));
  writeFile(dir.file("junk.db"), std::string(4096, '\x01'));
  EXPECT_FALSE(copyDatabaseFromPath(dest.get(), dir.file("junk.db").c_str(), &err));
  EXPECT_EQ(err, FE_ERR_DB_BROKEN);
}

TEST_F(LexiconInit, FirstCopyFromALockedReferenceFailsInBoundedTime) {
  writeReference(reference, kReferenceV2, 2);
  Db locker(paths.referenceDb);
  locker.exec("BEGIN EXCLUSIVE");
  int err = -1;
  EXPECT_EQ(paths.initialize(&err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_LOCKED);
  EXPECT_FALSE(exists(paths.mainDb));  // nothing was created
  locker.exec("ROLLBACK");
}

TEST_F(LexiconInit, BrokenReferenceForAVocabularyUpgradeKeepsTheOldVocabulary) {
  writeReference(reference, kReferenceV1, 1);
  buildUserDatabase(paths.mainDb, 3);
  writeFile(paths.mainVer, "schema\t3\nvocab\t1\n");
  writeFile(paths.referenceDb, std::string(4096, '\x01'));
  writeFile(paths.referenceVer, "schema\t3\nvocab\t2\n");
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_ERR_BACKUP_MALFORMED);
  {
    Db user(db);
    EXPECT_EQ(user.integer("SELECT COUNT(*) FROM vocab"), 8);
    // Still made whole: the triggers keep the totals.
    EXPECT_EQ(user.integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'"), 2);
  }
  sqlite3_close(db);
  EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t1\n");
}

// ---------------------------------------------------------------------------------------------
// Damaged files

// Inverts one byte of a file.
void flipByte(const std::string& path, long offset) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(offset);
  char c = 0;
  file.get(c);
  file.seekp(offset);
  file.put(static_cast<char>(c ^ 0xFF));
}

// The offset of the first byte (the page type) of a table's root page.
long rootPageOffset(const std::string& path, const std::string& table) {
  Db db(path);
  const long long page = db.integer("SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
  return static_cast<long>((page - 1) * db.integer("PRAGMA page_size"));
}

struct BadReference {
  const char* name;
  void (*damage)(const std::string& referenceDb);
};

// A language pack whose reference.db is empty, of another shape or damaged: the load fails with a
// clear code, creates nothing, and every later start does the same (none aborts).
TEST_F(LexiconInit, AFirstStartFromABadReferenceFailsAndCreatesNothing) {
  const BadReference cases[] = {
      {"empty", [](const std::string& db) { writeFile(db, ""); }},
      {"another kind of database",
       [](const std::string& db) {
         std::filesystem::remove(db);
         Db(db).exec("CREATE TABLE notes (x TEXT)");
       }},
      {"a flipped byte in the vocab table", [](const std::string& db) { flipByte(db, rootPageOffset(db, "vocab")); }},
  };
  for (const BadReference& c : cases) {
    writeReference(reference, kReferenceV2, 2);
    c.damage(paths.referenceDb);
    platform::LogCapture log;
    for (int start = 0; start < 2; ++start) {
      int err = -1;
      EXPECT_EQ(paths.initialize(&err), nullptr) << c.name;
      EXPECT_EQ(err, FE_ERR_BACKUP_MALFORMED) << c.name;
      EXPECT_FALSE(exists(paths.mainDb)) << c.name;
      EXPECT_FALSE(exists(paths.mainVer)) << c.name;
    }
    EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "cannot be used")) << c.name;
  }
}

struct DamagedMainDb {
  const char* name;
  void (*damage)(const std::string& mainDb);
  bool wordsReadable;  // the tables of the learned words are intact
};

// A damaged main.db is never deleted: it is set aside, the lexicon rebuilt from the reference,
// the learned words that can still be read carried over, and the log says so.
TEST_F(LexiconInit, ADamagedMainDbIsSetAsideAndItsLearnedWordsCarriedOver) {
  const DamagedMainDb cases[] = {
      {"a damaged n-gram page", [](const std::string& db) { flipByte(db, rootPageOffset(db, "ngrams")); }, true},
      {"truncated", [](const std::string& db) { std::filesystem::resize_file(db, std::filesystem::file_size(db) / 2); },
       false},
  };
  for (const DamagedMainDb& c : cases) {
    std::filesystem::remove_all(mutableDir);
    std::filesystem::create_directories(mutableDir);
    writeReference(reference, kReferenceV2, 2);
    buildUserDatabase(paths.mainDb, 3);
    writeFile(paths.mainVer, "schema\t3\nvocab\t2\n");
    c.damage(paths.mainDb);
    const std::string damaged = readFile(paths.mainDb);

    platform::LogCapture log;
    int err = -1;
    sqlite3* db = paths.initialize(&err);
    ASSERT_NE(db, nullptr) << c.name;
    EXPECT_EQ(err, FE_ERR_DB_BROKEN) << c.name;  // a warning: the load goes on
    {
      Db user(db);
      EXPECT_EQ(user.text("PRAGMA integrity_check"), "ok") << c.name;
      expectTotalsConsistent(user);
      if (c.wordsReadable) {
        EXPECT_EQ(user.words(), (std::vector<std::string>{"and|0|0", "cat|0|3", "dog|0|0", "new|0|0", "of|0|0",
                                                          "the|1|0", "zorblax|0|5"}))
            << c.name;
        EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "carrying over 3 of 3")) << c.name;
      }
    }
    sqlite3_close(db);
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(mutableDir)) {
      if (entry.path().filename().string().rfind("main.db.corrupt-", 0) == 0) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u) << c.name;
    EXPECT_EQ(readFile(aside[0]), damaged) << c.name;
    EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "was damaged; it was set aside as " + aside[0]))
        << c.name;
    EXPECT_EQ(readFile(paths.mainVer), "schema\t3\nvocab\t2\n") << c.name;
  }
}

// A user database whose vocabulary spans many pages, the words the user taught it last (the
// highest ids), as a lexicon in use for a while looks: "the" (id 1) forgotten, "cat" (id 4)
// learned 3 times, 3000 other reference words, then "taught00" … "taught39" learned 1 … 40 times.
void buildLongUserDatabase(const std::string& path) {
  Db db(path);
  buildSchema3(db);
  db.exec("BEGIN");
  int id = 1;
  for (const WordSpec& word : kReferenceV1) {
    db.exec("INSERT INTO vocab (wordID, text, flags, staticFreq) VALUES (" + std::to_string(id++) + ", '" + word.text +
            "', " + std::to_string(word.text == "the" ? FE_VOCAB_FLAG_DELETED : 0) + ", " +
            std::to_string(word.staticFreq) + ")");
  }
  db.exec("INSERT INTO freqs VALUES (4, 0, 3)");
  char text[16];
  for (int i = 0; i < 3000; ++i) {
    std::snprintf(text, sizeof text, "w%05d", i);
    db.exec("INSERT INTO vocab (text, staticFreq) VALUES ('" + std::string(text) + "', 1)");
  }
  for (int i = 0; i < 40; ++i) {
    std::snprintf(text, sizeof text, "taught%02d", i);
    db.exec("INSERT INTO vocab (text) VALUES ('" + std::string(text) + "')");
    db.exec("INSERT INTO freqs VALUES (last_insert_rowid(), 0, " + std::to_string(i + 1) + ")");
  }
  db.exec("COMMIT");
}

// The learned or forgotten words of buildLongUserDatabase, as Db::words() lists them.
std::vector<std::string> longUserDatabaseWords() {
  std::vector<std::string> words = {"cat|0|3", "the|1|0"};
  char text[16];
  for (int i = 0; i < 40; ++i) {
    std::snprintf(text, sizeof text, "taught%02d", i);
    words.push_back(std::string(text) + "|0|" + std::to_string(i + 1));
  }
  std::sort(words.begin(), words.end());
  return words;
}

// The leaf pages of a table or index, in key order.
std::vector<long long> leafPages(const std::string& path, const std::string& name) {
  Db db(path);
  std::vector<long long> pages;
  for (const std::string& row :
       db.rows("SELECT pageno FROM dbstat WHERE name = '" + name + "' AND pagetype = 'leaf' ORDER BY path"))
    pages.push_back(std::stoll(row));
  return pages;
}

// Writes 0xFF over the page type of a page: SQLite can read nothing on it.
void spoilPage(const std::string& path, long long page) {
  const long pageSize = static_cast<long>(Db(path).integer("PRAGMA page_size"));
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp((page - 1) * pageSize);
  file.put(static_cast<char>(0xFF));
}

// Whatever vocabulary page is damaged, every learned word is carried over: the rows past a
// damaged page are still read, and a word whose own row is lost takes its text from the index.
TEST_F(LexiconInit, LearnedWordsPastOrOnADamagedVocabularyPageAreCarriedOver) {
  struct Case {
    const char* name;
    std::vector<long long> (*pages)(const std::vector<long long>& leaves);
  };
  const Case cases[] = {
      {"a page ahead of the learned words",
       [](const std::vector<long long>& leaves) { return std::vector<long long>{leaves[10]}; }},
      {"the learned words' own pages",
       [](const std::vector<long long>& leaves) {
         return std::vector<long long>{leaves[leaves.size() - 2], leaves.back()};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(mutableDir);
    std::filesystem::create_directories(mutableDir);
    writeReference(reference, kReferenceV2, 2);
    buildLongUserDatabase(paths.mainDb);
    writeFile(paths.mainVer, "schema\t3\nvocab\t2\n");
    const std::vector<long long> leaves = leafPages(paths.mainDb, "vocab");
    ASSERT_GT(leaves.size(), 12u);
    for (long long page : c.pages(leaves)) spoilPage(paths.mainDb, page);

    platform::LogCapture log;
    int err = -1;
    sqlite3* db = paths.initialize(&err);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(err, FE_ERR_DB_BROKEN);
    {
      Db user(db);
      EXPECT_EQ(user.text("PRAGMA integrity_check"), "ok");
      EXPECT_EQ(user.rows("SELECT text, flags, value FROM vocab JOIN freqs USING (wordID) WHERE freqID = 0 AND "
                          "value > 0 UNION SELECT text, flags, 0 FROM vocab WHERE flags & 1 ORDER BY text"),
                longUserDatabaseWords());
      expectTotalsConsistent(user);
    }
    sqlite3_close(db);
    EXPECT_TRUE(
        log.contains(platform::LogChannel::SystemLog, "carrying over 42 of 42 learned or forgotten words found"));
  }
}

// An index that no longer matches its table passes quick_check; the start sees it all the same and
// rebuilds the index in place, losing nothing.
TEST_F(LexiconInit, AnIndexThatDoesNotMatchItsTableIsRebuilt) {
  writeReference(reference, kReferenceV2, 2);
  buildLongUserDatabase(paths.mainDb);
  writeFile(paths.mainVer, "schema\t3\nvocab\t2\n");
  // The last digit of one key of a middle index page changes, in the cell itself.
  const long long page = leafPages(paths.mainDb, "sqlite_autoindex_vocab_1").at(3);
  const long pageSize = static_cast<long>(Db(paths.mainDb).integer("PRAGMA page_size"));
  const std::string bytes = readFile(paths.mainDb);
  const size_t key = bytes.rfind("w0", static_cast<size_t>(page * pageSize - 8));
  ASSERT_GT(key, static_cast<size_t>((page - 1) * pageSize));
  {
    std::fstream file(paths.mainDb, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(key + 5));
    file.put(static_cast<char>(bytes[key + 5] ^ 0x01));
  }
  {
    Db damaged(paths.mainDb);
    ASSERT_EQ(damaged.text("PRAGMA quick_check"), "ok");
    ASSERT_NE(damaged.text("PRAGMA integrity_check"), "ok");
  }

  platform::LogCapture log;
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_OK);
  {
    Db user(db);
    EXPECT_EQ(user.text("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(user.integer("SELECT count(*) FROM vocab"), 7 + 3000 + 40);
    EXPECT_EQ(user.integer("SELECT value FROM freqs JOIN vocab USING (wordID) WHERE text = 'taught39'"), 40);
  }
  sqlite3_close(db);
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "did not match its table"));
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "it was rebuilt"));
  for (const auto& entry : std::filesystem::directory_iterator(mutableDir))
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// A full disk at the next start: the sound database still loads, is said to be unwritable rather
// than broken, and is left exactly as it was. The child process's file-size limit is the full disk.
TEST_F(LexiconInit, AFullDiskAtLoadIsNoBrokenDatabase) {
  writeReference(reference, kReferenceV2, 2);
  int err = -1;
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  Db(db).exec("INSERT INTO vocab (text) VALUES ('mine'); INSERT INTO freqs VALUES (last_insert_rowid(), 0, 4)");
  sqlite3_close(db);
  const std::string before = readFile(paths.mainDb);
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {64, 64};  // no file may grow past 64 bytes: every write fails
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int code = -1;
    sqlite3* again = paths.initialize(&code);
    const bool kept = again != nullptr && Db(again).integer("SELECT COUNT(*) FROM vocab WHERE text = 'mine'") == 1;
    ::_exit(again == nullptr ? code : kept ? 100 + code : 99);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 100 + FE_ERR_DB_UNWRITABLE);
  EXPECT_EQ(readFile(paths.mainDb), before);
}

}  // namespace
