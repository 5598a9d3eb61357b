/*
 * Reads small emoji files against a vocabulary of eight words and checks which emoji each word
 * gets, with what score, and which emoji counts as its synonym. The fixture builds the vocabulary
 * first, because the resulting table refers to words by vocabulary id. Two input shapes are
 * covered, a plain map from emoji to keywords and CLDR annotations, and both lead to the same kind
 * of table.
 */
#include "tools/wordloom-build/src/EmojiKeywords.h"

#include <gtest/gtest.h>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::TempDir;
using testing::writeFile;

class EmojiKeywordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Counts fall along the list, so "the" is the most common word and the only one covered by
    // commonWords = 1. "America" is capitalised although the keyword is not, which shows that
    // matching ignores case.
    std::vector<WordCount> list = {{"the", 100}, {"to", 90},   {"I", 80},  {"pizza", 5},
                                   {"food", 4},  {"party", 3}, {"sun", 2}, {"America", 1}};
    vocabulary_ = chooseVocabulary(list, testing::corpusOf({}), {});
    writeFile(dir_ / "emoji.json", R"({
  "🍕": ["pizza", "food", "party", "the"],
  "☀️": ["sun", "weather", "party"],
  "🇹🇴": ["flag_tonga", "to", "flag"],
  "🇺🇸": ["flag_united_states", "united_states", "america"],
  "ℹ️": ["information", "i"],
  "🎉": ["party_popper", "party", ":D", "+1"]
})");
  }

  // Answers null both for a word outside the vocabulary and for one without emoji. The pointer
  // leads into the table, so the table must outlive it.
  const WordEmoji* entry(const EmojiTable& table, const std::string& word) {
    const auto id = vocabulary_.find(word);
    for (const WordEmoji& w : table.words)
      if (id && w.word == *id) return &w;
    return nullptr;
  }

  TempDir dir_;
  Vocabulary vocabulary_;
};

TEST_F(EmojiKeywordsTest, ScoresFallWithTheKeywordsRankAndListInCodePointOrder) {
  const EmojiTable table = readEmojiKeywords(dir_ / "emoji.json", vocabulary_, {.commonWords = 1});
  EXPECT_EQ(table.emojiRead, 6u);
  // The score is 1 / (1 + 0.5 * position), with positions from 0: "party" is third for the sun and
  // the pizza, 1/2, and second for the popper, 1/1.5.
  const WordEmoji* party = entry(table, "party");
  ASSERT_TRUE(party);
  // ☀ (U+2600) < 🍕 (U+1F355) < 🎉 (U+1F389); the selector U+FE0F is dropped.
  EXPECT_EQ(party->emoji, (std::vector<ScoredEmoji>{{"☀", 1.0f / 2.0f}, {"🍕", 1.0f / 2.0f}, {"🎉", 1.0f / 1.5f}}));
  EXPECT_EQ(entry(table, "pizza")->emoji, (std::vector<ScoredEmoji>{{"🍕", 1.0f}}));
  EXPECT_EQ(entry(table, "America")->emoji, (std::vector<ScoredEmoji>{{"🇺🇸", 1.0f / 2.0f}}));
}

TEST_F(EmojiKeywordsTest, OneWordNamesAreSynonyms) {
  const EmojiTable table = readEmojiKeywords(dir_ / "emoji.json", vocabulary_, {.commonWords = 1});
  // A synonym comes from the first keyword, the emoji's name. "party_popper" is two words, so
  // "party" gets emoji but no synonym.
  EXPECT_EQ(entry(table, "pizza")->synonym, "🍕");
  EXPECT_EQ(entry(table, "sun")->synonym, "☀");
  EXPECT_EQ(entry(table, "party")->synonym, "");
}

TEST_F(EmojiKeywordsTest, KeywordsThatWouldFollowEveryTextAreSkipped) {
  const EmojiTable table = readEmojiKeywords(dir_ / "emoji.json", vocabulary_, {.commonWords = 1});
  EXPECT_FALSE(entry(table, "the"));  // a common word that is no emoji's name
  EXPECT_FALSE(entry(table, "to"));   // Tonga's region code
  EXPECT_FALSE(entry(table, "I"));    // a one-letter keyword
}

TEST_F(EmojiKeywordsTest, PerWordLimitAndAcceptFilter) {
  const EmojiTable limited = readEmojiKeywords(dir_ / "emoji.json", vocabulary_, {.maxPerWord = 1, .commonWords = 1});
  // The limit keeps the best score, not the first code point: 1/1.5 beats the two at 1/2, although
  // this emoji is listed last without a limit.
  EXPECT_EQ(entry(limited, "party")->emoji, (std::vector<ScoredEmoji>{{"🎉", 1.0f / 1.5f}}));

  EmojiOptions onlyPizza{.commonWords = 1};
  onlyPizza.accept = [](const std::string& e) { return e == "🍕"; };
  const EmojiTable filtered = readEmojiKeywords(dir_ / "emoji.json", vocabulary_, onlyPizza);
  EXPECT_EQ(entry(filtered, "party")->emoji, (std::vector<ScoredEmoji>{{"🍕", 0.5f}}));
  // A word whose emoji are all rejected has no entry at all, not an empty one.
  EXPECT_FALSE(entry(filtered, "sun"));
}

TEST_F(EmojiKeywordsTest, CldrAnnotationsReadWithTheirNameFirst) {
  // The "tts" name takes position 0 and the "default" keywords follow, so "food" is at position 1
  // and scores 1/1.5. The brace is counted as read although it gives none of these words an emoji.
  writeFile(dir_ / "annotations.json", R"({"annotations": {"identity": {"language": "xx"}, "annotations": {
  "🍕": {"default": ["food", "party", "pizza slice"], "tts": ["pizza"]},
  "☀️": {"default": ["sun", "weather"], "tts": ["sunny weather"]},
  "{": {"default": ["brace"], "tts": ["left brace"]}}}})");
  const EmojiTable table = readEmojiKeywords(dir_ / "annotations.json", vocabulary_, {.commonWords = 1});
  EXPECT_EQ(table.emojiRead, 3u);
  EXPECT_EQ(entry(table, "pizza")->emoji, (std::vector<ScoredEmoji>{{"🍕", 1.0f}}));
  EXPECT_EQ(entry(table, "pizza")->synonym, "🍕");
  EXPECT_EQ(entry(table, "food")->emoji, (std::vector<ScoredEmoji>{{"🍕", 1.0f / 1.5f}}));
  // A name of two words is no synonym; the keyword after it still counts.
  EXPECT_EQ(entry(table, "sun")->synonym, "");
  EXPECT_EQ(entry(table, "sun")->emoji, (std::vector<ScoredEmoji>{{"☀", 1.0f / 1.5f}}));
}

TEST_F(EmojiKeywordsTest, MalformedFilesNameTheFile) {
  // The cases break the structure at different depths: the top level, the keyword list, a single
  // keyword, the JSON itself, and the two inner levels of the CLDR shape.
  for (const char* bad :
       {"[1, 2]", R"({"🍕": "pizza"})", R"({"🍕": ["pizza", 3]})", "{\"🍕\": [", R"({"annotations": {"annotations": []}})",
        R"({"annotations": {"annotations": {"🍕": {"default": "food"}}}})"}) {
    writeFile(dir_ / "bad.json", bad);
    try {
      readEmojiKeywords(dir_ / "bad.json", vocabulary_, {});
      // ADD_FAILURE does not leave the test, so the remaining cases are still tried.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const BuildError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace wordloombuild
