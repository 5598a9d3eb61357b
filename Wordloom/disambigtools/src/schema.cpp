// The lexicon schema: the SQL helpers, the schema pieces and feInitializeDatabase, which opens the
// user's database and brings it up to date. The steps between schemas and the vocabulary upgrade
// are in upgrade.cpp, the version files in version.cpp, the reference writer in lexiconwriter.cpp.
#include "schema.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "owners.h"
#include "schema_internal.h"
#include "util.h"

namespace lexicon {

int primaryCode(int rc) { return rc & 0xff; }

bool isDamagedDatabase(int rc) { return primaryCode(rc) == SQLITE_NOTADB || primaryCode(rc) == SQLITE_CORRUPT; }

int openErrorCode(int rc) {
  switch (primaryCode(rc)) {
    case SQLITE_CANTOPEN:
      return FE_ERR_DB_NOT_FOUND;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return FE_ERR_DB_LOCKED;
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return FE_ERR_DB_UNWRITABLE;
    default:
      return FE_ERR_DB_BROKEN;
  }
}

void closeDatabase(sqlite3** db) {
  if (*db != nullptr) {
    int sqliteErr = sqlite3_close(*db);
    FE_ASSERT(sqliteErr == 0);
    *db = nullptr;
  }
}

void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    platform::systemLog("Wordloom: could not delete " + path + ": " + std::strerror(errno));
  }
}

// A damaged database goes with its journal: a hot journal left beside a new file of the same name
// would be rolled into it.
void removeDatabaseFiles(const std::string& dbPath) {
  removeFile(dbPath);
  removeFile(dbPath + "-journal");
  removeFile(dbPath + "-wal");
  removeFile(dbPath + "-shm");
}

std::string directoryOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fileExists(const char* path) { return ::access(path, F_OK) == 0; }

int openAndProbe(const char* path, int flags, sqlite3** outDb) {
  *outDb = nullptr;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, flags, nullptr);
  if (rc == SQLITE_OK) {
    feUseBusyTimeout(db);
    sqlite3_extended_result_codes(db, 0);
    // Double-quoted strings are identifiers only, never text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    rc = execStatus(db, "SELECT COUNT(*) FROM sqlite_master");
  }
  if (rc != SQLITE_OK) {
    if (db != nullptr) {
      sqlite3_close(db);
    }
    return rc;
  }
  *outDb = db;
  return SQLITE_OK;
}

}  // namespace lexicon

using namespace lexicon;

