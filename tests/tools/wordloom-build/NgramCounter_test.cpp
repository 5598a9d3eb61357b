#include "tools/wordloom-build/src/NgramCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::corpusOf;

// N-grams of one order by their words' texts.
std::map<std::vector<std::string>, Ngram> byText(const NgramModel& model, const Vocabulary& v, int order) {
  auto text = [&](uint32_t id) -> std::string {
    if (id == model.sentenceStart) return "<s>";
    if (id == model.sentenceEnd) return "</s>";
    return v.words()[id].text;
  };
  std::map<std::vector<std::string>, Ngram> out;
  for (const Ngram& n : model.tables.at(order - 2).entries) {
    std::vector<std::string> key;
    for (int i = 0; i < order; ++i) key.push_back(text(n.words[i]));
    out[key] = n;
  }
  return out;
}

class NgramCounterTest : public ::testing::Test {
 protected:
  const std::vector<WordCount> list_ = {{"a", 9}, {"b", 8}, {"c", 7}, {"d", 6}};
  Progress silent_{nullptr};
};

TEST_F(NgramCounterTest, ValuesAreLogRelativeFrequenciesOfTheHistory) {
  const auto corpus = corpusOf({"a b c.", "a b d.", "a b c!", "\"b c\""});
  const Vocabulary v = chooseVocabulary(list_, corpus, {});
  const NgramModel m = countNgrams(corpus, v, {.maxOrder = 3, .minCount = 1}, silent_);
  ASSERT_EQ(m.tables.size(), 2u);
  EXPECT_EQ(m.sentences, 4u);

  const auto bigrams = byText(m, v, 2);
  EXPECT_DOUBLE_EQ(bigrams.at({"a", "b"}).logProb, 0.0);  // a is always followed by b
  EXPECT_EQ(bigrams.at({"b", "c"}).count, 3u);
  EXPECT_DOUBLE_EQ(bigrams.at({"b", "c"}).logProb, std::log(3.0 / 4.0));
  EXPECT_DOUBLE_EQ(bigrams.at({"<s>", "a"}).logProb, std::log(3.0 / 4.0));  // quotes and stops are dropped
  EXPECT_DOUBLE_EQ(bigrams.at({"c", "</s>"}).logProb, 0.0);

  const auto trigrams = byText(m, v, 3);
  EXPECT_DOUBLE_EQ(trigrams.at({"a", "b", "c"}).logProb, std::log(2.0 / 3.0));
  EXPECT_DOUBLE_EQ(trigrams.at({"a", "b", "d"}).logProb, std::log(1.0 / 3.0));
  EXPECT_EQ(trigrams.count({"<s>", "b", "c"}), 1u);
}

// The engine looks a context token up in the lexicon and uses 0 for every token it lacks, so
// unknown words, numbers and inner punctuation are counted as one id, the start marker's.
TEST_F(NgramCounterTest, TokensOutsideTheVocabularyShareTheStartMarkersId) {
  const auto corpus = corpusOf({"a zz b", "a, b", "a 42 b", "c d"});
  const Vocabulary v = chooseVocabulary(list_, corpus, {});
  const NgramModel m = countNgrams(corpus, v, {.maxOrder = 3, .minCount = 1}, silent_);
  EXPECT_EQ(m.sentences, 4u);
  const auto bigrams = byText(m, v, 2);
  EXPECT_EQ(bigrams.count({"a", "b"}), 0u);
  EXPECT_EQ(bigrams.count({"a", "<s>"}), 0u);  // never a candidate, so not kept
  EXPECT_EQ(bigrams.at({"<s>", "a"}).count, 3u);
  EXPECT_EQ(bigrams.at({"<s>", "b"}).count, 3u);
  // "<s>" is followed by a three times, c once and b three times (after zz, the comma, 42).
  EXPECT_DOUBLE_EQ(bigrams.at({"<s>", "a"}).logProb, std::log(3.0 / 7.0));
  EXPECT_EQ(bigrams.at({"b", "</s>"}).count, 3u);
  const auto trigrams = byText(m, v, 3);
  EXPECT_EQ(trigrams.at({"a", "<s>", "b"}).count, 3u);
  EXPECT_DOUBLE_EQ(trigrams.at({"a", "<s>", "b"}).logProb, 0.0);
  EXPECT_EQ(m.nextWords.at(*v.find("a"))[0], kNoWord);  // only tokens outside the vocabulary follow a
}

