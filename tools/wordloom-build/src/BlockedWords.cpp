/*
 * Reads a list of words, given as a JSON array or as plain lines, into a set. Both branches hand
 * their raw entries to addEntry, so one skipping rule and one spelling rule hold for the two
 * formats, and repeated entries collapse in the set.
 */
#include "tools/wordloom-build/src/BlockedWords.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/FileInput.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

// Entries that differ only in case end as one element, since the folded form is what is stored; a
// lookup has to fold its word the same way.
void addEntry(std::unordered_set<std::string>& words, const std::string& entry) {
  if (entry.empty() || entry.find_first_of(" \t\r\n") != std::string::npos) return;
  words.insert(foldCase(normalizeText(entry)));
}

}  // namespace

std::unordered_set<std::string> readBlockedWords(const std::filesystem::path& file) {
  const std::string text = readUtf8File(file);
  std::unordered_set<std::string> words;
  if (file.extension() == ".json") {
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
      throw BuildError::inFile(file, std::string("malformed JSON: ") + e.what());
    }
    // An index into the document has a meaning only for an array, so the type is settled before
    // the loop.
    if (!doc.is_array()) throw BuildError::inFile(file, "expected a JSON array of words");
    for (size_t i = 0; i < doc.size(); ++i) {
      if (!doc[i].is_string()) throw BuildError::inFile(file, "element " + std::to_string(i) + " is not a string");
      addEntry(words, doc[i].get_ref<const std::string&>());
    }
    return words;
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty() && line[0] != '#') addEntry(words, line);
  return words;
}

}  // namespace wordloombuild
