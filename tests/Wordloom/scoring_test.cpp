// Candidate scoring: word probabilities against hand-computed values (with and without n-grams,
// one and two language modules), fitting candidates to the taps, the literal reading, and the
// number and phone-number results.
#include <gtest/gtest.h>

#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/ngram.h"
#include "Wordloom/disambigtools/src/schema.h"
#include "Wordloom/disambigtools/src/scoring.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace {

// The same ratio goes into the parameters and into the direct feHMMEvaluate calls. Expected tap
// likelihoods equal those inside evaluateProbability only while both use this value.
constexpr float kAspect = 2.5f;
// The factor for a word found only as a unigram: three steps down from a 4-gram at 0.4 each, so
// 0.064. A trigram match costs one step (0.4), a bigram match two (0.16) and a 4-gram match none.
const double kB3 = 0.4 * 0.4 * 0.4;  // backoff cubed

// Member order matters: path is initialised from folder, so folder has to be declared first. The
// directory lives as long as this object.
struct TempDir {
  platform::TemporaryDirectory folder{"wordloom-scoring"};
  std::string path = folder.string();
};

using WordList = std::vector<std::pair<const char*, int>>;

// A vocabulary over a fresh lexicon holding `words` with their reference frequencies.
FeVocab* makeVocab(const std::string& path, const WordList& words) {
  // The checks here are EXPECT_ and not ASSERT_, because ASSERT_ returns without a value and
  // cannot be used in a function that returns a pointer. The caller therefore has to test the
  // result, and it owns the vocabulary it gets.
  int err = 0;
  FeLexiconWriter* writer = feLexiconWriterCreate(path.c_str(), &err);
  EXPECT_NE(writer, nullptr);
  for (const auto& [text, freq] : words) EXPECT_GT(feLexiconWriterAddWord(writer, text, freq, 0, &err), 0);
  EXPECT_TRUE(feLexiconWriterFinish(writer, &err));
  feLexiconWriterFree(&writer);
  FeVocab* vocab = feVocabCreateFromFile(path.c_str());
  EXPECT_NE(vocab, nullptr);
  return vocab;
}

// Gives 0 for a word the vocabulary lacks, the same id that history keys hold for an unknown
// token. Two unknown words thus compare equal, so a test that relies on a match should also check
// that the id is not 0.
int idOf(FeVocab* vocab, const char* text) {
  FeVocabEntry* e = feVocabMatch(vocab, text, true);
  const int id = e != nullptr ? e->wordID : 0;
  feVocabEntryFree(&e);
  return id;
}

// Owns writable copies of the words, since the history functions take char* rather than const
// char*. The destructor frees those copies, so pass the object by reference or through data(): a
// copied Tokens would share the same pointers.
struct Tokens {
  std::vector<char*> tokens;
  explicit Tokens(std::initializer_list<const char*> words) {
    for (const char* w : words) tokens.push_back(strdup(w));
  }
  ~Tokens() {
    for (char* t : tokens) free(t);
  }
  char* const* data() const { return tokens.data(); }
  int count() const { return static_cast<int>(tokens.size()); }
};

// The accented word is split into two literals because a hex escape takes in every hex digit that
// follows it. Written in one piece, the "c" of "clair" would become part of \xA9.
const WordList kEnglish = {{"the", 5000},
                           {"cat", 300},
                           {"sat", 200},
                           {"on", 1000},
                           {"mat", 100},
                           {"dog", 400},
                           {"\xC3\xA9"
                            "clair",
                            50}};
// The divisor of every English unigram in the expected values, 7050. It is summed by hand, so a
// change to a frequency in kEnglish has to be made here too.
const int kEnglishTotal = 5000 + 300 + 200 + 1000 + 100 + 400 + 50;

// Builds a new English module, lexicon and parameter set for each test, so a test may teach the
// vocabulary words or change params without affecting the next one. No n-grams are loaded unless
// the test calls storeNgrams.
class Scoring : public ::testing::Test {
 protected:
  void SetUp() override {
    module.layout = feBasic2dQwertyLayout();
    module.vocab = makeVocab(dir.path + "/en.db", kEnglish);
    ASSERT_NE(module.vocab, nullptr);
    // Borrowed from the vocabulary. TearDown frees the vocabulary and does not release this
    // pointer separately.
    module.database = module.vocab->database;
    params = feInitializeSimpleDisambiguateParams(1.0f / 26, 1.0f / 26, kAspect, 0.01f, 0.0f, 0.0f, 0.0f);
  }
  // Runs before the fixture's members are destroyed, so the vocabulary is released while the
  // temporary directory holding its file still exists. In tests that stored no n-grams the first
  // call gets a pointer to null.
  void TearDown() override {
    feNgramStoreFree(&module.ngrams);
    feVocabFree(&module.vocab);
    feKeyboardLayoutFree(&module.layout);
  }
  // The caller owns the entry and has to release it with feVocabEntryFree.
  FeVocabEntry* entry(const char* text) { return feVocabMatch(module.vocab, text, true); }

