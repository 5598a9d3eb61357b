/*
 * Divides the sentences of the corpus files between evaluation and training. A sentence goes to
 * one side only: a held-out one is kept as text, any other is added to the training corpus as
 * tokens and, outside manual pages, to the word uses.
 */
#include "tools/wordloom-build/src/CorpusCollection.h"

#include <algorithm>

#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {

CorpusCollection collectCorpora(const std::vector<CorpusFile>& files, const HeldOutRule& heldOut,
                                const std::vector<std::string>& elisionPrefixes, Progress& progress,
                                const PhraseTest& isPhrase) {
  CorpusCollection result;
  const SentenceSplitter splitter;
  const Tokenizer tokenizer(elisionPrefixes);
  // When the files are all manual pages, they supply the held-out sentences themselves; otherwise
  // nothing could be evaluated.
  const bool runningTextToo =
      std::any_of(files.begin(), files.end(), [](const CorpusFile& f) { return f.format != CorpusFormat::ManPage; });
  uint64_t candidates = 0;  // sentences that may be held out, in reading order
  progress.begin("reading corpora (files)", files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const bool mayHoldOut = !runningTextToo || files[i].format != CorpusFormat::ManPage;
    for (std::string& sentence : readCorpusSentences(files[i], splitter)) {
      ++result.sentencesRead;
      std::vector<Token> tokens = tokenizer.tokenize(sentence);
      // The counter moves only for sentences that may be held out, and before isPhrase is asked. A
      // picked sentence that fails the test has used up its turn, and the next one does not take
      // its place.
      if (mayHoldOut && heldOut.holdsOut(candidates++) && (!isPhrase || isPhrase(sentence, tokens)))
        result.evaluationPhrases.push_back(std::move(sentence));
      else {
        result.training.addSentence(tokens);
        if (files[i].format != CorpusFormat::ManPage)
          for (const Token& t : tokens)
            if (t.kind == TokenKind::Word) ++result.runningTextWordUses[foldCase(t.text)];
      }
    }
    progress.advance(i + 1);
  }
  progress.end();
  return result;
}

}  // namespace wordloombuild
