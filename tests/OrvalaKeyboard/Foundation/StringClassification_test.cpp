/*
 * Checks the text helpers against tables of UTF-8 strings paired with the answer they must give.
 * The tests move from single characters, through the words at either end of a text, to emoji
 * lookups and the search for a token. Most rows pass through expectAll, while words and ranges
 * have case types of their own, where an empty optional means that nothing was found. The cases
 * share only constant strings, so the tests can run in any order. The emoji checks rest on the
 * exact spelling of the table entries, with or without U+FE0F, which the EmojiTables test pins
 * down.
 */
#include "OrvalaKeyboard/Foundation/StringClassification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Foundation/EmojiTables.h"

namespace orvala {
namespace {

// Emoji sequences spelled out, so the tests do not depend on how an editor renders them.
const std::string kThumbsUpMediumSkin = "\U0001F44D\U0001F3FD";
// Five code points, three people held together by two U+200D joiners, that have to be treated as
// one character.
const std::string kFamilyZwj = "\U0001F468\u200D\U0001F469\u200D\U0001F467";
// Starts with a plain ASCII "#", which is why the keycap also matches a mark set that holds "#".
const std::string kKeycapNumberSign = "#\uFE0F\u20E3";
const std::string kRedHeart = "\u2764";
const std::string kGermanFlag = "\U0001F1E9\U0001F1EA";

// One row of a yes/no test. Despite its name, character may hold several code points, several
// characters ("the") or nothing.
struct CharCase {
  std::string character;
  bool expected;
};

// Runs one predicate over its rows. EXPECT_EQ lets the loop go on after a mismatch, and since a
// std::function cannot tell its own name, the caller passes it for the failure message.
void expectAll(const char* name, const std::function<bool(std::string_view)>& test,
               const std::vector<CharCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(test(c.character), c.expected) << name << "(\"" << c.character << "\")";
  }
}

// Later code points must not change the answer: "e" followed by U+0301 is a letter, so false,
// although a combining mark comes after it. The empty string counts as a delimiter here, unlike in
// the mark sets below.
TEST(CharacterClassification, IsDelimiterLooksAtTheFirstCodePoint) {
  expectAll("isDelimiter", isDelimiter,
            {{"a", false},
             {"\u00E9", false},   // precomposed é
             {"e\u0301", false},  // e + combining acute
             {"7", false},
             {"\u0661", false},  // Arabic-Indic digit one
             {" ", true},
             {".", true},
             {"'", true},
             {"\U0001F604", true},
             {kThumbsUpMediumSkin, true},
             {kFamilyZwj, true},
             {kKeycapNumberSign, true},
             {"\n", true},
             {"", true}});
}

// Here a match may lie anywhere in the character, and an empty string, having no code points,
// matches nothing.
TEST(CharacterClassification, MarkSetsMatchAnyCodePoint) {
  expectAll("isHmmWhitelisted", isHmmWhitelisted,
            {{"#", true},
             {"-", true},
             {"_", true},
             {"'", true},
             {kKeycapNumberSign, true},
             {"a", false},
             {"\u2019", false},
             {"", false}});
  expectAll("isAutospacingDelimiter", isAutospacingDelimiter,
            {{")", true}, {"_", true}, {">", true}, {".", true}, {"-", false}, {"(", false}, {"", false}});
  expectAll("isSentenceDelimiter", isSentenceDelimiter,
            {{"\n", true}, {"\u00BF", true}, {"\u00A1", true}, {"!", true}, {",", false}, {"\r", false}});
  expectAll("isPreventsDoubleSpace", isPreventsDoubleSpace,
            {{"-", true}, {":", true}, {";", true}, {")", false}, {"a", false}});
  // Line breaks are kept out of isWhitespace and belong to isNewline. The trim test relies on the
  // same split.
  expectAll("isWhitespace", isWhitespace,
            {{" ", true}, {"\t", true}, {"\u00A0", true}, {"\u3000", true}, {"\n", false}, {"a", false}, {"", false}});
  expectAll("isNewline", isNewline,
            {{"\n", true}, {"\r\n", true}, {"\u2028", true}, {"\u0085", true}, {" ", false}, {"", false}});
  expectAll("isLetter", isLetter, {{"a", true}, {"\u00C9", true}, {"7", false}, {".", false}, {"", false}});
  expectAll("isUppercase", isUppercase,
            {{"A", true},
             {"\u00C9", true},
             {"E\u0301", true},
             {"\u01C5", true} /* Dž title case */,
             {"a", false},
             {"7", false}});
}

// Each of the three mark sets holds exactly its own characters among all the marks of the three.
TEST(CharacterClassification, EveryMarkOfTheThreeSets) {
  const std::string autospacing[] = {".", ",", "!", "?", ":", "_", "]", "}", ")", ">"};
  const std::string sentenceEnds[] = {".", "!", "?", "\u00A1", "\u00BF", "\n"};
  const std::string blockers[] = {":", ";", ",", ".", "!", "?", "-"};
  // The set drops repeats: the 10, 6 and 7 marks overlap and leave 15 distinct ones, each put to
  // the three predicates. A mark added to one array is therefore also checked against the other
  // two sets.
  std::set<std::string> all(std::begin(autospacing), std::end(autospacing));
  all.insert(std::begin(sentenceEnds), std::end(sentenceEnds));
  all.insert(std::begin(blockers), std::end(blockers));
  // Generic because the three arrays differ in length and so in type; taking them by reference
  // keeps std::begin and std::end usable.
  auto in = [](const auto& set, const std::string& c) {
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
  };
  for (const std::string& c : all) {
    // For ",", the three answers must be true, false and true, as it is missing only from
    // sentenceEnds.
    EXPECT_EQ(isAutospacingDelimiter(c), in(autospacing, c)) << "isAutospacingDelimiter(\"" << c << "\")";
    EXPECT_EQ(isSentenceDelimiter(c), in(sentenceEnds, c)) << "isSentenceDelimiter(\"" << c << "\")";
    EXPECT_EQ(isPreventsDoubleSpace(c), in(blockers, c)) << "isPreventsDoubleSpace(\"" << c << "\")";
  }
}

TEST(CharacterClassification, LowercaseCharacterIsTheFirstCharacterOfTheLowerForm) {
  EXPECT_EQ(lowercaseCharacter("A"), "a");
  EXPECT_EQ(lowercaseCharacter("\u00C9"), "\u00E9");
  // The result is a whole character: returning just the first code point would lose the accent.
  EXPECT_EQ(lowercaseCharacter("E\u0301"), "e\u0301");
  // İ lower-cases by the default rules to i + combining dot: one character.
  EXPECT_EQ(lowercaseCharacter("\u0130"), "i\u0307");
  EXPECT_EQ(lowercaseCharacter("1"), "1");
  EXPECT_EQ(lowercaseCharacter(""), "");
}

// In the table below, allButTrailing followed by trailing, if there is one, gives text back. Keep
// that true in new rows: "see (" + "this" is "see (this".
struct WordCase {
  std::string text;
  std::optional<std::string> trailing;
  std::string allButTrailing;
  std::optional<std::string> leading;
};

// An apostrophe, hyphen, underscore or "#" stays inside a word, although isDelimiter("'") is true.
// A text that ends in a delimiter has no trailing word and is returned whole by
// allButTrailingWord; one that starts with a delimiter has no leading word.
TEST(StringClassification, TrailingAndLeadingWords) {
  const std::vector<WordCase> cases = {
      {"hello world", "world", "hello ", "hello"},
      {"I can't", "can't", "I ", "I"},
      {"see (this", "this", "see (", "see"},
      {"a well-known", "well-known", "a ", "a"},
      {"ends in space ", std::nullopt, "ends in space ", "ends"},
      {"", std::nullopt, "", std::nullopt},
      {"single", "single", "", "single"},
      {" leading space", "space", " leading ", std::nullopt},
      {"#tag and more", "more", "#tag and ", "#tag"},
      {"snake_case_word", "snake_case_word", "", "snake_case_word"},
      {"caf\u00E9 cre\u0300me", "cre\u0300me", "caf\u00E9 ", "caf\u00E9"},
      {"ok" + kThumbsUpMediumSkin, std::nullopt, "ok" + kThumbsUpMediumSkin, "ok"},
      {kThumbsUpMediumSkin + "hi", "hi", kThumbsUpMediumSkin, std::nullopt},
      {"a" + kFamilyZwj + "b", "b", "a" + kFamilyZwj, "a"},
      {"line\nnext", "next", "line\n", "line"},
  };
  for (const auto& c : cases) {
    // Three checks share each row, so the trace tells which text failed.
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(getTrailingWord(c.text), c.trailing);
    EXPECT_EQ(allButTrailingWord(c.text), c.allButTrailing);
    EXPECT_EQ(getLeadingWord(c.text), c.leading);
  }
}

// "can't" is a single trailing word above, yet contains a delimiter here, so this function cannot
// stand in for a word split. The empty string gives false, though isDelimiter("") is true.
TEST(StringClassification, ContainsDelimCountsWordJoiningMarks) {
  EXPECT_TRUE(containsDelim("can't"));
  EXPECT_TRUE(containsDelim("well-known"));
  EXPECT_TRUE(containsDelim("hi" + kRedHeart));
  EXPECT_FALSE(containsDelim("letters"));
  EXPECT_FALSE(containsDelim("cre\u0300me"));
  EXPECT_FALSE(containsDelim(""));
}

TEST(StringClassification, TrimKeepsLineBreaks) {
  EXPECT_EQ(trim(" \t word \t"), "word");
  EXPECT_EQ(trim("  word\n"), "word\n");
  // U+00A0 takes two bytes in UTF-8 and U+3000 three, so trimming has to remove whole code points.
  // The space between the words stays.
  EXPECT_EQ(trim("\u00A0inner space\u3000"), "inner space");
  EXPECT_EQ(trim("   "), "");
  EXPECT_EQ(trim(""), "");
}

// The whole string has to equal an entry: surrounding quotes, a leading space or a second emoji
// each make the lookup fail.
TEST(StringClassification, IsEmojiIsAnExactTableLookup) {
  expectAll("isEmoji", isEmoji,
            {{"\U0001F604", true},
             {kRedHeart, true},
             {kRedHeart + "\uFE0F", false},  // the table keeps the bare heart
             {"\u00A9", false},
             {"\u00A9\uFE0F", true},  // stored with its variation selector
             {"1\u20E3", true},
             {"1", false},
             {kGermanFlag, true},
             {kThumbsUpMediumSkin, false},  // no skin-tone sequences in the table
             {"\U0001F44D", true},
             {kFamilyZwj, false},  // nor joined sequences
             {"\"\U0001F604\"", false},
             {" \U0001F604", false},
             {"\U0001F604\U0001F604", false},
             {"a", false},
             {"", false}});
}

// The selector may be extra or lacking on either side: U+00A9 U+FE0E still finds the entry U+00A9
// U+FE0F. A selector or skin tone alone leaves no emoji to look up, so it is false.
TEST(StringClassification, IsEmojiInAnyPresentationSetsVariationAndSkinToneAside) {
  expectAll("isEmojiInAnyPresentation", isEmojiInAnyPresentation,
            {{kRedHeart, true},
             {kRedHeart + "\uFE0F", true},
             {"\u2615\uFE0F", true},  // hot beverage
             {"\u270C\uFE0F", true},  // victory hand
             {"\u00A9", true},        // the table keeps it with U+FE0F
             {"\u00A9\uFE0E", true},
             {"1\uFE0F\u20E3", true},  // a keycap with its selector
             {kThumbsUpMediumSkin, true},
             {kGermanFlag, true},
             {"\U0001F604", true},
             {kFamilyZwj, false},
             {"\uFE0F", false},
             {"\U0001F3FD", false},
             {"a\uFE0F", false},
             {"the", false},
             {"\U0001F604\U0001F604", false},
             {"", false}});
}

TEST(EmojiTables, CountsAndContents) {
  EXPECT_EQ(EMOJI_PEOPLE_ARRAY().size(), 189u);
  EXPECT_EQ(EMOJI_NATURE_ARRAY().size(), 116u);
  EXPECT_EQ(EMOJI_OBJECTS_ARRAY().size(), 230u);
  EXPECT_EQ(EMOJI_PLACES_ARRAY().size(), 101u);
  EXPECT_EQ(EMOJI_SYMBOLS_ARRAY().size(), 209u);
  // The sum of the five categories: 189 + 116 + 230 + 101 + 209 = 845.
  EXPECT_EQ(EMOJI_ALL_ARRAY().size(), 845u);
  EXPECT_EQ(EMOJI_ALL_DICTIONARY().size(), 845u);  // so no entry twice
  EXPECT_EQ(EMOJI_PLACES_ARRAY().back(), "\U0001F1EC\U0001F1E7");
  // Fixed indices pin the order of the entries as well as their spelling, so an insertion earlier
  // in the array shows up here.
  EXPECT_EQ(EMOJI_SYMBOLS_ARRAY()[130], "\u00A9\uFE0F");
  EXPECT_EQ(EMOJI_SYMBOLS_ARRAY()[134], "\u2049\uFE0F");
  EXPECT_EQ(EMOJI_SYMBOLS_ARRAY()[135], "\u2757");
  EXPECT_EQ(EMOJI_ALL_ARRAY().front(), "\U0001F604");
  // The most-used seed: its five entries with U+FE0F are not the tables' bare symbols.
  ASSERT_EQ(PLACEHOLDER_COMMON_EMOJI().size(), 58u);
  EXPECT_EQ(PLACEHOLDER_COMMON_EMOJI()[3], "\u263A\uFE0F");
  EXPECT_EQ(PLACEHOLDER_COMMON_EMOJI()[32], "\u2764\uFE0F");
  EXPECT_FALSE(isEmoji(PLACEHOLDER_COMMON_EMOJI()[32]));
  EXPECT_TRUE(isEmoji("\u2764"));
  EXPECT_EQ(PLACEHOLDER_COMMON_EMOJI().back(), "\U0001F350");
  // Shown in colour: a lone code point gains U+FE0F, keycaps and flags stay as they are.
  EXPECT_EQ(emojiPresentationForm("\u2764"), "\u2764\uFE0F");
  EXPECT_EQ(emojiPresentationForm("1\u20E3"), "1\u20E3");
  EXPECT_EQ(emojiPresentationForm("\U0001F1FA\U0001F1F8"), "\U0001F1FA\U0001F1F8");
}

// The range covers the token plus one neighbour on each side, which is why a token at the very
// start or end of the text gives nothing.
TEST(StringClassification, RangeOfTokenizedStringNeedsNonAlphanumericNeighbours) {
  struct Case {
    std::string text;
    std::string token;
    std::optional<platform::Range> expected;
  };
  const std::vector<Case> cases = {
      {"I saw the cat.", "cat", platform::Range{9, 5}},
      {"cat sat", "cat", std::nullopt},                       // at the very start
      {"the cat", "cat", std::nullopt},                       // at the very end
      {"a catalogue!", "cat", std::nullopt},                  // start of a longer word
      {"Cat cat.", "cat", platform::Range{3, 5}},             // case-sensitive: skips "Cat"
      {"x caf\u00E9 y", "caf\u00E9", platform::Range{1, 7}},  // byte offsets
      // The user's word is matched literally, never as a pattern.
      {"say c.t now", "c.t", platform::Range{3, 5}},
      {"say cat now", "c.t", std::nullopt},
      {"a (b) c", "(b", platform::Range{1, 4}},  // unescaped, "(b" would not even compile
      {"x a+b y", "a+b", platform::Range{1, 5}},
      {"x aab y", "a+b", std::nullopt},
      {"an [ unbalanced", "[", platform::Range{2, 3}},
      {"back \\ slash", "\\", platform::Range{4, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\" token: \"" + c.token + "\"");
    EXPECT_EQ(rangeOfTokenizedString(c.text, c.token), c.expected);
  }
}

}  // namespace
}  // namespace orvala
