// Every transition of the editing machine, each reached from a short script, checked by the state
// it ends in and the host's text it leaves.
#include <functional>

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

using Script = std::function<void(EngineHarness&)>;

// One row of the table. The script starts from a new engine with the given text before the cursor,
// and the number ties a failure message to its transition.
struct TransitionCase {
  int number;
  std::string before;  // the host's text before the cursor at the start
  Script script;
  std::string state;  // the state the machine ends in
  std::string text;   // the host's text afterwards
};

// Sets the state without posting an event, so no transition runs and the text and taps stay as
// they were.
void setState(EngineHarness& h, const StatePtr& state) { h.textEngine->machine().currentState = state; }

// A word typed and answered, so that no request is pending and the candidates fit its taps.
Script typedAndAnswered(const std::string& letters, const std::vector<std::string>& results) {
  // Captures by copy, because the returned script runs after the two reference parameters may have
  // gone out of scope.
  return [=](EngineHarness& h) {
    h.type(letters);
    h.answer(results);
  };
}

std::vector<TransitionCase> transitionCases() {
  // Joins two scripts into one that runs them in order on the same harness. Both are copied into
  // the result, so the shared pieces below can be reused in many rows.
  const auto then = [](Script first, Script second) {
    return [=](EngineHarness& h) {
      first(h);
      second(h);
    };
  };
  // Live correction has already put "hello" in the field when this ends, and the machine is still
  // in AppendWord with no request pending.
  const Script answered = typedAndAnswered("helo", {"hello", "help"});
  // A new engine starts in AppendSpace, whose own transitions could take an event before Base's.
  // Planting Base rules that out: choosing "x" from there adds no space (row 12), while choosing
  // "hi" from the normal start gives "hi " (row 36).
  const Script base = [](EngineHarness& h) { setState(h, h.textEngine->machine().baseState); };
  const Script oldWord = [](EngineHarness& h) { h.textEngine->providedTextChanged(); };  // reads "ab"
  // Passing false moves a word in progress to AppendPreciseWord; passing true moves it to
  // AppendOldWord, as rows 21 and 22 show.
  const Script shrink = [](EngineHarness& h) { h.textEngine->keyboardSizeChange(false); };
  // Gets no further than an answered "hi" in AppendWord. The rows that use it press a comma or a
  // space next to reach the state they need.
  const Script delimiterSpace = typedAndAnswered("hi", {"hi"});
  return {
      {1, "",
       [](EngineHarness& h) {
         // The space arrives before the answer, so it is held in Blocking. The answer then commits
         // "hello" and the held space follows it, which is why the order of these calls matters.
         h.type("helo");
         h.space();
         h.answer({"hello"});
       },
       "doubleSpaceReady", "hello "},
      {2, "",
       [](EngineHarness& h) {
         // A held comma brings an automatic space after it, unlike the semicolon in the next row,
         // which ends in a different delimiter state without one.
         h.type("helo");
         h.press(",");
         h.answer({"hello"});
       },
       "AppendDelimiterSpace", "hello, "},
      {3, "",
       [](EngineHarness& h) {
         h.type("helo");
         h.press(";");
         h.answer({"hello"});
       },
       "AppendDelimiterCandidate", "hello;"},
      {4, "",
       [](EngineHarness& h) {
         h.type("helo");
         h.enter();
         h.answer({"hello"});
       },
       "AppendSpace", "hello\n"},
      {5, "ab",
       [](EngineHarness& h) {
         // Blocking is planted with no key held back, so completion has nothing to replay and the
         // state is read from the text: "ab" before the cursor is an old word.
         setState(h, h.textEngine->machine().blockingState);
         h.textEngine->post(h.textEngine->machine().disambiguationCompleteEvent);
       },
       "AppendOldWord", "ab"},
      {6, "", then(base, [](EngineHarness& h) { h.press("a"); }), "AppendWord", "a"},
      {7, "", then(base, [](EngineHarness& h) { h.space(); }), "AppendSpace", " "},
      {8, "", then(base, [](EngineHarness& h) { h.enter(); }), "AppendSpace", "\n"},
      {9, "", then(base, [](EngineHarness& h) { h.press(","); }), "AppendDelimiter", ","},
      {10, "ab cd", then(base, [](EngineHarness& h) { h.deleteWord(); }), "AppendSpace", "ab "},
      {11, "ab", then(base, [](EngineHarness& h) { h.deleteCharacter(); }), "AppendOldWord", "a"},
      {12, "", then(base, [](EngineHarness& h) { h.choose("x"); }), "AppendOldWord", "x"},
      {13, "", then(base, [](EngineHarness& h) { h.choose("😀", true); }), "AppendDelimiter", "😀"},
      {14, "", then(base, [](EngineHarness& h) { h.insertText("ok"); }), "AppendOldWord", "ok"},
      {15, "ab", then(oldWord, [](EngineHarness& h) { h.press("c"); }), "AppendOldWord", "abc"},
      {16, "ab", then(oldWord, [](EngineHarness& h) { h.answer({"an"}); }), "AppendOldWord", "ab"},
      {17, "ab", then(oldWord, [](EngineHarness& h) { h.space(); }), "doubleSpaceReady", "ab "},
      {18, "ab", then(oldWord, [](EngineHarness& h) { h.choose("abc"); }), "AppendAutoSingleSpace", "abc "},
      {19, "ab", then(oldWord, [](EngineHarness& h) { h.choose("😀", true); }), "AppendAutoSingleSpace", "😀 "},
      {20, "ab", then(oldWord, [](EngineHarness& h) { h.deleteCharacter(); }), "AppendOldWord", "a"},
      {21, "",
       [](EngineHarness& h) {
         h.type("he");
         h.textEngine->keyboardSizeChange(true);
       },
       "AppendOldWord", "he"},
      {22, "",
       [=](EngineHarness& h) {
         h.type("he");
         shrink(h);
       },
       "AppendPreciseWord", "he"},
      {23, "", [](EngineHarness& h) { h.type("he"); }, "AppendWord", "he"},
      {24, "",
       [](EngineHarness& h) {
         // No answer has come, so the space is held and the field still reads "he". Row 25 presses
         // the same key after an answer and passes straight through.
         h.type("he");
         h.space();
       },
       "Blocking", "he"},
      {25, "", then(answered, [](EngineHarness& h) { h.space(); }), "doubleSpaceReady", "hello "},
      {26, "",
       [](EngineHarness& h) {
         h.type("he");
         h.press(",");
       },
       "Blocking", "he"},
      {27, "", then(answered, [](EngineHarness& h) { h.press(","); }), "AppendDelimiterSpace", "hello, "},
      {28, "", then(answered, [](EngineHarness& h) { h.press(";"); }), "AppendDelimiterCandidate", "hello;"},
      {29, "",
       [](EngineHarness& h) {
         h.type("he");
         h.enter();
       },
       "Blocking", "he"},
      {30, "", then(answered, [](EngineHarness& h) { h.enter(); }), "AppendSpace", "hello\n"},
      {31, "",
       [](EngineHarness& h) {
         // Deleting while the request is still open is not held back: the word shrinks to "h" and
         // stays in AppendWord.
         h.type("he");
         h.deleteCharacter();
       },
       "AppendWord", "h"},
      {32, "", answered, "AppendWord", "hello"},
      {33, "",
       [=](EngineHarness& h) {
         // The request is unanswered here too, but a precise word does not wait for it. The space
         // commits "helo" as typed instead of entering Blocking as in row 24.
         h.type("helo");
         shrink(h);
         h.space();
       },
       "doubleSpaceReady", "helo "},
      {34, "",
       [=](EngineHarness& h) {
         h.type("he");
         shrink(h);
         h.deleteCharacter();
       },
       "AppendPreciseWord", "h"},
      {35, "",
       [=](EngineHarness& h) {
         // The late answer leaves the precise word as typed. In AppendWord the same answer would
         // have replaced "helo" with "hello" (row 32).
         h.type("helo");
         shrink(h);
         h.answer({"hello"});
       },
       "AppendPreciseWord", "helo"},
      {36, "", [](EngineHarness& h) { h.choose("hi"); }, "AppendAutoSingleSpace", "hi "},
      {37, "", [](EngineHarness& h) { h.choose("😀", true); }, "AppendAutoSingleSpace", "😀 "},
      {38, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // The first space commits the word and gives "hi ", ending in doubleSpaceReady. The
              // second replaces that space with ". ".
              h.space();
              h.space();
            }),
       "AppendDelimiterSpace", "hi. "},
      {39, "",
       [=](EngineHarness& h) {
         // Must be switched off before the spaces are pressed. The second space is then written as
         // it is, and the machine falls back to plain AppendSpace.
         h.setSetting(OrvalaSetting::DoublespacePunctuation, false);
         delimiterSpace(h);
         h.space();
         h.space();
       },
       "AppendSpace", "hi  "},
      {40, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // Traced through: "hi, " after the comma, "hi! " after the chosen mark, then the
              // last comma takes the place of the automatic space and brings its own, giving "hi!,
              // ".
              h.press(",");
              h.choose("!");
              h.press(",");
            }),
       "AppendAutoSpace", "hi!, "},
      {41, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // The second chosen mark removes only the automatic space and keeps the "!". From
              // AppendDelimiterSpace, by contrast, a chosen mark replaces the typed comma as well
              // (row 46).
              h.press(",");
              h.choose("!");
              h.choose("?");
            }),
       "AppendAutoSpace", "hi!? "},
      {42, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // An emoji keeps the space before it, where a punctuation mark would have closed up
              // to the "!".
              h.press(",");
              h.choose("!");
              h.choose("😀", true);
            }),
       "AppendAutoSpace", "hi! 😀 "},
      {43, "",  // the space right after the candidate's own is absorbed
       [](EngineHarness& h) {
         // Although the field does not change, the absorbed space moves the machine to
         // doubleSpaceReady, so it still counts as the first of a possible double space.
         h.choose("hi");
         h.space();
       },
       "doubleSpaceReady", "hi "},
      {44, "",
       [](EngineHarness& h) {
         h.choose("hi");
         h.choose("there");
       },
       "AppendAutoSingleSpace", "hi there "},
      {45, "",
       [](EngineHarness& h) {
         h.choose("hi");
         h.choose("😀", true);
       },
       "AppendAutoSingleSpace", "hi 😀 "},
      {46, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // Both the comma and its automatic space are deleted before the mark goes in, so
              // "hi, " becomes "hi! ".
              h.press(",");
              h.choose("!");
            }),
       "AppendAutoSpace", "hi! "},
      {47, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // Unlike the mark in the row above, an emoji does not replace the comma, and the
              // space between them stays.
              h.press(",");
              h.choose("😀", true);
            }),
       "AppendAutoSpace", "hi, 😀 "},
      {48, "",
       then(delimiterSpace,
            [](EngineHarness& h) {
              // A pressed delimiter removes the automatic space but not the comma, so the two
              // marks stand together as "hi,. ".
              h.press(",");
              h.press(".");
            }),
       "AppendDelimiterSpace", "hi,. "},
      {49, "",
       [](EngineHarness& h) {
         // With no word before it, the comma gets no automatic space and ends in AppendDelimiter,
         // so the space here is really written.
         h.press(",");
         h.space();
       },
       "doubleSpaceReady", ", "},
      {50, "",
       [](EngineHarness& h) {
         // The chosen word joins the comma directly, because from AppendDelimiter a space is added
         // after the word but not before it.
         h.press(",");
         h.choose("hi");
       },
       "AppendAutoSingleSpace", ",hi "},
      {51, "",
       [](EngineHarness& h) {
         h.press(",");
         h.choose("😀", true);
       },
       "AppendAutoSingleSpace", ",😀 "},
      {52, "",
       then(answered,
            [](EngineHarness& h) {
              // The chosen mark takes the place of the semicolon and gets no space, so the result
              // is "hello!" and not "hello;!".
              h.press(";");
              h.choose("!");
            }),
       "AppendDelimiter", "hello!"},
      {53, "",
       then(answered,
            [](EngineHarness& h) {
              h.press(";");
              h.choose("😀", true);
            }),
       "AppendDelimiter", "hello;😀 "},
  };
}

