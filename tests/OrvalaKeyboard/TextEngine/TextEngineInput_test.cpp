// Input operations, outside changes of the host's text, learning and the review of learned words.
#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

using Words = std::vector<std::string>;

class Input : public ::testing::Test {
 protected:
  Input() { h.setSetting(OrvalaSetting::Autocaps, false); }
  EngineHarness h;
};

TEST_F(Input, TapsTakeTheirCaseFromTheShiftStateBeforeItSteps) {
  h.textEngine->shift();
  h.press("h");
  h.press("i");
  EXPECT_EQ(h.text(), "Hi");
  EXPECT_EQ(h.textEngine->currentShiftState(), ShiftState::normal);
  h.textEngine->capsLock();
  h.press("o");
  h.press("k");
  EXPECT_EQ(h.text(), "HiOK");
  EXPECT_EQ(h.textEngine->currentShiftState(), ShiftState::capsLock);
}

TEST_F(Input, PreciseKeysAreLowerCaseUnlessShifted) {
  h.precise("A");
  EXPECT_EQ(h.text(), "a");
  ASSERT_EQ(h.textEngine->state().taps.size(), 1u);
  EXPECT_EQ(h.textEngine->state().taps[0]->character, "a");
  EXPECT_FALSE(h.textEngine->state().taps[0]->point);
}

TEST_F(Input, PunctuationKeysArriveAsDelimiters) {
  h.press("'");
  EXPECT_EQ(h.state(), "AppendDelimiter");
}

TEST_F(Input, AChosenEmojiStepsTheShiftStateFirst) {
  h.textEngine->shift();
  h.choose("😀", true);
  EXPECT_EQ(h.textEngine->currentShiftState(), ShiftState::normal);
  EXPECT_EQ(h.text(), "😀 ");
}

TEST_F(Input, ForgettingGoesStraightToTheEngine) {
  h.textEngine->forgetCandidate("teh");
  EXPECT_EQ(h.engine->forgotten, Words{"teh"});
}

TEST_F(Input, LearningRecordsEachSpaceSeparatedPart) {
  auto& e = *h.textEngine;
  e.tryToLearn("New York");
  EXPECT_EQ(h.engine->learned, Words{"New York"});
  EXPECT_EQ(e.state().learnedWordsList, (Words{"New", "York"}));
  e.tryToLearn("");
  EXPECT_EQ(e.state().learnedWordsList, (Words{"New", "York", ""}));
  e.learningEnabled = false;
  e.tryToLearn("secret");
  e.learn("secret");
  EXPECT_EQ(h.engine->learned.size(), 2u);
  EXPECT_EQ(e.state().learnedWordsList.size(), 3u);
}

TEST_F(Input, TheReviewUnlearnsWhatTheTextNoLongerHolds) {
  struct Case {
    Words learned;
    std::string text;
    Words unlearned;
  };
  // Each word is learned behind "Note: ", which a text that shows where the word was still holds.
  const Case cases[] = {
      {{"New York"}, "Note: I love New York", {}},
      {{"hello", "hello"}, "Note: hello", {"hello"}},
      {{"Hello"}, "Note: hello", {"Hello"}},
      {{"don't"}, "Note: I don't", {}},
      {{"way!"}, "Note: on my way!", {"way!"}},
      {{"U.S."}, "Note: the U.S.", {"U.S."}},
      {{"gone"}, "Note: ", {"gone"}},
      // Nothing in view of where the word was: it may lie outside the host's window.
      {{"kept"}, "", {}},
      {{"kept"}, "later text", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EngineHarness g("Note: ");
    for (const auto& w : c.learned) g.textEngine->tryToLearn(w);
    g.textEngine->reviewLearnedWords(c.text);
    EXPECT_EQ(g.engine->unlearned, c.unlearned);
    EXPECT_TRUE(g.textEngine->state().learnedWordsList.empty());
  }
}

TEST_F(Input, TheReviewLearnsTheWordInProgressFirst) {
  h.type("helo");
  h.textEngine->reviewLearnedWords();
  EXPECT_EQ(h.engine->learned, Words{"helo"});
  EXPECT_TRUE(h.engine->unlearned.empty());
}

TEST_F(Input, WordsTypedThenDeletedAreUnlearnedWhenTheFieldIsLeft) {
  h.type("hwllo");
  // "hello" opens the field, so only "world" has text before it to show where it was.
  h.answer({"hello"});
  h.space();
  h.type("wprld");
  h.answer({"world"});
  h.space();
  h.deleteWord();
  h.textEngine->reviewLearnedWords();
  EXPECT_EQ(h.engine->unlearned, Words{"world"});
}

TEST_F(Input, AWordOutsideTheHostsWindowIsNotUnlearned) {
  h.field->setContextWindow(platform::ContextWindow::lastGraphemes(12));
  h.type("hwllo");
  h.answer({"hello"});
  h.space();
  for (const char* word : {"again", "and", "again"}) {
    h.type(word);
    h.answer({word});
    h.space();
  }
  // "hello" scrolled out of the window the host shows; it was not removed.
  h.textEngine->reviewLearnedWords();
  EXPECT_TRUE(h.engine->unlearned.empty());
}

TEST_F(Input, AnOutsideChangeReviewsAgainstTheTextBeforeIt) {
  h.insertText("Hi ");
  h.textEngine->machine().currentState = h.textEngine->machine().appendSpaceState;
  h.type("hwllo");
  h.answer({"hello"});
  h.space();
  h.deleteWord();
  // The field still shows the text of the last editing step: no review yet.
  EXPECT_TRUE(h.engine->unlearned.empty());
  h.field->hostInsertText("typed elsewhere ");
  h.textEngine->providedTextChanged();
  EXPECT_EQ(h.engine->unlearned, Words{"hello"});
  EXPECT_EQ(h.state(), "AppendSpace");
}

TEST_F(Input, AnOutsideChangeThatKeepsTheWordChangesNothing) {
  h.type("hel");
  h.field->hostInsertText("");  // a selection or text notification with the word still there
  const auto requests = h.engine->requests.size();
  h.textEngine->providedTextChanged();
  EXPECT_EQ(h.state(), "AppendWord");
  EXPECT_EQ(h.engine->requests.size(), requests);
}

TEST_F(Input, MovingTheCursorIntoAWordReadsItsState) {
  EngineHarness g("one two", " three");
  g.textEngine->providedTextChanged();
  EXPECT_EQ(g.state(), "AppendOldWord");
  EXPECT_EQ(g.textEngine->state().tapRepresentation, "two");
  g.field->hostSetCursor(4);
  g.textEngine->providedTextChanged();
  EXPECT_EQ(g.state(), "AppendSpace");
}

}  // namespace
}  // namespace orvala::testing
