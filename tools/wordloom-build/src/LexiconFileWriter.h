#pragma once
// reference.db and reference.ver, through the engine's lexicon writer. Words go in by count
// (the vocabulary's order), so the lexicon ids are 1, 2, ... in that order, then "<s>" and
// "</s>"; next words and emoji (the MessagePack blob of the word's emoji scores, and the emoji
// the word names) are set once every word has its id.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/LanguageData.h"

namespace wordloombuild {

// The lexicon id of every LanguageData word id (vocabulary indexes, then the two markers).
using LexiconIds = std::vector<int>;

// True when `emoji` (without U+FE0F) is in the engine's emoji table, the only emoji a blob or a
// synonym may name.
bool isPredictableEmoji(const std::string& emoji);

// Throws BuildError naming the file.
LexiconIds writeLexicon(const LanguageData& data, const std::filesystem::path& database);
void writeReferenceVersion(int dataVersion, const std::filesystem::path& file);

}  // namespace wordloombuild
