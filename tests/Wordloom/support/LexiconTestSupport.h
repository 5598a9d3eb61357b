// Fixtures for the lexicon tests: a fresh temporary folder per test, reference folders built with
// the engine's own writer, user databases of the older schemas built by plain SQL, and a small
// SQLite handle for looking at what the engine wrote.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/disambigtools/src/lexiconwriter.h"
#include "Wordloom/disambigtools/src/schema.h"

namespace lexicontest {

// A folder under the system's temporary directory, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    if (!dir_.valid()) ADD_FAILURE() << "cannot make a temporary folder";
  }

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string subdir(const std::string& name) const {
    std::filesystem::create_directories(file(name));
    return file(name);
  }

 private:
  platform::TemporaryDirectory dir_{"lexicon"};
  std::string path_ = dir_.string();
};

inline void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

inline bool exists(const std::string& path) { return std::filesystem::exists(path); }

// A plain connection for setting up fixtures and checking results; SQL errors fail the test.
class Db {
 public:
  explicit Db(const std::string& path, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
    }
  }
  explicit Db(sqlite3* borrowed) : db_(borrowed), owned_(false) {}
  ~Db() {
    if (owned_) {
      sqlite3_close(db_);
    }
  }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  sqlite3* get() const { return db_; }

  void exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "?");
    }
    sqlite3_free(message);
  }
  // Answers SQLite's code instead of failing the test.
  int tryExec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

  // The first column of the first row (0 when NULL or no row).
  long long integer(const std::string& sql) {
    sqlite3_stmt* stmt = prepare(sql);
    long long value = 0;
    if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      value = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return value;
  }

  // Every row, its columns joined by '|', e.g. "the|0|5".
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = prepare(sql);
    while (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); i++) {
        if (i > 0) {
          row += '|';
        }
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

  // text|flags|userFreq of every word, by text; userFreq 0 when the word has no freqs row.
  std::vector<std::string> words() {
    return rows(
        "SELECT text, flags, COALESCE((SELECT value FROM freqs WHERE "
        "freqs.wordID = vocab.wordID AND freqID = 0), 0) FROM vocab ORDER BY text");
  }

  std::string text(const std::string& sql) {
    std::vector<std::string> all = rows(sql);
    return all.empty() ? std::string() : all.front();
  }

 private:
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return nullptr;
    }
    return stmt;
  }

  sqlite3* db_ = nullptr;
  bool owned_ = true;
};

struct WordSpec {
  std::string text;
  int staticFreq;
  int flags;
};

// A reference folder ("reference.db", "reference.ver") written with the engine's writer.
inline void writeReference(const std::string& dir, const std::vector<WordSpec>& words, int vocabNumber,
                           int schema = FE_SCHEMA_CURRENT) {
  int err = -1;
  FeLexiconWriter* writer = feLexiconWriterCreate((dir + "/reference.db").c_str(), &err);
  ASSERT_NE(writer, nullptr);
  for (const WordSpec& word : words) {
    ASSERT_GT(feLexiconWriterAddWord(writer, word.text.c_str(), word.staticFreq, word.flags, &err), 0) << word.text;
  }
  ASSERT_TRUE(feLexiconWriterFinish(writer, &err));
  feLexiconWriterFree(&writer);
  FeVersion version = {schema, vocabNumber, 0};
  ASSERT_TRUE(feWriteVersion(&version, (dir + "/reference.ver").c_str(), &err));
}

// The paths of one language's two folders.
struct LexiconPaths {
  std::string mainVer, mainDb, referenceVer, referenceDb;

  LexiconPaths(const std::string& referenceDir, const std::string& mutableDir)
      : mainVer(mutableDir + "/main.ver"),
        mainDb(mutableDir + "/main.db"),
        referenceVer(referenceDir + "/reference.ver"),
        referenceDb(referenceDir + "/reference.db") {}

  sqlite3* initialize(int* err, sqlite3* cache = nullptr) const {
    return feInitializeDatabase(mainVer.c_str(), mainDb.c_str(), referenceVer.c_str(), referenceDb.c_str(), cache, err);
  }
};

// ---------------------------------------------------------------------------------------------
// User databases of the older schemas, as earlier versions of the engine left them.

// Schema 1: one vocab table with the user frequency in it, and the user's bigrams.
inline void buildSchema1(Db& db) {
  db.exec(
      "CREATE TABLE vocab (wid INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT UNIQUE NOT NULL, "
      "flags INTEGER DEFAULT 0, staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
      "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0, mutableFreq INTEGER DEFAULT 0)");
  db.exec("CREATE TABLE userBigrams (first INTEGER, second INTEGER, count INTEGER)");
  db.exec("CREATE TABLE cache (key STRING, value INTEGER)");
}

inline void buildSchema2(Db& db, bool withEmojiColumns = false) {
  db.exec(std::string("CREATE TABLE vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, "
                      "text TEXT KEY UNIQUE NOT NULL, flags INTEGER DEFAULT 0, "
                      "staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
                      "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0") +
          (withEmojiColumns ? ", emojiblob BLOB, emojisynonym TEXT)" : ")"));
  db.exec(
      "CREATE TABLE freqs (wordID KEY INTEGER NOT NULL, freqID INTEGER NOT NULL, "
      "value INTEGER DEFAULT 0, FOREIGN KEY(wordID) REFERENCES vocab(wordID), "
      "UNIQUE (wordID, freqID))");
  db.exec(
      "CREATE TABLE ngrams (ngramID INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER NOT NULL, "
      "count INTEGER DEFAULT 0, lastUpdated INTEGER NOT NULL)");
  db.exec(
      "CREATE TABLE ngramsWords (ngramID INTEGER KEY NOT NULL, position INTEGER NOT NULL, "
      "wordID INTEGER NOT NULL)");
  db.exec("CREATE TABLE cache (key STRING, value INTEGER)");
}

inline void buildSchema3(Db& db) { buildSchema2(db, true); }

}  // namespace lexicontest
