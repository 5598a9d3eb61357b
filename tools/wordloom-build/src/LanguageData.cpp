/*
 * Maps a word id to its text, testing the two marker ids before the bounds-checked vocabulary
 * lookup.
 */
#include "tools/wordloom-build/src/LanguageData.h"

namespace wordloombuild {

const std::string& LanguageData::wordText(uint32_t id) const {
  static const std::string start = kSentenceStartText, end = kSentenceEndText;
  if (id == ngrams.sentenceStart) return start;
  if (id == ngrams.sentenceEnd) return end;
  return vocabulary.words().at(id).text;
}

}  // namespace wordloombuild
