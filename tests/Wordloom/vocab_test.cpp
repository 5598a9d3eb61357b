// The vocabulary: lookups, learning, unlearning and forgetting as the user does them, the totals
// the triggers keep, the three most frequent words, emoji data, and what survives a crash.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/vocab.h"
#include "support/LexiconTestSupport.h"

using namespace lexicontest;

namespace {

// The same word in two Unicode forms: composed, with one code point for the accented letter, and
// decomposed, with a plain e followed by a combining accent. The bytes differ, so a lookup finds
// one from the other only if the text is normalized first.
const char kCafeNFC[] = "caf\xc3\xa9";
const char kCafeNFD[] = "cafe\xcc\x81";
const char kHeart[] = "\xe2\x9d\xa4";  // U+2764, shown as text without a variation selector

// Each entry is a text, a static frequency and flags. The sentence markers have the highest
// frequencies and "gone" is already deleted, so code that forgets to filter either kind gives
// visibly wrong totals or top words.
const std::vector<WordSpec> kWords = {{"the", 5000, 0},
                                      {"of", 3000, 0},
                                      {"and", 2000, 0},
                                      {"<s>", 9000, FE_VOCAB_FLAG_NOT_UNIGRAM},
                                      {"</s>", 8000, FE_VOCAB_FLAG_NOT_UNIGRAM},
                                      {"cat", 100, 0},
                                      {"Paris", 50, 0},
                                      {"gone", 30, FE_VOCAB_FLAG_DELETED},
                                      {kCafeNFC, 40, 0},
                                      {"pizza", 20, 0},
                                      {"heart", 15, 0}};
// The sum is 10225. It leaves out the two sentence markers (9000 and 8000) and the deleted "gone"
// (30), so it must be kept in step with kWords.
constexpr long long kLiveStaticTotal = 5000 + 3000 + 2000 + 100 + 50 + 40 + 20 + 15;

using Entry = fe::Owned<FeVocabEntry>;

// Gives each test a new reference lexicon, a mutable database initialized from it and a vocabulary
// on that database. Tests change the data through the vocabulary and check it through direct SQL
// on the same connection.
class VocabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reference = dir.subdir("reference");
    writeReference(reference, kWords, 1);
    int err = -1;
    paths = std::make_unique<LexiconPaths>(reference, dir.subdir("mutable"));
    db = paths->initialize(&err);
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(err, FE_OK);
    // Emoji data as the language pack ships it.
    Db(db).exec(
        "UPDATE vocab SET emojiblob = X'0102' WHERE text = 'pizza'; "
        "UPDATE vocab SET emojisynonym = '" +
        std::string(kHeart) + "' WHERE text = 'heart'");
    // Created after the emoji updates, so the vocabulary starts from the finished data. It borrows
    // the connection, which TearDown closes separately.
    vocab = feVocabCreate(db);
  }
  // The vocabulary goes before the connection it uses. GoogleTest runs TearDown even when SetUp
  // stopped at a fatal check, so db may still be null here.
  void TearDown() override {
    feVocabFree(&vocab);
    EXPECT_EQ(vocab, nullptr);
    if (db != nullptr) {
      sqlite3_close(db);
    }
  }

  int idOf(const std::string& text) {
    // The text is pasted into the SQL as it is, so words passed to this helper and the two below
    // must not contain a single quote.
    return static_cast<int>(Db(db).integer("SELECT wordID FROM vocab WHERE text = '" + text + "'"));
  }
  long long userFreq(const std::string& text) {
    return Db(db).integer(
        "SELECT value FROM freqs, vocab WHERE freqs.wordID = vocab.wordID "
        "AND freqID = 0 AND text = '" +
        text + "'");
  }
  long long rowsOf(const std::string& text) {
    return Db(db).integer("SELECT COUNT(*) FROM vocab WHERE text = '" + text + "'");
  }
  // Recomputes each total from the rows and compares it with the stored cache value and with the
  // vocabulary's fields. Words with either of the two low flag bits set, such as deleted words and
  // sentence markers, do not count.
  void expectTotalsRight() {
    Db check(db);
    long long live = check.integer("SELECT COALESCE(SUM(staticFreq), 0) FROM vocab WHERE (flags & 3) = 0");
    EXPECT_EQ(check.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"), live);
    // This overwrites the totals held in memory with those of the database. A test that wants to
    // check the running totals must save them before calling this helper.
    feLoadVocabSize(vocab);
    EXPECT_EQ(vocab->staticTotal, live);
    EXPECT_EQ(vocab->userTotal, check.integer("SELECT COALESCE(SUM(value), 0) FROM vocab, freqs WHERE "
                                              "vocab.wordID = freqs.wordID AND freqID = 0 AND (flags & 3) = 0"));
    // Unlike the frequency totals, this counts every row, deleted words and sentence markers
    // included.
    EXPECT_EQ(vocab->countUpperBound, check.integer("SELECT COUNT(*) FROM vocab"));
  }

  // Members are destroyed in reverse order, so the directory declared first outlives the paths
  // that point into it.
  TempDir dir;
  std::unique_ptr<LexiconPaths> paths;
  sqlite3* db = nullptr;
  FeVocab* vocab = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Lookups

struct MatchCase {
  const char* text;
  bool exact;
  const char* found;  // NULL: no entry
};

// Case folding applies only when exact is false, but normalization also applies to exact matches:
// the decomposed café finds the composed entry. Deleted words, empty text and invalid UTF-8 find
// nothing.
TEST_F(VocabTest, MatchesByTextExactlyOrIgnoringCase) {
  const MatchCase cases[] = {
      {"cat", true, "cat"},     {"CAT", true, nullptr},      {"CAT", false, "cat"},      {"paris", false, "Paris"},
      {"paris", true, nullptr}, {kCafeNFD, true, kCafeNFC},  {"gone", true, nullptr},    {"gone", false, nullptr},
      {"", true, nullptr},      {"unheard", false, nullptr}, {"bad\xff", true, nullptr},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.exact ? " exact" : " nocase"));
    Entry entry(feVocabMatch(vocab, c.text, c.exact));
    if (c.found == nullptr) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_STREQ(entry->text, c.found);
      EXPECT_EQ(entry->wordID, idOf(c.found));
    }
  }
}

