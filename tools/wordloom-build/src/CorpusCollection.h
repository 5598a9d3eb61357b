#pragma once
// Reads every corpus file in order, holds out the evaluation sentences and tokenises the rest.
//
// The sentences that may be held out are those of the running text: where the files hold other
// text than manual pages, the manual pages only train (translated pages leave commands, options
// and English sentences in place, which is not what a user of the language types). Of those the
// HeldOutRule picks every n-th, in reading order; a picked sentence that fails `isPhrase` (when
// given) trains instead.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/wordloom-build/src/CorpusReader.h"
#include "tools/wordloom-build/src/HeldOutRule.h"
#include "tools/wordloom-build/src/Progress.h"
#include "tools/wordloom-build/src/TokenizedCorpus.h"
#include "tools/wordloom-build/src/Tokenizer.h"

namespace wordloombuild {

struct CorpusCollection {
  TokenizedCorpus training;
  // The held-out sentences, as read; they enter no count.
  std::vector<std::string> evaluationPhrases;
  uint64_t sentencesRead = 0;
  // Uses of each word (case folded) in the training sentences of the running text, the files
  // that are not manual pages.
  std::unordered_map<std::string, uint64_t> runningTextWordUses;
};

// Whether a picked sentence (as read, and as tokens) makes an evaluation phrase.
using PhraseTest = std::function<bool(const std::string& sentence, const std::vector<Token>& tokens)>;

// elisionPrefixes go to the Tokenizer. Throws BuildError (from the readers) for a missing or
// malformed file.
CorpusCollection collectCorpora(const std::vector<CorpusFile>& files, const HeldOutRule& heldOut,
                                const std::vector<std::string>& elisionPrefixes, Progress& progress,
                                const PhraseTest& isPhrase = {});

}  // namespace wordloombuild
