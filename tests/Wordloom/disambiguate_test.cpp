// The tap search on a small fixture lexicon: exact taps, mistyped, extra and missing taps, two-word
// readings, precise and shifted taps, emoji synonyms, the budget and termination.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "Wordloom/disambigtools/src/hmm.h"
#include "Wordloom/disambigtools/src/unigram.h"
#include "Wordloom/support/SearchTestSupport.h"

using namespace searchtest;

namespace {

class SearchTest : public ::testing::TestWithParam<bool> {
 protected:
  SearchTest() : fixture(GetParam()) {}
  void SetUp() override { ASSERT_EQ(fixture.load(), FE_OK); }
  Fixture fixture;
};

std::string modeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "TwoD" : "OneD"; }

INSTANTIATE_TEST_SUITE_P(Modes, SearchTest, ::testing::Bool(), modeName);

float scoreOf(const FeDisambiguatorResults* results, const std::string& text) {
  const int i = indexOf(results, text);
  return i >= 0 ? results->results[i]->score : -1.0f;
}

bool anyResultHasASpace(const FeDisambiguatorResults* results) {
  for (int i = 0; i < results->count; ++i) {
    if (textAt(results, i).find(' ') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

TEST_P(SearchTest, ExactTapsGiveTheWordFirst) {
  for (const char* word :
       {"hello", "keyboard", "wonderful", "great", "computer", "cat", "the", "question", "something", "a"}) {
    Results results = fixture.searchWord(word);
    ASSERT_NE(results, nullptr);
    ASSERT_GT(results->count, 0) << word;
    EXPECT_EQ(textAt(results.get(), 0), word) << listing(results.get());
    EXPECT_STREQ(results->literalText, word);
    EXPECT_GT(results->literalScore, 0.0f);
    EXPECT_STREQ(results->language, "en");
    EXPECT_LE(results->count, 10);
    for (int i = 1; i < results->count; ++i) {
      EXPECT_GE(results->results[i - 1]->score, results->results[i]->score);
    }
  }
}

TEST_P(SearchTest, OneWrongExtraOrMissingTapStillFindsTheWord) {
  struct Case {
    const char* typed;
    const char* meant;
  };
  const Case cases[] = {
      {"wonderzul", "wonderful"}, {"keyboaqd", "keyboard"},  {"computrr", "computer"},    {"wonderfull", "wonderful"},
      {"keybboard", "keyboard"},  {"computerr", "computer"}, {"wondrful", "wonderful"},   {"keybard", "keyboard"},
      {"comuter", "computer"},    {"beautifl", "beautiful"}, {"somethinng", "something"}, {"questiom", "question"},
  };
  for (const Case& c : cases) {
    Results results = fixture.searchWord(c.typed);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(indexOf(results.get(), c.meant), 0) << c.typed << ": " << listing(results.get());
    EXPECT_STREQ(results->literalText, c.typed);
  }
}

TEST_P(SearchTest, ATwoWordReadingScoresAsTheProductOfItsWordsAndTheSmartSpaceWeight) {
  Taps joined = fixture.taps("goodday");
  Results split = fixture.search(joined.get(), true);
  ASSERT_NE(split, nullptr);
  ASSERT_GE(indexOf(split.get(), "good day"), 0) << listing(split.get());
  EXPECT_EQ(split->nSpaceSplits, 6);

  Results good = fixture.searchWord("good");
  Results day = fixture.searchWord("day");
  const float expected = scoreOf(good.get(), "good") * scoreOf(day.get(), "day") * 0.01f;
  EXPECT_NEAR(scoreOf(split.get(), "good day"), expected, expected * 1e-4f);

  Results plain = fixture.search(joined.get(), false);
  EXPECT_FALSE(anyResultHasASpace(plain.get())) << listing(plain.get());
  EXPECT_EQ(plain->nSpaceSplits, 0);
}

TEST_P(SearchTest, ATapThatMayBeASpaceIsReadAsTheSpace) {
  Taps taps = fixture.taps("goodxday");
  taps->inputs[4].spaceWeight = 0.5f;
  Results results = fixture.search(taps.get(), true);
  ASSERT_NE(results, nullptr);
  Results good = fixture.searchWord("good");
  Results day = fixture.searchWord("day");
  const float expected = scoreOf(good.get(), "good") * scoreOf(day.get(), "day") * 0.5f;
  EXPECT_NEAR(scoreOf(results.get(), "good day"), expected, expected * 1e-4f) << listing(results.get());
}

// A typed apostrophe joins letters and a letter chosen exactly is the user's: neither is read as
// the space of a two-word reading, and no reading puts the apostrophe at the edge of a word.
TEST_P(SearchTest, AnExactMarkOrLetterIsNeitherTheSpaceNorAtTheEdgeOfAWordOfTwo) {
  for (const UChar32 exact : {UChar32{'\''}, UChar32{0xE9}}) {
    SCOPED_TRACE(exact);
    Taps taps = fixture.taps("goodxday");
    taps->inputs[4] = {FE_POSITION_NOT_ON_LAYOUT, static_cast<int>(exact), 0.5f, {}};
    Results results = fixture.search(taps.get(), true);
    ASSERT_NE(results, nullptr);
    EXPECT_LT(indexOf(results.get(), "good day"), 0) << listing(results.get());
    for (int i = 0; i < results->count; ++i) {
      const std::string text = textAt(results.get(), i);
      EXPECT_EQ(text.find(" '"), std::string::npos) << listing(results.get());
      EXPECT_EQ(text.find("' "), std::string::npos) << listing(results.get());
    }
  }
}

TEST_P(SearchTest, PreciseAndShiftedTapsShapeTheResults) {
  // Every tap names its letter: the search places them on their keys itself.
  Taps precise(feUserInputGroupCreate(5, ""));
  const char* letters = "hello";
  for (int i = 0; i < 5; ++i) precise->inputs[i].preciseChar = letters[i];
  Results fromPrecise = fixture.search(precise.get());
  ASSERT_NE(fromPrecise, nullptr);
  ASSERT_GT(fromPrecise->count, 0);
  EXPECT_EQ(textAt(fromPrecise.get(), 0), "hello") << listing(fromPrecise.get());

  Results shifted = fixture.searchWord("Hello");
  ASSERT_GT(shifted->count, 0);
  EXPECT_EQ(textAt(shifted.get(), 0), "Hello") << listing(shifted.get());
}

TEST_P(SearchTest, EmojiSynonymsFollowTheirWordWhenAsked) {
  Taps taps = fixture.taps("pizza");
  Results with = fixture.search(taps.get(), false, 10.0, true);
  ASSERT_NE(with, nullptr);
  const int word = indexOf(with.get(), "pizza");
  const int emoji = indexOf(with.get(), "\xF0\x9F\x8D\x95");
  ASSERT_GE(word, 0) << listing(with.get());
  ASSERT_EQ(emoji, word + 1) << listing(with.get());
  EXPECT_TRUE(with->results[emoji]->isEmoji);
  EXPECT_FALSE(with->results[word]->isEmoji);
  EXPECT_FLOAT_EQ(with->results[emoji]->score, with->results[word]->score * 0.999f);

  Results without = fixture.search(taps.get(), false, 10.0, false);
  EXPECT_EQ(indexOf(without.get(), "\xF0\x9F\x8D\x95"), -1);
}

TEST_P(SearchTest, ABudgetOfZeroGivesOnlyTheLiteralReadingAndNumbers) {
  const int64_t before = fixture.engine()->candidatesEvaluated;
  for (double budget : {0.0, -1.0}) {
    Taps word = fixture.taps("hello");
    Results none = fixture.search(word.get(), true, budget);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->count, 0) << listing(none.get());
    EXPECT_STREQ(none->literalText, "hello");

    Taps ordinal = fixture.taps("2nd");
    ASSERT_EQ(ordinal->inputs[0].preciseChar, '2');
    Results numbers = fixture.search(ordinal.get(), true, budget);
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(indexOf(numbers.get(), "2nd"), 0) << listing(numbers.get());
    for (int i = 0; i < numbers->count; ++i) {
      EXPECT_EQ(textAt(numbers.get(), i)[0], '2') << listing(numbers.get());
    }
  }
  EXPECT_EQ(fixture.engine()->candidatesEvaluated, before);
}

TEST_P(SearchTest, ATerminationRequestDuringTheSearchReturnsNone) {
  // A termination asked for before a search starts is cleared by it.
  feDisambiguatorRequestTermination(fixture.engine());
  Results unaffected = fixture.searchWord("wonderful");
  ASSERT_NE(unaffected, nullptr);
  EXPECT_EQ(textAt(unaffected.get(), 0), "wonderful");

  // Another thread keeps asking while searches run, as newer requests do. On a loaded machine
  // the asking thread may not run at all during a short search, so searches are repeated (for
  // up to a few seconds) until one runs while it asks: that one must answer none.
  std::atomic<bool> asking{false};
  std::atomic<bool> done{false};
  std::thread requester([&] {
    asking = true;
    while (!done) feDisambiguatorRequestTermination(fixture.engine());
  });
  while (!asking) std::this_thread::yield();
  Taps taps = fixture.taps("wonderfulkeyboard");
  int stopped = 0;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (stopped == 0 && std::chrono::steady_clock::now() < giveUp) {
    FeDisambiguatorResults* results =
        feDisambiguate(fixture.engine(), taps.get(), objectParams(fixture.is2d(), true), 10.0);
    if (results == nullptr) ++stopped;
    feDisambiguatorResultsFree(&results);
  }
  done = true;
  requester.join();
  EXPECT_EQ(stopped, 1);
}

// A held-down key or a pasted run of letters: the search and the literal reading stay linear in
// the taps (a quadratic tap model exhausted memory at 100,000 taps), and a run of omittable
// characters, which may all skip each other, is not scored beyond what any word needs.
TEST_P(SearchTest, HugeTapRunsAreReadLiterallyWithoutExhaustingMemory) {
  const std::string letters(100000, 'a');
  Taps many = fixture.taps(letters.c_str());
  ASSERT_EQ(many->count, 100000);
  Results read = fixture.search(many.get(), true, 0.1);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::string(read->literalText), letters);
  EXPECT_GE(read->literalScore, 0.0f);

  const int apostrophes = 20000;
  Taps precise(feUserInputGroupCreate(apostrophes, ""));
  for (int k = 0; k < apostrophes; ++k) {
    precise->inputs[k] = many->inputs[k];
    precise->inputs[k].preciseChar = '\'';
  }
  Results literal = fixture.search(precise.get(), false, 0.1);
  ASSERT_NE(literal, nullptr);
  EXPECT_EQ(std::string(literal->literalText), std::string(apostrophes, '\''));
  EXPECT_EQ(literal->literalScore, 0.0f);
}

// Below the cap the literal reading is scored by the tap model as before.
TEST_P(SearchTest, ALongButPlausibleReadingIsStillScored) {
  const FeDisambiguateParams params = objectParams(fixture.is2d(), false);
  Taps taps = fixture.taps("wonderfulkeyboard");
  Results results = fixture.search(taps.get());
  ASSERT_NE(results, nullptr);
  EXPECT_GT(results->literalScore, 0.0f);
  EXPECT_FLOAT_EQ(results->literalScore, feHMMEvaluate(&params.hmm1, taps.get(), fixture.layout(), "wonderfulkeyboard",
                                                       nullptr, nullptr, -1.0f, params.aspectRatio));
}

// A word with a letter left out is found by the insertion queries, which need the model to allow
// skips (p3); one with an extra tap by the deletion queries, which need additions (p0). Each must
// run when only the other probability is 0.
TEST_P(SearchTest, EachEditQueryRunsWhenItsOwnProbabilityAllowsIt) {
  struct Case {
    const char* typed;
    bool withoutAdditions;  // p0 = 0, else p3 = 0
  };
  for (const Case& c : {Case{"wonderfl", true}, Case{"wonderfuul", false}}) {
    FeDisambiguateParams params = objectParams(fixture.is2d(), false);
    if (c.withoutAdditions) {
      params.hmm1.p[0] = 0.0f;
    } else {
      feHMMSetPOm(&params.hmm1, 0.0f);
    }
    Taps taps = fixture.taps(c.typed);
    Results results(feDisambiguate(fixture.engine(), taps.get(), params, 10.0));
    ASSERT_NE(results, nullptr);
    EXPECT_GE(indexOf(results.get(), "wonderful"), 0) << c.typed << ": " << listing(results.get());
  }
}

// Learned words with digits and symbols typed from the other key page, several in a row.
TEST_P(SearchTest, WordsWithRunsOfPreciseCharactersAreNotRejected) {
  for (const char* word : {"1990s", "a11", "mp3"}) {
    ASSERT_TRUE(learnWord(fixture.engine(), word, 1, true)) << word;
    Taps taps = fixture.taps(word);
    Results results = fixture.search(taps.get());
    ASSERT_NE(results, nullptr);
    EXPECT_GE(indexOf(results.get(), word), 0) << word << ": " << listing(results.get());
  }
}

// Two modules on different layouts (QWERTY and AZERTY): precise taps take each module's own key
// positions, so a word of the first module scores with the same tap likelihood as it does alone,
// and the second module's results carry the language weights.
TEST(Search, EachModuleReadsPreciseTapsOnItsOwnLayout) {
  Fixture english(true);
  ASSERT_EQ(english.load(), FE_OK);
  const std::string word = "wonderful";
  Taps taps = english.taps(word.c_str());
  for (int k = 0; k < taps->count; ++k) taps->inputs[k].preciseChar = static_cast<unsigned char>(word[k]);
  const FeDisambiguateParams params = objectParams(true, false);
  auto likelihood = [&](const FeDisambiguatorResults* results) {
    const int i = indexOf(results, word);
    return i >= 0 ? results->results[i]->pEgivenW : -1.0f;
  };
  Results alone(feDisambiguate(english.engine(), taps.get(), params, 10.0));
  ASSERT_NE(alone, nullptr);
  ASSERT_GT(likelihood(alone.get()), 0.0f) << listing(alone.get());

  lexicontest::TempDir dir;
  const std::string french = dir.subdir("fr");
  lexicontest::writeReference(french, {{"bonjour", 500, 0}, {"merci", 400, 0}, {"wagon", 300, 0}}, 1);
  const char* rows[] = {"azertyuiop", "qsdfghjklm", "wxcvbn"};
  FeKeyboardLayout* azerty = feKeyboardLayout2DCreateAndFill(3, rows, nullptr, nullptr, "fr", "azerty");
  int err = -1;
  feDisambiguatorAddLanguageModule(english.engine(), azerty, (french + "/main.ver").c_str(),
                                   (french + "/main.db").c_str(), (french + "/reference.ver").c_str(),
                                   (french + "/reference.db").c_str(), nullptr, &err);
  feKeyboardLayoutFree(&azerty);
  ASSERT_EQ(english.engine()->nLanguageModules, 2);
  Results both(feDisambiguate(english.engine(), taps.get(), params, 10.0));
  ASSERT_NE(both, nullptr);
  EXPECT_FLOAT_EQ(likelihood(both.get()), likelihood(alone.get())) << listing(both.get());
  // The caller's taps are left as they were given.
  Taps given = english.taps(word.c_str());
  for (int k = 0; k < taps->count; ++k) {
    EXPECT_EQ(taps->inputs[k].pos.x, given->inputs[k].pos.x) << k;
    EXPECT_EQ(taps->inputs[k].pos.y, given->inputs[k].pos.y) << k;
  }

  // "wagon" from the French module, typed on AZERTY keys, scored with its language weight.
  const std::string wagon = "wagon";
  Taps frenchTaps = english.taps(wagon.c_str());
  for (int k = 0; k < frenchTaps->count; ++k) frenchTaps->inputs[k].preciseChar = static_cast<unsigned char>(wagon[k]);
  Results french2(feDisambiguate(english.engine(), frenchTaps.get(), params, 10.0));
  ASSERT_NE(french2, nullptr);
  const int i = indexOf(french2.get(), wagon);
  ASSERT_GE(i, 0) << listing(french2.get());
  EXPECT_STREQ(french2->results[i]->language, "fr");
  EXPECT_GT(french2->results[i]->pEgivenW, 0.0f);
}

// Which shape queries a search runs: at 4 taps the cube alone, once per iteration; from 5 taps
// also substitution, insertion and deletion, each as deep as the iteration (1, 2, 3 letters).
TEST_P(SearchTest, EditQueriesRunFromFiveTapsAtTheDepthOfEachIteration) {
  auto choose = [](int n, int k) {
    long long c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
  };
  auto boxesOf = [&](const char* word) {
    FeUnigramStore* store = fixture.module()->unigrams;
    const int64_t before = store->boxQueries;
    Taps taps = fixture.taps(word);
    Results results = fixture.search(taps.get());
    EXPECT_NE(results, nullptr);
    return store->boxQueries - before;
  };
  EXPECT_EQ(boxesOf("good"), 3);
  long long expected = 3;
  for (int depth = 1; depth <= 3; ++depth) {
    expected += choose(5, depth)         // substitution: the letters left open
                + choose(5 + depth, 5)   // insertion: the typed letters among the longer word's
                + choose(5, 5 - depth);  // deletion: the typed letters kept
  }
  EXPECT_EQ(boxesOf("hello"), expected);
}

// Taps far off their keys (half a row pitch and more, alternately up and down, and a quarter key
// sideways: outside the first cube) are found only once the cube has widened.
TEST(Search, TapsFarOffTheirKeysAreFoundAsTheCubeWidens) {
  Fixture fixture(true);
  ASSERT_EQ(fixture.load(), FE_OK);
  const float rowPitch = 1.0f / 3.0f;
  const float keyWidth = 1.0f / 10.0f;
  for (const char* word : {"hello", "great", "house", "keyboard", "question", "wonderful"}) {
    for (float off : {0.5f, 0.55f, 0.6f}) {
      Taps taps = fixture.taps(word);
      for (int k = 0; k < taps->count; ++k) {
        taps->inputs[k].pos.y += (k % 2 == 0 ? off : -off) * rowPitch;
        taps->inputs[k].pos.x += (k % 2 == 0 ? 0.25f : -0.25f) * keyWidth;
      }
      Results results = fixture.search(taps.get());
      ASSERT_NE(results, nullptr);
      EXPECT_GE(indexOf(results.get(), word), 0) << word << " off by " << off << ": " << listing(results.get());
    }
  }
}

TEST_P(SearchTest, NoTapsGiveAnEmptyList) {
  Taps none(feUserInputGroupCreate(0, "the"));
  Results results = fixture.search(none.get());
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->count, 0);
  EXPECT_STREQ(results->literalText, "");
}

