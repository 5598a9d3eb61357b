#include "tools/wordloom-build/src/WordListReader.h"

#include <sqlite3.h>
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
    if (seen_.insert(nfc).second) words_.push_back(std::move(nfc));
  }
  std::vector<std::string>& words() { return words_; }

 private:
  std::unordered_set<std::string> seen_;
  std::vector<std::string> words_;
};

}  // namespace

bool isTypedWord(std::string_view word) {
  bool previousApostrophe = true;  // no apostrophe first
  for (const platform::CodePointAt& c : platform::CodePointWalk(word)) {
    if (!c.wellFormed) return false;
    if (c.value == '\'') {
      if (previousApostrophe) return false;
      previousApostrophe = true;
      continue;
    }
    const int8_t type = u_charType(static_cast<UChar32>(c.value));
    if (!((U_GC_L_MASK | U_GC_M_MASK) & U_MASK(type))) return false;
    previousApostrophe = false;
  }
  return !word.empty() && !previousApostrophe;
}

std::vector<std::string> readWordList(const std::filesystem::path& file) {
  std::string text = readBytes(file);
  if (!isValidUtf8(text)) text = latin1ToUtf8(text);
  UniqueWords words;
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string_view word = std::string_view(line).substr(0, line.find('/'));
    if (first && !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos) {
      first = false;
      continue;
    }
    first = false;
    words.add(word);
  }
  if (words.words().empty()) throw BuildError::inFile(file, "the word list holds no word");
  return std::move(words.words());
}

std::vector<WordCount> readPresageCounts(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "file not found");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw BuildError::inFile(file, "cannot open the database: " + message);
  }
  sqlite3_stmt* statement = nullptr;
  std::vector<WordCount> counts;
  std::unordered_set<std::string> seen;
  int rc = sqlite3_prepare_v2(db, "SELECT word, count FROM _1_gram", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = SQLITE_ROW;
  while (rc == SQLITE_ROW && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const sqlite3_int64 count = sqlite3_column_int64(statement, 1);
    if (!text || count <= 0) continue;
    const std::string_view word(text, static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    if (!isValidUtf8(word) || !isTypedWord(word)) continue;
    std::string nfc = toNFC(word);
    if (seen.insert(nfc).second) counts.push_back({std::move(nfc), static_cast<uint64_t>(count)});
  }
  const std::string message = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (rc != SQLITE_DONE) throw BuildError::inFile(file, "not an n-gram database with a _1_gram table: " + message);
  if (counts.empty()) throw BuildError::inFile(file, "the _1_gram table holds no word");
  return counts;
}

}  // namespace wordloombuild