  // An n-gram store holding the given word n-grams (texts, oldest first) with log-probabilities.
  void storeNgrams(const std::vector<std::pair<std::vector<const char*>, float>>& ngrams) {
    // Call this at most once per test, since it overwrites module.ngrams, and only with words from
    // kEnglish, since others would get id 0. It returns void so that ASSERT_ can be used, but a
    // failed ASSERT_ leaves only this helper and the test goes on.
    std::vector<FeNgram*> keys;
    std::vector<float> values;
    for (const auto& [words, value] : ngrams) {
      FeNgram* key = feNgramCreate(static_cast<uint32_t>(words.size()));
      // Slot 0 of a key is its length, so the word ids start at slot 1. "the cat" becomes [2, id
      // of the, id of cat].
      for (size_t i = 0; i < words.size(); ++i) key[i + 1] = idOf(module.vocab, words[i]);
      keys.push_back(key);
      values.push_back(value);
    }
    module.ngrams = feNgramStoreCreate(static_cast<int>(keys.size()), 3, 2);
    ASSERT_NE(module.ngrams, nullptr);
    ASSERT_TRUE(feNgramStoreFill(module.ngrams, static_cast<int>(keys.size()), keys.data(), values.data()));
    // The keys can go once the store is filled, because later lookups do not use these arrays.
    for (FeNgram* k : keys) feNgramFree(&k);
  }

  // Declared before module so that it is destroyed after it.
  TempDir dir;
  // Zero-initialised, so ngrams starts as null and word probabilities fall back to unigrams.
  FeLanguageModule module = {};
  FeDisambiguateParams params = {};
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// History keys

TEST_F(Scoring, HistoryKeysTakeTheLastTokensAndLowerTheFirstLetterOnRequest) {
  Tokens tokens({"dog", "The",
                 "\xC3\x89"
                 "clair",
                 "cat"});
  // The length counts the candidate's slot as well: 5 means four history tokens plus the
  // candidate, whose id is given here as 0.
  FeNgram* all = ngramFromHistory(&module, tokens.data(), tokens.count(), 0, 5, false);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all[0], 5u);
  EXPECT_EQ(all[1], (uint32_t)idOf(module.vocab, "dog"));
  EXPECT_EQ(all[2], 0u);  // "The" is not a word as typed
  EXPECT_EQ(all[3], 0u);
  EXPECT_EQ(all[4], (uint32_t)idOf(module.vocab, "cat"));
  EXPECT_EQ(all[5], 0u);
  feNgramFree(&all);

  // Lower-casing maps the whole first character: "É" (two bytes) becomes "é".
  FeNgram* lowered = ngramFromHistory(&module, tokens.data(), tokens.count(), 77, 4, true);
  ASSERT_NE(lowered, nullptr);
  // Length 4 leaves room for three tokens, so the oldest one, "dog", drops out and the key is [4,
  // the, éclair, cat, 77].
  EXPECT_EQ(lowered[0], 4u);
  EXPECT_EQ(lowered[1], (uint32_t)idOf(module.vocab, "the"));
  EXPECT_EQ(lowered[2], (uint32_t)idOf(module.vocab,
                                       "\xC3\xA9"
                                       "clair"));
  // Rules out a match of two zeros in the check above, which would also pass if neither lookup
  // found the word.
  EXPECT_NE(lowered[2], 0u);
  EXPECT_EQ(lowered[3], (uint32_t)idOf(module.vocab, "cat"));
  EXPECT_EQ(lowered[4], 77u);

  // Six slots would need five history tokens and there are only four. The result is null rather
  // than a shorter or padded key.
  EXPECT_EQ(ngramFromHistory(&module, tokens.data(), tokens.count(), 0, 6, false), nullptr);

  // Shortens the key from its old end and replaces the candidate: [4, the, éclair, cat, 77] cut to
  // length 3 with candidate 9 gives [3, éclair, cat, 9].
  FeNgram* tail = ngramFromBaseNgram(lowered, 3, 9);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail[0], 3u);
  EXPECT_EQ(tail[1], lowered[2]);
  EXPECT_EQ(tail[2], lowered[3]);
  EXPECT_EQ(tail[3], 9u);
  feNgramFree(&tail);
  // A key of length 4 cannot be extended to 5, so this too gives null.
  EXPECT_EQ(ngramFromBaseNgram(lowered, 5, 9), nullptr);
  feNgramFree(&lowered);
}

// ---------------------------------------------------------------------------------------------
// Word probability

TEST_F(Scoring, WordProbabilityWithoutNgramsAndWithUserFrequency) {
  FeVocabEntry* cat = entry("cat");
  ASSERT_NE(cat, nullptr);
  // The reference frequency and the user's own frequency each carry half the weight. With nothing
  // learned only the first half counts: 300 / 7050 is about 0.04255, times 0.064 and 0.5 gives
  // about 0.00136.
  const double unigram = 300.0 / kEnglishTotal;
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, nullptr, nullptr), 0.5 * unigram * kB3, 1e-9);
  feVocabEntryFree(&cat);

  // The user typed "cat" three times and "dog" twice: user total 5, below the floor of 1000.
  feVocabLearn(module.vocab, "cat", 3);
  feVocabLearn(module.vocab, "dog", 2);
  // Looked up again so that mutableFreq holds the learned count, which the next check confirms
  // before the user half is computed from it.
  cat = entry("cat");
  ASSERT_EQ(cat->mutableFreq, 3);
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, nullptr, nullptr),
              0.5 * unigram * kB3 + 0.5 * 3.0 / 1000.0 * kB3, 1e-9);
  // Above the floor the user total divides.
  params.userTotalFloor = 2;
  // With the floor at 2 the real user total of 5 is the divisor, so the user half rises from 0.5 *
  // 0.003 * 0.064 to 0.5 * 0.6 * 0.064, or 0.0192.
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, nullptr, nullptr),
              0.5 * unigram * kB3 + 0.5 * 3.0 / 5.0 * kB3, 1e-9);
  feVocabEntryFree(&cat);
}

