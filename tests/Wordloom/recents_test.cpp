// Recent emoji: the ranking after the seeds and after repeated use, the bounded log, reopening,
// and files that cannot be used.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Wordloom/disambigtools/src/owners.h"
#include "Wordloom/disambigtools/src/recents.h"
#include "support/LexiconTestSupport.h"

using namespace lexicontest;

namespace {

// Exercises the recent-emoji store through its C interface and checks the rankings, error codes
// and table rows that result. A score is the number of times an emoji stands in the log, plus 900,
// 800 or 700 for the three most recently used distinct emoji; equal scores are ordered newest
// first. Ranking tests start from a store holding the twelve seeds, add uses, then compare the top
// entries as text and score pairs. The remaining tests open the store over an existing, unusable
// or empty file and look at the error code and the "existed" flag.
const std::string kSmile = "\xF0\x9F\x98\x8A";       // U+1F60A, the last seed
const std::string kThumbsUp = "\xF0\x9F\x91\x8D";    // U+1F44D
const std::string kThumbsDown = "\xF0\x9F\x91\x8E";  // U+1F44E
const std::string kHeartEyes = "\xF0\x9F\x98\x8D";   // U+1F60D
const std::string kJoy = "\xF0\x9F\x98\x82";         // U+1F602
const std::string kUnamused = "\xF0\x9F\x98\x92";    // U+1F612
const std::string kKiss = "\xF0\x9F\x98\x98";        // U+1F618
const std::string kWeary = "\xF0\x9F\x98\xA9";       // U+1F629
const std::string kWink = "\xF0\x9F\x98\x89";        // U+1F609
const std::string kSob = "\xF0\x9F\x98\xAD";         // U+1F62D
const std::string kOk = "\xF0\x9F\x91\x8C";          // U+1F44C
const std::string kPoo = "\xF0\x9F\x92\xA9";         // U+1F4A9
const std::string kRocket = "\xF0\x9F\x9A\x80";      // U+1F680
const std::string kPizza = "\xF0\x9F\x8D\x95";       // U+1F355

using Ranking = std::vector<std::pair<std::string, int>>;

using Store = fe::Owned<FeRecentBuffer>;

// A failed open yields a null handle, which the tests compare with nullptr. The two out-pointers
// go to the create call in the opposite order: err first, then existed.
Store open(const std::string& path, int capacity, bool* existed, int* err) {
  return Store(feRecentBufferCreate(path.c_str(), capacity, err, existed));
}

// Copies the entries into strings of its own before the array is freed, so the ranking can be
// compared after the C memory is gone. Fewer than n entries come back when the log holds fewer
// distinct emoji.
Ranking topN(FeRecentBuffer* recents, int n) {
  FeRecentsArray* array = feRecentTopN(recents, n);
  Ranking out;
  for (int i = 0; i < array->count; i++) {
    out.emplace_back(array->entries[i].text, array->entries[i].score);
  }
  EXPECT_LE(array->count, array->capacity);
  feRecentsArrayFree(&array);
  EXPECT_EQ(array, nullptr);
  return out;
}

class RecentsTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("emojirecents.db"); }
  // A new store seeded as the engine seeds it.
  Store seeded(int capacity = FE_RECENT_CAPACITY) {
    // Both start at values the checks below reject, so they pass only if the create call really
    // wrote them.
    bool existed = true;
    int err = -1;
    Store store = open(path(), capacity, &existed, &err);
    // ASSERT_ macros return void and so cannot be used in a function that returns a Store.
    EXPECT_NE(store, nullptr);
    EXPECT_EQ(err, FE_OK);
    EXPECT_FALSE(existed);
    feRecentAddSeeds(store.get());
    return store;
  }
  // Counts through a second connection to the same file, so only uses the store has already
  // committed are seen.
  long long rows() { return Db(path()).integer("SELECT COUNT(*) FROM recentbuffer"); }

  // Outlives the locals of a test body, so a store is released before its folder object is
  // destroyed.
  TempDir dir;
};

