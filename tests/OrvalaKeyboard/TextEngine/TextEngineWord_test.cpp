// The word in progress: its taps as text, synthetic taps, the taps history and re-attaching the
// word to the text before the cursor.
#include <gtest/gtest.h>

#include "Platform/foundation/Characters.h"
#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

// Makes one tap per byte, so the letters must be ASCII. The taps get a character but are given no
// point.
RichTaps lettersTaps(const std::string& letters) {
  RichTaps taps;
  for (char c : letters) taps.push_back(std::make_shared<RichTap>(std::string(1, c)));
  return taps;
}

// Fills the history to its limit with w0 to w98, then stores w0 again, which must move it to the
// newest end without adding an entry. The taps never spell their word, because such a pair would
// not be stored.
TEST(TapsHistory, KeepsAtMost99EntriesDroppingTheOldestTen) {
  EngineHarness h;
  auto& e = *h.textEngine;
  e.addToTapsHistory("w0", lettersTaps("x"));
  for (int i = 1; i < 99; ++i) e.addToTapsHistory("w" + std::to_string(i), lettersTaps("x"));
  EXPECT_EQ(e.state().tapsHistory.size(), 99u);
  e.addToTapsHistory("w0", lettersTaps("y"));  // refreshed: now the newest
  e.addToTapsHistory("w99", lettersTaps("x"));
  // The hundredth word triggers the drop: 99 + 1 - 10 = 90. The ten that go are w1 to w10, since
  // the refresh took w0 out of the oldest place.
  EXPECT_EQ(e.state().tapsHistory.size(), 90u);
  EXPECT_TRUE(e.state().tapsHistory.count("w0"));
  for (int i = 1; i <= 10; ++i) EXPECT_FALSE(e.state().tapsHistory.count("w" + std::to_string(i))) << i;
  EXPECT_TRUE(e.state().tapsHistory.count("w11"));
}

TEST(TapsHistory, WordsSpelledByTheirTapsEmptyWordsAndNoTapsAreNotStored) {
  EngineHarness h;
  auto& e = *h.textEngine;
  e.addToTapsHistory("abc", lettersTaps("abc"));
  e.addToTapsHistory("", lettersTaps("abc"));
  e.addToTapsHistory("abc", {});
  EXPECT_TRUE(e.state().tapsHistory.empty());
  e.addToTapsHistory("abd", lettersTaps("abc"));
  e.clearTapsHistory();
  EXPECT_TRUE(e.state().tapsHistory.empty());
  EXPECT_EQ(e.state().tapsHistoryIndex, 0);
}

TEST(WordInProgress, TapsSpellTheirCharactersShiftedOnesUpperCased) {
  EngineHarness h;
  auto taps = lettersTaps("abc");
  taps[1]->shifted = true;
  // This tap loses its character and is left with its point, so it adds nothing to the string:
  // four taps give three letters.
  taps.push_back(std::make_shared<RichTap>(platform::Point{0.1, 0.1}, "d"));
  taps.back()->character.reset();
  EXPECT_EQ(h.textEngine->richTapsToString(taps), "aBc");
  EXPECT_EQ(h.textEngine->richTapsToString({}), "");
}

TEST(WordInProgress, SyntheticTapsUseLayoutPointsOnlyOnThe2DLetters) {
  EngineHarness h;
  auto taps = h.textEngine->buildTapsFromString("Hi");
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_TRUE(taps[0]->shifted);
  EXPECT_FALSE(taps[1]->shifted);
  ASSERT_TRUE(taps[0]->point);
  // The capital is looked up by its lower-case key. In the fake layout h lies at (5 + 0.5 + 0.5) /
  // 10 = 0.6 across and 0.5 down.
  EXPECT_EQ(*taps[0]->point, *h.layout->pointFromGlyph("h"));
  h.layout->twoD = false;
  EXPECT_FALSE(h.textEngine->buildTapsFromString("Hi")[0]->point);
  h.layout->twoD = true;
  h.layout->characterSet = KeyboardDisplayCharacterSet::Numbers;
  EXPECT_FALSE(h.textEngine->buildTapsFromString("Hi")[0]->point);
  h.layout.reset();
  EXPECT_FALSE(h.textEngine->buildTapsFromString("Hi")[0]->point);
}