TEST_F(Scoring, WordProbabilityBacksOffThroughTheNgramOrders) {
  // The values are natural logarithms, as the expected values undo them with exp. The lookup
  // climbs from the bigram to longer orders and stops at the first one missing, which is why the
  // stored "on the sat" has no effect.
  storeNgrams({{{"the", "cat"}, -1.5f},
               {{"the", "mat"}, -2.0f},
               {{"on", "the", "mat"}, -0.7f},
               {{"sat", "on", "the", "mat"}, -0.3f},
               {{"on", "the", "sat"}, -0.1f}});  // no bigram "the sat": never reached
  const double logB = std::log(0.4);
  struct Case {
    std::vector<const char*> context;
    const char* word;
    double expectedP;  // before the user mix
  };
  // "on the mat" matches as a trigram, one step below the top: exp(-0.7) * 0.4, about 0.199. "dog
  // the mat" has only its bigram: exp(-2.0) * 0.16, about 0.0217. In the five-word case "cat" is
  // too old to matter and the 4-gram "sat on the mat" applies without a penalty. "on the sat" and
  // the empty context both end at the unigram.
  const std::vector<Case> cases = {
      {{"the"}, "cat", std::exp(-1.5 + 2 * logB)},
      {{"on", "the"}, "mat", std::exp(-0.7 + 1 * logB)},
      {{"cat", "sat", "on", "the"}, "mat", std::exp(-0.3)},
      {{"dog", "the"}, "mat", std::exp(-2.0 + 2 * logB)},
      {{"cat"}, "mat", 100.0 / kEnglishTotal * kB3},
      {{"on", "the"}, "sat", 200.0 / kEnglishTotal * kB3},
      {{}, "cat", 300.0 / kEnglishTotal * kB3},
  };
  for (const Case& c : cases) {
    std::string name = c.word;
    for (const char* w : c.context) name = std::string(w) + " " + name;
    SCOPED_TRACE(name);
    std::vector<char*> tokens;
    // The pointers refer to string literals, so this relies on ngramFromHistory not writing to its
    // tokens. Nothing here needs freeing, unlike with Tokens.
    for (const char* w : c.context) tokens.push_back(const_cast<char*>(w));
    // One slot more than the context has tokens, for the candidate. An empty context gives a key
    // of length 1 with no history in it.
    FeNgram* history = ngramFromHistory(&module, tokens.data(), (int)tokens.size(), 0, (int)tokens.size() + 1, false);
    FeVocabEntry* e = entry(c.word);
    const float pW = languageModelEvaluate(&module, &params, e, history, nullptr);
    // Nothing has been learned in this test, so only the reference half counts. The tolerance is
    // relative because the expected values range from about 0.002 to 0.74.
    EXPECT_NEAR(pW, 0.5 * c.expectedP, 1e-4 * c.expectedP);
    feVocabEntryFree(&e);
    feNgramFree(&history);
  }
}

TEST_F(Scoring, WordProbabilityTakesTheBetterOfTwoHistories) {
  storeNgrams({{{"the", "cat"}, -1.5f}, {{"dog", "cat"}, -0.5f}});
  Tokens tokens({"The"});
  // "The" is unknown as typed and gets id 0, so this history finds no bigram. Only the lower-cased
  // one reaches "the cat".
  FeNgram* asTyped = ngramFromHistory(&module, tokens.data(), 1, 0, 2, false);
  FeNgram* lowered = ngramFromHistory(&module, tokens.data(), 1, 0, 2, true);
  FeVocabEntry* cat = entry("cat");
  // The larger probability is taken, not a sum or an average: exp(-1.5) * 0.16 * 0.5, about
  // 0.0179, whichever argument holds the useful history.
  const double expected = 0.5 * std::exp(-1.5 + 2 * std::log(0.4));
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, asTyped, lowered), expected, 1e-4 * expected);
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, lowered, asTyped), expected, 1e-4 * expected);

  Tokens dog({"dog"});
  FeNgram* dogHistory = ngramFromHistory(&module, dog.data(), 1, 0, 2, false);
  // Here both histories have a bigram with "cat", and "dog cat" wins with about 0.0485 against
  // 0.0179 for "the cat".
  const double better = 0.5 * std::exp(-0.5 + 2 * std::log(0.4));
  EXPECT_NEAR(languageModelEvaluate(&module, &params, cat, lowered, dogHistory), better, 1e-4 * better);
  feNgramFree(&dogHistory);
  feVocabEntryFree(&cat);
  feNgramFree(&asTyped);
  feNgramFree(&lowered);
}

