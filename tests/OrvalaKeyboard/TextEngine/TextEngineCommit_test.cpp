// Committing candidates, re-casing the list for the shift state, and the spacing rules.
#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

class Commit : public ::testing::Test {
 protected:
  // An empty field counts as a sentence start, so automatic capitals could change the case of the
  // typed words. Tests that build their own EngineHarness do not get this setting from the
  // fixture.
  Commit() { h.setSetting(OrvalaSetting::Autocaps, false); }
  EngineHarness h;
};

TEST_F(Commit, TheBestCandidateReplacesTheWordOrOnlyGetsSelected) {
  h.textEngine->liveCorrectionEnabled = false;
  h.type("hwllo");
  h.answer({"hello", "hell"}, "hwllo");
  EXPECT_EQ(h.text(), "hwllo");  // no live correction: only selected
  EXPECT_EQ(h.textEngine->candidates()->selectedCandidateIndex, 0);
  // With live correction off, the answer only marked index 0. This explicit selection is what
  // writes the word into the field.
  h.textEngine->selectBestCandidate(true);
  EXPECT_EQ(h.text(), "hello");
}

TEST_F(Commit, ALiteralWithADelimiterIsNeverReplacedButMeasuresAChosenCandidate) {
  // Both endings need a fresh harness, because committing the literal and choosing the shortcut
  // each use up the word.
  for (const bool chooseShortcut : {false, true}) {
    EngineHarness g("b/");
    g.setSetting(OrvalaSetting::Autocaps, false);
    g.textEngine->updateLexicon(platform::Lexicon{{{"b/c", "because"}}});
    g.type("c");
    g.answer({"v", "c"}, "c");
    EXPECT_EQ(g.text(), "b/c");  // the literal "b/c" holds a delimiter: no live correction
    ASSERT_EQ(g.textEngine->candidates()->originalEntry->text, "b/c");
    if (chooseShortcut) {
      // The whole literal "b/c" has to go, not just the tapped "c"; deleting one character would
      // leave "b/because ".
      g.choose("because");
      EXPECT_EQ(g.text(), "because ");
    } else {
      g.space();
      EXPECT_EQ(g.text(), "b/c ");
    }
  }
}

TEST_F(Commit, NoCandidatesCommitsTheLiteral) {
  h.type("qz");
  // An empty answer still completes the request, so the space commits at once and the typed
  // letters stand.
  h.answer({}, "qz");
  h.space();
  EXPECT_EQ(h.text(), "qz ");
}

TEST_F(Commit, TheHostsChangedTextIsNotDeletedByACandidate) {
  h.type("hwllo");
  h.answer({"hello"});
  // The word the keyboard wrote is gone from the field before the candidate comes.
  h.field->hostReplaceText("my own text");
  // The record now claims that "hello" was written, but the field does not end in it. Inserting
  // "help" therefore changes nothing; trusting the record would cut five characters from the
  // user's own text.
  h.textEngine->state().tapRepresentation = "hello";
  h.textEngine->insertCandidate("help");
  EXPECT_EQ(h.text(), "my own text");
}

TEST_F(Commit, AMovedDelimiterDeletesOnlyASpace) {
  h.choose("hello");
  h.field->hostDeleteBackward();  // the user removed the automatic space
  // Moving the comma before the automatic space normally deletes one character. With that space
  // already gone, a blind delete would give "hell, ".
  h.press(",");
  EXPECT_EQ(h.text(), "hello, ");
}

TEST_F(Commit, EmojiAreRecordedAsRecentWithoutTheirSpace) {
  h.choose("😀", true);
  EXPECT_EQ(h.text(), "😀 ");
  // Text inserted directly is recorded as well, and the trailing space goes into the field but not
  // into the recent list.
  h.insertText("🍕 ");
  EXPECT_EQ(h.engine->recentEmoji, (std::vector<std::string>{"😀", "🍕"}));
  EXPECT_EQ(h.text(), "😀 🍕 ");
}

