#include "schema.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <sqlite3.h>

#include "util.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Schema texts. Column order matters: the vocabulary upgrade copies rows with SELECT *.

constexpr const char* kCreateVocab3 =
    "CREATE TABLE vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT KEY UNIQUE NOT NULL, "
    "flags INTEGER DEFAULT 0, staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
    "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0, emojiblob BLOB, emojisynonym TEXT)";
constexpr const char* kCreateVocab2 =
    "CREATE TABLE vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT KEY UNIQUE NOT NULL, "
    "flags INTEGER DEFAULT 0, staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
    "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0)";
constexpr const char* kCreateFreqs =
    "CREATE TABLE freqs (wordID KEY INTEGER NOT NULL, freqID INTEGER NOT NULL, "
    "value INTEGER DEFAULT 0, FOREIGN KEY(wordID) REFERENCES vocab(wordID), "
    "UNIQUE (wordID, freqID))";
constexpr const char* kCreateNgrams =
    "CREATE TABLE ngrams (ngramID INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER NOT NULL, "
    "count INTEGER DEFAULT 0, lastUpdated INTEGER NOT NULL)";
constexpr const char* kCreateNgramsWords =
    "CREATE TABLE ngramsWords (ngramID INTEGER KEY NOT NULL, position INTEGER NOT NULL, "
    "wordID INTEGER NOT NULL, FOREIGN KEY(ngramID) REFERENCES ngram(ngramID), "
    "FOREIGN KEY(wordID) REFERENCES vocab(wordID))";
constexpr const char* kCreateCache = "CREATE TABLE IF NOT EXISTS cache (key STRING, value INTEGER);";
constexpr const char* kCreateNocaseIndex = "CREATE INDEX IF NOT EXISTS nocase_index ON vocab (text COLLATE NOCASE);";

// The triggers keep the static_freq_cache row equal to the sum of staticFreq over live words
// (flags & 3 == 0) as rows are inserted, deleted (flag set) and undeleted (flag cleared).
constexpr const char* kCreateCountInsTrigger =
    "CREATE TRIGGER vocab_count_ins AFTER INSERT ON vocab BEGIN UPDATE cache SET value=value + "
    "CASE WHEN (new.flags & 3) = 0 THEN new.staticFreq ELSE 0 END "
    "WHERE key='static_freq_cache'; END";
constexpr const char* kCreateCountUpTrigger =
    "CREATE TRIGGER vocab_count_up AFTER UPDATE OF flags ON vocab BEGIN UPDATE cache SET "
    "value=value + CASE WHEN (old.flags & 3) = 0 AND (new.flags & 3) != 0 THEN -new.staticFreq "
    "WHEN (old.flags & 3) != 0 AND (new.flags & 3) = 0 THEN new.staticFreq ELSE 0 END "
    "WHERE key='static_freq_cache'; END ";

// The columns of the schema-3 vocab table, in order.
constexpr const char* kVocab3Columns[] = {"wordID", "text",  "flags",     "staticFreq",  "next1",
                                          "next2",  "next3", "emojiblob", "emojisynonym"};
constexpr int kVocab3ColumnCount = 9;

// The online backup copies this many pages per step and pauses between steps.
constexpr int kBackupPagesPerStep = 10000;
constexpr int kBackupSleepMs = 200;
// Consecutive busy or locked answers before the copy gives up (about five seconds).
constexpr int kBackupMaxBusyRetries = 25;

int primaryCode(int rc) { return rc & 0xff; }

// SQLite says the file itself is damaged: the only case in which main.db may be rebuilt.
bool isDamagedDatabase(int rc) { return primaryCode(rc) == SQLITE_NOTADB || primaryCode(rc) == SQLITE_CORRUPT; }

int openErrorCode(int rc) { return primaryCode(rc) == SQLITE_CANTOPEN ? FE_ERR_DB_NOT_FOUND : FE_ERR_DB_BROKEN; }

