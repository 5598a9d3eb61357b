// Requests to the word engine and their answers: what is sent, the stale-answer filter, the
// lexicon shortcut merged into the answer, and the predictions without a word in progress.
#include <gtest/gtest.h>

#include "support/EngineHarness.h"

namespace orvala::testing {
namespace {

platform::Lexicon lexicon(std::vector<platform::LexiconEntry> entries) { return platform::Lexicon{std::move(entries)}; }

// The fixture's settings reach only `h`. A harness that a test builds for itself starts from the
// defaults, so `g` and `n` below switch settings off again wherever the result depends on them.
class Requests : public ::testing::Test {
 protected:
  Requests() {
    h.setSetting(OrvalaSetting::Autocaps, false);
    h.setSetting(OrvalaSetting::EmojiPrediction, false);
  }
  EngineHarness h;
};

TEST_F(Requests, ARequestCarriesTheTapsContextAndSettings) {
  h.textEngine->aspectRatio = 2.5;
  h.setSetting(OrvalaSetting::SmartSpace, false);
  h.type("hi");
  // The answer has to come before the space. A space typed while a request is open is held back,
  // and the letters after it would queue behind it instead of making a request.
  h.answer({"hi"});
  h.type(" th");
  ASSERT_FALSE(h.engine->requests.empty());
  const auto& r = h.engine->requests.back();
  // Two taps, not four: the space ended "hi", so the input holds just the word in progress and "hi
  // " has moved into the context.
  EXPECT_EQ(r.input->taps().size(), 2u);
  EXPECT_EQ(r.context, "hi ");
  EXPECT_EQ(r.aspectRatio, 2.5);
  EXPECT_FALSE(r.smartSpace);
  EXPECT_FALSE(r.includeEmoji);
  // This compares pointers. The state keeps the very object that was sent, which is how an answer
  // is matched to its request.
  EXPECT_EQ(h.textEngine->state().activeDisambiguatorInput, r.input);
}

TEST_F(Requests, WhileTheEngineLoadsNothingIsSentAndEarlierAnswersGoStale) {
  h.type("h");
  // Kept by pointer, because the answer must name this object after the engine has stopped
  // accepting requests.
  const auto pending = h.engine->requests.back().input;
  h.engine->loaded = false;
  h.type("e");
  EXPECT_EQ(h.engine->requests.size(), 1u);
  // The letter typed while the engine is not loaded also clears the open request, so the late
  // answer for "h" finds nothing to match and fills no candidates.
  EXPECT_EQ(h.textEngine->state().activeDisambiguatorInput, nullptr);
  h.engine->answerInput(pending, makeResults({"h"}));
  EXPECT_EQ(h.textEngine->candidates()->length(), 0);
}

TEST_F(Requests, OnlyTheVeryInputOfTheLatestRequestIsAnsweredAndOnlyOnce) {
  h.type("hw");
  // Same taps, another object: stale.
  auto lookalike = wordloom::DisambiguatorInput::inputWithTapArray(h.engine->requests.back().input->taps());
  h.engine->answerInput(lookalike, makeResults({"he"}));
  EXPECT_EQ(h.text(), "hw");
  EXPECT_EQ(h.textEngine->candidates()->length(), 0);
  h.answer({"he"});
  EXPECT_EQ(h.text(), "he");
  // The first answer closed the request, so this one changes neither the text nor the bar.
  h.answer({"hi"});
  EXPECT_EQ(h.text(), "he");
  EXPECT_EQ(h.candidateTexts(), std::vector<std::string>{"he"});
}

TEST_F(Requests, AnAnswerInAWordStateKeepsAllResultsAndTheTypedLiteral) {
  h.type("hwllo");
  h.answer({"hello", "hells", "halls", "hollow"}, "hwllo");
  // All four results stay while the word is in progress. Once the word has been left, the list is
  // cut to three, as the next test shows.
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"hello", "hells", "halls", "hollow"}));
  ASSERT_TRUE(h.textEngine->candidates()->originalEntry);
  EXPECT_EQ(h.textEngine->candidates()->originalEntry->text, "hwllo");
  EXPECT_FLOAT_EQ(h.textEngine->candidates()->originalEntry->score, 0.5f);
}

TEST_F(Requests, AnAnswerAfterTheWordTakesTheFirstThreeOrPredicts) {
  h.type("hwllo");
  h.answer({"hello"});
  h.space();
  h.deleteWord();  // asks again for the deleted word's taps, in AppendSpace
  h.answer({"a", "b", "c", "d", "e"});
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(h.textEngine->candidates()->originalEntry);

  h.engine->nextWords = makeResults({"next"});
  h.type("hwllo");
  h.answer({"hello"});
  h.space();
  h.deleteWord();
  // Counted after the deletion, since the steps before it may ask for next words themselves. Only
  // the prediction caused by the empty answer must add one.
  const auto contexts = h.engine->nextWordContexts.size();
  h.answer({});
  EXPECT_EQ(h.engine->nextWordContexts.size(), contexts + 1);
  EXPECT_EQ(h.candidateTexts(), std::vector<std::string>{"next"});
}

