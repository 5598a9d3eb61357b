#include "userdata.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "schema.h"
#include "util.h"

namespace {

bool stepRow(sqlite3_stmt* stmt) {
  int stmtResult = sqlite3_step(stmt);
  FE_ASSERT(stmtResult == 100 || stmtResult == 101);
  return stmtResult == SQLITE_ROW;
}

// "SELECT ngrams.ngramID, count, lastUpdated FROM ngrams, ngramsWords as nw0, ... WHERE
// ngrams.n = ? AND ngrams.ngramID = nw0.ngramID AND nw0.position = 0 AND nw0.wordID = ? ..."
std::string buildLookupQuery(int n) {
  std::string sql = "SELECT ngrams.ngramID, count, lastUpdated FROM ngrams";
  for (int i = 0; i < n; i++) {
    sql += ", ngramsWords as nw" + std::to_string(i);
  }
  sql += " WHERE ngrams.n = ?";
  for (int i = 0; i < n; i++) {
    std::string alias = "nw" + std::to_string(i);
    sql += " AND ngrams.ngramID = " + alias + ".ngramID AND " + alias + ".position = " + std::to_string(i) + " AND " +
           alias + ".wordID = ?";
  }
  return sql;
}

int openCode(int rc) { return (rc & 0xff) == SQLITE_CANTOPEN ? FE_ERR_DB_NOT_FOUND : FE_ERR_DB_BROKEN; }

// Opens a database that must already exist and checks that SQLite can read it.
sqlite3* openExisting(const char* path, int flags, int* err) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    feUseBusyTimeout(db);
    rc = execStatus(db, "SELECT COUNT(*) FROM sqlite_master");
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    _feSetErr(err, openCode(rc));
    return nullptr;
  }
  return db;
}

void closeDatabase(sqlite3** db) {
  if (*db != nullptr) {
    int sqliteErr = sqlite3_close(*db);
    FE_ASSERT(sqliteErr == 0);
    *db = nullptr;
  }
}

