#include "recents.h"

#include <cstdlib>
#include <cstring>

#include <sqlite3.h>

#include "schema.h"
#include "util.h"

const char* const feRecentSeedEmojis[FE_RECENT_SEED_COUNT] = {
    "\xF0\x9F\x92\xA9",  // U+1F4A9
    "\xF0\x9F\x91\x8C",  // U+1F44C
    "\xF0\x9F\x98\xAD",  // U+1F62D
    "\xF0\x9F\x98\x89",  // U+1F609
    "\xF0\x9F\x98\xA9",  // U+1F629
    "\xF0\x9F\x98\x98",  // U+1F618
    "\xF0\x9F\x98\x92",  // U+1F612
    "\xF0\x9F\x98\x82",  // U+1F602
    "\xF0\x9F\x98\x8D",  // U+1F60D
    "\xF0\x9F\x91\x8E",  // U+1F44E
    "\xF0\x9F\x91\x8D",  // U+1F44D
    "\xF0\x9F\x98\x8A",  // U+1F60A
};

namespace {

constexpr const char* kTableExistsSql = "SELECT COUNT(*) FROM sqlite_master WHERE name='recentbuffer'";
constexpr const char* kCreateTableSql =
    "BEGIN;"
    "CREATE TABLE recentbuffer (id INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT);"
    "CREATE INDEX id_index ON recentbuffer(id);"
    "CREATE INDEX text_index ON recentbuffer(text);"
    "COMMIT;";
constexpr const char* kPruneSql =
    "DELETE FROM recentbuffer WHERE id <= "
    "(SELECT id FROM recentbuffer ORDER BY id DESC LIMIT 1 OFFSET ?);";
constexpr const char* kInsertSql = "INSERT INTO recentbuffer (text) VALUES (?);";
// The three distinct emoji used most recently, ranked 1 (the last one used) to 3 by the order of
// their latest uses. Ranking by the distance in rows instead would push the previous favourite
// below emoji used once as soon as another emoji is repeated ten times.
constexpr const char* kNewestViewSql =
    "CREATE TEMP VIEW IF NOT EXISTS newest AS "
    "SELECT text, maxid, ROW_NUMBER() OVER (ORDER BY maxid DESC) AS rank "
    "FROM (SELECT text, max(id) AS maxid FROM recentbuffer GROUP BY text) "
    "ORDER BY maxid DESC LIMIT 3";
// Uses plus (10 - rank) * 100 on the newest row of each of the three; ties go to the emoji used
// most recently.
constexpr const char* kTopNSql =
    "SELECT recentbuffer.text, SUM(1 + (10 - COALESCE(newest.rank, 10)) * 100) AS c "
    "FROM recentbuffer LEFT JOIN newest "
    "ON newest.text = recentbuffer.text AND newest.maxid = recentbuffer.id "
    "GROUP BY recentbuffer.text "
    "ORDER BY c DESC, MAX(recentbuffer.id) DESC LIMIT ?";

sqlite3* openDatabase(const char* path, int flags) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path, &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  feUseBusyTimeout(db);
  return db;
}

// Whether the recentbuffer table is there: 1 or 0, or -1 when the file is not a readable
// database (SQLite only reads the file on the first statement).
int tableExists(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kTableExistsSql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return -1;
  }
  int stepResult = sqlite3_step(stmt);
  int answer = stepResult == SQLITE_ROW ? (sqlite3_column_int(stmt, 0) > 0 ? 1 : 0) : -1;
  sqlite3_finalize(stmt);
  return answer;
}

// Prepares a statement of a store being opened; false when the file's tables do not fit it.
bool prepareOrFail(sqlite3* db, const char* sql, sqlite3_stmt** out) {
  if (sqlite3_prepare_v2(db, sql, -1, out, nullptr) != SQLITE_OK) {
    sqlite3_finalize(*out);
    *out = nullptr;
    return false;
  }
  return true;
}

void prune(FeRecentBuffer* recents) {
  sqlite3_bind_int(recents->pruneStmt, 1, recents->capacity);
  stepDone(recents->pruneStmt);
}

void closeStore(FeRecentBuffer* recents) {
  finalizeStatement(&recents->pruneStmt);
  finalizeStatement(&recents->insertStmt);
  finalizeStatement(&recents->topNStmt);
  if (recents->database != nullptr) {
    int sqliteErr = sqlite3_close(recents->database);
    FE_ASSERT(sqliteErr == 0);
    recents->database = nullptr;
  }
}

}  // namespace

