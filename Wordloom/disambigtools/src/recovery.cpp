// Damaged lexicons: the checks at load, setting a damaged main.db aside, and reading back from it
// the words the user taught the engine.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "schema.h"
#include "schema_internal.h"
#include "util.h"

namespace lexicon {

int quickCheck(sqlite3* db, std::string* problem) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    return rc;
  }
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string verdict = text != nullptr ? text : "";
    rc = verdict == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    if (rc != SQLITE_OK && problem != nullptr) {
      *problem = verdict;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

bool referenceIsSound(const char* path, int schema, int* err) {
  _feSetErr(err, FE_OK);
  if (!fileExists(path)) {
    platform::systemLog(std::string("Wordloom: the reference database ") + path + " is missing");
    _feSetErr(err, FE_ERR_DB_NOT_FOUND);
    return false;
  }
  sqlite3* db = nullptr;
  std::string problem;
  int rc = openAndProbe(path, SQLITE_OPEN_READONLY, &db);
  if (rc == SQLITE_OK) {
    rc = quickCheck(db, &problem);
  }
  if (rc == SQLITE_OK) {
    const int found = detectSchema(db);
    if (found != schema) {
      problem = "it holds " + (found <= 0 ? std::string("no lexicon") : "schema " + std::to_string(found)) +
                " where its version file says schema " + std::to_string(schema);
      rc = SQLITE_CORRUPT;
    }
  }
  closeDatabase(&db);
  if (rc == SQLITE_OK) {
    return true;
  }
  const int code = openErrorCode(rc);
  platform::systemLog(std::string("Wordloom: the reference database ") + path +
                      " cannot be used: " + (problem.empty() ? sqlite3_errstr(rc) : problem));
  _feSetErr(err, code == FE_ERR_DB_LOCKED || code == FE_ERR_DB_NOT_FOUND ? code : FE_ERR_BACKUP_MALFORMED);
  return false;
}

std::string setAsideDamagedDatabase(const std::string& path) {
  const std::string stem = path + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = stem;
  for (int n = 2; fileExists(aside.c_str()); ++n) {
    aside = stem + "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    platform::systemLog("Wordloom: cannot set the damaged " + path + " aside; it is left as it is");
    return "";
  }
  // The journal goes with it: it belongs to that file, and beside a new main.db it would be
  // rolled into the wrong database.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    const std::string from = path + suffix;
    if (fileExists(from.c_str()) && std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
      removeFile(from);
    }
  }
  return aside;
}

namespace {

// Steps through a query's rows until the end or the first error (a damaged page ends the walk).
template <typename Row>
void readRows(sqlite3* db, const char* sql, Row row) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return;
  }
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    row(stmt);
  }
  sqlite3_finalize(stmt);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text != nullptr ? text : "";
}

}  // namespace

std::vector<LearnedWord> readLearnedWords(const std::string& path) {
  std::vector<LearnedWord> words;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return words;
  }
  // Each table is walked on its own, so that damage to one does not hide the other.
  std::vector<std::pair<int, int>> freqs;
  readRows(db, "SELECT wordID, value FROM freqs WHERE freqID = 0 AND value > 0",
           [&](sqlite3_stmt* stmt) { freqs.emplace_back(sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1)); });
  std::vector<std::pair<int, LearnedWord>> rows;
  readRows(db, "SELECT wordID, text, flags FROM vocab", [&](sqlite3_stmt* stmt) {
    rows.push_back({sqlite3_column_int(stmt, 0),
                    {columnText(stmt, 1), 0, (sqlite3_column_int(stmt, 2) & FE_VOCAB_FLAG_DELETED) != 0}});
  });
  if (rows.empty()) {
    // A schema-1 database keeps the user's frequency in the vocab table.
    readRows(db, "SELECT wid, text, flags, mutableFreq FROM vocab", [&](sqlite3_stmt* stmt) {
      rows.push_back({sqlite3_column_int(stmt, 0),
                      {columnText(stmt, 1), 0, (sqlite3_column_int(stmt, 2) & FE_VOCAB_FLAG_DELETED) != 0}});
      if (sqlite3_column_int(stmt, 3) > 0) freqs.emplace_back(sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 3));
    });
  }
  sqlite3_close(db);
  std::vector<int> freqOf;
  for (const auto& [id, value] : freqs) {
    if (id <= 0 || id > 50000000) continue;  // a damaged id names no word
    if (static_cast<size_t>(id) >= freqOf.size()) freqOf.resize(static_cast<size_t>(id) + 1, 0);
    freqOf[static_cast<size_t>(id)] = value;
  }
  for (auto& [id, word] : rows) {
    if (id > 0 && static_cast<size_t>(id) < freqOf.size()) word.userFreq = freqOf[static_cast<size_t>(id)];
    if (!word.text.empty() && (word.userFreq > 0 || word.forgotten)) words.push_back(std::move(word));
  }
  return words;
}

int carryLearnedWords(sqlite3* db, const std::vector<LearnedWord>& words) {
  if (words.empty()) {
    return 0;
  }
  sqlite3_stmt* insert = prepareStatement(db, "INSERT OR IGNORE INTO vocab (text, staticFreq, flags) VALUES (?, 0, 0)");
  sqlite3_stmt* mark = prepareStatement(db, "UPDATE vocab SET flags = flags | ? WHERE text = ?");
  sqlite3_stmt* freq = prepareStatement(
      db, "INSERT OR REPLACE INTO freqs (wordID, freqID, value) SELECT wordID, ?, ? FROM vocab WHERE text = ?");
  feLazyExec(db, "BEGIN TRANSACTION");
  for (const LearnedWord& word : words) {
    char* nfc = feUTF8ToUTF8NFC(word.text.c_str());
    if (nfc == nullptr) continue;  // damaged text
    sqlite3_bind_text(insert, 1, nfc, -1, SQLITE_TRANSIENT);
    stepDone(insert);
    if (word.forgotten) {
      sqlite3_bind_int(mark, 1, FE_VOCAB_FLAG_DELETED);
      sqlite3_bind_text(mark, 2, nfc, -1, SQLITE_TRANSIENT);
      stepDone(mark);
    }
    if (word.userFreq > 0) {
      sqlite3_bind_int(freq, 1, FE_USER_FREQ_ID);
      sqlite3_bind_int(freq, 2, word.userFreq);
      sqlite3_bind_text(freq, 3, nfc, -1, SQLITE_TRANSIENT);
      stepDone(freq);
    }
    std::free(nfc);
  }
  finalizeStatement(&insert);
  finalizeStatement(&mark);
  finalizeStatement(&freq);
  if (!feLazyExec(db, "COMMIT")) {
    return 0;
  }
  // Forgotten words leave the live total.
  recomputeStaticFreqCache(db);
  return static_cast<int>(words.size());
}

}  // namespace lexicon