TEST_F(VocabTest, PrintsTheTextOfEachLiveWordId) {
  std::vector<FeUnigramResult*> ids = {feUnigramResultCreate(idOf("cat")), feUnigramResultCreate(idOf("gone")),
                                       feUnigramResultCreate(idOf("Paris"))};
  ::testing::internal::CaptureStdout();
  // The deleted id in the middle must be skipped without an empty line, so three ids give two
  // lines of output.
  fePrintfResults(vocab, static_cast<int>(ids.size()), ids.data());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "cat\nParis\n");
  // The loop variable is a reference to the pointer because the free function takes the address of
  // the pointer it releases.
  for (FeUnigramResult*& id : ids) feUnigramResultFree(&id);
}

TEST_F(VocabTest, LooksUpByIdButNotDeletedWords) {
  Entry cat(feVocabLookup(vocab, idOf("cat")));
  ASSERT_NE(cat, nullptr);
  EXPECT_STREQ(cat->text, "cat");
  EXPECT_EQ(cat->staticFreq, 100);
  EXPECT_EQ(cat->mutableFreq, 0);
  // The row of a deleted word still exists, but a lookup answers as it does for an id that has no
  // row at all.
  EXPECT_EQ(feVocabLookup(vocab, idOf("gone")), nullptr);
  EXPECT_EQ(feVocabLookup(vocab, 999999), nullptr);

  // The three next words, each from its own column.
  Db(db).exec("UPDATE vocab SET next1 = " + std::to_string(idOf("of")) + ", next2 = " + std::to_string(idOf("and")) +
              ", next3 = " + std::to_string(idOf("pizza")) + " WHERE text = 'the'");
  Entry the(feVocabLookup(vocab, idOf("the")));
  ASSERT_NE(the, nullptr);
  // The three columns hold three different ids, so a lookup that read one column twice or swapped
  // two would fail here.
  EXPECT_EQ(the->next1, idOf("of"));
  EXPECT_EQ(the->next2, idOf("and"));
  EXPECT_EQ(the->next3, idOf("pizza"));
}

