#pragma once
// Counts the n-grams of the training sentences over the vocabulary, for orders 2 up to the
// order the engine's scorer uses, and turns them into natural logarithms of relative
// frequencies: for the n-gram h·w, ln(count(h·w) / count(h·any)), the probability of w after
// the history h. The scorer takes single words from the vocabulary's counts and backs off with
// its own factor, so no back-off weights are stored.
//
// Each sentence is framed by the markers "<s>" and "</s>" (leading and trailing punctuation
// dropped). The engine keys its look-ups with the lexicon id of each context token and 0 for a
// token the lexicon lacks: the paragraph marker "<p>" that starts its context, punctuation,
// numbers and unknown words alike. The counts therefore give all of these one id, the start
// marker's (the writer stores it as 0): "<s>" stands for "after no word", and the n-gram
// "<s> I" is the first word of a sentence, or the word after a comma or a number, in their
// shares of the text. No n-gram is kept whose last word is that id (no candidate is), but every
// occurrence counts in its history's total. Sentences never run into each other.
// N-grams seen fewer than `minCount` times are not kept (their relative frequency is not worth
// storing: a history seen once gives its one successor probability 1), but every occurrence
// still counts in the history totals. N-grams counted elsewhere (presage's tables of word pairs
// and triples, which know no sentence markers) add their counts to the text's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/Progress.h"
#include "tools/wordloom-build/src/TokenizedCorpus.h"
#include "tools/wordloom-build/src/VocabularyBuilder.h"

namespace wordloombuild {

constexpr int kMaxNgramOrder = 5;     // what the engine's n-gram store can hold
constexpr int kScorerNgramOrder = 4;  // the longest n-gram the scorer looks up
constexpr uint32_t kNoWord = 0xFFFFFFFFu;

struct NgramOptions {
  int maxOrder = kScorerNgramOrder;  // 2..kMaxNgramOrder
  uint64_t minCount = 2;
};

struct Ngram {
  std::array<uint32_t, kMaxNgramOrder> words{};  // the first `order` are used
  uint64_t count = 0;
  double logProb = 0;
};

struct NgramTable {
  int order = 0;
  uint64_t distinct = 0;       // distinct n-grams seen, kept or not
  std::vector<Ngram> entries;  // sorted by word ids
};

// Word ids are vocabulary indexes, then sentenceStart (also every token outside the vocabulary)
// and sentenceEnd.
struct NgramModel {
  uint32_t sentenceStart = 0;
  uint32_t sentenceEnd = 0;
  uint64_t sentences = 0;
  std::vector<NgramTable> tables;  // orders 2..maxOrder
  // Per word id: the three words that follow it most often (never a marker), kNoWord where
  // there are fewer.
  std::vector<std::array<uint32_t, 3>> nextWords;
};

// An n-gram counted elsewhere (a predictive-text database): its words, oldest first, and count.
struct CountedNgram {
  std::vector<std::string> words;
  uint64_t count = 0;
};

// `counted` n-grams add their counts to those of the text, for their order (up to maxOrder).
NgramModel countNgrams(const TokenizedCorpus& corpus, const Vocabulary& vocabulary, const NgramOptions& options,
                       Progress& progress, const std::vector<CountedNgram>& counted = {});

}  // namespace wordloombuild