// Successive words are scored against keys kept from the previous histories: each step below
// changes what the keys must be (another history, one edited in place, a second history, the
// store refilled with new hash parameters), and a kept key would give the previous answer.
TEST_F(Scoring, WordProbabilityFollowsEveryChangeOfHistoryAndStore) {
  storeNgrams({{{"the", "cat"}, -1.5f}, {{"dog", "cat"}, -0.5f}, {{"on", "the", "cat"}, -0.2f}});
  const double logB = std::log(0.4);
  const uint32_t the = idOf(module.vocab, "the");
  const uint32_t dog = idOf(module.vocab, "dog");
  const uint32_t on = idOf(module.vocab, "on");
  const uint32_t cat = idOf(module.vocab, "cat");
  // [length, ids..., candidate slot]
  const std::vector<FeNgram> none;
  struct Case {
    const char* name;
    std::vector<FeNgram> history1;
    std::vector<FeNgram> history2;  // empty: none
    double expectedP;
  };
  // The last slot of each history stays 0, since the candidate's id comes from word. In the case
  // with two trigram histories the first finds only "dog cat" (about 0.097) and the second finds
  // "on the cat" (about 0.327), so the second has to win. "cat cat" has no bigram, which makes the
  // case after it check that a miss leaves nothing behind.
  const std::vector<Case> cases = {
      {"the cat", {2, the, 0}, none, std::exp(-1.5 + 2 * logB)},
      {"dog cat", {2, dog, 0}, none, std::exp(-0.5 + 2 * logB)},
      {"on the cat", {3, on, the, 0}, none, std::exp(-0.2 + logB)},
      {"the cat, or dog cat", {2, the, 0}, {2, dog, 0}, std::exp(-0.5 + 2 * logB)},
      {"dog cat twice", {2, dog, 0}, {2, dog, 0}, std::exp(-0.5 + 2 * logB)},
      {"on dog cat, or on the cat", {3, on, dog, 0}, {3, on, the, 0}, std::exp(-0.2 + logB)},
      {"cat cat", {2, cat, 0}, none, 300.0 / kEnglishTotal * kB3},
      {"the cat again", {2, the, 0}, none, std::exp(-1.5 + 2 * logB)},
  };
  FeVocabEntry* word = entry("cat");
  ASSERT_NE(word, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float pW = languageModelEvaluate(&module, &params, word, c.history1.data(),
                                           c.history2.empty() ? nullptr : c.history2.data());
    EXPECT_NEAR(pW, 0.5 * c.expectedP, 1e-4 * c.expectedP);
  }

  // The same history, edited in place.
  std::vector<FeNgram> history = {2, the, 0};
  const double theCat = std::exp(-1.5 + 2 * logB);
  EXPECT_NEAR(languageModelEvaluate(&module, &params, word, history.data(), nullptr), 0.5 * theCat, 1e-4 * theCat);
  // The address and the length stay the same and only the id changes, so kept keys have to be
  // compared by content and not by pointer.
  history[1] = dog;
  const double dogCat = std::exp(-0.5 + 2 * logB);
  EXPECT_NEAR(languageModelEvaluate(&module, &params, word, history.data(), nullptr), 0.5 * dogCat, 1e-4 * dogCat);

  // The same store, filled again: new hash parameters and a new value for the same key.
  FeNgram* key = feNgramCreate(2);
  key[1] = dog;
  key[2] = cat;
  const float value = -0.1f;
  ASSERT_TRUE(feNgramStoreFill(module.ngrams, 1, &key, &value));
  feNgramFree(&key);
  const double refilled = std::exp(-0.1 + 2 * logB);
  // history still holds "dog" from the edit above, so the probability moves from exp(-0.5) * 0.16
  // to exp(-0.1) * 0.16, about 0.145.
  EXPECT_NEAR(languageModelEvaluate(&module, &params, word, history.data(), nullptr), 0.5 * refilled, 1e-4 * refilled);
  feVocabEntryFree(&word);
}

TEST_F(Scoring, LanguageWeightsOfOneAndTwoModules) {
  FeDisambiguator engine{};
  FeLanguageModule* modules[2] = {&module, nullptr};
  engine.languageModules = modules;
  engine.nLanguageModules = 1;
  Tokens context({"the", "cat"});
  float* one = evaluateNextLangProb(&engine, &params, context.data(), context.count());
  ASSERT_NE(one, nullptr);
  // With a single module there is nothing to weigh, so the result is exactly 1 whatever the
  // context. The array belongs to the caller, who releases it with free.
  EXPECT_EQ(one[0], 1.0f);
  free(one);

  // A French module that knows "cat" (rarely) and not "the"; the user has typed "chat".
  FeLanguageModule french = {};
  french.layout = feDefaultLayoutForLang("fr");
  french.vocab = makeVocab(dir.path + "/fr.db", {{"le", 3000}, {"chat", 500}, {"cat", 20}});
  french.database = french.vocab->database;
  // A count of 4 is below the user floor of 1000, which gives the 4 / 1000 term in frEvidence. The
  // 3520 beside it is this lexicon's total, 3000 + 500 + 20.
  feVocabLearn(french.vocab, "cat", 4);
  modules[1] = &french;
  engine.nLanguageModules = 2;

  // The tokens "the" and "cat" weigh 0.9 and 0.81, normalised to about 0.526 and 0.474.
  const double w1 = 0.9 / (0.9 + 0.81), w2 = 0.81 / (0.9 + 0.81);
  const double enEvidence = w1 * 0.5 * 5000.0 / kEnglishTotal * kB3 + w2 * 0.5 * 300.0 / kEnglishTotal * kB3;
  // Has no w1 term, because "the" is not in the French vocabulary and adds nothing.
  const double frEvidence = w2 * (0.5 * 20.0 / 3520 * kB3 + 0.5 * 4.0 / 1000 * kB3);
  // Each language keeps 0.9 of its own evidence and takes 0.1 of the other's, so one without
  // evidence does not drop to zero while the other has some. With these figures English gets about
  // 0.891 and French about 0.109.
  const double en = 0.9 * enEvidence + 0.1 * frEvidence, fr = 0.1 * enEvidence + 0.9 * frEvidence;
  float* two = evaluateNextLangProb(&engine, &params, context.data(), context.count());
  ASSERT_NE(two, nullptr);
  EXPECT_NEAR(two[0], en / (en + fr), 1e-6);
  EXPECT_NEAR(two[1], fr / (en + fr), 1e-6);
  EXPECT_NEAR(two[0] + two[1], 1.0, 1e-6);

  // The score of "mat" in each module is its weight x pW x the tap likelihood.
  FeUserInputGroup* taps = feWordToInputGroup(module.layout, "mat", nullptr, 0);
  FeVocabEntry* mat = entry("mat");
  float pW = 0, pE = 0, pE2 = 0;
  // A bound of -1 switches off early rejection. The call takes no language weight, so that factor
  // has to be applied to the score it returns.
  const float score = evaluateProbability(&module, taps, &params, nullptr, nullptr, mat, &pW, &pE, -1, &pE2);
  EXPECT_NEAR(pW, 0.5 * 100.0 / kEnglishTotal * kB3, 1e-9);
  EXPECT_FLOAT_EQ(score * two[0], two[0] * pW * pE);
  feVocabEntryFree(&mat);
  feUserInputGroupFree(&taps);
  free(two);

  // A capitalised token counts through its lower-case form; no evidence at all splits evenly.
  Tokens capital({"The"});
  float* fromCapital = evaluateNextLangProb(&engine, &params, capital.data(), 1);
  // French knows neither "The" nor "the", so its evidence is 0 and only the 0.9 / 0.1 mix is left:
  // 0.9 for English, 0.1 for French.
  EXPECT_NEAR(fromCapital[0], 0.9, 1e-6);
  free(fromCapital);
  Tokens unknown({"zzz"});
  float* even = evaluateNextLangProb(&engine, &params, unknown.data(), 1);
  EXPECT_FLOAT_EQ(even[0], 0.5f);
  EXPECT_FLOAT_EQ(even[1], 0.5f);
  free(even);
  // A null context with count 0 is valid input and splits evenly, like a context of unknown words.
  float* none = evaluateNextLangProb(&engine, &params, nullptr, 0);
  EXPECT_FLOAT_EQ(none[0], 0.5f);
  free(none);

  // The database goes with the vocabulary, and this module was given no n-gram store. The engine
  // lives on the stack and only points at the modules, so it needs no release.
  feVocabFree(&french.vocab);
  feKeyboardLayoutFree(&french.layout);
}

