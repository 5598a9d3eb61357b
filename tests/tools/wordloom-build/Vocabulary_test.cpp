#include "tools/wordloom-build/src/VocabularyBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tools/wordloom-build/src/BlockedWords.h"
#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/BuildPipeline.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::corpusOf;

std::optional<VocabularyWord> wordOf(const Vocabulary& v, const std::string& text) {
  auto id = v.find(text);
  if (!id) return std::nullopt;
  return v.words()[*id];
}

// A list in the split-at-apostrophe style, as the pinned English list is.
const std::vector<WordCount> kList = {
    {"I", 5000},   {"s", 3000},  {"t", 2000}, {"don", 1500}, {"can", 1200},  {"What", 900}, {"it", 800},
    {"know", 700}, {"the", 600}, {"ll", 400}, {"we", 300},   {"Paris", 100}, {"y", 30},     {"rare", 1},
};

const std::vector<std::string> kSentences = {
    "I don't know what I can do.", "It's the can I know.",    "I don't know.",      "What can it be?",
    "I can't see Paris.",          "Y'know, it's what it's.", "We'll go to Paris.", "Don't go.",
};

TEST(Vocabulary, ContractionsReplaceTheListsFragments) {
  const Vocabulary v = chooseVocabulary(kList, corpusOf(kSentences), {.minContractionCount = 1});
  for (const char* fragment : {"s", "t", "ll", "don"}) EXPECT_FALSE(v.find(fragment)) << fragment;
  for (const char* word : {"don't", "it's", "can't", "we'll", "I", "can", "know"}) EXPECT_TRUE(v.find(word)) << word;
  EXPECT_EQ(v.stats().fragmentsDropped, 4u);
  EXPECT_EQ(v.stats().contractionsAdded, 5u);  // don't, it's, can't, y'know, we'll
}

TEST(Vocabulary, ContractionCountsAreScaledFromTheirFragment) {
  const Vocabulary v = chooseVocabulary(kList, corpusOf(kSentences), {.minContractionCount = 1});
  // "t" (2000) spread over the corpus's words ending in 't: don't ×3, can't ×1.
  EXPECT_EQ(wordOf(v, "don't")->count, 1500u);
  EXPECT_EQ(wordOf(v, "can't")->count, 500u);
  // "s" (3000) over it's ×3.
  EXPECT_EQ(wordOf(v, "it's")->count, 3000u);
  // "know" is a word of its own, so y'know is scaled by the list-to-corpus ratio instead.
  const auto yknow = wordOf(v, "y'know");
  ASSERT_TRUE(yknow);
  EXPECT_EQ(yknow->source, WordSource::Corpus);
  EXPECT_LT(yknow->count, 700u);
}

TEST(Vocabulary, SpellingFollowsUseInsideSentences) {
  const Vocabulary v = chooseVocabulary(kList, corpusOf(kSentences), {.minContractionCount = 1});
  EXPECT_EQ(wordOf(v, "what")->text, "what");  // the list's "What" is sentence case
  EXPECT_EQ(wordOf(v, "i")->text, "I");
  EXPECT_EQ(wordOf(v, "PARIS")->text, "Paris");
  EXPECT_EQ(wordOf(v, "it's")->text, "it's");  // "It's" only starts sentences
  EXPECT_EQ(wordOf(v, "rare")->text, "rare");  // not in the corpora: the list's spelling
}

TEST(Vocabulary, CountsOrderTheWordsAndLimitsApply) {
  const Vocabulary all = chooseVocabulary(kList, corpusOf(kSentences), {.minContractionCount = 1});
  for (size_t i = 1; i < all.words().size(); ++i) EXPECT_GE(all.words()[i - 1].count, all.words()[i].count);

  const Vocabulary limited =
      chooseVocabulary(kList, corpusOf(kSentences), {.minCount = 2, .maxWords = 3, .minContractionCount = 2});
  ASSERT_EQ(limited.words().size(), 3u);
  EXPECT_EQ(limited.words()[0].text, "I");
  EXPECT_FALSE(limited.find("rare"));
  EXPECT_FALSE(limited.find("we'll"));  // seen once, below the contraction minimum
  EXPECT_EQ(limited.stats().belowMinCount, 1u);
}

