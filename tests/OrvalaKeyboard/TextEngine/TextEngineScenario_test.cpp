// Typing scenarios: key events with the engine's answers placed between them and the clock moved
// to either side of the Blocking time-out, each checked against the host's text, the editing
// state and the candidates, with a host that echoes text notifications and with one that does not.
#include <functional>

#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

using Script = std::function<void(EngineHarness&)>;

struct Scenario {
  std::string name;
  Script script;
  std::string text;
  std::string state;
  std::vector<std::string> candidates;
};

std::vector<Scenario> scenarios() {
  return {
      {"letters are corrected as the answers arrive",
       [](EngineHarness& h) {
         h.type("hw");
         h.answer({"he", "hw"});
         h.type("llo");
         h.answer({"hello", "hells"});
       },
       "hello",
       "AppendWord",
       {"hello", "hells"}},
      {"an answer for an older request is ignored",
       [](EngineHarness& h) {
         h.type("hwl");
         h.type("lo");
         h.answerRequest(2, {"hel"});
       },
       "hwllo",
       "AppendWord",
       {}},
      {"space commits the best word",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello", "hells"});
         h.space();
       },
       "hello ",
       "doubleSpaceReady",
       {}},
      {"a tapped candidate replaces the word and gets a space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello", "hells"});
         h.choose("hells");
       },
       "hells ",
       "AppendAutoSingleSpace",
       {}},
      {"double space becomes a full stop",
       [](EngineHarness& h) {
         h.type("hi");
         h.answer({"hi"});
         h.space();
         h.space();
       },
       "hi. ",
       "AppendDelimiterSpace",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"no full stop after a comma",
       [](EngineHarness& h) {
         h.type("hi");
         h.answer({"hi"});
         h.press(",");
         h.space();
       },
       "hi,  ",
       "AppendSpace",
       {}},
      {"a delimiter goes before the automatic space",
       [](EngineHarness& h) {
         h.choose("hello");
         h.press(",");
         h.press("!");
       },
       "hello,! ",
       "AppendAutoSpace",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"a delimiter commits the word and takes its space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.press(".");
         h.type("ok");
       },
       "hello. ok",
       "AppendWord",
       {}},
      {"no automatic space after a number",
       [](EngineHarness& h) {
         h.precise("3");
         h.answer({"3"});
         h.press(",");
       },
       "3,",
       "AppendDelimiterCandidate",
       {",", ".", "!", "?", "/", "-", ":", ";", "@", "#"}},
      {"deleting a letter shortens the word and asks again",
       [](EngineHarness& h) {
         h.type("helo");
         h.deleteCharacter();
         h.answer({"hel", "he"});
       },
       "hel",
       "AppendWord",
       {"hel", "he"}},
      {"deleting a word offers its candidates again",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.space();
         h.deleteWord();
         h.answer({"hello", "help", "hells", "hallo"});
       },
       "",
       "AppendSpace",
       {"hello", "help", "hells"}},
      {"Blocking: the answer within 0.2 s commits, then the queued letters follow",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.wait(0.05);
         h.space();
         h.wait(0.1);
         h.type("th");
         h.answerRequest(4, {"hello"});
       },
       "hello th",
       "AppendWord",
       {}},
      {"Blocking: the first event 0.2 s after the request applies the buffered space",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.space();
         h.wait(0.1);
         h.press("t");  // queued
         h.wait(0.15);
         h.press("h");                   // the wait has run out
         h.answerRequest(4, {"hello"});  // too late for a word already left
       },
       "hwllo th",
       "AppendWord",
       {}},
      {"Blocking: a delimiter and enter are applied in order after the answer",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.press(",");
         h.enter();
         h.answerRequest(4, {"hello"});
       },
       "hello, \n",
       "AppendSpace",
       {}},
      {"reload in the middle of a word: the stale candidates are not committed",
       [](EngineHarness& h) {
         h.type("hw");
         h.answer({"he"});
         h.engine->loaded = false;
         h.type("llo");
         h.space();
       },
       "hello ",
       "doubleSpaceReady",
       {}},
      {"enter commits the best word",
       [](EngineHarness& h) {
         h.type("hwllo");
         h.answer({"hello"});
         h.enter();
       },
       "hello\n",
       "AppendSpace",
       {}},
  };
}

class Scenarios : public ::testing::TestWithParam<bool> {};

TEST_P(Scenarios, EndInTheirTextStateAndCandidates) {
  for (const auto& s : scenarios()) {
    SCOPED_TRACE(s.name);
    EngineHarness h("", "", GetParam());
    h.setSetting(OrvalaSetting::Autocaps, false);
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
    s.script(h);
    EXPECT_EQ(h.text(), s.text);
    EXPECT_EQ(h.state(), s.state);
    if (!s.candidates.empty()) {
      EXPECT_EQ(h.candidateTexts(), s.candidates);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Host, Scenarios, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Echoing" : "Silent"; });

TEST(Scenarios, AnOutsideChangeDuringBlockingTypesTheQueuedLettersWhereTheCursorIsNow) {
  EngineHarness h;
  h.setSetting(OrvalaSetting::Autocaps, false);
  h.type("hwllo");
  h.space();
  h.type("ab");  // queued behind the wait
  EXPECT_EQ(h.text(), "hwllo");
  h.field->hostReplaceText("new ");
  h.textEngine->providedTextChanged();
  EXPECT_EQ(h.text(), "new ab");
  EXPECT_EQ(h.state(), "AppendWord");
}

TEST(Scenarios, AutoCapitalisedFirstWordAndCommittedCandidate) {
  EngineHarness h;
  // As the keyboard does when it appears over the field.
  h.textEngine->shiftMachine()->evalAutoshift();
  h.type("hwllo");
  EXPECT_EQ(h.text(), "Hwllo");
  h.answer({"Hello", "Hells"});
  h.space();
  EXPECT_EQ(h.text(), "Hello ");
  EXPECT_EQ(h.engine->learned, (std::vector<std::string>{"Hello"}));
}

}  // namespace
}  // namespace orvala::testing