namespace {

// Step 1 of initialisation: open main.db and check it. A file that SQLite says is not a database
// or damaged is moved aside (never deleted: its words are read back from it) and main.ver with it;
// *setAside then names where it went, and a new, empty main.db is opened. Any other failure
// (missing directory, permissions, a lock, a full disk) leaves every file as it is.
sqlite3* openUserDatabase(const std::string& mainDbPath, const std::string& mainVerPath, std::string* setAside,
                          int* err) {
  setAside->clear();
  for (int attempt = 0; attempt < 2; attempt++) {
    sqlite3* db = nullptr;
    std::string problem;
    int rc = openAndProbe(mainDbPath.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (rc == SQLITE_OK) {
      // The vocabulary keeps the entries a search reads in memory of its own, so the page
      // cache needs only the pages of the other look-ups (200 KiB).
      rc = execStatus(db, "PRAGMA cache_size = -200");
    }
    if (rc == SQLITE_OK) {
      rc = quickCheck(db, &problem);
    }
    if (rc == SQLITE_OK) {
      rc = checkIndexesAndRebuild(db, mainDbPath);
    }
    if (rc == SQLITE_OK) {
      return db;
    }
    closeDatabase(&db);
    _feSetErr(err, openErrorCode(rc));
    platform::systemLog("Wordloom: cannot use " + mainDbPath + ": " + sqlite3_errstr(rc) +
                        (problem.empty() ? "" : " (" + problem + ")"));
    if (!isDamagedDatabase(rc) || attempt > 0) {
      return nullptr;
    }
    *setAside = setAsideDamagedDatabase(mainDbPath);
    if (setAside->empty()) {
      return nullptr;  // kept where it is rather than lost
    }
    removeFile(mainVerPath);
  }
  return nullptr;
}

// Step 2: setup statements that write. A lock held elsewhere fails the load (FE_ERR_DB_LOCKED);
// a database that is sound but cannot be written (a full disk) is still loaded, with
// FE_ERR_DB_UNWRITABLE as a warning: the user keeps typing with it while learning pauses.
bool prepareUserDatabase(sqlite3* db, int* err) {
  const char* statements[] = {kCreateCache, "DROP TRIGGER IF EXISTS vocab_count_up",
                              "DROP TRIGGER IF EXISTS vocab_count_ins"};
  for (const char* sql : statements) {
    int rc = execStatus(db, sql);
    if (rc != SQLITE_OK) {
      const int code = openErrorCode(rc);
      platform::systemLog(std::string("Wordloom: cannot prepare the lexicon database: ") + sqlite3_errstr(rc));
      _feSetErr(err, code);
      return code == FE_ERR_DB_UNWRITABLE;
    }
  }
  return true;
}

std::set<std::string> columnsOf(sqlite3* db, const char* table) {
  std::set<std::string> columns;
  sqlite3_stmt* stmt = prepareStatement(db, "SELECT name FROM pragma_table_info(?)");
  sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
  int stmtResult;
  while ((stmtResult = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(stmt, 0);
    if (name != nullptr) {
      columns.insert(reinterpret_cast<const char*>(name));
    }
  }
  FE_ASSERT(stmtResult == 101);
  finalizeStatement(&stmt);
  return columns;
}

bool hasTable(sqlite3* db, const char* table) { return !columnsOf(db, table).empty(); }

// Inserts or updates a cache row from a bound integer.
void setCacheValue(sqlite3* db, const char* key, int64_t value) {
  sqlite3_stmt* del = prepareStatement(db, "DELETE FROM cache WHERE key = ?");
  sqlite3_bind_text(del, 1, key, -1, SQLITE_STATIC);
  stepDone(del);
  finalizeStatement(&del);
  sqlite3_stmt* ins = prepareStatement(db, "INSERT INTO cache (key, value) VALUES (?, ?)");
  sqlite3_bind_text(ins, 1, key, -1, SQLITE_STATIC);
  sqlite3_bind_int64(ins, 2, value);
  stepDone(ins);
  finalizeStatement(&ins);
}

bool hasStaticFreqCacheRow(sqlite3* db) {
  sqlite3_stmt* stmt = prepareStatement(db, "SELECT COUNT(*) FROM cache WHERE key = ?");
  sqlite3_bind_text(stmt, 1, FE_STATIC_FREQ_CACHE_KEY, -1, SQLITE_STATIC);
  int stmtResult = sqlite3_step(stmt);
  FE_ASSERT(stmtResult == 100);
  bool found = sqlite3_column_int64(stmt, 0) > 0;
  finalizeStatement(&stmt);
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// SQL helpers

// ---------------------------------------------------------------------------------------------
// SQL helpers

int execStatus(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

sqlite3_stmt* prepareStatement(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int sqliteErr = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (sqliteErr != SQLITE_OK) {
    platform::systemLog(std::string("Wordloom: could not prepare \"") + sql + "\": " + sqlite3_errmsg(db));
  }
  FE_ASSERT(sqliteErr == 0);
  return stmt;
}

bool stepDone(sqlite3_stmt* stmt) { return feStepWrite(stmt); }

void finalizeStatement(sqlite3_stmt** stmt) {
  if (*stmt != nullptr) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
}

int64_t queryInt(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = prepareStatement(db, sql);
  int stmtResult = sqlite3_step(stmt);
  FE_ASSERT(stmtResult == 100 || stmtResult == 101);
  int64_t value = stmtResult == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
  finalizeStatement(&stmt);
  return value;
}

// ---------------------------------------------------------------------------------------------
// Schema pieces

void createCacheTable(sqlite3* db) { feLazyExec(db, kCreateCache); }

void dropVocabTriggers(sqlite3* db) {
  feLazyExec(db, "DROP TRIGGER IF EXISTS vocab_count_up");
  feLazyExec(db, "DROP TRIGGER IF EXISTS vocab_count_ins");
}

void createVocabTriggers(sqlite3* db) {
  // One transaction: a database that cannot be written keeps the triggers it has.
  feLazyExec(db, "SAVEPOINT vocabTriggers");
  dropVocabTriggers(db);
  feLazyExec(db, kCreateCountInsTrigger);
  feLazyExec(db, kCreateCountUpTrigger);
  feLazyExec(db, "RELEASE vocabTriggers");
}

void recomputeStaticFreqCache(sqlite3* db) {
  createCacheTable(db);
  sqlite3_stmt* sum = prepareStatement(db, "SELECT COALESCE(SUM(staticFreq), 0) FROM vocab WHERE (flags & ?) = 0");
  sqlite3_bind_int(sum, 1, FE_VOCAB_NOT_LIVE_MASK);
  int stmtResult = sqlite3_step(sum);
  FE_ASSERT(stmtResult == 100);
  int64_t total = sqlite3_column_int64(sum, 0);
  finalizeStatement(&sum);
  setCacheValue(db, FE_STATIC_FREQ_CACHE_KEY, total);
}

int detectSchema(sqlite3* db) {
  std::set<std::string> vocab = columnsOf(db, "vocab");
  if (vocab.empty()) {
    return 0;
  }
  auto has = [&vocab](const char* column) { return vocab.count(column) > 0; };
  bool common = has("text") && has("flags") && has("staticFreq") && has("next1") && has("next2") && has("next3");
  if (!common) {
    return -1;
  }
  if (has("wid") && has("mutableFreq")) {
    return 1;
  }
  if (!has("wordID") || !hasTable(db, "freqs") || !hasTable(db, "ngrams") || !hasTable(db, "ngramsWords")) {
    return -1;
  }
  if (has("emojiblob") && has("emojisynonym")) {
    return 3;
  }
  if (!has("emojiblob") && !has("emojisynonym")) {
    return 2;
  }
  return -1;
}

bool clearSchema(sqlite3* db) {
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "DROP TABLE IF EXISTS vocab");
  feLazyExec(db, "DROP TABLE IF EXISTS freqs");
  feLazyExec(db, "DROP TABLE IF EXISTS ngrams");
  feLazyExec(db, "DROP TABLE IF EXISTS ngramsWords");
  return feLazyExec(db, "COMMIT");
}

void clearSerializationTables(sqlite3* cacheDb) {
  if (cacheDb == nullptr) {
    return;
  }
  feLazyExec(cacheDb, "DROP TABLE IF EXISTS trees");
  feLazyExec(cacheDb, "DROP TABLE IF EXISTS stores");
}

// ---------------------------------------------------------------------------------------------
// Initialisation

namespace {

// Reads back what a damaged main.db still holds of the user's words and puts it into the new one.
void carryOverFrom(const std::string& setAside, const std::string& mainDbPath, sqlite3* db) {
  const RecoveredWords recovered = readLearnedWords(setAside);
  const int carried = carryLearnedWords(db, recovered.words);
  platform::systemLog("Wordloom: " + mainDbPath + " was damaged; it was set aside as " + setAside +
                      " and rebuilt from the reference, carrying over " + std::to_string(carried) + " of " +
                      std::to_string(recovered.found) + " learned or forgotten words found");
}

}  // namespace

sqlite3* feInitializeDatabase(const char* mainVerPath, const char* mainDbPath, const char* referenceVerPath,
                              const char* referenceDbPath, sqlite3* cacheDb, int* err) {
  _feSetErr(err, FE_OK);
  int code = FE_OK;
  // The reference's version comes first, so that a first start from a bad reference creates
  // nothing.
  fe::Owned<FeVersion> reference(feReadVersion(referenceVerPath, &code));
  if (code != FE_OK) {
    _feSetErr(err, code);
    return nullptr;
  }
  bool referenceChecked = false;
  if (!fileExists(mainDbPath)) {
    if (!referenceIsSound(referenceDbPath, reference->schema, err)) {
      return nullptr;
    }
    referenceChecked = true;
  }

  // Step 1 and 2: open and check, and make sure the database can be written.
  std::string setAside;
  sqlite3* db = openUserDatabase(mainDbPath, mainVerPath, &setAside, err);
  if (db == nullptr) {
    return nullptr;
  }
  _feSetErr(err, FE_OK);
  int warning = FE_OK;
  if (!prepareUserDatabase(db, &warning)) {
    closeDatabase(&db);
    _feSetErr(err, warning);
    return nullptr;
  }
  // A damaged main.db that had to be replaced is reported, though the load goes on.
  if (!setAside.empty()) {
    warning = FE_ERR_DB_BROKEN;
  }

  // Step 4: the user's version. The database's own tables say which schema it holds; main.ver
  // only adds the vocabulary number. Without a vocab table the reference is copied in.
  fe::Owned<FeVersion> user(feReadVersion(mainVerPath, &code));
  int detected = detectSchema(db);
  if (detected < 0) {
    platform::systemLog(std::string("Wordloom: ") + mainDbPath + " holds a vocab table of an unknown layout");
    closeDatabase(&db);
    _feSetErr(err, FE_ERR_SCHEMA_UPDATE);
    return nullptr;
  }
  if (detected == 0) {
    if ((!referenceChecked && !referenceIsSound(referenceDbPath, reference->schema, &code)) || !clearSchema(db) ||
        !copyDatabaseFromPath(db, referenceDbPath, &code)) {
      closeDatabase(&db);
      _feSetErr(err, code != FE_OK ? code : FE_ERR_DB_UNWRITABLE);
      return nullptr;
    }
    createCacheTable(db);
    // The cached word-shape trees name the ids of the database that was there before (a first
    // start beside an old cache, or a damaged file rebuilt): they must be built again.
    clearSerializationTables(cacheDb);
    user->schema = reference->schema;
    user->vocab = reference->vocab;
    if (!setAside.empty()) {
      carryOverFrom(setAside, mainDbPath, db);
    }
  } else {
    if (user->schema <= 0) {
      // No usable main.ver: the vocabulary number is unknown, so the reference's
      // vocabulary is merged in (which keeps every learned word).
      user->vocab = 0;
    }
    user->schema = detected;
  }

  // Step 5: schema steps up to the newest known schema.
  int target = reference->schema > FE_SCHEMA_CURRENT ? reference->schema : FE_SCHEMA_CURRENT;
  user->schema = upgradeSchema(user->schema, target, db);
  if (user->schema < reference->schema) {
    closeDatabase(&db);
    _feSetErr(err, FE_ERR_SCHEMA_UPDATE);
    return nullptr;
  }

  // Step 6: a newer reference vocabulary, from a reference that passes the checks.
  if (user->vocab < reference->vocab) {
    if (referenceIsSound(referenceDbPath, reference->schema, &code)) {
      code = runVocabularyUpgrade(db, mainDbPath, referenceDbPath, reference->schema, user->schema);
    }
    if (code == FE_OK) {
      user->vocab = reference->vocab;
      clearSerializationTables(cacheDb);
    } else if (warning == FE_OK) {
      // The user keeps the old vocabulary (a complete database of the current schema);
      // it is still made whole below.
      warning = code;
    }
  }

  // Step 7: the version file, the totals and the triggers.
  if (!feWriteVersion(user.get(), mainVerPath, &code) && warning == FE_OK) {
    warning = code;
  }
  if (!hasStaticFreqCacheRow(db)) {
    recomputeStaticFreqCache(db);
  }
  createVocabTriggers(db);
  _feSetErr(err, warning);
  return db;
}
