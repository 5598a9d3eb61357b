/*
 * Parses a word-count file, as JSON or as tab-separated lines, into words with positive counts.
 * readWordCounts loads the text and picks a parser by extension; both parsers check the layout and
 * pass each entry to a CountList, which checks the word, normalises it and merges repeats. Errors
 * leave as BuildError with the file and the place, and no partial list is returned.
 */
#include "tools/wordloom-build/src/WordCountReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <sstream>
#include <unordered_map>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/FileInput.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

// The unsigned type matters: where char is signed, bytes from 0x80 up would be negative and each
// accented letter would pass for a blank.
bool hasBlankOrControl(const std::string& word) {
  for (unsigned char c : word)
    if (c <= ' ' || c == 0x7F) return true;
  return false;
}

class CountList {
 public:
  explicit CountList(const std::filesystem::path& file) : file_(file) {}

  void add(std::string word, uint64_t count, const std::string& where, size_t line) {
    if (word.empty()) throw BuildError::inFile(file_, where + "empty word", line);
    if (hasBlankOrControl(word))
      throw BuildError::inFile(file_, where + "word \"" + word + "\" holds blanks or control characters", line);
    if (count == 0) throw BuildError::inFile(file_, where + "count of \"" + word + "\" is 0", line);
    // Normalising before the lookup makes a composed "é" and an "e" with a combining accent the
    // same entry.
    word = toNFC(word);
    // The index value is the position the new word is about to take. The key is copied, so word
    // can still be moved into the list below.
    auto [it, inserted] = index_.try_emplace(word, list_.size());
    if (inserted)
      list_.push_back({std::move(word), count});
    else
      list_[it->second].count += count;
  }

  // Moves the list out, so it is called once, after the last add.
  std::vector<WordCount> take() {
    if (list_.empty()) throw BuildError::inFile(file_, "the word-count list is empty");
    return std::move(list_);
  }

 private:
  std::filesystem::path file_;
  std::vector<WordCount> list_;
  std::unordered_map<std::string, size_t> index_;
};

std::vector<WordCount> readJsonCounts(const std::filesystem::path& file, const std::string& text) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw BuildError::inFile(file, std::string("malformed JSON: ") + e.what());
  }
  if (!doc.is_array()) throw BuildError::inFile(file, "expected a JSON array of {\"word\", \"count\"} objects");
  CountList list(file);
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& entry = doc[i];
    const std::string where = "element " + std::to_string(i) + ": ";
    // Each key is tested for presence before it is read, since indexing a const JSON object needs
    // the key to exist. Negative and fractional counts fail here; 0 passes and is refused by add.
    if (!entry.is_object() || !entry.contains("word") || !entry["word"].is_string() || !entry.contains("count") ||
        !entry["count"].is_number_unsigned())
      throw BuildError::inFile(file, where + "expected {\"word\": text, \"count\": positive integer}");
    list.add(entry["word"].get<std::string>(), entry["count"].get<uint64_t>(), where, 0);
  }
  return list.take();
}

std::vector<WordCount> readTsvCounts(const std::filesystem::path& file, const std::string& text) {
  CountList list(file);
  std::istringstream lines(text);
  std::string line;
  size_t lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A word that itself starts with "#" therefore cannot be listed in this format.
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) throw BuildError::inFile(file, "expected \"word<TAB>count\"", lineNumber);
    const std::string countText = line.substr(tab + 1);
    uint64_t count = 0;
    const auto [end, ec] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // The number must fill the rest of the line: "12 " or a second tab is refused, and so is a
    // value too large for 64 bits.
    if (ec != std::errc() || end != countText.data() + countText.size())
      throw BuildError::inFile(file, "count \"" + countText + "\" is not a whole number", lineNumber);
    list.add(line.substr(0, tab), count, "", lineNumber);
  }
  return list.take();
}

}  // namespace

std::vector<WordCount> readWordCounts(const std::filesystem::path& file) {
  const std::string text = readUtf8File(file);
  // The comparison is case-sensitive, so ".JSON" is read as tab-separated text.
  if (file.extension() == ".json") return readJsonCounts(file, text);
  return readTsvCounts(file, text);
}

}  // namespace wordloombuild