FeRecentBuffer* feRecentBufferCreate(const char* path, int capacity, int* err, bool* outExisted) {
  _feSetErr(err, FE_OK);
  FE_ASSERT(capacity >= 1);
  if (outExisted != nullptr) {
    *outExisted = false;
  }
  if (path == nullptr) {
    _feSetErr(err, FE_ERR_DB_NOT_FOUND);
    return nullptr;
  }
  sqlite3* db = openDatabase(path, SQLITE_OPEN_READWRITE);
  if (db == nullptr) {
    db = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  }
  if (db != nullptr && sqlite3_db_readonly(db, "main") == 1) {
    // A write-protected file opens read-only; the store could not record anything.
    sqlite3_close(db);
    db = nullptr;
  }
  if (db == nullptr) {
    _feSetErr(err, FE_ERR_DB_NOT_FOUND);
    return nullptr;
  }
  int exists = tableExists(db);
  if (exists < 0) {
    sqlite3_close(db);
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return nullptr;
  }
  if (exists == 0) {
    // A file without the table (new, or emptied by a crash before it was made) is a new store.
    if (execStatus(db, kCreateTableSql) != SQLITE_OK) {
      execStatus(db, "ROLLBACK");
      sqlite3_close(db);
      _feSetErr(err, FE_ERR_DB_BROKEN);
      return nullptr;
    }
  }

  auto* recents = static_cast<FeRecentBuffer*>(feCalloc(1, sizeof(FeRecentBuffer)));
  recents->capacity = capacity;
  recents->database = db;
  bool prepared = execStatus(db, kNewestViewSql) == SQLITE_OK && prepareOrFail(db, kPruneSql, &recents->pruneStmt) &&
                  prepareOrFail(db, kInsertSql, &recents->insertStmt) &&
                  prepareOrFail(db, kTopNSql, &recents->topNStmt);
  if (!prepared) {
    closeStore(recents);
    std::free(recents);
    _feSetErr(err, FE_ERR_DB_BROKEN);
    return nullptr;
  }
  prune(recents);
  if (outExisted != nullptr) {
    *outExisted = exists == 1;
  }
  return recents;
}

void feRecentBufferFree(FeRecentBuffer** recents) {
  if (recents == nullptr || *recents == nullptr) {
    return;
  }
  closeStore(*recents);
  std::free(*recents);
  *recents = nullptr;
}

bool feRecentAdd(FeRecentBuffer* recents, const char* emoji) {
  if (recents == nullptr || emoji == nullptr || emoji[0] == '\0') {
    return false;
  }
  sqlite3_bind_text(recents->insertStmt, 1, emoji, -1, SQLITE_TRANSIENT);
  stepDone(recents->insertStmt);
  prune(recents);
  return true;
}

void feRecentAddSeeds(FeRecentBuffer* recents) {
  for (const char* emoji : feRecentSeedEmojis) {
    feRecentAdd(recents, emoji);
  }
}

FeRecentsArray* feRecentTopN(FeRecentBuffer* recents, int n) {
  auto* array = static_cast<FeRecentsArray*>(feCalloc(1, sizeof(FeRecentsArray)));
  array->capacity = n > 0 ? n : 0;
  array->entries =
      static_cast<FeRecentEntry*>(feCalloc(static_cast<size_t>(array->capacity) + 1, sizeof(FeRecentEntry)));
  if (recents == nullptr || n <= 0) {
    return array;
  }
  sqlite3_stmt* stmt = recents->topNStmt;
  sqlite3_bind_int(stmt, 1, n);
  int sqliteErr;
  while ((sqliteErr = sqlite3_step(stmt)) == SQLITE_ROW) {
    FE_ASSERT(array->count < array->capacity);
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    FeRecentEntry* entry = &array->entries[array->count++];
    entry->text = feStrdup(text != nullptr ? reinterpret_cast<const char*>(text) : "");
    entry->score = sqlite3_column_int(stmt, 1);
  }
  FE_ASSERT(sqliteErr == SQLITE_DONE);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return array;
}

void feRecentsArrayFree(FeRecentsArray** array) {
  if (array == nullptr || *array == nullptr) {
    return;
  }
  for (int i = 0; i < (*array)->count; i++) {
    std::free((*array)->entries[i].text);
  }
  std::free((*array)->entries);
  std::free(*array);
  *array = nullptr;
}
