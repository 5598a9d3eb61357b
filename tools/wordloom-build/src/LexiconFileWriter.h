#pragma once
// reference.db and reference.ver, through the engine's lexicon writer. Words go in by count
// (the vocabulary's order), so the lexicon ids are 1, 2, ... in that order, then "<s>" and
// "</s>"; next words and emoji are set once every word has its id.
#include <filesystem>
#include <vector>

#include "tools/wordloom-build/src/LanguageData.h"

namespace wordloombuild {

// The lexicon id of every LanguageData word id (vocabulary indexes, then the two markers).
using LexiconIds = std::vector<int>;

// Throws BuildError naming the file.
LexiconIds writeLexicon(const LanguageData& data, const std::filesystem::path& database);
void writeReferenceVersion(int dataVersion, const std::filesystem::path& file);

}  // namespace wordloombuild
