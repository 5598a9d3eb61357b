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
  size_t unlistedAdded = 0;  // by addUnlistedTextWords
};

ListedWordCounts countListedWords(const std::vector<std::vector<std::string>>& lists, const TokenizedCorpus& corpus,
                                  uint64_t floorCount = 1);

// Words the lists lack but the running text uses at least `minUses` times (`runningTextUses`,
// case folded; CorpusCollection), such as the inflected forms a list of stems misses ("usuarios",
// "puede"): each joins with its count in the whole text, in its most used spelling there. Only
// words with a letter and no digit, and no elided article ("l'"). The manual pages do not count
// towards `minUses`, since their English commands and sentences are no words of the language.
inline constexpr uint64_t kMinUsesOfUnlistedWord = 3;
void addUnlistedTextWords(ListedWordCounts& listed, const TokenizedCorpus& corpus,
                          const std::unordered_map<std::string, uint64_t>& runningTextUses, uint64_t minUses);

// The share of a phrase's words that the lists must hold for it to be an evaluation phrase: a
// name or a rare form may be missing, a sentence of English or of command names may not.
inline constexpr double kMinListedShareOfPhrase = 0.8;

// True for a sentence with words, at least kMinListedShareOfPhrase of them listed (in any case),
// and a letter in every piece between its blanks: a fortune's attribution mark ("-- Séneca") or
// a bare "(1768-1848)" is no word a user types. Elided articles ("l'", "dell'"), which lists do
// not hold, are not counted.
PhraseTest listedWordsPhraseTest(const std::vector<std::vector<std::string>>& lists);

}  // namespace wordloombuild
