#pragma once
// The n-gram store files, through the engine's store builder. Keys are the lexicon ids the
// engine looks its context up with: the lexicon id of each word, and 0 for "<s>", which in the
// counts stands for every context token the lexicon lacks (NgramCounter.h).
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/wordloom-build/src/LanguageData.h"
#include "tools/wordloom-build/src/LexiconFileWriter.h"

namespace wordloombuild {

// The engine's key of a LanguageData word id in a context: its lexicon id, 0 for "<s>".
uint32_t ngramKeyId(const LanguageData& data, const LexiconIds& ids, uint32_t word);

// Writes "<prefix>ngram", "<prefix>bloom", "<prefix>bits", "<prefix>hasher". Answers how many
// n-grams of each order (from 2) were stored. Throws BuildError.
std::vector<uint64_t> writeNgramStore(const LanguageData& data, const LexiconIds& ids,
                                      const std::filesystem::path& prefix, int valueBytes, int errorBytes);

}  // namespace wordloombuild
