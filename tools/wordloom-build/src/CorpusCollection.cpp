#include "tools/wordloom-build/src/CorpusCollection.h"

namespace wordloombuild {

CorpusCollection collectCorpora(const std::vector<CorpusFile>& files, const HeldOutRule& heldOut,
                                const std::vector<std::string>& elisionPrefixes, Progress& progress) {
  CorpusCollection result;
  const SentenceSplitter splitter;
  const Tokenizer tokenizer(elisionPrefixes);
  progress.begin("reading corpora (files)", files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    for (std::string& sentence : readCorpusSentences(files[i], splitter)) {
      if (heldOut.holdsOut(result.sentencesRead++))
        result.evaluationPhrases.push_back(std::move(sentence));
      else
        result.training.addSentence(tokenizer.tokenize(sentence));
    }
    progress.advance(i + 1);
  }
  progress.end();
  return result;
}

}  // namespace wordloombuild