// ---------------------------------------------------------------------------------------------
// Score

TEST_F(Scoring, ScoreMixesBothTapModelsAndStopsEarly) {
  FeUserInputGroup* taps = feWordToInputGroup(module.layout, "cat", nullptr, 0);
  FeVocabEntry* cat = entry("cat");
  const float pWExpected = languageModelEvaluate(&module, &params, cat, nullptr, nullptr);
  const float l1 = feHMMEvaluate(&params.hmm1, taps, module.layout, "cat", nullptr, nullptr, -1, kAspect);
  const float l2 = feHMMEvaluate(&params.hmm2, taps, module.layout, "cat", nullptr, nullptr, -1, kAspect);
  ASSERT_GT(l1, 0);
  ASSERT_GT(l2, 0);
  // The two likelihoods have to differ, or the checks below could not tell the mixed score from
  // the score of a single model.
  ASSERT_NE(l1, l2);

  float pW = 0, pE = 0, pE2 = 0;
  EXPECT_FLOAT_EQ(evaluateProbability(&module, taps, &params, nullptr, nullptr, cat, &pW, &pE, -1, &pE2),
                  pWExpected * l1);
  EXPECT_EQ(pW, pWExpected);
  EXPECT_EQ(pE, l1);
  EXPECT_EQ(pE2, 0.0f);  // hmm2 is not evaluated with tight weight 0

  params.tightWeight = 0.25f;
  // The weight is shared between the models as (1 - tightWeight) * l1 + tightWeight * l2, and the
  // mix is then multiplied by the word probability.
  EXPECT_FLOAT_EQ(evaluateProbability(&module, taps, &params, nullptr, nullptr, cat, &pW, &pE, -1, &pE2),
                  pWExpected * (0.75f * l1 + 0.25f * l2));
  EXPECT_EQ(pE2, l2);
  // Both tap models stop early: rejected.
  EXPECT_EQ(
      evaluateProbability(&module, taps, &params, nullptr, nullptr, cat, nullptr, nullptr, pWExpected * 0.5f, nullptr),
      -1.0f);
  // With tight weight 0 an early exit of the tap model scores 0, not -1.
  params.tightWeight = 0;
  // Half of pWExpected is a bound that the word probability itself passes, so the cut-off has to
  // come from the tap model. Output pointers that are not wanted may be null.
  EXPECT_EQ(
      evaluateProbability(&module, taps, &params, nullptr, nullptr, cat, nullptr, &pE, pWExpected * 0.5f, nullptr),
      0.0f);
  // The early exit shows up in pE, while the score is a plain 0.
  EXPECT_EQ(pE, -1.0f);
  // A word probability below the bound is rejected before the tap model runs.
  EXPECT_EQ(evaluateProbability(&module, taps, &params, nullptr, nullptr, cat, nullptr, &pE, pWExpected * 2, nullptr),
            -1.0f);
  feVocabEntryFree(&cat);
  feUserInputGroupFree(&taps);
}

// ---------------------------------------------------------------------------------------------
// Fitting candidates to the taps

