/*
 * Reads word counts and n-grams out of an SQLite database by running one fixed query per table
 * through readRows, which filters and normalizes the words and hands each accepted row to a
 * callback. Rows arrive before it is known whether the query will finish, so the public functions
 * collect them in local vectors, which are discarded if readRows throws.
 */
#include "tools/wordloom-build/src/PresageDatabase.h"

#include <sqlite3.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/Utf8Text.h"
#include "tools/wordloom-build/src/WordListReader.h"

namespace wordloombuild {
namespace {

// Runs `sql` over the read-only database, handing each row's words (the first `words` columns)
// and count (the next) to `row` when every word is a typed word.
void readRows(const std::filesystem::path& file, const std::string& sql, int words,
              const std::function<void(std::vector<std::string>&&, uint64_t)>& row) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) throw BuildError::inFile(file, "file not found");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close. SQLite can hand
    // back a handle even when opening fails, and it has to be closed too.
    const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw BuildError::inFile(file, "cannot open the database: " + message);
  }
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  // Primes the loop. If preparing failed, rc keeps the error, the loop is skipped and the shared
  // cleanup below reports it.
  if (rc == SQLITE_OK) rc = SQLITE_ROW;
  while (rc == SQLITE_ROW && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // Columns count from 0, so the count follows the words: with two words they are columns 0 and
    // 1, and the count is column 2.
    const sqlite3_int64 count = sqlite3_column_int64(statement, words);
    if (count <= 0) continue;
    std::vector<std::string> texts;
    for (int c = 0; c < words; ++c) {
      // The text is fetched before its byte length, since fetching may convert the value and
      // change that length. A NULL column becomes an empty word.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
      const std::string_view word(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, c)));
      // Leaving early makes `texts` shorter than `words`, which drops the whole row below.
      if (!isValidUtf8(word) || !isTypedWord(word)) break;
      texts.push_back(toNFC(word));
    }
    if (static_cast<int>(texts.size()) == words) row(std::move(texts), static_cast<uint64_t>(count));
  }
  const std::string message = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  if (rc != SQLITE_DONE) throw BuildError::inFile(file, "not a presage n-gram database: " + message);
}

}  // namespace

std::vector<WordCount> readPresageCounts(const std::filesystem::path& file) {
  std::vector<WordCount> counts;
  std::unordered_set<std::string> seen;
  readRows(file, "SELECT word, count FROM _1_gram", 1, [&](std::vector<std::string>&& words, uint64_t count) {
    // Spellings that NFC makes equal count as one word, and the first row wins: 40 followed by 3
    // gives 40, not 43.
    if (seen.insert(words[0]).second) counts.push_back({std::move(words[0]), count});
  });
  if (counts.empty()) throw BuildError::inFile(file, "the _1_gram table holds no word");
  return counts;
}

// The column order of each query puts the oldest word first. With `maxOrder` below 2 the file is
// not opened and the result is empty; above 3 it acts like 3.
std::vector<CountedNgram> readPresageNgrams(const std::filesystem::path& file, int maxOrder) {
  std::vector<CountedNgram> ngrams;
  auto add = [&](std::vector<std::string>&& words, uint64_t count) { ngrams.push_back({std::move(words), count}); };
  if (maxOrder >= 2) readRows(file, "SELECT word_1, word, count FROM _2_gram", 2, add);
  if (maxOrder >= 3) readRows(file, "SELECT word_2, word_1, word, count FROM _3_gram", 3, add);
  return ngrams;
}

}  // namespace wordloombuild