TEST_F(NgramCounterTest, RareNgramsAreDroppedButStillCountInTheirHistory) {
  const auto corpus = corpusOf({"a b", "a b", "a c"});
  const Vocabulary v = chooseVocabulary(list_, corpus, {});
  const NgramModel m = countNgrams(corpus, v, {.maxOrder = 2, .minCount = 2}, silent_);
  const auto bigrams = byText(m, v, 2);
  EXPECT_EQ(bigrams.count({"a", "c"}), 0u);
  EXPECT_DOUBLE_EQ(bigrams.at({"a", "b"}).logProb, std::log(2.0 / 3.0));
  EXPECT_EQ(m.tables[0].distinct, 5u);  // <s> a, a b, a c, b </s>, c </s>, counted before pruning
}

TEST_F(NgramCounterTest, NextWordsAreTheMostFrequentFollowers) {
  const auto corpus = corpusOf({"a b", "a b", "a c", "a d", "a d", "a d"});
  const Vocabulary v = chooseVocabulary(list_, corpus, {});
  const NgramModel m = countNgrams(corpus, v, {.maxOrder = 2, .minCount = 1}, silent_);
  const auto text = [&](uint32_t id) { return id == kNoWord ? std::string("-") : v.words()[id].text; };
  const auto& next = m.nextWords.at(*v.find("a"));
  EXPECT_EQ(text(next[0]), "d");
  EXPECT_EQ(text(next[1]), "b");
  EXPECT_EQ(text(next[2]), "c");
  // Only "</s>" follows "b", and it is never offered.
  EXPECT_EQ(m.nextWords.at(*v.find("b"))[0], kNoWord);
  EXPECT_EQ(text(m.nextWords.at(m.sentenceStart)[0]), "a");
}

TEST_F(NgramCounterTest, CountedNgramsAddToTheTextsCounts) {
  const auto corpus = corpusOf({"a b c.", "a b d."});
  const Vocabulary v = chooseVocabulary(list_, corpus, {});
  const std::vector<CountedNgram> counted = {
      {{"A", "b"}, 2}, {{"a", "zz"}, 1}, {{"b", "c"}, 4}, {{"a", "b", "d"}, 3}, {{"c", "d", "a", "b"}, 5}};
  const NgramModel m = countNgrams(corpus, v, {.maxOrder = 3, .minCount = 1}, silent_, counted);
  const auto pairs = byText(m, v, 2);
  // "a" is followed by b twice in the text and 2 + 1 times counted (once by a word outside the
  // vocabulary, which is not kept but counts in the total).
  EXPECT_EQ(pairs.at({"a", "b"}).count, 4u);
  EXPECT_NEAR(pairs.at({"a", "b"}).logProb, std::log(4.0 / 5.0), 1e-9);
  EXPECT_EQ(pairs.at({"b", "c"}).count, 5u);
  EXPECT_NEAR(pairs.at({"b", "c"}).logProb, std::log(5.0 / 6.0), 1e-9);
  const auto triples = byText(m, v, 3);
  EXPECT_EQ(triples.at({"a", "b", "d"}).count, 4u);
  EXPECT_NEAR(triples.at({"a", "b", "d"}).logProb, std::log(4.0 / 5.0), 1e-9);
  EXPECT_EQ(m.nextWords[*v.find("b")][0], *v.find("c"));  // the counted pairs rank next words too
}

}  // namespace
}  // namespace wordloombuild
