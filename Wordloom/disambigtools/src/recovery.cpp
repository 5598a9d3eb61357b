// Damaged lexicons: the checks at load, setting a damaged main.db aside, and reading back from it
// the words the user taught the engine.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "schema.h"
#include "schema_internal.h"
#include "util.h"

namespace lexicon {

namespace {

// A check pragma's verdict: SQLITE_OK for "ok", SQLITE_CORRUPT (and the first fault) otherwise.
int runCheck(sqlite3* db, const char* pragma, std::string* problem) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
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

int integrityCheck(sqlite3* db, std::string* problem) { return runCheck(db, "PRAGMA integrity_check(1)", problem); }

}  // namespace

int quickCheck(sqlite3* db, std::string* problem) { return runCheck(db, "PRAGMA quick_check(1)", problem); }

int checkIndexesAndRebuild(sqlite3* db, const std::string& path) {
  std::string problem;
  int rc = integrityCheck(db, &problem);
  if (rc != SQLITE_CORRUPT) return rc;
  // quick_check found the pages sound, so what integrity_check adds is an index that no longer
  // matches its table; the table is the truth, and the index is built again from it.
  const std::string found = "Wordloom: an index of " + path + " did not match its table (" + problem + "); ";
  rc = execStatus(db, "REINDEX");
  // A table that breaks its own unique index (a damaged text) is damaged, not merely unindexed.
  const bool damaged = isDamagedDatabase(rc) || primaryCode(rc) == SQLITE_CONSTRAINT;
  if (rc != SQLITE_OK && !damaged) {
    // A full disk or a lock: the tables are sound, so the lexicon is used as it is until a later
    // start can rebuild the index.
    platform::systemLog(found + "it cannot be rebuilt now: " + sqlite3_errstr(rc));
    return SQLITE_OK;
  }
  std::string after;
  if (rc == SQLITE_OK) rc = integrityCheck(db, &after);
  if (damaged) rc = SQLITE_CORRUPT;
  platform::systemLog(found + (rc == SQLITE_OK
                                   ? std::string("it was rebuilt")
                                   : "rebuilding it failed: " + (after.empty() ? sqlite3_errstr(rc) : after)));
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

// A damaged id names no word.
constexpr sqlite3_int64 kMaxWordId = 50000000;

std::string columnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text != nullptr ? text : "";
}

// Steps through a query's rows until the end or the first error. Answers whether it reached the end.
template <typename Row>
bool readRows(sqlite3* db, const std::string& sql, Row row) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    row(stmt);
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

// The largest rowid of a table as far as its rightmost pages can be read (0 when they cannot).
sqlite3_int64 largestRowid(sqlite3* db, const std::string& table) {
  sqlite3_int64 largest = 0;
  readRows(db, "SELECT max(rowid) FROM " + table, [&](sqlite3_stmt* stmt) { largest = sqlite3_column_int64(stmt, 0); });
  return largest;
}

// Reads every row of `table` that can still be read, in rowid order, past damaged pages: a scan
// stops at the first damaged page, so after an error the rowids that follow are looked up one at
// a time (a look-up fails only for the rows on a damaged page) until a row reads again, and the
// scan goes on from there. `columns` starts with the rowid; `where` filters the rows.
// `lastRowid` bounds the look-ups.
template <typename Row>
void readRowsPastDamage(sqlite3* db, const std::string& table, const std::string& columns, const std::string& where,
                        sqlite3_int64 lastRowid, Row row) {
  const std::string filter = where.empty() ? "" : " AND (" + where + ")";
  sqlite3_stmt* scan = nullptr;
  sqlite3_stmt* probe = nullptr;
  const std::string from = "SELECT " + columns + " FROM " + table + " WHERE rowid ";
  if (sqlite3_prepare_v2(db, (from + "> ?" + filter + " ORDER BY rowid").c_str(), -1, &scan, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, (from + "= ?" + filter).c_str(), -1, &probe, nullptr) != SQLITE_OK) {
    sqlite3_finalize(scan);
    sqlite3_finalize(probe);
    return;
  }
  sqlite3_int64 last = 0;
  for (;;) {
    sqlite3_bind_int64(scan, 1, last);
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
      last = sqlite3_column_int64(scan, 0);
      row(scan);
    }
    sqlite3_reset(scan);
    if (rc == SQLITE_DONE) break;
    // A damaged page: look the next rowids up one at a time until one is read without an error.
    bool resumed = false;
    while (!resumed && last < lastRowid) {
      ++last;
      sqlite3_bind_int64(probe, 1, last);
      rc = sqlite3_step(probe);
      if (rc == SQLITE_ROW) row(probe);
      resumed = rc == SQLITE_ROW || rc == SQLITE_DONE;
      sqlite3_reset(probe);
    }
    if (!resumed) break;
  }
  sqlite3_finalize(scan);
  sqlite3_finalize(probe);
}