TEST_F(Requests, AShortcutGoesSecondUnlessItIsTheLiteralOrTheWordHoldsADelimiter) {
  h.textEngine->updateLexicon(lexicon({{"omw", "On my way!"}, {"b/c", "because"}, {"nadia", "Nadia"}}));
  h.type("omw");
  h.answer({"own", "on my way!"}, "omw");
  EXPECT_EQ(h.text(), "own");
  h.answer({});  // nothing more: the request was answered
  h.press("x");
  // Adding a letter and deleting it brings back the taps of "omw" with a new request, which can
  // then be answered afresh.
  h.deleteCharacter();
  h.answer({"own", "On my way!", "owe"}, "omw");
  // The engine's own "On my way!" and the shortcut's make one entry, in second place, not two.
  EXPECT_EQ(h.candidateTexts(), (std::vector<std::string>{"own", "On my way!", "owe"}));
  EXPECT_EQ(h.textEngine->candidates()->originalEntry->text, "omw");

  // The field already holds "b/" and only "c" is typed, yet the key "b/c" matches: the lookup
  // takes the whole run before the cursor. As that run holds a delimiter, the shortcut goes ahead
  // of "v".
  EngineHarness g("b/");
  g.setSetting(OrvalaSetting::Autocaps, false);
  g.textEngine->updateLexicon(lexicon({{"b/c", "because"}}));
  g.textEngine->providedTextChanged();  // reads the word "b" before "/"... none: after a delimiter
  g.type("c");
  g.answer({"v", "c"}, "c");
  EXPECT_EQ(g.candidateTexts().front(), "because");

  EngineHarness n;
  n.setSetting(OrvalaSetting::Autocaps, false);
  n.textEngine->updateLexicon(lexicon({{"nadia", "Nadia"}}));
  n.type("nadia");
  n.answer({"nadia's", "nadir"}, "nadia");
  // "Nadia" differs from the literal only in case, so the entry goes first, before both answers,
  // and in the case that was typed.
  EXPECT_EQ(n.candidateTexts(), (std::vector<std::string>{"nadia", "nadia's", "nadir"}));
}

TEST_F(Requests, WithNoResultsTheShortcutStandsAlone) {
  h.textEngine->updateLexicon(lexicon({{"omw", "On my way!"}}));
  h.type("omw");
  h.answer({}, "omw");
  // Inside a word, an empty answer does not lead to next-word predictions when a shortcut matches.
  EXPECT_EQ(h.candidateTexts(), std::vector<std::string>{"On my way!"});
}

TEST_F(Requests, PunctuationOrTheShortcutOfTheRunBeforeTheCursor) {
  h.textEngine->punctCandidates();
  EXPECT_EQ(h.textEngine->candidates()->length(), 10);
  EngineHarness g("see you l8r");
  g.textEngine->updateLexicon(lexicon({{"L8R", "later"}}));
  g.textEngine->punctCandidates();
  // The key "L8R" matches the typed "l8r" whatever the case, and its expansion takes the place of
  // the ten punctuation marks. The original entry keeps the spelling in the field.
  EXPECT_EQ(g.candidateTexts(), std::vector<std::string>{"later"});
  EXPECT_EQ(g.textEngine->candidates()->originalEntry->text, "l8r");
}

TEST_F(Requests, NextWordsFollowTheLastWordOfTheSentence) {
  h.engine->nextWords = makeResults({"you", "we"});
  h.textEngine->predictNextWord();
  EXPECT_EQ(h.engine->nextWordContexts.back(), "");
  EngineHarness g("Hi. thank ");
  g.setSetting(OrvalaSetting::EmojiPrediction, false);
  g.engine->nextWords = makeResults({"you"});
  g.textEngine->predict();
  // The context starts after the full stop and drops the trailing space, so "Hi. thank " gives
  // "thank".
  EXPECT_EQ(g.engine->nextWordContexts.back(), "thank");
  EXPECT_TRUE(g.engine->emojiInputs.empty());
  EXPECT_EQ(g.candidateTexts(), std::vector<std::string>{"you"});
}

TEST_F(Requests, EmojiPredictionsForTheBoard) {
  EngineHarness g("I love pizz");
  g.engine->emoji = makeResults({"🍕", "❤️"});
  std::optional<std::vector<std::string>> got;
  int calls = 0;
  g.textEngine->predictEmoji([&](std::optional<std::vector<std::string>> emoji) {
    ++calls;
    got = std::move(emoji);
  });
  EXPECT_EQ(g.engine->emojiInputs.back(), "I love pizz");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, (std::vector<std::string>{"🍕", "❤️"}));
  g.engine->emoji = makeResults({});
  g.textEngine->predictEmoji([&](std::optional<std::vector<std::string>> emoji) {
    ++calls;
    got = std::move(emoji);
  });
  // An empty result still calls the callback, with no value, whereas a null result does not call
  // it at all: `calls` goes to 2 here and stays there.
  EXPECT_EQ(got, std::nullopt);
  g.engine->emoji = nullptr;
  g.textEngine->predictEmoji([&](std::optional<std::vector<std::string>>) { ++calls; });
  EXPECT_EQ(calls, 2);
  // The candidate bar's emoji use the text before the word.
  g.engine->emoji = makeResults({"🍕"});
  g.textEngine->predictEmoji(false);
  EXPECT_EQ(g.engine->emojiInputs.back(), "I love ");
  EXPECT_EQ(g.candidateTexts(), std::vector<std::string>{"🍕"});
}

}  // namespace
}  // namespace orvala::testing
