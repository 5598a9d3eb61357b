/*
 * Reads a plain word list into unique NFC words in file order. readWordList loads the bytes,
 * converts them to UTF-8 if needed, strips each line down to its word and hands it to UniqueWords,
 * which keeps only what isTypedWord accepts.
 */
#include "tools/wordloom-build/src/WordListReader.h"

#include <unicode/uchar.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "Platform/foundation/Characters.h"
#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/Utf8Text.h"

namespace wordloombuild {
namespace {

std::string readBytes(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw BuildError::inFile(file, "file not found");
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BuildError::inFile(file, std::string("cannot open: ") + std::strerror(errno));
  std::ostringstream bytes;
  // An empty file yields an empty string without an error here; readWordList then reports that it
  // holds no word.
  bytes << in.rdbuf();
  if (in.bad()) throw BuildError::inFile(file, "read error");
  return std::move(bytes).str();
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Each ISO-8859-1 byte equals its code point, so two bytes are enough: E9 ("é") becomes C3
      // A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

class UniqueWords {
 public:
  void add(std::string_view word) {
    if (!isTypedWord(word)) return;
    std::string nfc = toNFC(word);
    // The set takes a copy and the vector the original, which keeps file order while repeats are
    // found by hash.
    if (seen_.insert(nfc).second) words_.push_back(std::move(nfc));
  }
  std::vector<std::string>& words() { return words_; }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> words_;
};

}  // namespace

bool isTypedWord(std::string_view word) {
  // Starting as true also makes the empty and the trailing case fail at the end. "aujourd'hui"
  // passes; "'tis", "dogs'" and a doubled apostrophe do not.
  bool previousApostrophe = true;  // no apostrophe first
  for (const platform::CodePointAt& c : platform::CodePointWalk(word)) {
    if (!c.wellFormed) return false;
    if (c.value == '\'') {
      if (previousApostrophe) return false;
      previousApostrophe = true;
      continue;
    }
    const int8_t type = u_charType(static_cast<UChar32>(c.value));
    // Marks are accepted so that letters written with combining accents pass before NFC joins
    // them. The typographic U+2019 is punctuation and fails.
    if (!((U_GC_L_MASK | U_GC_M_MASK) & U_MASK(type))) return false;
    previousApostrophe = false;
  }
  return !word.empty() && !previousApostrophe;
}

std::vector<std::string> readWordList(const std::filesystem::path& file) {
  std::string text = readBytes(file);
  // The choice is made for the whole file: a single malformed byte has all of it read as
  // ISO-8859-1.
  if (!isValidUtf8(text)) text = latin1ToUtf8(text);
  UniqueWords words;
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Without a "/" find gives npos and the whole line is kept; "work/ABC" gives "work".
    const std::string_view word = std::string_view(line).substr(0, line.find('/'));
    if (first && !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos) {
      first = false;
      continue;
    }
    first = false;
    words.add(word);
  }
  if (words.words().empty()) throw BuildError::inFile(file, "the word list holds no word");
  // words() returns a reference, so the move avoids copying the whole list.
  return std::move(words.words());
}

}  // namespace wordloombuild