// ATTACH ? AS <name>; answers SQLite's code.
int attach(sqlite3* db, const char* path, const char* name) {
  std::string sql = std::string("ATTACH ? AS ") + name;
  sqlite3_stmt* stmt = prepareStatement(db, sql.c_str());
  sqlite3_bind_text(stmt, 1, path, -1, SQLITE_STATIC);
  int rc = sqlite3_step(stmt);
  finalizeStatement(&stmt);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Takes the write lock up front, so that a database locked elsewhere fails the whole operation
// before anything changed.
bool beginWrite(sqlite3* db, int* err) {
  if (execStatus(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return false;
  }
  return true;
}

// The import reads only these tables and columns; an export without them is refused.
bool importHasExportTables(sqlite3* db) {
  const char* probes[] = {
      "SELECT wordID, text, flags FROM import.vocab LIMIT 0",
      "SELECT wordID, freqID, value FROM import.freqs LIMIT 0",
      "SELECT ngramID, n, count FROM import.ngrams LIMIT 0",
      "SELECT ngramID, position, wordID FROM import.ngramsWords LIMIT 0",
  };
  for (const char* sql : probes) {
    if (execStatus(db, sql) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

void importWordsAndFreqs(sqlite3* db) {
  feLazyExec(db,
             "INSERT OR IGNORE INTO main.vocab (text) SELECT import.vocab.text "
             "FROM import.vocab");
  feLazyExec(db,
             "UPDATE main.vocab SET flags = (SELECT import.vocab.flags FROM import.vocab "
             "WHERE import.vocab.text = main.vocab.text) "
             "WHERE EXISTS (SELECT * FROM import.vocab "
             "WHERE import.vocab.text = main.vocab.text AND import.vocab.flags IS NOT NULL)");
  // Imported values add to the user's own for the same word and freqID ...
  feLazyExec(db,
             "UPDATE main.freqs SET value = value + (SELECT SUM(f.value) "
             "FROM import.freqs f, import.vocab iv, main.vocab mv "
             "WHERE iv.wordID = f.wordID AND mv.text = iv.text "
             "AND mv.wordID = freqs.wordID AND f.freqID = freqs.freqID) "
             "WHERE EXISTS (SELECT 1 FROM import.freqs f, import.vocab iv, main.vocab mv "
             "WHERE iv.wordID = f.wordID AND mv.text = iv.text "
             "AND mv.wordID = freqs.wordID AND f.freqID = freqs.freqID)");
  // ... and the missing ones are inserted.
  feLazyExec(db,
             "INSERT OR IGNORE INTO main.freqs SELECT main.vocab.wordID, "
             "import.freqs.freqID, import.freqs.value FROM main.vocab, import.vocab, "
             "import.freqs WHERE main.vocab.text = import.vocab.text "
             "AND import.vocab.wordID = import.freqs.wordID");
}

// Walks the imported n-grams with their words translated to the user's ids; each complete one
// (n words at positions 0..n-1) adds its count to the user's n-gram of the same words.
void importNgrams(sqlite3* db) {
  if (queryInt(db, "SELECT MAX(n) FROM import.ngrams") <= 0) {
    return;
  }
  FeUserNgramStore* store = feUserNgramStoreCreate(db);
  sqlite3_stmt* walk = prepareStatement(db,
                                        "SELECT ng.ngramID, ng.n, ng.count, nw.position, mv.wordID "
                                        "FROM import.ngrams ng, import.ngramsWords nw, import.vocab iv, main.vocab mv "
                                        "WHERE nw.ngramID = ng.ngramID AND iv.wordID = nw.wordID AND mv.text = iv.text "
                                        "ORDER BY ng.ngramID, nw.position");
  std::vector<int> ids;
  long long current = -1;
  int n = 0, count = 0;
  bool valid = false;
  auto flush = [&]() {
    if (valid && n > 0 && static_cast<int>(ids.size()) == n) {
      feUserNgramIncrementLookup(store, n, ids.data(), count);
    }
  };
  while (stepRow(walk)) {
    long long ngramID = sqlite3_column_int64(walk, 0);
    if (ngramID != current) {
      flush();
      current = ngramID;
      n = sqlite3_column_int(walk, 1);
      count = sqlite3_column_int(walk, 2);
      ids.clear();
      valid = true;
    }
    if (sqlite3_column_int(walk, 3) != static_cast<int>(ids.size())) {
      valid = false;  // a position is missing or repeated
    }
    ids.push_back(sqlite3_column_int(walk, 4));
  }
  flush();
  finalizeStatement(&walk);
  feUserNgramStoreFree(&store);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// User n-gram store

FeUserNgramStore* feUserNgramStoreCreate(sqlite3* db) {
  auto* store = static_cast<FeUserNgramStore*>(feCalloc(1, sizeof(FeUserNgramStore)));
  store->database = db;
  return store;
}

void feUserNgramStoreFree(FeUserNgramStore** store) {
  if (store != nullptr) {
    std::free(*store);
    *store = nullptr;
  }
}

void feUserNgramFree(FeUserNgram** ngram) {
  if (ngram != nullptr) {
    std::free(*ngram);
    *ngram = nullptr;
  }
}

int* wordTextsToWordIDs(FeUserNgramStore* store, int count, const char* const* texts) {
  if (count <= 0) {
    return nullptr;
  }
  auto* ids = static_cast<int*>(feCalloc(static_cast<size_t>(count), sizeof(int)));
  sqlite3_stmt* stmt = prepareStatement(store->database, "SELECT wordID FROM vocab WHERE text = ?");
  for (int i = 0; i < count; i++) {
    sqlite3_bind_text(stmt, 1, texts[i] != nullptr ? texts[i] : "", -1, SQLITE_STATIC);
    bool found = stepRow(stmt);
    if (found) {
      ids[i] = sqlite3_column_int(stmt, 0);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!found) {
      std::free(ids);
      ids = nullptr;
      break;
    }
  }
  finalizeStatement(&stmt);
  return ids;
}

FeUserNgram* feUserNgramLookup(FeUserNgramStore* store, int n, const int* wordIDs) {
  if (n <= 0) {
    return nullptr;
  }
  std::string sql = buildLookupQuery(n);
  sqlite3_stmt* stmt = prepareStatement(store->database, sql.c_str());
  sqlite3_bind_int(stmt, 1, n);
  for (int i = 0; i < n; i++) {
    sqlite3_bind_int(stmt, i + 2, wordIDs[i]);
  }
  FeUserNgram* ngram = nullptr;
  if (stepRow(stmt)) {
    ngram = static_cast<FeUserNgram*>(feCalloc(1, sizeof(FeUserNgram)));
    ngram->ngramID = sqlite3_column_int(stmt, 0);
    ngram->n = n;
    ngram->count = sqlite3_column_int(stmt, 1);
    ngram->lastUpdated = sqlite3_column_int(stmt, 2);
  }
  finalizeStatement(&stmt);
  return ngram;
}

FeUserNgram* feUserNgramMatch(FeUserNgramStore* store, int n, const char* const* texts) {
  int* ids = wordTextsToWordIDs(store, n, texts);
  if (ids == nullptr) {
    return nullptr;
  }
  FeUserNgram* ngram = feUserNgramLookup(store, n, ids);
  std::free(ids);
  return ngram;
}

int feUserNgramCreate(FeUserNgramStore* store, int n, const int* wordIDs, int count) {
  sqlite3* db = store->database;
  // A savepoint is a transaction of its own when none is open, and nests inside an import.
  feLazyExec(db, "SAVEPOINT userNgramCreate");
  sqlite3_stmt* ngram =
      prepareStatement(db, "INSERT INTO ngrams (n, count, lastUpdated) VALUES (?, ?, DATETIME('now'))");
  sqlite3_bind_int(ngram, 1, n);
  sqlite3_bind_int(ngram, 2, count);
  stepDone(ngram);
  finalizeStatement(&ngram);
  int ngramID = static_cast<int>(sqlite3_last_insert_rowid(db));
  sqlite3_stmt* word = prepareStatement(db, "INSERT INTO ngramsWords (ngramID, position, wordID) VALUES (?, ?, ?)");
  for (int i = 0; i < n; i++) {
    sqlite3_bind_int(word, 1, ngramID);
    sqlite3_bind_int(word, 2, i);
    sqlite3_bind_int(word, 3, wordIDs[i]);
    stepDone(word);
  }
  finalizeStatement(&word);
  feLazyExec(db, "RELEASE userNgramCreate");
  return ngramID;
}

void feUserNgramIncrement(FeUserNgramStore* store, int ngramID, int amount) {
  sqlite3_stmt* stmt = prepareStatement(
      store->database, "UPDATE ngrams SET count = count + ?, lastUpdated = DATETIME('now') WHERE ngramID = ?");
  sqlite3_bind_int(stmt, 1, amount);
  sqlite3_bind_int(stmt, 2, ngramID);
  stepDone(stmt);
  finalizeStatement(&stmt);
}

int feUserNgramIncrementLookup(FeUserNgramStore* store, int n, const int* wordIDs, int amount) {
  if (n <= 0) {
    return -1;
  }
  FeUserNgram* existing = feUserNgramLookup(store, n, wordIDs);
  if (existing != nullptr) {
    feUserNgramIncrement(store, existing->ngramID, amount);
    feUserNgramFree(&existing);
    return -1;
  }
  return feUserNgramCreate(store, n, wordIDs, amount);
}

int feUserNgramIncrementMatch(FeUserNgramStore* store, int n, const char* const* texts, int amount) {
  int* ids = wordTextsToWordIDs(store, n, texts);
  if (ids == nullptr) {
    return -1;
  }
  int answer = feUserNgramIncrementLookup(store, n, ids, amount);
  std::free(ids);
  return answer;
}

// ---------------------------------------------------------------------------------------------
// Reset, export, import

bool feResetMutable(const char* dbPath, int* err) {
  _feSetErr(err, FE_OK);
  sqlite3* db = openExisting(dbPath, SQLITE_OPEN_READWRITE, err);
  if (db == nullptr) {
    return false;
  }
  if (!beginWrite(db, err)) {
    closeDatabase(&db);
    return false;
  }
  feLazyExec(db, "DELETE FROM freqs");
  feLazyExec(db, "DELETE FROM ngrams");
  feLazyExec(db, "DELETE FROM ngramsWords");
  feLazyExec(db, "DELETE FROM vocab where staticFreq = 0;");
  sqlite3_stmt* undelete = prepareStatement(db, "UPDATE vocab SET flags = flags & ?");
  sqlite3_bind_int(undelete, 1, ~FE_VOCAB_FLAG_DELETED);
  stepDone(undelete);
  finalizeStatement(&undelete);
  feLazyExec(db, "COMMIT");
  closeDatabase(&db);
  return true;
}

bool feExportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err) {
  _feSetErr(err, FE_OK);
  sqlite3* db = openExisting(dbPath, SQLITE_OPEN_READWRITE, err);
  if (db == nullptr) {
    return false;
  }
  sqlite3* exportDb = openExisting(exportPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, err);
  if (exportDb == nullptr) {
    closeDatabase(&db);
    return false;
  }
  closeDatabase(&exportDb);
  int rc = attach(db, exportPath, "export");
  if (rc != SQLITE_OK) {
    _feSetErr(err, (rc & 0xff) == SQLITE_CANTOPEN ? FE_ERR_DB_NOT_FOUND : FE_ERR_BACKUP_MALFORMED);
    closeDatabase(&db);
    return false;
  }
  if (!beginWrite(db, err)) {
    execStatus(db, "DETACH export");
    closeDatabase(&db);
    return false;
  }
  // An export written before is replaced, not appended to.
  feLazyExec(db, "DROP TABLE IF EXISTS export.keyval");
  feLazyExec(db, "DROP TABLE IF EXISTS export.vocab");
  feLazyExec(db, "DROP TABLE IF EXISTS export.freqs");
  feLazyExec(db, "DROP TABLE IF EXISTS export.ngrams");
  feLazyExec(db, "DROP TABLE IF EXISTS export.ngramsWords");
  feLazyExec(db, "CREATE TABLE export.keyval (key TEXT KEY UNIQUE NOT NULL, value TEXT)");
  feLazyExec(db,
             "CREATE TABLE export.vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "text TEXT KEY UNIQUE NOT NULL, flags INTEGER DEFAULT 0)");
  feLazyExec(db,
             "CREATE TABLE export.freqs (wordID KEY INTEGER, freqID INTEGER, "
             "value KEY INTEGER, FOREIGN KEY(wordID) REFERENCES vocab(wordID))");
  feLazyExec(db,
             "CREATE TABLE export.ngrams (ngramID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "n INTEGER NOT NULL, count INTEGER NOT NULL, lastUpdated INTEGER NOT NULL)");
  feLazyExec(db,
             "CREATE TABLE export.ngramsWords (ngramID INTEGER KEY NOT NULL, "
             "position INTEGER NOT NULL, wordID INTEGER NOT NULL, "
             "FOREIGN KEY(ngramID) REFERENCES ngram(ngramID), "
             "FOREIGN KEY(wordID) REFERENCES vocab(wordID))");
  feLazyExec(db, "INSERT INTO export.freqs SELECT * from freqs");
  feLazyExec(db, "INSERT INTO export.ngrams SELECT * from ngrams");
  feLazyExec(db, "INSERT INTO export.ngramsWords SELECT * from ngramsWords");
  feLazyExec(db,
             "INSERT OR IGNORE INTO export.vocab SELECT vocab.wordID, text, flags "
             "from vocab, freqs WHERE vocab.wordID = freqs.wordID");
  feLazyExec(db,
             "INSERT OR IGNORE INTO export.vocab SELECT vocab.wordID, text, flags "
             "from vocab, ngramsWords WHERE vocab.wordID = ngramsWords.wordID");
  feLazyExec(db, "COMMIT");
  feLazyExec(db, "DETACH export");
  closeDatabase(&db);

  FeVersion* version = feVersionCreate(2, 0, 0);
  bool written = feWriteVersion(version, versionPath, err);
  feVersionFree(&version);
  return written;
}

bool feImportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err) {
  _feSetErr(err, FE_OK);
  sqlite3* db = openExisting(dbPath, SQLITE_OPEN_READWRITE, err);
  if (db == nullptr) {
    return false;
  }
  int code = FE_OK;
  sqlite3* exportDb = openExisting(exportPath, SQLITE_OPEN_READONLY, &code);
  if (exportDb == nullptr) {
    closeDatabase(&db);
    _feSetErr(err, code == FE_ERR_DB_NOT_FOUND ? code : FE_ERR_BACKUP_MALFORMED);
    return false;
  }
  closeDatabase(&exportDb);

  FeVersion* version = feReadVersion(versionPath, &code);
  int schema = version->schema;
  feVersionFree(&version);
  if (code != FE_OK || schema != 2) {
    closeDatabase(&db);
    _feSetErr(err, code != FE_OK ? code : FE_ERR_VERSION_UNSUPPORTED);
    return false;
  }

  int rc = attach(db, exportPath, "import");
  if (rc != SQLITE_OK || !importHasExportTables(db)) {
    if (rc == SQLITE_OK) {
      execStatus(db, "DETACH import");
    }
    closeDatabase(&db);
    _feSetErr(err, (rc & 0xff) == SQLITE_CANTOPEN ? FE_ERR_DB_NOT_FOUND : FE_ERR_BACKUP_MALFORMED);
    return false;
  }
  // Everything or nothing: words, flags, frequencies and n-grams in one transaction.
  if (!beginWrite(db, err)) {
    execStatus(db, "DETACH import");
    closeDatabase(&db);
    return false;
  }
  importWordsAndFreqs(db);
  importNgrams(db);
  feLazyExec(db, "COMMIT");
  feLazyExec(db, "DETACH import");
  closeDatabase(&db);
  return true;
}