// The search's cached lookups answer what feVocabLookup answers, however the database changed in
// between: learning through this connection, and writes of another connection (another process).
TEST_F(VocabTest, CachedLookupsFollowEveryChangeOfTheDatabase) {
  // Compares the cached answer with a fresh one, including the case where both are null. The
  // cached entry belongs to the vocabulary and is not freed here, while the fresh one is owned by
  // the caller.
  auto expectSameAsLookup = [&](const char* text, int id) {
    SCOPED_TRACE(text);
    // Must come before the cached lookup, since this is the step that gives the cache its chance
    // to notice that the database has changed.
    feVocabRevalidateCache(vocab);
    const FeVocabEntry* cached = feVocabLookupCached(vocab, id);
    Entry fresh(feVocabLookup(vocab, id));
    // A fatal check inside a lambda leaves the lambda, not the test, so the later steps still run
    // after a mismatch.
    ASSERT_EQ(cached == nullptr, fresh == nullptr);
    if (fresh == nullptr) return;
    EXPECT_STREQ(cached->text, fresh->text);
    EXPECT_EQ(cached->staticFreq, fresh->staticFreq);
    EXPECT_EQ(cached->mutableFreq, fresh->mutableFreq);
    EXPECT_EQ(cached->flags, fresh->flags);
    // next1 is held to 0 rather than compared with the fresh entry. Code that needs the next words
    // should take them from feVocabLookup.
    EXPECT_EQ(cached->next1, 0);
  };
  const int cat = idOf("cat");
  const int pizza = idOf("pizza");
  for (const char* word : {"cat", "pizza", "gone", "<s>"}) expectSameAsLookup(word, idOf(word));
  expectSameAsLookup("no such id", 999999);
  // Makes sure that "cat" is in the cache before it changes. Otherwise the checks below could pass
  // without any stale entry having been replaced.
  ASSERT_NE(feVocabLookupCached(vocab, cat), nullptr);

  // Learning a word that is already known returns -1, so -1 has to be accepted here.
  ASSERT_GE(feVocabLearn(vocab, "cat", 3), -1);
  expectSameAsLookup("cat", cat);
  EXPECT_EQ(feVocabLookupCached(vocab, cat)->mutableFreq, 3);
  ASSERT_GE(feVocabForget(vocab, "cat"), 0);
  expectSameAsLookup("cat", cat);
  EXPECT_EQ(feVocabLookupCached(vocab, cat), nullptr);

  sqlite3* other = nullptr;
  // A second connection writes past the vocabulary's own functions, so the cache cannot learn of
  // the change from its own calls to learn or forget.
  ASSERT_EQ(sqlite3_open_v2(paths->mainDb.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  // Clearing the flags brings back "cat", forgotten above. The cache must therefore drop a
  // remembered absence as well as outdated values.
  Db(other).exec(
      "UPDATE vocab SET staticFreq = 77 WHERE text = 'pizza'; UPDATE vocab SET flags = 0 WHERE text = 'cat'");
  sqlite3_close(other);
  expectSameAsLookup("pizza", pizza);
  EXPECT_EQ(feVocabLookupCached(vocab, pizza)->staticFreq, 77);
  expectSameAsLookup("cat", cat);
  EXPECT_NE(feVocabLookupCached(vocab, cat), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Learning, unlearning, forgetting

TEST_F(VocabTest, LearningAForgottenWordUndeletesItOnce) {
  int gone = idOf("gone");
  // Bringing a deleted word back returns its old id. The second call finds the word live and
  // returns -1, yet both count, which gives a frequency of 1 + 1 = 2.
  EXPECT_EQ(feVocabLearn(vocab, "gone", 1), gone);
  EXPECT_EQ(feVocabLearn(vocab, "gone", 1), -1);
  Entry entry(feVocabMatch(vocab, "gone", true));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->mutableFreq, 2);
  EXPECT_FALSE(feVocabIsDeleted(entry->flags));
  expectTotalsRight();
}

TEST_F(VocabTest, LearningANewWordAddsItWithItsFrequency) {
  int before = vocab->countUpperBound;
  int id = feVocabLearn(vocab, "zorblax", 1);
  EXPECT_GT(id, 0);
  EXPECT_EQ(id, idOf("zorblax"));
  EXPECT_EQ(userFreq("zorblax"), 1);
  // Read without a reload, so feVocabLearn itself must have raised the count in memory.
  EXPECT_EQ(vocab->countUpperBound, before + 1);
  EXPECT_EQ(feVocabLearn(vocab, "zorblax", 1), -1);  // known now: no new id
  EXPECT_EQ(userFreq("zorblax"), 2);
  expectTotalsRight();
}

TEST_F(VocabTest, DeltaZeroOnlyMakesSureTheWordExists) {
  int64_t userTotal = vocab->userTotal;
  // A new word gets an id and a frequency row even with a delta of 0. The row holds 0, so the user
  // total does not move.
  EXPECT_GT(feVocabLearn(vocab, "quux", 0), 0);
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM freqs, vocab WHERE freqs.wordID = "
                           "vocab.wordID AND text = 'quux' AND value = 0"),
            1);
  EXPECT_EQ(vocab->userTotal, userTotal);
}

TEST_F(VocabTest, UnlearningNeverAddsAndNeverGoesBelowZero) {
  // A negative delta on an unknown word must not create a row, and -1 reports that no word was
  // added.
  EXPECT_EQ(feVocabLearn(vocab, "neverseen", -1), -1);
  EXPECT_EQ(rowsOf("neverseen"), 0);

  feVocabLearn(vocab, "cat", 1);
  EXPECT_EQ(feVocabLearn(vocab, "cat", -1), -1);
  // The count goes 1, 0, 0: the second unlearning finds nothing left to take away, and the
  // frequency must not become negative.
  EXPECT_EQ(feVocabLearn(vocab, "cat", -1), -1);
  EXPECT_EQ(userFreq("cat"), 0);
  EXPECT_GE(vocab->userTotal, 1);

  // Unlearning does not bring a forgotten word back.
  EXPECT_EQ(feVocabLearn(vocab, "gone", -1), -1);
  EXPECT_EQ(feVocabMatch(vocab, "gone", true), nullptr);
  expectTotalsRight();
}

TEST_F(VocabTest, LearnsTheNFCFormAndRefusesBadText) {
  // The decomposed text is normalized before the lookup, so it counts towards the composed entry
  // and returns -1 like any known word. Without that step, a second row that looks the same would
  // appear.
  EXPECT_EQ(feVocabLearn(vocab, kCafeNFD, 1), -1);  // an existing word
  EXPECT_EQ(rowsOf(kCafeNFD), 0);
  EXPECT_EQ(userFreq(kCafeNFC), 1);
  EXPECT_EQ(feVocabLearn(vocab, "", 1), -1);
  EXPECT_EQ(feVocabLearn(vocab, "bad\xff", 1), -1);
  // The row count is still that of kWords, so neither the refused texts nor the decomposed form
  // left a row behind.
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM vocab"), static_cast<long long>(kWords.size()));
}

TEST_F(VocabTest, ForgettingMarksTheWordAndKeepsItsRow) {
  feVocabLearn(vocab, "cat", 3);
  int cat = idOf("cat");
  EXPECT_EQ(feVocabForget(vocab, "cat"), cat);
  // Forgetting returns the id only when it changes something. A word already forgotten, an unknown
  // word and empty text all give -1.
  EXPECT_EQ(feVocabForget(vocab, "cat"), -1);
  EXPECT_EQ(feVocabForget(vocab, "unheard"), -1);
  EXPECT_EQ(feVocabForget(vocab, ""), -1);
  EXPECT_EQ(feVocabMatch(vocab, "cat", true), nullptr);
  EXPECT_EQ(feVocabLookup(vocab, cat), nullptr);
  // The row and its user frequency of 3 stay behind the deleted mark. This is why learning the
  // word again below continues at 3 + 1 = 4 under the same id.
  EXPECT_EQ(rowsOf("cat"), 1);
  EXPECT_EQ(userFreq("cat"), 3);
  expectTotalsRight();

  // Learning it again brings it back with its frequency.
  EXPECT_EQ(feVocabLearn(vocab, "cat", 1), cat);
  EXPECT_EQ(userFreq("cat"), 4);
  expectTotalsRight();
}

TEST_F(VocabTest, TotalsFollowEverySequenceOfChanges) {
  EXPECT_EQ(vocab->staticTotal, kLiveStaticTotal);
  feVocabForget(vocab, "the");
  feVocabForget(vocab, "of");
  feVocabLearn(vocab, "the", 1);
  feVocabLearn(vocab, "gone", 2);
  feVocabLearn(vocab, "brandnew", 4);
  feVocabForget(vocab, "brandnew");
  feVocabForget(vocab, "Paris");
  expectTotalsRight();
  // "the" is forgotten and learned again, so it cancels out. "of" takes away 3000, "Paris" takes
  // away 50 and the revived "gone" adds 30, giving 7205. The new word "brandnew" has no part in
  // this total.
  EXPECT_EQ(vocab->staticTotal, kLiveStaticTotal - 3000 - 50 + 30);
  // "the" contributes 1 and "gone" contributes 2. The 4 learned for "brandnew" went out again when
  // it was forgotten.
  EXPECT_EQ(vocab->userTotal, 1 + 2);
}

// ---------------------------------------------------------------------------------------------
// The most frequent words

TEST_F(VocabTest, TopThreeSkipSentenceMarkersAndAreKept) {
  // By frequency alone the sentence markers, with 9000 and 8000, would take the first two places.
  EXPECT_EQ(vocab->top[0], idOf("the"));
  EXPECT_EQ(vocab->top[1], idOf("of"));
  EXPECT_EQ(vocab->top[2], idOf("and"));
  EXPECT_EQ(Db(db).integer("SELECT COUNT(*) FROM topN"), 3);

  // Computed once per database: a later vocabulary reads the stored table.
  Db(db).exec("UPDATE vocab SET staticFreq = 1 WHERE text = 'the'");
  // With its frequency now 1, "the" would lose its place to "cat" (100) if the list were computed
  // again. Finding it still first proves that the stored table was read.
  FeVocab* again = feVocabCreate(db);
  EXPECT_EQ(again->top[0], idOf("the"));
  EXPECT_EQ(again->top[1], idOf("of"));
  EXPECT_EQ(again->top[2], idOf("and"));
  feVocabFree(&again);
}

TEST(VocabTop, FewerThanThreeWordsLeaveZeros) {
  TempDir dir;
  writeReference(dir.path(), {{"solo", 5, 0}, {"<s>", 10, FE_VOCAB_FLAG_NOT_UNIGRAM}}, 1);
  Db db(dir.file("reference.db"));
  FeVocab* vocab = feVocabCreate(db.get());
  // The one ordinary word has id 1, as the first row written. The sentence marker is more frequent
  // but does not fill a place, and unused places hold 0, which readers must not take for a word
  // id.
  EXPECT_EQ(vocab->top[0], 1);
  EXPECT_EQ(vocab->top[1], 0);
  EXPECT_EQ(vocab->top[2], 0);
  feVocabFree(&vocab);
}

// ---------------------------------------------------------------------------------------------
// Emoji data

TEST_F(VocabTest, EmojiBlobExactThenIgnoringCase) {
  // "pizza" matches exactly, while "PIZZA" has no exact match and must be found by the second
  // attempt, which ignores case.
  for (const char* text : {"pizza", "PIZZA"}) {
    uint8_t* blob = nullptr;
    int length = 0;
    ASSERT_TRUE(feVocabEmojiBlobForWord(vocab, text, &blob, &length)) << text;
    ASSERT_EQ(length, 2);
    EXPECT_EQ(blob[0], 1);
    EXPECT_EQ(blob[1], 2);
    // The blob is a heap copy that the caller releases with free, here once per successful lookup.
    std::free(blob);
  }
  uint8_t* blob = nullptr;
  int length = 0;
  // The last argument asks for an exact match, which fails for "PIZZA". The success above
  // therefore came from the second attempt in feVocabEmojiBlobForWord.
  EXPECT_FALSE(internalVocabEmojiBlobLookup(vocab, "PIZZA", &blob, &length, true));
  EXPECT_FALSE(feVocabEmojiBlobForWord(vocab, "cat", &blob, &length));
  // Failed lookups must leave the pointer null, so there is nothing to free after them.
  EXPECT_EQ(blob, nullptr);
}

TEST_F(VocabTest, EmojiSynonymGainsItsVariationSelector) {
  // The appended bytes are U+FE0F, the selector for emoji presentation. The database stores the
  // heart without it, so both lookups have to add it when they return the text.
  std::string expected = std::string(kHeart) + "\xef\xb8\x8f";
  char* byId = feVocabEmojiSynonymLookup(vocab, idOf("heart"));
  char* byText = feVocabEmojiSynonymMatch(vocab, "HEART");
  ASSERT_NE(byId, nullptr);
  ASSERT_NE(byText, nullptr);
  EXPECT_EQ(std::string(byId), expected);
  EXPECT_EQ(std::string(byText), expected);
  std::free(byId);
  std::free(byText);
  EXPECT_EQ(feVocabEmojiSynonymLookup(vocab, idOf("cat")), nullptr);
}

TEST(VocabFromFile, RefusesWhatIsNotALexicon) {
  TempDir dir;
  EXPECT_EQ(feVocabCreateFromFile(dir.file("missing.db").c_str()), nullptr);
  // SQLite creates a missing file when it is opened with the default flags, so a refused open must
  // also be shown to leave no empty database behind.
  EXPECT_FALSE(exists(dir.file("missing.db")));
  writeFile(dir.file("junk.db"), std::string(4096, '\x07'));
  EXPECT_EQ(feVocabCreateFromFile(dir.file("junk.db").c_str()), nullptr);
  {
    // A real SQLite database whose vocab table has the wrong columns, so neither the file format
    // nor the table name is enough to be accepted. The inner block closes this connection before
    // the file is opened again.
    Db other(dir.file("other.db"));
    other.exec("CREATE TABLE vocab (x)");
  }
  EXPECT_EQ(feVocabCreateFromFile(dir.file("other.db").c_str()), nullptr);

  writeReference(dir.path(), {{"word", 3, 0}}, 1);
  FeVocab* vocab = feVocabCreateFromFile(dir.file("reference.db").c_str());
  ASSERT_NE(vocab, nullptr);
  // Here the vocabulary opened the connection itself, so the test has none to close. With
  // feVocabCreate the connection stays the caller's.
  EXPECT_TRUE(vocab->ownsDatabase);
  EXPECT_EQ(vocab->staticTotal, 3);
  feVocabFree(&vocab);
}

// ---------------------------------------------------------------------------------------------
// A full disk

// A write that fails for want of space is rolled back and reported instead of stopping the
// process: nothing is learned, the totals kept in memory stay those of the database, learning is
// logged as paused, and it resumes with the first write that succeeds.
TEST_F(VocabTest, AFullDiskPausesLearningWithoutLosingOrMiscountingAnything) {
  platform::LogCapture log;
  // Limits the database to its present number of pages. Inserts still succeed while the existing
  // pages have room, and then fail as they would on a full disk.
  Db(db).exec("PRAGMA max_page_count = " + std::to_string(Db(db).integer("PRAGMA page_count")));
  int learned = 0;
  bool failed = false;
  for (int i = 0; i < 400 && !failed; ++i) {
    // The long text uses up the free space within a few hundred words, and the number at the end
    // keeps each word unique. The "zz" prefix lets the query below count exactly these words.
    const std::string word = "zz" + std::string(300, static_cast<char>('a' + i % 26)) + std::to_string(i);
    // Every word here is new, so success always gives an id, and a negative result can only mean
    // that the write failed.
    if (feVocabLearn(vocab, word.c_str(), 2) >= 0) {
      ++learned;
    } else {
      failed = true;
    }
  }
  ASSERT_TRUE(failed);
  EXPECT_TRUE(vocab->writesPaused);
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "learning is paused"));
  const long long inDatabase = Db(db).integer("SELECT COUNT(*) FROM vocab WHERE text LIKE 'zz%'");
  // Each reported success has its row, and the failed word has none, so the rollback removed all
  // of it.
  EXPECT_EQ(inDatabase, learned);
  // Saved before expectTotalsRight, which reloads the fields. Compared afterwards, they show that
  // the failed write did not leave the running totals ahead of the database.
  const int64_t userTotal = vocab->userTotal;
  const int countUpperBound = vocab->countUpperBound;
  expectTotalsRight();  // reloads from the database: the counts kept in memory were right
  EXPECT_EQ(vocab->userTotal, userTotal);
  EXPECT_EQ(vocab->countUpperBound, countUpperBound);

  Db(db).exec("PRAGMA max_page_count = 1000000");
  // No separate call resumes learning: the first write that succeeds must itself clear
  // writesPaused and log the change.
  EXPECT_GT(feVocabLearn(vocab, "roomy", 1), 0);
  EXPECT_FALSE(vocab->writesPaused);
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "learning resumed"));
  EXPECT_EQ(Db(db).text("PRAGMA integrity_check"), "ok");
}