// Each case has hello in progress and different text before the cursor. With partial matching, a
// piece of the word such as hel or llo is enough to keep it, and so is helo, which is neither its
// start nor its end. Without partial matching, hel becomes a new word.
TEST(WordInProgress, ResolveKeepsAMatchingWordAndReDerivesOtherwise) {
  struct Case {
    std::string before;
    bool partial;
    bool kept;
    std::string word;  // the word in progress afterwards
  };
  const Case cases[] = {
      {"I said hello", true, true, "hello"},
      {"hel", true, true, "hello"},
      {"llo", true, true, "hello"},
      {"helo", true, true, "hello"},
      {"hel", false, false, "hel"},
      {"xy", true, false, "xy"},
      {"the ", true, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    EngineHarness h(c.before);
    auto& e = *h.textEngine;
    e.state().tapRepresentation = "hello";
    e.state().taps = lettersTaps("hwllo");
    EXPECT_EQ(e.resolveRepresentation(c.partial), c.kept);
    EXPECT_EQ(e.state().tapRepresentation, c.word);
    // A re-derived word needs taps of its own: hel must end up with three, not the five left over
    // from hwllo.
    if (!c.kept && !c.word.empty()) {
      EXPECT_EQ(e.state().taps.size(), platform::graphemes(c.word).size());
    }
  }
}

TEST(WordInProgress, ReDerivingAWordTakesItsRememberedTaps) {
  EngineHarness h("I said hello");
  auto& e = *h.textEngine;
  e.addToTapsHistory("hello", lettersTaps("hwllo"));
  // No word is in progress yet, so the result is false even though the text ends in hello. The
  // taps must then come from the history, as synthetic ones would spell hello.
  EXPECT_FALSE(e.resolveRepresentation(true));
  EXPECT_EQ(e.richTapsToString(e.state().taps), "hwllo");
  // Leaving the word files it again under its text.
  e.clearRepresentation();
  EXPECT_TRUE(e.state().tapsHistory.count("hello"));
}

// The text is the same for both calls, so the machine's current state alone decides whether the
// missing word counts as resolved.
TEST(WordInProgress, AfterADelimiterTheResolutionHoldsInTheDelimiterStates) {
  EngineHarness h("end.");
  auto& e = *h.textEngine;
  e.machine().currentState = e.machine().appendDelimiterState;
  EXPECT_TRUE(e.resolveRepresentation(true));
  e.machine().currentState = e.machine().appendSpaceState;
  EXPECT_FALSE(e.resolveRepresentation(true));
}

// Space and tab lead to the space state, but a newline counts as a delimiter, as does an emoji. An
// empty field reads like one that ends in a space.
TEST(WordInProgress, GuessStateReadsTheCharacterBeforeTheCursor) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "AppendSpace"},        {"a ", "AppendSpace"},   {"a\t", "AppendSpace"},  {"a,", "AppendDelimiter"},
      {"a\n", "AppendDelimiter"}, {"ab", "AppendOldWord"}, {"😀", "AppendDelimiter"}};
  for (const auto& [before, state] : cases) {
    EngineHarness h(before);
    EXPECT_EQ(h.textEngine->guessState()->key, state) << before;
  }
}

TEST(WordInProgress, UpdateCandidatesWithoutAStateOnlyForgetsTheDeletedTaps) {
  EngineHarness h;
  h.textEngine->state().deletedTaps = lettersTaps("ab");
  h.textEngine->updateCandidates(nullptr);
  EXPECT_TRUE(h.textEngine->state().deletedTaps.empty());
  EXPECT_TRUE(h.engine->requests.empty());
}

TEST(WordInProgress, CurrentShiftStateFollowsTheShiftMachine) {
  EngineHarness h;
  h.textEngine->shift();
  EXPECT_EQ(h.textEngine->currentShiftState(), ShiftState::shift);
  h.textEngine->shiftMachine().machine.currentState.reset();
  EXPECT_EQ(h.textEngine->currentShiftState(), std::nullopt);
}

}  // namespace
}  // namespace orvala::testing

namespace orvala::testing {
namespace {

// The word's bytes at the end of the text are not enough: they must start a character there.
TEST(WordInProgress, AWordThatWouldJoinThePrecedingCharacterIsNotKept) {
  // U+0301 is a combining accent that forms one character with the e before it. The text therefore
  // has four characters, although its last two bytes equal the word in progress. Comparing bytes
  // alone would keep that word; instead the whole text is derived again as one word, still in
  // decomposed form.
  const std::string acute = "\u0301";
  EngineHarness h("caf" + std::string("e") + acute);
  auto& e = *h.textEngine;
  e.state().tapRepresentation = acute;
  e.state().taps = {std::make_shared<RichTap>(acute)};
  EXPECT_FALSE(e.resolveRepresentation(true));
  EXPECT_EQ(e.state().tapRepresentation, "cafe" + acute);
}

}  // namespace
}  // namespace orvala::testing