TEST(Search, AnEngineWithoutModulesGivesAnEmptyList) {
  lexicontest::TempDir dir;
  int err = -1;
  FeDisambiguator* engine = feDisambiguatorCreate(dir.path().c_str(), &err);
  FeKeyboardLayout* layout = makeLayout(false);
  FeUserInputGroup* taps = feWordToInputGroup(layout, "hello", "", 0.0f);
  FeDisambiguatorResults* results = feDisambiguate(engine, taps, objectParams(false, true), 1.0);
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->count, 0);
  EXPECT_STREQ(results->literalText, "");
  EXPECT_EQ(feDisambiguateWord(engine, objectParams(false, true), "hello", "", 1.0), nullptr);
  feDisambiguatorResultsFree(&results);
  feUserInputGroupFree(&taps);
  feKeyboardLayoutFree(&layout);
  feDisambiguatorFree(&engine);
}

TEST(Search, DisambiguateWordTypesTheWordOnTheFirstModule) {
  Fixture fixture(true);
  ASSERT_EQ(fixture.load(), FE_OK);
  Results results(feDisambiguateWord(fixture.engine(), objectParams(true, false), "house", "the", 1.0));
  ASSERT_NE(results, nullptr);
  ASSERT_GT(results->count, 0);
  EXPECT_EQ(textAt(results.get(), 0), "house");
}