namespace {
// Taps at the keys of `keys` on `layout`; '^' shifts the next tap, '!' makes the next code point
// (UTF-8) a precise tap.
FeUserInputGroup* makeTaps(const FeKeyboardLayout* layout, const std::string& keys) {
  // "!2!1st" gives four taps: precise 2, precise 1, then the s and t keys. The marks '^' and '!'
  // cannot be tapped themselves. The caller frees the group.
  std::vector<FeUserInput> inputs;
  bool shift = false, precise = false;
  for (int32_t i = 0; i < (int32_t)keys.size();) {
    UChar32 c;
    // Advances i past a whole code point, so the loop header has no increment and a multi-byte
    // character makes one tap.
    U8_NEXT(keys.c_str(), i, (int32_t)keys.size(), c);
    if (c == '^') {
      shift = true;
      continue;
    }
    if (c == '!') {
      precise = true;
      continue;
    }
    // Starts off the layout, and a precise tap stays there because it has a character and no
    // position. Other taps must have a key on the layout, or the check below fails.
    FeUserInput in = {FE_POSITION_NOT_ON_LAYOUT, 0, 0, {}};
    if (precise)
      in.preciseChar = c;
    else
      EXPECT_TRUE(feKeyboardLayoutGetPosition(layout, c, &in.pos));
    in.modifier.shifted = shift;
    inputs.push_back(in);
    // Both marks apply to one tap only. They last through a following mark, so '^' and '!' can be
    // combined.
    shift = precise = false;
  }
  FeUserInputGroup* g = feUserInputGroupCreate((int)inputs.size(), nullptr);
  for (size_t i = 0; i < inputs.size(); ++i) g->inputs[i] = inputs[i];
  return g;
}
}  // namespace

TEST_F(Scoring, CandidatesTakeTheCaseAndPreciseCharactersOfTheTaps) {
  FeKeyboardLayout* turkish = feDefaultLayoutForLang("tr");
  struct Case {
    const char* word;
    const char* taps;
    bool accepted;
    const char* text;
    bool turkishLayout = false;
  };
  // Capitals may change the length: ß becomes SS, so "straße" gives "STRASSE", with the untapped
  // letters following the all-shifted taps. The layout decides how i is capitalised. A precise é
  // matches the É of "Émile", and the word keeps its own case. In the last case a word of one byte
  // grows to 21, five characters of four bytes plus the letter, so the text cannot be edited
  // within its old length.
  const std::vector<Case> cases = {
      {"hello", "helli", true, "hello"},
      {"hello", "^hello", true, "Hello"},
      {"hello", "^h^e^l", true, "HELLO"},  // all shifted, fewer taps than letters
      {"hello", "^hel", true, "Hello"},    // the rest follows the unshifted taps
      {"hello", "he^ll", true, "heLlo"},
      {"caf\xC3\xA9", "^c^a^f^e", true, "CAF\xC3\x89"},
      {"\xC3\xA9"
       "clair",
       "^eclair", true,
       "\xC3\x89"
       "clair"},
      {"stra\xC3\x9F"
       "e",
       "^s^t^r^a", true, "STRASSE"},
      {"istanbul", "^istanbul", true, "\xC4\xB0stanbul", true},  // Turkish dotted capital I
      {"mp3", "mp!3", true, "mp3"},
      {"mp4", "mp!3", false, nullptr},
      // Several precise characters in a row, each the word's next one.
      {"1990s", "!1!9!9!0s", true, "1990s"},
      {"24/7", "!2!4!/!7", true, "24/7"},
      {"a11", "a!1!1", true, "a11"},
      {"a11", "a!1!2", false, nullptr},
      // A precise character the word does not hold there goes in before the rest, and is not
      // put in again where the word holds it later.
      {"s", "!1s", true, "1s"},
      {"hi5", "!5^hi", true, "5Hi"},
      {"a+b", "ab", false, nullptr},
      {"don't", "dont", true, "don't"},
      {"x-ray", "^xray", true, "X-ray"},
      // A typed apostrophe or hyphen stands where the word has its own, once, and in a word
      // without one only before or after its letters.
      {"don't", "don!'t", true, "don't"},
      {"don't", "do!'nt", true, "don't"},
      {"don't", "don!'t!'", true, "don't"},
      {"o'clock", "o!'clock", true, "o'clock"},
      {"e-mail", "e!-mail", true, "e-mail"},
      {"doubt", "dou!'bt", false, nullptr},
      {"many", "man!'y", false, nullptr},
      {"email", "e!-mail", false, nullptr},
      {"dogs", "dogs!'", true, "dogs'"},
      {"tis", "!'tis", true, "'tis"},
      // A letter chosen exactly (from a key's balloon) must be in the word, as often as typed.
      {"resume", "r!\xC3\xA9sum!\xC3\xA9", false, nullptr},
      {"r\xC3\xA9sum\xC3\xA9", "r!\xC3\xA9sum!\xC3\xA9", true, "r\xC3\xA9sum\xC3\xA9"},
      {"r\xC3\xA9sum\xC3\xA9", "r!\xC3\xA9sume", true, "r\xC3\xA9sum\xC3\xA9"},
      {"na\xC3\xAFve", "^na!\xC3\xAFve", true, "Na\xC3\xAFve"},
      {"naive", "na!\xC3\xAFve", false, nullptr},
      {"\xC3\x89mile", "!\xC3\xA9mile", true, "\xC3\x89mile"},
      {"a",
       "!\xF0\x9F\x98\x80!\xF0\x9F\x98\x80!\xF0\x9F\x98\x80!\xF0\x9F\x98\x80!\xF0\x9F\x98\x80"
       "a",
       true,
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " / " + c.taps);
    // A shallow copy, so that the layout can be swapped for one case without touching the fixture.
    // Its pointers still belong to the fixture or to turkish, and the copy is not freed.
    FeLanguageModule m = module;
    if (c.turkishLayout) m.layout = turkish;
    FeUserInputGroup* taps = makeTaps(m.layout, c.taps);
    FeVocabEntry* e = feVocabEntryFromText(c.word);
    EXPECT_EQ(reconcileModifiersAndPreciseChars(&m, e, taps), c.accepted);
    // A rejected candidate has to keep its text unchanged, not half rewritten.
    EXPECT_STREQ(e->text, c.accepted ? c.text : c.word);
    feVocabEntryFree(&e);
    feUserInputGroupFree(&taps);
  }
  feKeyboardLayoutFree(&turkish);
}