TEST(Vocabulary, CutAmongFloorFormsKeepsThoseOfUsedStems) {
  // Forms the text lacks at the floor count 1; "vliv", "vlivu" and "Domů" are in use.
  const std::vector<WordCount> list = {{"vliv", 9},     {"vlivu", 4}, {"Domů", 3}, {"vlivem", 1}, {"domům", 1},
                                       {"vlivného", 1}, {"ab", 1},    {"xyzw", 1}, {"čáry", 1}};
  auto kept = [&](bool byStem) {
    const Vocabulary v = chooseVocabulary(list, corpusOf({}), {.maxWords = 6, .tiesByStemFamily = byStem});
    std::vector<std::string> texts;
    for (const VocabularyWord& w : v.words()) texts.push_back(w.text);
    return texts;
  };
  // Stem "vliv" counts 13 (vliv, vlivu), "domů" 3 (across case and a two-byte letter); "vlivného"'s
  // stem "vlivné" and the short words' own stems are unused, so the shorter of those come next.
  EXPECT_EQ(kept(true), (std::vector<std::string>{"vliv", "vlivu", "Domů", "vlivem", "domům", "ab"}));
  EXPECT_EQ(kept(false), (std::vector<std::string>{"vliv", "vlivu", "Domů", "ab", "xyzw", "domům"}));

  // With Czech's negation prefix, "nevlivný" is of the family of "vlivný" (stem "vliv", 9) and
  // "nedomů" of "domů" (3); without it neither has a family, and the shortest comes first.
  const std::vector<WordCount> negated = {{"vliv", 9}, {"Domů", 3}, {"nevlivný", 1}, {"nedomů", 1}, {"xyzwq", 1}};
  const VocabularyOptions czech = withLanguageRules({}, "cs").vocabulary;
  VocabularyOptions options = {.maxWords = 3, .tiesByStemFamily = true, .negationPrefixes = czech.negationPrefixes};
  EXPECT_EQ(chooseVocabulary(negated, corpusOf({}), options).words().back().text, "nevlivný");
  options.negationPrefixes.clear();
  EXPECT_EQ(chooseVocabulary(negated, corpusOf({}), options).words().back().text, "xyzwq");
}

TEST(Vocabulary, AStemThatIsAlsoAWordStays) {
  // "won" stands alone as often as it begins "won't"; "isn" never does.
  const std::vector<WordCount> list = {{"won", 50}, {"isn", 40}, {"t", 90}, {"it", 10}};
  const Vocabulary v = chooseVocabulary(list, corpusOf({"They won.", "It won't.", "It isn't.", "It isn't."}),
                                        {.minContractionCount = 1});
  EXPECT_TRUE(v.find("won"));
  EXPECT_FALSE(v.find("isn"));
  EXPECT_EQ(wordOf(v, "isn't")->count, 60u);  // 90 × 2/3
}

TEST(VocabularyApostrophes, OnlyWordsThatBeginWithAWordAreTaken) {
  const std::vector<WordCount> list = {{"friend", 20}, {"s", 90}, {"d", 40}, {"I", 50}};
  const Vocabulary v =
      chooseVocabulary(list, corpusOf({"My friend's car.", "The royaliness's hall.", "A coup d'etat.", "I'd go."}),
                       {.minContractionCount = 1});
  EXPECT_TRUE(v.find("I'd"));
  EXPECT_TRUE(v.find("friend's"));
  EXPECT_FALSE(v.find("royaliness's"));          // not a word of the list
  EXPECT_FALSE(v.find("d'etat"));                // "d" is itself a fragment, of "I'd"
  EXPECT_EQ(wordOf(v, "friend's")->count, 45u);  // "s" (90) over friend's and royaliness's
}

// Inner uses: "Brown" the surname 6, "brown" the colour 4; "May" the month 3 of 9; "US" 3 of 9;
// "john" once in 7; "Will" never. The list spells as subtitles start lines ("Brown", "May").
std::vector<std::string> caseSentences() {
  std::vector<std::string> s;
  for (int i = 0; i < 6; ++i) s.push_back("We saw Mr Brown and John in Paris.");
  for (int i = 0; i < 4; ++i) s.push_back("A brown dog will run to America.");
  for (int i = 0; i < 6; ++i) s.push_back("They may help us now, I think.");
  for (int i = 0; i < 3; ++i) s.push_back("In May the US army came.");
  s.push_back("Ask john.");
  return s;
}

