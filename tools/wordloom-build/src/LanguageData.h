#pragma once
// Everything the input stages make of a language, handed to the writer stage. This is the
// boundary between the two halves of the builder: the input stages fill it from public data,
// and a writer turns it into files. Word ids throughout are indexes into `vocabulary.words()`;
// the two sentence markers follow as ids ngrams.sentenceStart and ngrams.sentenceEnd.
#include <string>
#include <vector>

#include "tools/wordloom-build/src/EmojiKeywords.h"
#include "tools/wordloom-build/src/NgramCounter.h"
#include "tools/wordloom-build/src/VocabularyBuilder.h"

namespace wordloombuild {

inline constexpr const char* kSentenceStartText = "<s>";
inline constexpr const char* kSentenceEndText = "</s>";

struct LanguageData {
  std::string language;  // short name, such as "en"
  Vocabulary vocabulary;
  NgramModel ngrams;
  EmojiTable emoji;                            // empty when the build has no emoji keywords
  std::vector<std::string> evaluationPhrases;  // the held-out sentences
  uint64_t sentencesRead = 0;
  uint64_t trainingTokens = 0;
  size_t listedWordsInText = 0;   // words of the lists without counts that the text has
  size_t listedWordsAtFloor = 0;  // and those it lacks (counted 1)
  size_t unlistedWordsAdded = 0;  // words of the running text that the lists lack
  size_t rankedWords = 0;         // words of the lists by rank (RankedWordCounts)
  size_t rankedWordsInText = 0;   // and those the text has
  double rankedScale = 0;         // the count of rank 1 (of the last ranked list)

  // The text of a word id, markers included.
  const std::string& wordText(uint32_t id) const;
};

}  // namespace wordloombuild
