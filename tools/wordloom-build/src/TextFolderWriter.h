#pragma once
// The writer stage as it stands: the language data as plain text files, one fact per line,
// fields separated by tabs, "#" lines describing the columns. It stands in until the engine's
// own writers (lexicon database, n-gram store files, emoji blobs) exist, and is replaced by
// them at the call in main.cpp.
//
//   words.tsv          text, staticFreq, flags, next1, next2, next3 (the most frequent next
//                      words, empty when none); words by count, highest first, then "<s>"
//                      and "</s>" with flags 2 (not a word) and the number of sentences
//   ngrams-N.tsv       N words, count, ln P(last word | the words before it), for N = 2..order
//   emoji.tsv          word, emoji, score (a word's emoji in code-point order)
//   emoji-synonyms.tsv word, emoji it stands for
//   eval-phrases.txt   the held-out sentences, one a line
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/LanguageData.h"

namespace wordloombuild {

struct WrittenFile {
    std::string name;
    uint64_t bytes;
};

// Throws BuildError when a file cannot be written.
std::vector<WrittenFile> writeTextFolder(const LanguageData& data, const std::filesystem::path& folder);

inline constexpr uint32_t kFlagNotUnigram = 2;

}  // namespace wordloombuild
