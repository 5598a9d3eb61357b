#pragma once
// Reads a language's word-count list, the source of the words' reference frequencies.
// Two formats, chosen by the file's extension:
//  - ".json": an array of {"word": text, "count": positive integer} objects (the form of the
//    pinned English list);
//  - anything else: text lines "word<TAB>count"; blank lines and lines starting with "#" are
//    skipped.
// Words are brought to NFC. A word listed twice in one spelling has its counts added.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wordloombuild {

struct WordCount {
  std::string word;
  uint64_t count;
  bool operator==(const WordCount&) const = default;
};

// In file order. Throws BuildError naming the file (and line or element) when the file is
// missing, unreadable, malformed, or lists no word.
std::vector<WordCount> readWordCounts(const std::filesystem::path& file);

}  // namespace wordloombuild