// The names of the indexes on the text of the vocab table; each holds every word's text with its id.
std::vector<std::string> vocabTextIndexes(sqlite3* db) {
  std::vector<std::string> names;
  readRows(db,
           "SELECT il.name FROM pragma_index_list('vocab') il WHERE (SELECT count(*) FROM pragma_index_info(il.name)) "
           "= 1 AND (SELECT name FROM pragma_index_info(il.name)) = 'text'",
           [&](sqlite3_stmt* stmt) { names.push_back(columnText(stmt, 0)); });
  return names;
}

}  // namespace

RecoveredWords readLearnedWords(const std::string& path) {
  RecoveredWords recovered;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return recovered;
  }
  struct Found {
    std::string text;
    int userFreq = 0;
    bool forgotten = false;
  };
  std::map<sqlite3_int64, Found> found;  // by word id
  auto valid = [](sqlite3_int64 id) { return id > 0 && id <= kMaxWordId; };

  // Where the vocabulary ends: the rows past a damaged page are looked for up to there.
  sqlite3_int64 lastWordId = largestRowid(db, "vocab");
  readRows(db, "SELECT seq FROM sqlite_sequence WHERE name = 'vocab'",
           [&](sqlite3_stmt* stmt) { lastWordId = std::max(lastWordId, sqlite3_column_int64(stmt, 0)); });
  // Each table is walked on its own, so that damage to one does not hide the other.
  readRowsPastDamage(db, "freqs", "rowid, wordID, value", "freqID = 0 AND value > 0", largestRowid(db, "freqs"),
                     [&](sqlite3_stmt* stmt) {
                       const sqlite3_int64 id = sqlite3_column_int64(stmt, 1);
                       if (valid(id)) found[id].userFreq = sqlite3_column_int(stmt, 2);
                     });
  if (!found.empty()) lastWordId = std::max(lastWordId, std::prev(found.end())->first);
  // The text indexes outlive a damaged vocab page: they say which text each id has.
  std::map<sqlite3_int64, std::string> indexedText;
  for (const std::string& index : vocabTextIndexes(db)) {
    readRows(db, "SELECT wordID, text FROM vocab INDEXED BY \"" + index + "\" ORDER BY text", [&](sqlite3_stmt* stmt) {
      const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
      if (valid(id)) indexedText.emplace(id, columnText(stmt, 1));
    });
  }
  if (!indexedText.empty()) lastWordId = std::max(lastWordId, std::prev(indexedText.end())->first);
  lastWordId = std::min(lastWordId, kMaxWordId);

  // A schema-1 vocab table has "wid" and "mutableFreq" (asked without detectSchema, which
  // expects a sound file).
  sqlite3_stmt* probe = nullptr;
  const bool schema1 = sqlite3_prepare_v2(db, "SELECT wid, mutableFreq FROM vocab", -1, &probe, nullptr) == SQLITE_OK;
  sqlite3_finalize(probe);
  const std::string columns = schema1 ? "wid, text, flags, mutableFreq" : "wordID, text, flags";
  readRowsPastDamage(db, "vocab", columns, "", lastWordId, [&](sqlite3_stmt* stmt) {
    const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
    const bool forgotten = (sqlite3_column_int(stmt, 2) & FE_VOCAB_FLAG_DELETED) != 0;
    // A schema-1 database keeps the user's frequency in the vocab table.
    const int userFreq = schema1 ? sqlite3_column_int(stmt, 3) : 0;
    auto it = found.find(id);
    if (it == found.end() && !forgotten && userFreq <= 0) return;  // a word the user never touched
    Found& word = it != found.end() ? it->second : found[id];
    word.text = columnText(stmt, 1);
    word.forgotten = forgotten;
    if (userFreq > 0) word.userFreq = userFreq;
  });
  sqlite3_close(db);

  for (auto& [id, word] : found) {
    if (word.userFreq <= 0 && !word.forgotten) continue;
    ++recovered.found;
    if (word.text.empty()) {
      auto indexed = indexedText.find(id);
      if (indexed != indexedText.end()) word.text = indexed->second;
    }
    if (!word.text.empty()) recovered.words.push_back({std::move(word.text), word.userFreq, word.forgotten});
  }
  return recovered;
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
  int carried = 0;
  for (const LearnedWord& word : words) {
    char* nfc = feUTF8ToUTF8NFC(word.text.c_str());
    if (nfc == nullptr) continue;  // damaged text
    ++carried;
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
  return carried;
}

}  // namespace lexicon