TEST_F(RecentsTest, SeedsRankTheLastThreeFirstAndTheRestNewestFirst) {
  Store store = seeded();
  const Ranking expected = {
      {kSmile, 901}, {kThumbsUp, 801}, {kThumbsDown, 701}, {kHeartEyes, 1}, {kJoy, 1}, {kUnamused, 1},
      {kKiss, 1},    {kWeary, 1},      {kWink, 1},         {kSob, 1},       {kOk, 1},  {kPoo, 1},
  };
  // Asks for more than the twelve distinct emoji there are; the ranking simply ends early.
  EXPECT_EQ(topN(store.get(), 20), expected);
  EXPECT_EQ(topN(store.get(), 3), Ranking(expected.begin(), expected.begin() + 3));
  EXPECT_TRUE(topN(store.get(), 0).empty());
}

struct UseCase {
  const char* name;
  std::vector<std::pair<std::string, int>> uses;  // (emoji, times in a row), after the seeds
  Ranking top;                                    // the first entries of the ranking
};

class RecentsUseTest : public RecentsTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(RecentsUseTest, RanksByUsesAndTheThreeMostRecentDistinctEmoji) {
  Store store = seeded();
  for (const auto& [emoji, times] : GetParam().uses) {
    for (int i = 0; i < times; i++) {
      ASSERT_TRUE(feRecentAdd(store.get(), emoji.c_str()));
    }
  }
  // The length of the expected list is also the number of entries asked for, so a case says
  // nothing about what ranks below it.
  EXPECT_EQ(topN(store.get(), static_cast<int>(GetParam().top.size())), GetParam().top);
}

// A seed counts as one use: kPoo has 1 + 2 uses and scores 3 + 900 = 903. In the alternating case
// kRocket has 2 + 900, kPizza 1 + 800 and kSmile 1 + 700, while kThumbsUp, now fourth, loses its
// bonus and drops to 1. The case names become test names, so they must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RecentsUseTest,
                         ::testing::Values(
                             // Eleven uses in a row: 11 + 900. The previous favourite is now second, not pushed
                             // below the emoji used once.
                             UseCase{
                                 "ElevenInARow",
                                 {{kRocket, 11}},
                                 {{kRocket, 911}, {kSmile, 801}, {kThumbsUp, 701}, {kThumbsDown, 1}, {kHeartEyes, 1}}},
                             UseCase{"RepeatedSeedMovesToTheFront",
                                     {{kPoo, 2}},
                                     {{kPoo, 903}, {kSmile, 801}, {kThumbsUp, 701}, {kThumbsDown, 1}}},
                             UseCase{"AlternatingKeepsBothOnTop",
                                     {{kRocket, 1}, {kPizza, 1}, {kRocket, 1}},
                                     {{kRocket, 902}, {kPizza, 801}, {kSmile, 701}, {kThumbsUp, 1}}},
                             // Many uses outweigh the bonus of the most recent emoji used once.
                             UseCase{"FrequencyOutranksRecency",
                                     {{kPizza, 104}, {kRocket, 1}},
                                     {{kPizza, 104 + 800}, {kRocket, 901}, {kSmile, 701}}}),
                         [](const ::testing::TestParamInfo<UseCase>& info) { return std::string(info.param.name); });

TEST_F(RecentsTest, TheLogKeepsOnlyTheNewestUsesUpToItsCapacity) {
  Store store = seeded();
  // 12 seeds + 189 = 201 uses: the oldest (the first seed) falls out.
  for (int i = 0; i < 189; i++) {
    feRecentAdd(store.get(), kRocket.c_str());
  }
  EXPECT_EQ(rows(), FE_RECENT_CAPACITY);
  EXPECT_EQ(Db(path()).integer("SELECT COUNT(*) FROM recentbuffer WHERE text = '" + kPoo + "'"), 0);
  // The second-oldest seed is still there, so exactly one use was dropped.
  EXPECT_EQ(Db(path()).integer("SELECT COUNT(*) FROM recentbuffer WHERE text = '" + kOk + "'"), 1);
  // More uses than the log can hold, so nothing older survives. The last 200 are i = 100 to 299,
  // 100 of each emoji, and i = 299 is odd, which makes kRocket the most recent.
  for (int i = 0; i < 300; i++) {
    feRecentAdd(store.get(), (i % 2 == 0 ? kPizza : kRocket).c_str());
  }
  EXPECT_EQ(rows(), FE_RECENT_CAPACITY);
  EXPECT_EQ(topN(store.get(), 5), (Ranking{{kRocket, 100 + 900}, {kPizza, 100 + 800}}));
}