TEST_F(Commit, CandidatesFollowTheShiftStateAndKeepTheirInnerCapitals) {
  h.type("iphone");
  h.answer({"iPhone", "NASA", "help"}, "iphone");
  const auto selected = h.textEngine->candidates()->selectedCandidateIndex;
  // Shift raises just the first letter, so "iPhone" becomes "IPhone" and "NASA" keeps its
  // capitals. The literal is re-cased with the list, and the selected index must survive, since
  // the later space commits by it.
  h.textEngine->shift();
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"IPhone", "NASA", "Help"}));
  EXPECT_EQ(h.textEngine->candidates()->originalEntry->text, "Iphone");
  EXPECT_EQ(h.textEngine->candidates()->selectedCandidateIndex, selected);
  h.textEngine->capsLock();
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"IPHONE", "NASA", "HELP"}));
  h.textEngine->shift();  // caps lock -> lower
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"iphone", "nasa", "help"}));
  // Re-cased, the list still commits for the same taps.
  h.space();
  EXPECT_EQ(h.text(), "iphone ");
}

TEST_F(Commit, NoAutomaticSpaceAfterAddressesPathsAndNumbers) {
  // A digit, "@", ":", "/" or "." inside the word suppresses the space, as do openings such as
  // "WWW", "Http", "ssh" and "ftp", whatever their case. In "hello " the current block after the
  // space is empty, so nothing suppresses it.
  const std::pair<std::string, bool> cases[] = {{"hello", false}, {"a1", true},      {"me@x", true},    {"a:b", true},
                                                {"a/b", true},    {"e.g", true},     {"WWWsite", true}, {"Http", true},
                                                {"sshd", true},   {"hello ", false}, {"", false},       {"ftpx", true},
                                                {"scope", false}};
  for (const auto& [before, expected] : cases) {
    EngineHarness g(before);
    EXPECT_EQ(g.textEngine->currentWordBlockIsNoAutospace(), expected) << before;
  }
  EngineHarness g("hello");
  EXPECT_TRUE(g.textEngine->shouldAutospace());
  g.textEngine->setAutoSpacingEnabled(false);
  EXPECT_FALSE(g.textEngine->shouldAutospace());
}

TEST_F(Commit, DoubleSpaceYieldsAFullStopUnlessPunctuationPrecedes) {
  // Comma and hyphen count as preceding punctuation just like "." or "?", but a closing bracket
  // does not, and an empty field gives true.
  const std::pair<std::string, bool> cases[] = {{"end. ", false}, {"end ", true}, {"(end) ", true}, {"", true},
                                                {"a, ", false},   {"a- ", false}, {"why? ", false}, {"wow! ", false}};
  for (const auto& [before, expected] : cases) {
    EngineHarness g(before);
    EXPECT_EQ(g.textEngine->shouldDoubleSpaceYieldPunctuation(), expected) << before;
  }
  EngineHarness g("end ");
  // The table gave true for this same text, so the false result comes from the setting alone.
  g.setSetting(OrvalaSetting::DoublespacePunctuation, false);
  EXPECT_FALSE(g.textEngine->shouldDoubleSpaceYieldPunctuation());
}

TEST_F(Commit, DoubleSpaceReplacesEverySpaceBeforeTheCursor) {
  EngineHarness g("end   ");
  // The spaces were supplied as the field's starting text, not typed, so the state that expects a
  // second space is planted by hand. Three spaces are then removed and ". " written, and the
  // delimiter buffer keeps the stop without its space.
  g.textEngine->machine().currentState = g.textEngine->machine().doubleSpaceReadyState;
  g.space();
  EXPECT_EQ(g.text(), "end. ");
  EXPECT_EQ(g.textEngine->state().delimiterBuffer, ".");
}

}  // namespace
}  // namespace orvala::testing