TEST_F(Scoring, LiteralReading) {
  FeKeyboardLayout* turkish = feDefaultLayoutForLang("tr");
  struct Case {
    const char* taps;
    const char* reading;
    bool turkishLayout = false;
  };
  // The same shifted i reads as "I" or as the dotted "İ" depending on the layout. A group without
  // taps reads as an empty string, not as null.
  const std::vector<Case> cases = {
      {"^hello", "Hello"}, {"h!3!#", "h3#"}, {"^i", "I"}, {"^i", "\xC4\xB0", true}, {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps);
    FeLanguageModule m = module;
    if (c.turkishLayout) m.layout = turkish;
    FeUserInputGroup* taps = makeTaps(m.layout, c.taps);
    // Nudge every positioned tap towards the next key: the nearest glyph must still win.
    for (int i = 0; i < taps->count; ++i)
      if (taps->inputs[i].preciseChar == 0) taps->inputs[i].pos.x += 0.3f / 26;
    char* reading = stringifyInputGroup(&m, taps, kAspect);
    EXPECT_STREQ(reading, c.reading);
    free(reading);
    feUserInputGroupFree(&taps);
  }
  feKeyboardLayoutFree(&turkish);
}

// ---------------------------------------------------------------------------------------------
// Number and phone-number results