// The parameter is handed to the harness and selects an echoing or a silent host, so the table
// must give the same states and texts for both.
class TransitionTable : public ::testing::TestWithParam<bool> {};

TEST_P(TransitionTable, EachTransitionEndsInItsStateWithItsText) {
  const auto cases = transitionCases();
  // Guards against a row being dropped by accident; a row added to the table needs this count
  // raised with it.
  ASSERT_EQ(cases.size(), 53u);
  for (const auto& c : cases) {
    SCOPED_TRACE("transition " + std::to_string(c.number));
    // A new harness for each row keeps text, taps and settings from leaking into the next one.
    // Automatic capitals are switched off before the script runs, or words typed into an empty
    // field might not match the expected lower case.
    EngineHarness h(c.before, "", GetParam());
    h.setSetting(OrvalaSetting::Autocaps, false);
    c.script(h);
    EXPECT_EQ(h.state(), c.state);
    EXPECT_EQ(h.text(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Host, TransitionTable, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Echoing" : "Silent"; });

// Transition 46 deletes the delimiter and its space only when the host still shows them.
TEST(TransitionTable, ACandidateAfterADelimiterSpaceDeletesOnlyWhatTheKeyboardWrote) {
  EngineHarness h;
  h.setSetting(OrvalaSetting::Autocaps, false);
  h.type("hi");
  h.answer({"hi"});
  h.press(",");
  ASSERT_EQ(h.state(), "AppendDelimiterSpace");
  // The field held "hi, " and now holds "ok", so the comma and space the engine remembers are
  // gone. Deleting two characters regardless would leave "! " instead of "ok! ".
  h.field->hostReplaceText("ok");
  h.choose("!");
  EXPECT_EQ(h.text(), "ok! ");
  EXPECT_EQ(h.state(), "AppendAutoSpace");
}

// Events that no transition of the state's chain takes leave state and text alone.
TEST(TransitionTable, UnmatchedEventsAreDropped) {
  EngineHarness h;
  h.setSetting(OrvalaSetting::Autocaps, false);
  // A size change matters to a word in progress. AppendSpace has no such word and no transition
  // for the event, so the state stays.
  h.textEngine->keyboardSizeChange(true);
  EXPECT_EQ(h.state(), "AppendSpace");
  h.textEngine->post(h.textEngine->machine().disambiguationCompleteEvent);
  EXPECT_EQ(h.state(), "AppendSpace");
  h.press(",");
  h.textEngine->keyboardSizeChange(false);
  EXPECT_EQ(h.state(), "AppendDelimiter");
  EXPECT_EQ(h.text(), ",");
}

TEST(TransitionTable, StatesDeferAlongTheirChains) {
  EngineHarness h;
  auto& e = *h.textEngine;
  EXPECT_EQ(e.machine().states.size(), 12u);
  EXPECT_EQ(e.machine().events.size(), 12u);
  // Lists the keys of the states that s falls back on, nearest first and without s itself. The
  // link is weak, so it is locked at each step, and the walk ends at a state that defers to
  // nothing.
  const auto chain = [](const StatePtr& s) {
    std::string keys;
    for (auto p = s->deferToState.lock(); p; p = p->deferToState.lock()) keys += p->key + ">";
    return keys;
  };
  EXPECT_EQ(chain(e.machine().appendPreciseWordState), "AppendWord>AppendOldWord>Base>");
  EXPECT_EQ(chain(e.machine().doubleSpaceReadyState), "AppendSpace>Base>");
  EXPECT_EQ(chain(e.machine().appendAutoSingleSpaceState), "AppendAutoSpace>Base>");
  EXPECT_EQ(chain(e.machine().appendDelimiterCandidateState), "AppendDelimiter>Base>");
  // An empty chain means that a key Blocking does not handle itself cannot fall through to Base
  // and edit the text while an answer is awaited.
  EXPECT_EQ(chain(e.machine().blockingState), "");
  // AppendWord's InsertSpace: its own two (24, 25), then AppendOldWord's (17), then Base's (7).
  EXPECT_EQ(e.machine().appendWordState->getTransitionCallbacks(*e.machine().insertSpaceEvent).size(), 4u);
  // The three match rows 35, 32 and 16: the precise word's own transition, then AppendWord's, then
  // AppendOldWord's. Base adds none for this event.
  EXPECT_EQ(e.machine().appendPreciseWordState->getTransitionCallbacks(*e.machine().disambiguationCompleteEvent).size(),
            3u);
}

}  // namespace
}  // namespace orvala::testing