void closeDatabase(sqlite3** db) {
  if (*db != nullptr) {
    int sqliteErr = sqlite3_close(*db);
    FE_ASSERT(sqliteErr == 0);
    *db = nullptr;
  }
}

void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    std::fprintf(stderr, "Could not delete %s: %s\n", path.c_str(), std::strerror(errno));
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

// Opens a database and checks that SQLite can read its schema: this is where a file that is not a
// database, a corrupt header or a lock held by another connection shows itself.
int openAndProbe(const char* path, int flags, sqlite3** outDb) {
  *outDb = nullptr;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, flags, nullptr);
  if (rc == SQLITE_OK) {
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

// Step 1 of initialisation: open main.db. It is deleted (with main.ver) and created afresh only
// when SQLite reports it is not a database or is corrupt; any other failure (missing directory,
// permissions, a lock, a full disk) leaves every file as it is.
// *rebuilt is set when a damaged file was replaced by a new, empty one.
sqlite3* openUserDatabase(const std::string& mainDbPath, const std::string& mainVerPath, bool* rebuilt, int* err) {
  *rebuilt = false;
  for (int attempt = 0; attempt < 2; attempt++) {
    sqlite3* db = nullptr;
    int rc = openAndProbe(mainDbPath.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    if (rc == SQLITE_OK) {
      rc = execStatus(db, "PRAGMA cache_size = -2000");
      if (rc == SQLITE_OK) {
        return db;
      }
      sqlite3_close(db);
    }
    _feSetErr(err, openErrorCode(rc));
    std::fprintf(stderr, "Could not open %s: %s\n", mainDbPath.c_str(), sqlite3_errstr(rc));
    if (!isDamagedDatabase(rc)) {
      return nullptr;
    }
    removeDatabaseFiles(mainDbPath);
    removeFile(mainVerPath);
    *rebuilt = true;
  }
  return nullptr;
}

// Step 2: setup statements that write; a lock held elsewhere makes them fail, which fails the load.
bool prepareUserDatabase(sqlite3* db, int* err) {
  const char* statements[] = {"PRAGMA cache_size = -2000", kCreateCache, "DROP TRIGGER IF EXISTS vocab_count_up",
                              "DROP TRIGGER IF EXISTS vocab_count_ins"};
  for (const char* sql : statements) {
    int rc = execStatus(db, sql);
    if (rc != SQLITE_OK) {
      std::fprintf(stderr, "Could not prepare the lexicon database: %s\n", sqlite3_errstr(rc));
      _feSetErr(err, FE_ERR_DB_BROKEN);
      return false;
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

// The reference attached for an upgrade must hold a schema-3 vocab table with the columns in the
// order SELECT * copies them.
bool attachedReferenceIsUsable(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT * FROM reference.vocab LIMIT 0", -1, &stmt, nullptr);
  bool usable = rc == SQLITE_OK && sqlite3_column_count(stmt) == kVocab3ColumnCount;
  for (int i = 0; usable && i < kVocab3ColumnCount; i++) {
    usable = std::strcmp(sqlite3_column_name(stmt, i), kVocab3Columns[i]) == 0;
  }
  sqlite3_finalize(stmt);
  return usable;
}

void detachReference(sqlite3* db) { execStatus(db, "DETACH reference"); }

// Step 6: takes the newer reference vocabulary. A reference of an older schema is first copied to
// tmp.db beside main.db and upgraded there. Answers 0 or the error code.
int runVocabularyUpgrade(sqlite3* db, const std::string& mainDbPath, const char* referenceDbPath, int referenceSchema,
                         int mainSchema) {
  int code = FE_OK;
  if (referenceSchema >= mainSchema) {
    upgradeVocab(db, referenceDbPath, &code);
    return code;
  }
  std::string tmpPath = directoryOf(mainDbPath) + "/tmp.db";
  removeDatabaseFiles(tmpPath);  // a leftover of an interrupted upgrade
  sqlite3* tmp = nullptr;
  int rc = sqlite3_open_v2(tmpPath.c_str(), &tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(tmp);
    removeDatabaseFiles(tmpPath);
    return openErrorCode(rc);
  }
  if (copyDatabaseFromPath(tmp, referenceDbPath, &code)) {
    if (upgradeSchema(referenceSchema, mainSchema, tmp) != mainSchema) {
      code = FE_ERR_SCHEMA_UPDATE;
    }
  }
  closeDatabase(&tmp);
  if (code == FE_OK) {
    upgradeVocab(db, tmpPath.c_str(), &code);
  }
  removeDatabaseFiles(tmpPath);
  return code;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Parses "<key>\t<decimal>" (a trailing carriage return or blanks are allowed).
bool parseVersionLine(const std::string& line, std::string* key, int* value) {
  size_t tab = line.find('\t');
  if (tab == std::string::npos || tab == 0) {
    return false;
  }
  *key = line.substr(0, tab);
  const char* start = line.c_str() + tab + 1;
  char* end = nullptr;
  errno = 0;
  long parsed = std::strtol(start, &end, 10);
  if (end == start || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
    return false;
  }
  while (*end == ' ' || *end == '\t' || *end == '\r') {
    end++;
  }
  if (*end != '\0') {
    return false;
  }
  *value = static_cast<int>(parsed);
  return true;
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\r") == std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// SQL helpers

int execStatus(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

sqlite3_stmt* prepareStatement(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int sqliteErr = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (sqliteErr != SQLITE_OK) {
    std::fprintf(stderr, "Could not prepare \"%s\": %s\n", sql, sqlite3_errmsg(db));
  }
  FE_ASSERT(sqliteErr == 0);
  return stmt;
}

void stepDone(sqlite3_stmt* stmt) {
  int stmtResult = sqlite3_step(stmt);
  if (stmtResult != SQLITE_DONE) {
    std::fprintf(stderr, "SQLite step failed: %s\n", sqlite3_errmsg(sqlite3_db_handle(stmt)));
  }
  FE_ASSERT(stmtResult == 101);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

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
// Version files

FeVersion* feVersionCreate(int schema, int vocab, int ngram) {
  auto* version = static_cast<FeVersion*>(feCalloc(1, sizeof(FeVersion)));
  version->schema = schema;
  version->vocab = vocab;
  version->ngram = ngram;
  return version;
}

void feVersionFree(FeVersion** version) {
  if (version != nullptr) {
    std::free(*version);
    *version = nullptr;
  }
}

FeVersion* feReadVersion(const char* path, int* err) {
  _feSetErr(err, FE_OK);
  FeVersion* version = feVersionCreate(0, 0, 0);
  FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
  if (file == nullptr) {
    _feSetErr(err, FE_ERR_OPEN_FILE);
    return version;
  }
  bool seenSchema = false, seenVocab = false, seenNgram = false;
  bool malformed = false;
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = ::getline(&buffer, &capacity, file)) >= 0) {
    std::string line(buffer, static_cast<size_t>(length));
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
    }
    if (isBlank(line)) {
      continue;
    }
    std::string key;
    int value = 0;
    if (!parseVersionLine(line, &key, &value)) {
      malformed = true;
      continue;
    }
    auto keep = [value](int* slot, bool* seen) {
      if (!*seen || value > *slot) {
        *slot = value;
      }
      *seen = true;
    };
    if (key == "schema") {
      keep(&version->schema, &seenSchema);
    } else if (key == "vocab") {
      keep(&version->vocab, &seenVocab);
    } else if (key == "ngram") {
      keep(&version->ngram, &seenNgram);
    }
  }
  if (std::ferror(file)) {
    malformed = true;
  }
  std::free(buffer);
  std::fclose(file);
  if (malformed) {
    _feSetErr(err, FE_ERR_VERSION_MALFORMED);
  }
  return version;
}

bool feWriteVersion(const FeVersion* version, const char* path, int* err) {
  _feSetErr(err, FE_OK);
  std::string text;
  auto line = [&text](const char* key, int value) {
    if (value > 0) {
      text += key;
      text += '\t';
      text += std::to_string(value);
      text += '\n';
    }
  };
  line("schema", version->schema);
  line("vocab", version->vocab);
  line("ngram", version->ngram);

  std::string tmpPath = std::string(path) + ".tmp";
  int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    _feSetErr(err, FE_ERR_WRITE_FILE);
    return false;
  }
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) {
    ok = std::rename(tmpPath.c_str(), path) == 0;
  }
  if (!ok) {
    ::unlink(tmpPath.c_str());
    _feSetErr(err, FE_ERR_WRITE_FILE);
    return false;
  }
  // Make the rename itself durable.
  int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

bool feVersionEquals(const FeVersion* a, const FeVersion* b) {
  return a->schema == b->schema && a->vocab == b->vocab && a->ngram == b->ngram;
}

// ---------------------------------------------------------------------------------------------
// Schema pieces

void createCacheTable(sqlite3* db) { feLazyExec(db, kCreateCache); }

void dropVocabTriggers(sqlite3* db) {
  feLazyExec(db, "DROP TRIGGER IF EXISTS vocab_count_up");
  feLazyExec(db, "DROP TRIGGER IF EXISTS vocab_count_ins");
}

void createVocabTriggers(sqlite3* db) {
  dropVocabTriggers(db);
  feLazyExec(db, kCreateCountInsTrigger);
  feLazyExec(db, kCreateCountUpTrigger);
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

int upgradeSchema(int from, int to, sqlite3* db) {
  int schema = from;
  while (schema < to) {
    if (schema == 1) {
      version1to2(db);
    } else if (schema == 2) {
      version2to3(db);
    } else {
      break;
    }
    schema++;
  }
  return schema;
}

void version1to2(sqlite3* db) {
  // Renaming must not rewrite other tables' references to vocab.
  feLazyExec(db, "PRAGMA legacy_alter_table = ON");
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "ALTER TABLE vocab RENAME TO vocab_old");
  feLazyExec(db, kCreateVocab2);
  feLazyExec(db, kCreateFreqs);
  feLazyExec(db,
             "INSERT INTO vocab SELECT wid, text, flags, staticFreq, next1, next2, next3 "
             "FROM vocab_old");
  feLazyExec(db,
             "INSERT INTO freqs SELECT wid, 0, mutableFreq FROM vocab_old "
             "WHERE mutableFreq != 0");
  feLazyExec(db, "DROP TABLE vocab_old");
  feLazyExec(db, "DROP TABLE IF EXISTS userBigrams");
  feLazyExec(db, kCreateNgrams);
  feLazyExec(db, kCreateNgramsWords);
  feLazyExec(db, "COMMIT");
  feLazyExec(db, "PRAGMA legacy_alter_table = OFF");
}

void version2to3(sqlite3* db) {
  // One transaction, so that a crash cannot leave a table with only one of the two columns.
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "ALTER TABLE vocab ADD COLUMN emojiblob BLOB");
  feLazyExec(db, "ALTER TABLE vocab ADD COLUMN emojisynonym TEXT");
  feLazyExec(db, "COMMIT");
}

void clearSchema(sqlite3* db) {
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "DROP TABLE IF EXISTS vocab");
  feLazyExec(db, "DROP TABLE IF EXISTS freqs");
  feLazyExec(db, "DROP TABLE IF EXISTS ngrams");
  feLazyExec(db, "DROP TABLE IF EXISTS ngramsWords");
  feLazyExec(db, "COMMIT");
}

void clearSerializationTables(sqlite3* cacheDb) {
  if (cacheDb == nullptr) {
    return;
  }
  feLazyExec(cacheDb, "DROP TABLE IF EXISTS trees");
  feLazyExec(cacheDb, "DROP TABLE IF EXISTS stores");
}

// ---------------------------------------------------------------------------------------------
// Copy and vocabulary upgrade

bool copyDatabaseFromPath(sqlite3* dest, const char* sourcePath, int* err) {
  return copyDatabaseFromPathWithRetries(dest, sourcePath, kBackupMaxBusyRetries, kBackupSleepMs, err);
}

bool copyDatabaseFromPathWithRetries(sqlite3* dest, const char* sourcePath, int maxBusyRetries, int retrySleepMs,
                                     int* err) {
  _feSetErr(err, FE_OK);
  sqlite3* source = nullptr;
  // Read-only and never created: a missing reference must not leave an empty file behind.
  int rc = sqlite3_open_v2(sourcePath, &source, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(source);
    _feSetErr(err, openErrorCode(rc));
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
  if (backup == nullptr) {
    std::fprintf(stderr, "Could not start copying %s: %s\n", sourcePath, sqlite3_errmsg(dest));
    sqlite3_close(source);
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return false;
  }
  int busyRetries = 0;
  for (;;) {
    rc = sqlite3_backup_step(backup, kBackupPagesPerStep);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (++busyRetries > maxBusyRetries) {
        break;
      }
    } else if (rc == SQLITE_OK) {
      busyRetries = 0;
    } else {
      break;
    }
    sqlite3_sleep(retrySleepMs);
  }
  int finishRc = sqlite3_backup_finish(backup);
  sqlite3_close(source);
  if (rc != SQLITE_DONE || finishRc != SQLITE_OK) {
    std::fprintf(stderr, "Could not copy %s: %s\n", sourcePath, sqlite3_errstr(rc != SQLITE_DONE ? rc : finishRc));
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return false;
  }
  return true;
}

bool upgradeVocab(sqlite3* db, const char* referencePath, int* err) {
  _feSetErr(err, FE_OK);
  // ATTACH would create a missing file; a missing reference is an open failure instead.
  if (!fileExists(referencePath)) {
    _feSetErr(err, FE_ERR_DB_NOT_FOUND);
    return false;
  }
  sqlite3_stmt* attach = prepareStatement(db, "ATTACH ? AS reference");
  sqlite3_bind_text(attach, 1, referencePath, -1, SQLITE_STATIC);
  int rc = sqlite3_step(attach);
  finalizeStatement(&attach);
  if (rc != SQLITE_DONE) {
    _feSetErr(err, primaryCode(rc) == SQLITE_CANTOPEN ? FE_ERR_DB_NOT_FOUND : FE_ERR_BACKUP_MALFORMED);
    return false;
  }
  if (!attachedReferenceIsUsable(db)) {
    detachReference(db);
    _feSetErr(err, FE_ERR_BACKUP_MALFORMED);
    return false;
  }

  // The triggers go with the old table when it is dropped; they are put back if they were there.
  bool hadTriggers = queryInt(db,
                              "SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' "
                              "AND tbl_name = 'vocab'") > 0;
  feLazyExec(db, "PRAGMA legacy_alter_table = ON");
  feLazyExec(db, "BEGIN TRANSACTION");
  dropVocabTriggers(db);
  feLazyExec(db, "DELETE FROM cache WHERE key='static_freq_cache'");
  // The stored top words name ids of the old vocabulary; they are computed again on next use.
  feLazyExec(db, "DROP TABLE IF EXISTS topN");
  feLazyExec(db, "ALTER TABLE vocab RENAME TO oldVocab");
  feLazyExec(db, kCreateVocab3);
  feLazyExec(db, "INSERT INTO main.vocab SELECT * FROM reference.vocab");

  // The user's flags (forgotten words stay forgotten).
  feLazyExec(db,
             "UPDATE vocab SET flags = (SELECT oldVocab.flags FROM oldVocab "
             "WHERE oldVocab.text = vocab.text) "
             "WHERE EXISTS (SELECT * FROM oldVocab WHERE oldVocab.text = vocab.text)");

  // The user's words with a positive user frequency that the new reference lacks; each old word
  // once, whatever number of rows refer to it. Their next-word links are renumbered by text.
  feLazyExec(db,
             "INSERT INTO vocab (text, flags, staticFreq, next1, next2, next3, emojiblob, "
             "emojisynonym) "
             "SELECT o.text, o.flags, o.staticFreq, "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next1 "
             "AND v.text = p.text), 0), "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next2 "
             "AND v.text = p.text), 0), "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next3 "
             "AND v.text = p.text), 0), "
             "o.emojiblob, o.emojisynonym FROM oldVocab o "
             "WHERE EXISTS (SELECT 1 FROM freqs WHERE freqs.wordID = o.wordID "
             "AND freqs.freqID = 0 AND freqs.value > 0) "
             "AND NOT EXISTS (SELECT 1 FROM vocab WHERE vocab.text = o.text)");
  feLazyExec(db, "DELETE FROM freqs WHERE value <= 0");

  // Renumber the frequencies to the new ids.
  feLazyExec(db,
             "CREATE TABLE newFreqs (wordID KEY INTEGER NOT NULL, freqID INTEGER NOT NULL, "
             "value INTEGER DEFAULT 0, FOREIGN KEY(wordID) REFERENCES vocab(wordID), "
             "UNIQUE (wordID, freqID))");
  feLazyExec(db,
             "INSERT INTO newFreqs (wordID, freqID, value) "
             "SELECT vocab.wordID, freqs.freqID, freqs.value FROM freqs, vocab, oldVocab "
             "WHERE oldVocab.text = vocab.text AND oldVocab.wordID = freqs.wordID");
  feLazyExec(db, "DELETE FROM freqs");
  feLazyExec(db, "INSERT INTO freqs SELECT * FROM newFreqs");
  feLazyExec(db, "DROP TABLE newFreqs");

  // The words of the user's n-grams, each once, then the n-grams renumbered.
  feLazyExec(db,
             "INSERT INTO vocab (text, flags, staticFreq, next1, next2, next3) "
             "SELECT o.text, o.flags, o.staticFreq, "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next1 "
             "AND v.text = p.text), 0), "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next2 "
             "AND v.text = p.text), 0), "
             "COALESCE((SELECT v.wordID FROM vocab v, oldVocab p WHERE p.wordID = o.next3 "
             "AND v.text = p.text), 0) "
             "FROM oldVocab o WHERE o.wordID IN (SELECT wordID FROM ngramsWords) "
             "AND NOT EXISTS (SELECT 1 FROM vocab WHERE vocab.text = o.text)");
  feLazyExec(db,
             "UPDATE ngramsWords SET wordID = (SELECT vocab.wordID FROM vocab, oldVocab "
             "WHERE vocab.text = oldVocab.text AND oldVocab.wordID = ngramsWords.wordID)");
  feLazyExec(db, "DROP TABLE oldVocab");

  recomputeStaticFreqCache(db);
  if (hadTriggers) {
    createVocabTriggers(db);
  }
  feLazyExec(db, "COMMIT");
  feLazyExec(db, "PRAGMA legacy_alter_table = OFF");
  detachReference(db);
  feLazyExec(db, "ANALYZE");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Initialisation

sqlite3* feInitializeDatabase(const char* mainVerPath, const char* mainDbPath, const char* referenceVerPath,
                              const char* referenceDbPath, sqlite3* cacheDb, int* err) {
  _feSetErr(err, FE_OK);
  // Step 1 and 2: open, and make sure the database can be written.
  bool rebuilt = false;
  sqlite3* db = openUserDatabase(mainDbPath, mainVerPath, &rebuilt, err);
  if (db == nullptr) {
    return nullptr;
  }
  _feSetErr(err, FE_OK);
  if (!prepareUserDatabase(db, err)) {
    closeDatabase(&db);
    return nullptr;
  }

  // Step 3: the reference's version.
  int code = FE_OK;
  FeVersion* reference = feReadVersion(referenceVerPath, &code);
  if (code != FE_OK) {
    feVersionFree(&reference);
    closeDatabase(&db);
    _feSetErr(err, code);
    return nullptr;
  }

  // Step 4: the user's version. The database's own tables say which schema it holds; main.ver
  // only adds the vocabulary number. Without a vocab table the reference is copied in.
  FeVersion* user = feReadVersion(mainVerPath, &code);
  int detected = detectSchema(db);
  if (detected < 0) {
    std::fprintf(stderr, "main.db holds a vocab table of an unknown layout\n");
    feVersionFree(&reference);
    feVersionFree(&user);
    closeDatabase(&db);
    _feSetErr(err, FE_ERR_SCHEMA_UPDATE);
    return nullptr;
  }
  if (detected == 0) {
    clearSchema(db);
    user->schema = reference->schema;
    user->vocab = 0;
    if (!copyDatabaseFromPath(db, referenceDbPath, &code)) {
      feVersionFree(&reference);
      feVersionFree(&user);
      closeDatabase(&db);
      _feSetErr(err, code);
      return nullptr;
    }
    createCacheTable(db);
    user->vocab = reference->vocab;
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
    feVersionFree(&reference);
    feVersionFree(&user);
    closeDatabase(&db);
    _feSetErr(err, FE_ERR_SCHEMA_UPDATE);
    return nullptr;
  }

  // Step 6: a newer reference vocabulary.
  // A damaged main.db that had to be replaced is reported, though the load goes on.
  int warning = rebuilt ? FE_ERR_DB_BROKEN : FE_OK;
  if (user->vocab < reference->vocab) {
    code = runVocabularyUpgrade(db, mainDbPath, referenceDbPath, reference->schema, user->schema);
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
  if (!feWriteVersion(user, mainVerPath, &code) && warning == FE_OK) {
    warning = code;
  }
  if (!hasStaticFreqCacheRow(db)) {
    recomputeStaticFreqCache(db);
  }
  createVocabTriggers(db);
  feVersionFree(&reference);
  feVersionFree(&user);
  _feSetErr(err, warning);
  return db;
}

// ---------------------------------------------------------------------------------------------
// Reference writer

struct FeLexiconWriter {
  sqlite3* db;
  std::string path;
  sqlite3_stmt* insertWord;
  sqlite3_stmt* setNext;
  sqlite3_stmt* setEmoji;
  int wordCount;
  bool finished;
};

namespace {

bool writerFail(FeLexiconWriter* writer, int* err) {
  std::fprintf(stderr, "Could not write %s: %s\n", writer->path.c_str(), sqlite3_errmsg(writer->db));
  _feSetErr(err, FE_ERR_DB_BROKEN);
  return false;
}

bool writerAccepts(const FeLexiconWriter* writer, int wordID) {
  return writer != nullptr && !writer->finished && wordID >= 1 && wordID <= writer->wordCount;
}

void writerFinalize(FeLexiconWriter* writer) {
  finalizeStatement(&writer->insertWord);
  finalizeStatement(&writer->setNext);
  finalizeStatement(&writer->setEmoji);
}

}  // namespace

FeLexiconWriter* feLexiconWriterCreate(const char* path, int* err) {
  _feSetErr(err, FE_OK);
  removeDatabaseFiles(path);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    _feSetErr(err, openErrorCode(rc));
    return nullptr;
  }
  const char* schema[] = {kCreateVocab3,      kCreateFreqs, kCreateNgrams,
                          kCreateNgramsWords, kCreateCache, "BEGIN TRANSACTION"};
  for (const char* sql : schema) {
    rc = execStatus(db, sql);
    if (rc != SQLITE_OK) {
      sqlite3_close(db);
      removeDatabaseFiles(path);
      _feSetErr(err, openErrorCode(rc));
      return nullptr;
    }
  }
  auto* writer = new FeLexiconWriter{};
  writer->db = db;
  writer->path = path;
  writer->insertWord = prepareStatement(db, "INSERT INTO vocab (text, flags, staticFreq) VALUES (?, ?, ?)");
  writer->setNext = prepareStatement(db, "UPDATE vocab SET next1 = ?, next2 = ?, next3 = ? WHERE wordID = ?");
  writer->setEmoji = prepareStatement(db, "UPDATE vocab SET emojiblob = ?, emojisynonym = ? WHERE wordID = ?");
  return writer;
}

int feLexiconWriterAddWord(FeLexiconWriter* writer, const char* text, int staticFreq, int flags, int* err) {
  _feSetErr(err, FE_OK);
  if (writer == nullptr || writer->finished || text == nullptr || text[0] == '\0') {
    return -1;
  }
  char* nfc = feUTF8ToUTF8NFC(text);
  if (nfc == nullptr) {
    return -1;
  }
  sqlite3_stmt* stmt = writer->insertWord;
  sqlite3_bind_text(stmt, 1, nfc, -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 2, flags);
  sqlite3_bind_int(stmt, 3, staticFreq);
  std::free(nfc);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (primaryCode(rc) == SQLITE_CONSTRAINT) {
    return -1;  // already added
  }
  if (rc != SQLITE_DONE) {
    writerFail(writer, err);
    return -1;
  }
  writer->wordCount++;
  return static_cast<int>(sqlite3_last_insert_rowid(writer->db));
}

bool feLexiconWriterSetNextWords(FeLexiconWriter* writer, int wordID, int next1, int next2, int next3, int* err) {
  _feSetErr(err, FE_OK);
  if (!writerAccepts(writer, wordID)) {
    return false;
  }
  for (int next : {next1, next2, next3}) {
    if (next != 0 && !writerAccepts(writer, next)) {
      return false;
    }
  }
  sqlite3_stmt* stmt = writer->setNext;
  sqlite3_bind_int(stmt, 1, next1);
  sqlite3_bind_int(stmt, 2, next2);
  sqlite3_bind_int(stmt, 3, next3);
  sqlite3_bind_int(stmt, 4, wordID);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || writerFail(writer, err);
}

bool feLexiconWriterSetEmoji(FeLexiconWriter* writer, int wordID, const void* emojiBlob, size_t emojiBlobLength,
                             const char* emojiSynonym, int* err) {
  _feSetErr(err, FE_OK);
  if (!writerAccepts(writer, wordID) || emojiBlobLength > INT_MAX) {
    return false;
  }
  sqlite3_stmt* stmt = writer->setEmoji;
  if (emojiBlob != nullptr) {
    sqlite3_bind_blob(stmt, 1, emojiBlob, static_cast<int>(emojiBlobLength), SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(stmt, 1);
  }
  if (emojiSynonym != nullptr) {
    sqlite3_bind_text(stmt, 2, emojiSynonym, -1, SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(stmt, 2);
  }
  sqlite3_bind_int(stmt, 3, wordID);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE || writerFail(writer, err);
}

bool feLexiconWriterFinish(FeLexiconWriter* writer, int* err) {
  _feSetErr(err, FE_OK);
  if (writer == nullptr || writer->finished) {
    return false;
  }
  writerFinalize(writer);
  recomputeStaticFreqCache(writer->db);
  createVocabTriggers(writer->db);
  feLazyExec(writer->db, kCreateNocaseIndex);
  if (execStatus(writer->db, "COMMIT") != SQLITE_OK || execStatus(writer->db, "ANALYZE") != SQLITE_OK) {
    return writerFail(writer, err);
  }
  closeDatabase(&writer->db);
  writer->finished = true;
  return true;
}

void feLexiconWriterFree(FeLexiconWriter** writer) {
  if (writer == nullptr || *writer == nullptr) {
    return;
  }
  FeLexiconWriter* w = *writer;
  writerFinalize(w);
  if (w->db != nullptr) {
    execStatus(w->db, "ROLLBACK");
    sqlite3_close(w->db);
    w->db = nullptr;
  }
  if (!w->finished) {
    removeDatabaseFiles(w->path);
  }
  delete w;
  *writer = nullptr;
}