TEST(BuildQuery, PreciseTapsTakeTheirKeyOrAreLeftOut) {
  Fixture fixture(true);
  ASSERT_EQ(fixture.load(), FE_OK);
  Taps taps(feUserInputGroupCreate(4, nullptr));
  taps->inputs[0].pos = {true, 0.25f, 0.5f};
  taps->inputs[1].preciseChar = '7';          // not on the letter layout
  taps->inputs[2].preciseChar = 'E';          // found at e
  taps->inputs[3].pos = {false, 0.4f, 0.0f};  // a 1-D tap on the 2-D layout

  float* query = nullptr;
  ASSERT_EQ(buildQuery(taps.get(), fixture.module(), &query), 6);
  FePosition e;
  ASSERT_TRUE(feKeyboardLayoutGetPosition(fixture.layout(), 'e', &e));
  const float expected[6] = {0.25f, 0.5f, e.x, e.y, 0.4f, 0.5f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(query[i], expected[i]) << i;
  EXPECT_TRUE(fePositionIsNotOnLayout(taps->inputs[1].pos));
  EXPECT_FLOAT_EQ(taps->inputs[2].pos.x, e.x);
  free(query);

  Taps digits(feUserInputGroupCreate(2, nullptr));
  digits->inputs[0].preciseChar = '1';
  digits->inputs[1].preciseChar = '2';
  EXPECT_EQ(buildQuery(digits.get(), fixture.module(), &query), 0);
  EXPECT_EQ(query, nullptr);
}

TEST(BuildQuery, OneCoordinatePerTapOnA1DLayout) {
  Fixture fixture(false);
  ASSERT_EQ(fixture.load(), FE_OK);
  Taps taps = fixture.taps("cat");
  float* query = nullptr;
  ASSERT_EQ(buildQuery(taps.get(), fixture.module(), &query), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(query[i], taps->inputs[i].pos.x);
  free(query);
}