TEST_F(RecentsTest, OpeningPrunesToASmallerCapacityAndKeepsHistory) {
  { Store store = seeded(); }
  bool existed = false;
  int err = -1;
  Store reopened = open(path(), 5, &existed, &err);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(err, FE_OK);
  EXPECT_TRUE(existed);  // the engine adds no seeds to an existing store
  // Counted before anything is added, so the open itself did the pruning: the seven oldest seeds
  // are gone and the five newest remain.
  EXPECT_EQ(rows(), 5);
  EXPECT_EQ(topN(reopened.get(), 2), (Ranking{{kSmile, 901}, {kThumbsUp, 801}}));
}

TEST_F(RecentsTest, EmojiTextIsStoredAsGivenNeverRunAsSql) {
  Store store = seeded();
  // Pasted into a statement, the quote would end the literal and the rest would drop the table.
  const std::string hostile = "x'); DROP TABLE recentbuffer; --";
  EXPECT_TRUE(feRecentAdd(store.get(), hostile.c_str()));
  EXPECT_FALSE(feRecentAdd(store.get(), ""));
  EXPECT_FALSE(feRecentAdd(store.get(), nullptr));
  // Twelve seeds and the one accepted text; the empty and null texts added no row.
  EXPECT_EQ(rows(), 13);
  EXPECT_EQ(topN(store.get(), 1), (Ranking{{hostile, 901}}));
}

TEST_F(RecentsTest, AFileThatIsNotADatabaseIsReportedAndLeftAlone) {
  const std::string garbage(4096, 'Z');
  writeFile(path(), garbage);
  bool existed = true;
  int err = -1;
  EXPECT_EQ(open(path(), FE_RECENT_CAPACITY, &existed, &err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_BROKEN);
  // The flag is cleared even though the open failed.
  EXPECT_FALSE(existed);
  EXPECT_EQ(readFile(path()), garbage);
}

TEST_F(RecentsTest, ATableOfAnotherShapeIsReportedAsBroken) {
  // A valid database with a table of the expected name but another column, so it is the shape that
  // is refused. A null existed pointer is accepted below.
  Db(path()).exec("CREATE TABLE recentbuffer (emoji BLOB)");
  int err = -1;
  EXPECT_EQ(open(path(), FE_RECENT_CAPACITY, nullptr, &err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_BROKEN);
}

TEST_F(RecentsTest, AFolderThatDoesNotExistCannotHoldTheStore) {
  int err = -1;
  // SQLite can create a missing file but not its folder, which gives a different code from a
  // broken file.
  EXPECT_EQ(open(dir.file("missing/emojirecents.db"), FE_RECENT_CAPACITY, nullptr, &err), nullptr);
  EXPECT_EQ(err, FE_ERR_DB_NOT_FOUND);
}

TEST_F(RecentsTest, AnEmptyFileBecomesANewStore) {
  writeFile(path(), "");
  bool existed = true;
  int err = -1;
  Store store = open(path(), FE_RECENT_CAPACITY, &existed, &err);
  ASSERT_NE(store, nullptr);
  // SQLite takes a zero-length file for an empty database. The flag tells whether a store was
  // there, not whether a file was, so this one still counts as new.
  EXPECT_FALSE(existed);
  EXPECT_EQ(err, FE_OK);
}

}  // namespace