TEST(VocabularyCase, LowerCaseIsKeptWhereItsUseIsReal) {
  const std::vector<WordCount> list = {
      {"Brown", 1000}, {"May", 900},  {"us", 900},      {"John", 600}, {"Paris", 300},
      {"I", 5000},     {"will", 800}, {"America", 200}, {"Mr", 100},
  };
  const Vocabulary v = chooseVocabulary(list, corpusOf(caseSentences()), {});
  const struct {
    const char* token;
    const char* spelling;
    uint64_t count;
  } cases[] = {
      // The surname outnumbers the colour, but the colour's share is real.
      {"brown", "brown", 1000},
      {"Brown", "brown", 1000},
      {"may", "may", 900},
      {"May", "may", 900},
      {"US", "us", 900},
      {"will", "will", 800},
      // Names and "I": one lower-case "john" in 7 uses is no real share.
      {"john", "John", 600},
      {"Paris", "Paris", 300},
      {"america", "America", 200},
      {"i", "I", 5000},
      {"mr", "Mr", 100},
  };
  for (const auto& c : cases) {
    const auto word = wordOf(v, c.token);
    ASSERT_TRUE(word) << c.token;
    EXPECT_EQ(word->text, c.spelling) << c.token;
    EXPECT_EQ(word->count, c.count) << c.token;
  }
  EXPECT_EQ(v.words().size(), list.size());  // one word for each, whatever its spellings
}

TEST(VocabularyCase, ASpellingNeedsEnoughUsesForItsShare) {
  // One lower-case use in 5 is a fifth of them, but too few to tell a habit from a slip.
  std::vector<std::string> sentences(4, "We met Gloria there.");
  sentences.push_back("we met gloria there.");
  const Vocabulary few = chooseVocabulary({{"Gloria", 50}}, corpusOf(sentences), {});
  EXPECT_EQ(wordOf(few, "gloria")->text, "Gloria");
  // The same share of 100 uses is real.
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.insert(many.end(), sentences.begin(), sentences.end());
  const Vocabulary v = chooseVocabulary({{"Gloria", 50}}, corpusOf(many), {});
  EXPECT_EQ(wordOf(v, "gloria")->text, "gloria");
  EXPECT_EQ(wordOf(v, "gloria")->count, 50u);
  EXPECT_EQ(v.words().size(), 1u);
}

TEST(Vocabulary, ElisionLanguagesKeepAndCountTheWordAfterTheApostrophe) {
  const std::vector<WordCount> list = {{"eau", 50}, {"homme", 40}, {"ami", 30}, {"acqua", 150}, {"est", 20}};
  const std::vector<std::string> sentences = {"L'eau est bonne.", "C'est l'homme et l'ami.",
                                              "Un bicchiere dell'acqua."};
  for (const char* language : {"fr", "it"}) {
    const BuildSettings settings = withLanguageRules({}, language);
    const Vocabulary v = chooseVocabulary(list, corpusOf(sentences, settings.elisionPrefixes), settings.vocabulary);
    for (const char* word : {"eau", "homme", "ami", "acqua", "est"})
      EXPECT_TRUE(v.find(word)) << language << " " << word;
    EXPECT_EQ(v.stats().fragmentsDropped, 0u) << language;
    EXPECT_FALSE(v.find("l'eau")) << language;
  }
  // English keeps its fragment rule: the same text unsplit makes "eau" and "acqua" pieces.
  const BuildSettings english = withLanguageRules({}, "en");
  const Vocabulary v = chooseVocabulary(list, corpusOf(sentences, english.elisionPrefixes), english.vocabulary);
  EXPECT_FALSE(v.find("eau"));
  EXPECT_FALSE(v.find("acqua"));
}

TEST(Vocabulary, BlockedWordsAndTheirApostropheFormsAreLeftOut) {
  const std::vector<WordCount> list = {{"like", 900}, {"Slurx", 40}, {"you", 800}, {"s", 300}};
  const std::vector<std::string> sentences = {"I like you.", "The slurx's slurx is here.", "Slurx's friend."};
  const Vocabulary v = chooseVocabulary(list, corpusOf(sentences), {.minContractionCount = 1, .blocked = {"slurx"}});
  EXPECT_FALSE(v.find("slurx"));
  EXPECT_FALSE(v.find("slurx's"));
  EXPECT_TRUE(v.find("like"));
  EXPECT_EQ(v.stats().blockedWords, 2u);
}

TEST(Vocabulary, BlockedWordListsSkipPhrasesAndFoldCase) {
  testing::TempDir dir;
  testing::writeFile(dir / "list.json", R"(["Slurx", "two words", "caf\u0065\u0301"])");
  EXPECT_EQ(readBlockedWords(dir / "list.json"), (std::unordered_set<std::string>{"slurx", "caf\u00e9"}));
  testing::writeFile(dir / "list.txt", "# comment\nSlurx\n\ntwo words\n");
  EXPECT_EQ(readBlockedWords(dir / "list.txt"), (std::unordered_set<std::string>{"slurx"}));
  testing::writeFile(dir / "bad.json", R"(["ok", 3])");
  EXPECT_THROW(readBlockedWords(dir / "bad.json"), BuildError);
}

}  // namespace
}  // namespace wordloombuild
