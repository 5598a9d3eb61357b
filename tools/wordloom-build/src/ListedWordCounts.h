#pragma once
// Counts for the words of lists that have none (WordListReader): a word's count is the number
// of its uses in the training text, in any case; a word the text lacks gets `floorCount`, so it
// can still be typed but never outranks a word seen in use. Each word appears once, in any case
// (the list's lower-case spelling when it lists several: the vocabulary stage chooses the
// spelling from the text anyway).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/CorpusCollection.h"
#include "tools/wordloom-build/src/TokenizedCorpus.h"
#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

struct ListedWordCounts {
  std::vector<WordCount> counts;
  size_t seenInText = 0;
  size_t atFloor = 0;
};

ListedWordCounts countListedWords(const std::vector<std::vector<std::string>>& lists, const TokenizedCorpus& corpus,
                                  uint64_t floorCount = 1);

// The share of a phrase's words that the lists must hold for it to be an evaluation phrase: a
// name or a rare form may be missing, a sentence of English or of command names may not.
inline constexpr double kMinListedShareOfPhrase = 0.8;

// True for a sentence with words, at least kMinListedShareOfPhrase of them listed (in any case).
// Elided articles ("l'", "dell'"), which lists do not hold, are not counted.
PhraseTest listedWordsPhraseTest(const std::vector<std::vector<std::string>>& lists);

}  // namespace wordloombuild
