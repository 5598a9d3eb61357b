#pragma once
// Reads every corpus file in order, holds out the evaluation sentences and tokenises the rest.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/CorpusReader.h"
#include "tools/wordloom-build/src/HeldOutRule.h"
#include "tools/wordloom-build/src/Progress.h"
#include "tools/wordloom-build/src/TokenizedCorpus.h"

namespace wordloombuild {

struct CorpusCollection {
  TokenizedCorpus training;
  // The held-out sentences, as read; they enter no count.
  std::vector<std::string> evaluationPhrases;
  uint64_t sentencesRead = 0;
};

// elisionPrefixes go to the Tokenizer. Throws BuildError (from the readers) for a missing or
// malformed file.
CorpusCollection collectCorpora(const std::vector<CorpusFile>& files, const HeldOutRule& heldOut,
                                const std::vector<std::string>& elisionPrefixes, Progress& progress);

}  // namespace wordloombuild
