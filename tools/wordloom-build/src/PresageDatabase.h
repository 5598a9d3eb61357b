#pragma once
// A predictive-text n-gram database in SQLite (Debian's presage data, database_<lang>.db): the
// tables "_1_gram" (word, count), "_2_gram" (word_1, word, count) and "_3_gram" (word_2, word_1,
// word, count). Only rows whose words are all typed words (WordListReader.h: letters and marks,
// apostrophes inside) are read; words come out in NFC.
#include <filesystem>
#include <vector>

#include "tools/wordloom-build/src/NgramCounter.h"
#include "tools/wordloom-build/src/WordCountReader.h"

namespace wordloombuild {

// The word counts of "_1_gram". Throws BuildError naming the file when it is no such database or
// the table holds no word.
std::vector<WordCount> readPresageCounts(const std::filesystem::path& file);

// The n-grams of "_2_gram" and "_3_gram", up to `maxOrder`, oldest word first. Throws BuildError
// naming the file when it is no such database.
std::vector<CountedNgram> readPresageNgrams(const std::filesystem::path& file, int maxOrder);

}  // namespace wordloombuild
