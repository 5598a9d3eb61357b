// The most-used emoji: the seed, moving to the front, the bound of one drop per add, the
// capacity that only rises, and the stored array that a later list (a new process) reads.
#include "OrvalaKeyboard/Candidates/MostUsedEmoji.h"

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "support/CandidatesTestSupport.h"

namespace orvala {
namespace {

using platform::PlistArray;
using platform::PlistValue;
using platform::UserDefaults;

// Each test works on its own TempRoot, so the defaults it writes are not there for the next test.
class MostUsedEmojiTest : public ::testing::Test {
 protected:
  // A store as a new process would open it: a fresh reader of the same file.
  std::shared_ptr<UserDefaults> reopened() { return UserDefaults::atPath(UserDefaults::standard()->filePath()); }
  // Reads through a newly opened store, so a match shows that the list reached the file and not
  // just memory. A missing key and a stored empty array both come back empty, and a member that is
  // not a string shows as "?", so it cannot pass for an emoji.
  std::vector<std::string> stored() {
    std::vector<std::string> texts;
    const auto value = reopened()->objectForKey(MostUsedEmoji::EMOJI_SERIALIZATION_KEY);
    if (value && value->array()) {
      for (const auto& e : *value->array()) texts.push_back(e.string() ? *e.string() : "?");
    }
    return texts;
  }
  platform::testing::TempRoot root;
  const std::vector<std::string>& seed = PLACEHOLDER_COMMON_EMOJI();
};

TEST_F(MostUsedEmojiTest, StartsFromTheSeedAndDropsOneMemberPerAddWhileOverCapacity) {
  MostUsedEmoji list;
  EXPECT_EQ(list.emoji(), seed);
  EXPECT_EQ(list.minCapacity(), 50u);
  EXPECT_TRUE(stored().empty()) << "loading writes nothing";

  // The seed holds 58 members against a capacity of 50. Adding makes 59, and one drop brings it to
  // 58: seed[57] goes and seed[56] becomes the last.
  list.add("🦄");  // not in the seed: 59, then the last dropped
  ASSERT_EQ(list.emoji().size(), 58u);
  EXPECT_EQ(list.emoji().front(), "🦄");
  EXPECT_EQ(list.emoji()[1], seed[0]);
  EXPECT_EQ(list.emoji().back(), seed[56]);
  EXPECT_EQ(stored(), list.emoji());

  // A move adds no member, so the one drop takes the list from 58 to 57. The count below checks
  // that the old position was removed.
  list.add(seed[10]);  // in the list: moved to the front, and still one dropped
  ASSERT_EQ(list.emoji().size(), 57u);
  EXPECT_EQ(list.emoji().front(), seed[10]);
  EXPECT_EQ(std::count(list.emoji().begin(), list.emoji().end(), seed[10]), 1);
  EXPECT_EQ(stored(), list.emoji());
  EXPECT_EQ(list.description().substr(0, seed[10].size()), seed[10]);
}

TEST_F(MostUsedEmojiTest, ALaterListReadsTheStoredMembersWithTheirLengthAsCapacity) {
  MostUsedEmoji first;
  first.add("🦄");
  MostUsedEmoji later(50, reopened());
  EXPECT_EQ(later.emoji(), first.emoji());
  // A list read from the store raises its capacity to the stored length when that is larger: 58
  // here, not the 50 passed in.
  EXPECT_EQ(later.minCapacity(), 58u);
  MostUsedEmoji fromStandard;
  EXPECT_EQ(fromStandard.emoji().front(), "🦄");
}

// Two members are far below the capacity of 50, so nothing is dropped. Adding the front member
// keeps the order, and adding the second swaps the two.
TEST_F(MostUsedEmojiTest, WithinCapacityARepeatChangesNothingButIsStillWritten) {
  UserDefaults::standard()->setObject(MostUsedEmoji::EMOJI_SERIALIZATION_KEY, PlistArray{"😀", "🎉"});
  MostUsedEmoji list;
  list.add("😀");
  EXPECT_EQ(list.emoji(), (std::vector<std::string>{"😀", "🎉"}));
  list.add("🎉");
  EXPECT_EQ(list.emoji(), (std::vector<std::string>{"🎉", "😀"}));
  EXPECT_EQ(stored(), list.emoji());
}

TEST_F(MostUsedEmojiTest, AStoredEmptyArrayIsKeptButAnythingElseGivesTheSeed) {
  UserDefaults::standard()->setObject(MostUsedEmoji::EMOJI_SERIALIZATION_KEY, PlistArray{});
  MostUsedEmoji empty;
  EXPECT_TRUE(empty.emoji().empty());
  empty.add("😀");
  EXPECT_EQ(stored(), (std::vector<std::string>{"😀"}));

  // One member that is not a string spoils the whole array, and a plain string is no array at all.
  // In both cases the capacity stays 50, although the seed has 58 members.
  for (const PlistValue& bad : {PlistValue(PlistArray{"😀", PlistValue(std::int64_t{3})}), PlistValue("😀🎉")}) {
    UserDefaults::standard()->setObject(MostUsedEmoji::EMOJI_SERIALIZATION_KEY, bad);
    MostUsedEmoji list;
    EXPECT_EQ(list.emoji(), seed);
    EXPECT_EQ(list.minCapacity(), 50u);
  }
}

// Members are compared as exact strings: the heart with and without U+FE0F counts as two.
TEST_F(MostUsedEmojiTest, VariationSelectorsMakeDifferentMembers) {
  UserDefaults::standard()->setObject(MostUsedEmoji::EMOJI_SERIALIZATION_KEY, PlistArray{"\u2764\uFE0F"});
  MostUsedEmoji list;
  list.add("\u2764");
  EXPECT_EQ(list.emoji(), (std::vector<std::string>{"\u2764", "\u2764\uFE0F"}));
}

TEST_F(MostUsedEmojiTest, CapacityOnlyRises) {
  UserDefaults::standard()->setObject(MostUsedEmoji::EMOJI_SERIALIZATION_KEY, PlistArray{});
  MostUsedEmoji list;
  list.setMinCapacity(40);
  EXPECT_EQ(list.minCapacity(), 50u);
  list.setMinCapacity(70);
  EXPECT_EQ(list.minCapacity(), 70u);
  // Adds "0" to "70", 71 members for 70 places, so only the last add drops one: "0".
  for (int i = 0; i < 71; ++i) list.add(std::to_string(i));
  EXPECT_EQ(list.emoji().size(), 70u);
  EXPECT_EQ(list.emoji().front(), "70");
  EXPECT_EQ(list.emoji().back(), "1");
}

TEST(FixedLengthList, AddsToTheFrontWithoutRepeats) {
  FixedLengthList<int> list(3);
  // The list goes 1, then 2 1, then 3 2 1. The repeated 2 moves to the front (2 3 1), and 4 pushes
  // out the last, 1.
  for (int v : {1, 2, 3, 2, 4}) list.add(v);
  EXPECT_EQ(list.members, (std::vector<int>{4, 2, 3}));
  list.updateMinimumCapacity(2);
  EXPECT_EQ(list.capacity, 3u);
}

}  // namespace
}  // namespace orvala