namespace {
std::vector<std::string> texts(const FeDisambiguatorResults* results) {
  std::vector<std::string> out;
  for (int i = 0; i < results->count; ++i) out.push_back(results->results[i]->entry->text);
  return out;
}
bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

TEST_F(Scoring, NumberSuffixesFollowTheLastDigits) {
  struct Case {
    const char* taps;
    const char* offered;
    const char* notOffered;
  };
  // The last two digits decide first: 11, 12 and 13 take "th", so 113 gives "113th" although it
  // ends in 3. Otherwise a final 1, 2 or 3 takes st, nd or rd, as in 21st and 101st. Endings such
  // as "pm" do not depend on the digits.
  const std::vector<Case> cases = {
      {"!2!1st", "21st", "21th"}, {"!1!1th", "11th", "11st"},     {"!2nd", "2nd", "2th"},
      {"!1!2th", "12th", "12nd"}, {"!3rd", "3rd", "3th"},         {"!1!1!3th", "113th", "113rd"},
      {"!4th", "4th", "4st"},     {"!1!0!1st", "101st", "101th"}, {"!5pm", "5pm", "5st"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps);
    FeUserInputGroup* taps = makeTaps(module.layout, c.taps);
    FeDisambiguatorResults* results = feDisambiguatorResultsCreate(20);
    extraResults(&module, results, taps, &params, nullptr, nullptr);
    const std::vector<std::string> found = texts(results);
    EXPECT_TRUE(contains(found, c.offered));
    EXPECT_FALSE(contains(found, c.notOffered));
    feDisambiguatorResultsFree(&results);
    feUserInputGroupFree(&taps);
  }
}

TEST_F(Scoring, NumberSuffixScoreIsTheRemainingTapsAgainstTheSuffix) {
  FeUserInputGroup* taps = makeTaps(module.layout, "!2!1st");
  // Room for 20 is more than the seven suffixes need, so the count below is the number offered and
  // not the limit of the list.
  FeDisambiguatorResults* results = feDisambiguatorResultsCreate(20);
  extraResults(&module, results, taps, &params, nullptr, nullptr);
  // Offered for 21: st, am, pm, ers, s, er, ed (not th, nd, rd).
  EXPECT_EQ(results->count, 7);
  // Drops the two digit taps and keeps s and t, which are all the suffix is scored against.
  FeUserInputGroup* rest = feCopyAndTruncateInputGroup(taps, 2, 4);
  for (const auto& [suffix, freq] :
       std::vector<std::pair<const char*, int>>{{"st", 100000}, {"ed", 50000}, {"er", 66666}}) {
    SCOPED_TRACE(suffix);
    FeVocabEntry* word = feVocabEntryFromText(suffix);
    word->staticFreq = freq;
    // The suffix has a frequency of its own but is divided by the total of the module's
    // vocabulary: for "st" 0.5 * 100000 / 7050 * 0.064, about 0.454. The user half is absent.
    const double pW = 0.5 * freq / kEnglishTotal * kB3;
    const float l = feHMMEvaluate(&params.hmm1, rest, module.layout, suffix, nullptr, nullptr, -1, kAspect);
    bool seen = false;
    for (int i = 0; i < results->count; ++i) {
      const FeDisambiguatorResult* r = results->results[i];
      if (std::string(r->entry->text) != std::string("21") + suffix) continue;
      seen = true;
      // The likelihood of "ed" or "er" for taps on s and t can be tiny, so the added 1e-30 keeps
      // the tolerance above zero.
      EXPECT_NEAR(r->score, pW * l, 1e-6 * pW * l + 1e-30);
      EXPECT_NEAR(r->pW, pW, 1e-6 * pW);
      EXPECT_STREQ(r->language, "en");
    }
    // Without this a suffix missing from the results would pass, since the loop would skip over
    // everything.
    EXPECT_TRUE(seen);
    feVocabEntryFree(&word);
  }
  // The results are in descending order of score, "21st" first.
  EXPECT_STREQ(results->results[0]->entry->text, "21st");
  for (int i = 1; i < results->count; ++i) EXPECT_GE(results->results[i - 1]->score, results->results[i]->score);
  feUserInputGroupFree(&rest);
  feDisambiguatorResultsFree(&results);
  feUserInputGroupFree(&taps);

  // Only English modules offer suffixes.
  FeLanguageModule french = module;
  FeKeyboardLayout* frLayout = feDefaultLayoutForLang("fr");
  // Only the layout changes and the vocabulary stays English, so it is the layout's language that
  // decides whether suffixes are offered.
  french.layout = frLayout;
  FeUserInputGroup* frTaps = makeTaps(frLayout, "!2!1st");
  FeDisambiguatorResults* none = feDisambiguatorResultsCreate(20);
  extraResults(&french, none, frTaps, &params, nullptr, nullptr);
  EXPECT_EQ(none->count, 0);
  feDisambiguatorResultsFree(&none);
  feUserInputGroupFree(&frTaps);
  feKeyboardLayoutFree(&frLayout);
}

TEST_F(Scoring, PhoneNumberFormats) {
  FeLanguageModule french = module;
  FeKeyboardLayout* frLayout = feDefaultLayoutForLang("fr");
  french.layout = frLayout;
  struct Case {
    const char* digits;
    bool inFrench;
    const char* formatted;  // nullptr: no phone result
  };
  // The first digit and the length choose the format. English takes ten digits, eleven starting
  // with 1, or seven, and the local number may not start with 0 or have 1 as its second digit.
  // French takes ten digits starting with 0 and writes them in pairs, so a number that one
  // language accepts is refused by the other.
  const std::vector<Case> cases = {
      {"2125550123", false, "(212) 555-0123"},
      {"12125550123", false, "1 (212) 555-0123"},
      {"5550123", false, "555-0123"},
      {"5150123", false, nullptr},      // second digit 1
      {"0550123", false, nullptr},      // first digit 0
      {"0125550123", false, nullptr},   // ten digits from 0: not English
      {"22125550123", false, nullptr},  // eleven digits not from 1
      {"0123456789", true, "01 23 45 67 89"},
      {"2125550123", true, nullptr},
      {"212555012", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.digits) + (c.inFrench ? " fr" : " en"));
    std::string keys;
    // Makes each digit a precise tap: "555" becomes "!5!5!5".
    for (const char* d = c.digits; *d; ++d) keys += std::string("!") + *d;
    FeLanguageModule* m = c.inFrench ? &french : &module;
    FeUserInputGroup* taps = makeTaps(m->layout, keys);
    FeDisambiguatorResults* results = feDisambiguatorResultsCreate(10);
    // A word result already in the list: the phone number goes ahead of it.
    FeDisambiguatorResult* word = feDisambiguatorResultCreate(feVocabEntryFromText("word"), 0.5f, "en");
    // From here the list owns the word result, which is released together with it.
    EXPECT_EQ(feInsertSortedDisambiguatorResult(results, word), nullptr);
    extraResults(m, results, taps, &params, nullptr, nullptr);
    if (c.formatted == nullptr) {
      // Only the word inserted above is left. Taps that are digits to the end add no suffix
      // results either, so the count can be exact.
      EXPECT_EQ(results->count, 1);
    } else {
      // ASSERT_ stops the test here if the phone result is missing, before the first result is
      // read as if it were one.
      ASSERT_EQ(results->count, 2);
      EXPECT_STREQ(results->results[0]->entry->text, c.formatted);
      // A fixed score and not a product of probabilities. It puts the number ahead of the word at
      // 0.5.
      EXPECT_EQ(results->results[0]->score, 1.0f);
      EXPECT_STREQ(results->results[0]->language, m->layout->language);
    }
    feDisambiguatorResultsFree(&results);
    feUserInputGroupFree(&taps);
  }
  feKeyboardLayoutFree(&frLayout);
}

// ---------------------------------------------------------------------------------------------
// Ordering

TEST(ScoringOrder, ComparatorsSortByDescendingScore) {
  FeIndexScoreTuple tuples[] = {{0, 0.2f}, {1, 0.9f}, {2, 0.5f}, {3, 0.9f}};
  qsort(tuples, 4, sizeof(FeIndexScoreTuple), indexScoreTupleCompare);
  // qsort does not keep the order of equal elements, so the two entries at 0.9 may come out either
  // way round. Only their scores are checked, while the other two are checked by index.
  EXPECT_EQ(tuples[0].score, 0.9f);
  EXPECT_EQ(tuples[1].score, 0.9f);
  EXPECT_EQ(tuples[2].index, 2);
  EXPECT_EQ(tuples[3].index, 0);
  EXPECT_EQ(indexScoreTupleCompare(&tuples[0], &tuples[1]), 0);

  FeDisambiguatorResult a = {}, b = {};
  a.score = 0.1f;
  b.score = 0.3f;
  FeDisambiguatorResult* list[] = {&a, &b};
  // The array holds pointers, so the comparator receives pointers to pointers, unlike
  // indexScoreTupleCompare, which receives the elements themselves.
  qsort(list, 2, sizeof(FeDisambiguatorResult*), compareDisambiguatorResults);
  EXPECT_EQ(list[0], &b);
  EXPECT_EQ(list[1], &a);
}
