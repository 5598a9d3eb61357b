#pragma once
// Counts for a frequency list that gives words by rank only (one word a line, the most frequent
// first, as drawn from a text far larger than a pack's own): by Zipf's law a word's count is
// about inversely proportional to its rank, so the word at rank r counts scale / r. The scale
// puts the estimates in the training text's units: the text counts of the words both share over
// the sum of their 1 / r. Each estimate is at least 1, so a ranked word the text lacks still
// outranks the listed words at the floor count.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/wordloom-build/src/TokenizedCorpus.h"
#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

struct RankedCounts {
  std::vector<WordCount> counts;  // in rank order, one entry per case-folded word
  double scale = 0;               // the count of rank 1
  size_t sharedWithText = 0;
};

// Spellings that differ only in case are one word, at the best rank's spelling, their 1 / r
// summed ("Ich" at 1 and "ich" at 3). A word that begins with one of `elisionPrefixes` ("s'applique")
// is skipped, keeping the ranks of the others: the text counts its two parts as words of their own.
RankedCounts rankedWordCounts(const std::vector<std::string>& ranked, const TokenizedCorpus& corpus,
                              const std::vector<std::string>& elisionPrefixes = {});

// Keeps the ranked words that a list holds (case folded) or that the running text uses
// (`runningTextUses`, case folded, as CorpusCollection counts it): a frequency list of film
// subtitles also ranks their misreadings ("lch" for "Ich"), words typed without their marks
// ("moze" for "może") and English lines, which no list holds and prose does not use, while the
// forms a list lacks ("кажется") are used in the text. Without lists every ranked word is kept.
void keepKnownRankedWords(RankedCounts& ranked, const std::vector<std::vector<std::string>>& lists,
                          const std::unordered_map<std::string, uint64_t>& runningTextUses);

// Adds each ranked count to the entry of `counts` of the same word in any case, keeping that
// entry's spelling (a listed "Warszawa" stays capitalised); the words `counts` lacks are appended.
void addRankedCounts(std::vector<WordCount>& counts, const std::vector<WordCount>& ranked);

}  // namespace wordloombuild