// ---------------------------------------------------------------------------------------------
// Crash safety

// A child process learns words one by one and reports each after feVocabLearn returned (its
// transaction committed); the parent kills it with SIGKILL mid-stream. Every reported word must be
// in the database afterwards, and the database must open and pass SQLite's integrity check.
TEST(VocabCrash, EveryCommittedWordSurvivesSigkill) {
  TempDir dir;
  std::string reference = dir.subdir("reference");
  writeReference(reference, kWords, 1);
  LexiconPaths paths(reference, dir.subdir("mutable"));
  {
    int err = -1;
    // The database is built once here and closed before the fork, because an SQLite connection
    // must not be carried into a child process.
    sqlite3* db = paths.initialize(&err);
    ASSERT_NE(db, nullptr);
    sqlite3_close(db);
  }

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Empties the output buffers first. The fork would copy any pending text, and it could then be
  // printed twice.
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must never return into GoogleTest, or the remaining tests would run twice. It leaves
  // through _exit or by the signal.
  if (child == 0) {
    ::close(pipeFds[0]);
    int err = -1;
    sqlite3* db = paths.initialize(&err);
    if (db == nullptr) {
      ::_exit(2);
    }
    FeVocab* vocab = feVocabCreate(db);
    for (int i = 0;; i++) {
      std::string word = "learned" + std::to_string(i);
      feVocabLearn(vocab, word.c_str(), 1);
      // Runs for i = 0, 3, 6 and so on, before i is reported. Once i has been reported, "cat" has
      // been learned i / 3 + 1 times.
      if (i % 3 == 0) {
        feVocabLearn(vocab, "cat", 1);  // existing words move too
      }
      // The number is sent only after the learning calls have returned, so each one the parent
      // reads stands for finished work. A write this small goes into the pipe whole, so the kill
      // cannot leave half a number.
      if (::write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
        ::_exit(3);
      }
    }
  }
  ::close(pipeFds[1]);
  int last = -1;
  int value = 0;
  // False at the end of the stream. That end is reached because the parent has closed its own
  // writing end; otherwise the draining loop below would wait for ever after the child's death.
  auto readAck = [&]() { return ::read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value); };
  // Waits until word 300 is reported, so that the kill lands in a steady run of commits and not
  // during startup.
  while (last < 300 && readAck()) {
    last = value;
  }
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Acknowledgements already in the pipe count too.
  while (readAck()) {
    last = value;
  }
  ::close(pipeFds[0]);
  // Shows that the child was stopped by a signal and did not leave early through one of its _exit
  // calls.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 300);

  int err = -1;
  // The first open after the kill. SQLite has to deal with any transaction left unfinished, and
  // initialize must accept the database that is already there.
  sqlite3* db = paths.initialize(&err);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(err, FE_OK);
  {
    Db check(db);
    EXPECT_EQ(check.text("PRAGMA integrity_check"), "ok");
    FeVocab* vocab = feVocabCreate(db);
    // Includes last itself, since it was reported. Each word was learned once, so a frequency
    // other than 1 means a lost or repeated write.
    for (int i = 0; i <= last; i++) {
      std::string word = "learned" + std::to_string(i);
      Entry entry(feVocabMatch(vocab, word.c_str(), true));
      ASSERT_NE(entry, nullptr) << word;
      EXPECT_EQ(entry->mutableFreq, 1) << word;
    }
    Entry cat(feVocabMatch(vocab, "cat", true));
    ASSERT_NE(cat, nullptr);
    // With last = 300 this is 101, for i = 0, 3, up to 300. More is allowed, because the child may
    // have learned "cat" again without getting to report it.
    EXPECT_GE(cat->mutableFreq, last / 3 + 1);
    // The word being learned when the process died is there whole or not at all.
    EXPECT_EQ(check.integer("SELECT COUNT(*) FROM vocab LEFT JOIN freqs ON vocab.wordID = "
                            "freqs.wordID WHERE text LIKE 'learned%' AND freqs.wordID IS NULL"),
              0);
    // The stored total is changed along with the rows, so it must agree with a new sum even when
    // the process died between two words.
    EXPECT_EQ(check.integer("SELECT value FROM cache WHERE key = 'static_freq_cache'"),
              check.integer("SELECT SUM(staticFreq) FROM vocab WHERE (flags & 3) = 0"));
    // The vocabulary is freed, and the block ended, before the connection that both it and check
    // use is closed.
    feVocabFree(&vocab);
  }
  sqlite3_close(db);
}

}  // namespace
