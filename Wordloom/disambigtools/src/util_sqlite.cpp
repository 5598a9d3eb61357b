// SQLite statements that write: failures from outside the engine are reported and unwind the
// transaction they happened in, instead of stopping the process.
#include "util.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"

namespace {

// Shared by all threads. A change reaches a connection only when feUseBusyTimeout is next called
// for it.
std::atomic<int> busyTimeoutMs{1000};
// Kept per thread and not cleared by a success, so it tells the latest failure on this thread, not
// the outcome of the latest statement.
thread_local int lastFailure = SQLITE_OK;

enum class Kind { Other, Begin, Savepoint, Release, End, Rollback };

// The word must end where an identifier would, so "END;" matches END but "ENDING" does not.
// Reading text[n] is in bounds because the first n characters have just matched.
bool startsWithWord(const char* text, const char* word) {
  const size_t n = std::strlen(word);
  if (strncasecmp(text, word, n) != 0) return false;
  return !std::isalnum(static_cast<unsigned char>(text[n])) && text[n] != '_';
}

// The transaction statement `sql` begins with, if any.
Kind kindOf(const char* sql) {
  while (*sql != '\0' && std::isspace(static_cast<unsigned char>(*sql))) ++sql;
  if (startsWithWord(sql, "BEGIN")) return Kind::Begin;
  if (startsWithWord(sql, "SAVEPOINT")) return Kind::Savepoint;
  if (startsWithWord(sql, "RELEASE")) return Kind::Release;
  if (startsWithWord(sql, "COMMIT") || startsWithWord(sql, "END")) return Kind::End;
  if (startsWithWord(sql, "ROLLBACK")) {
    const char* rest = sql + std::strlen("ROLLBACK");
    while (*rest != '\0' && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    if (startsWithWord(rest, "TRANSACTION")) {
      rest += std::strlen("TRANSACTION");
      while (*rest != '\0' && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
    }
    // ROLLBACK TO rewinds to a savepoint but leaves it and the transaction open, so it must not
    // count as an end.
    return startsWithWord(rest, "TO") ? Kind::Other : Kind::Rollback;
  }
  return Kind::Other;
}

// Transactions opened through feLazyExec, and connections whose open sequence failed. Only
// connections inside a tracked transaction have an entry.
struct Connection {
  // BEGIN sets this to 1 and each savepoint adds one; the entry goes when the outermost level
  // closes.
  int depth = 0;
  bool failed = false;
};

std::mutex connectionsMutex;
std::unordered_map<sqlite3*, Connection>& connections() {
  // Never deleted, so the map remains usable while other static objects are destroyed at exit.
  static auto* map = new std::unordered_map<sqlite3*, Connection>();
  return *map;
}

// False when the statement belongs to a sequence that failed and must be skipped; keeps the
// nesting count of the skipped transaction statements so that its end is found.
bool admit(sqlite3* db, Kind kind) {
  std::lock_guard lock(connectionsMutex);
  auto& all = connections();
  auto it = all.find(db);
  if (it == all.end() || !it->second.failed) return true;
  Connection& c = it->second;
  switch (kind) {
    case Kind::Begin:
      all.erase(it);  // a new sequence: the failed one was abandoned
      return true;
    // Counted though not run. With a failed sequence at depth 1, a skipped SAVEPOINT makes it 2
    // and its RELEASE brings it back to 1, so the skipping goes on until the outer end.
    case Kind::Savepoint:
      ++c.depth;
      return false;
    case Kind::Release:
      if (--c.depth <= 0) all.erase(it);
      return false;
    // The transaction has already been undone, so there is nothing to commit. The end is
    // swallowed, and false tells the caller that the work was not saved.
    case Kind::End:
    case Kind::Rollback:
      all.erase(it);
      return false;
    case Kind::Other:
      return false;
  }
  return false;
}

// To be called only after SQLite accepted the statement, so that the count follows what is really
// open.
void noteSuccess(sqlite3* db, Kind kind) {
  if (kind == Kind::Other) return;
  std::lock_guard lock(connectionsMutex);
  auto& all = connections();
  switch (kind) {
    case Kind::Begin:
      all[db].depth = 1;
      break;
    case Kind::Savepoint:
      // A savepoint outside a transaction opens one. The lookup then creates an entry at 0, which
      // becomes 1, and the matching RELEASE removes it.
      ++all[db].depth;
      break;
    case Kind::Release: {
      auto it = all.find(db);
      if (it != all.end() && --it->second.depth <= 0) all.erase(it);
      break;
    }
    case Kind::End:
    case Kind::Rollback:
      all.erase(db);
      break;
    case Kind::Other:
      break;
  }
}

// A failure from outside: the open transaction is undone and, unless the failing statement ended
// it, the rest of its sequence is skipped.
void noteFailure(sqlite3* db, Kind kind, int rc, const char* what) {
  lastFailure = rc;
  // Must be read before the rollback below, which switches autocommit back on. SQLite may also
  // have rolled back by itself, in which case only the recorded depth shows that a sequence was
  // under way.
  const bool inTransaction = !sqlite3_get_autocommit(db);
  if ((rc & 0xff) != SQLITE_INTERRUPT) {
    platform::systemLog(std::string("Wordloom: a database write failed (") + sqlite3_errstr(rc) + ") in \"" +
                        std::string(what).substr(0, 120) + "\"");
  }
  // Goes straight to SQLite, as feLazyExec would pass through the bookkeeping being updated here.
  // It also runs before the lock is taken.
  if (inTransaction) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  std::lock_guard lock(connectionsMutex);
  auto& all = connections();
  auto it = all.find(db);
  const int depth = it != all.end() ? it->second.depth : 0;
  const bool ends = kind == Kind::End || kind == Kind::Rollback || (kind == Kind::Release && depth <= 1);
  const bool opens = kind == Kind::Begin || kind == Kind::Savepoint;
  // With nothing left to skip, no entry is kept: either the sequence ended with this statement, or
  // it stood alone. A failed BEGIN is different, since the statements meant for its transaction
  // would otherwise run one by one.
  if (ends || (!inTransaction && depth == 0 && !opens)) {
    all.erase(db);
    return;
  }
  Connection& c = all[db];
  c.failed = true;
  // A savepoint that fails at depth 1 still has its RELEASE to come, so the count becomes 2. The
  // minimum of 1 covers a transaction that was not opened through feLazyExec.
  c.depth = std::max(1, depth + (opens ? 1 : 0));
}

}  // namespace

bool feIsEnvironmentalSQLiteError(int rc) {
  // The low byte is the primary code, so extended codes are covered too: SQLITE_IOERR_READ is 266,
  // and 266 & 0xff is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

void feSetDatabaseBusyTimeout(int milliseconds) { busyTimeoutMs.store(std::max(0, milliseconds)); }

int feDatabaseBusyTimeout(void) { return busyTimeoutMs.load(); }

void feUseBusyTimeout(sqlite3* db) {
  if (db != nullptr) sqlite3_busy_timeout(db, busyTimeoutMs.load());
}

// Runs `sql` unless its sequence has failed. False can mean skipped as well as failed, so a caller
// may issue a whole sequence and look only at the result of its end.
bool feLazyExec(sqlite3* db, const char* sql) {
  const Kind kind = kindOf(sql);
  if (!admit(db, kind)) return false;
  char* message = nullptr;
  const int sqliteErr = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (sqliteErr == SQLITE_OK) {
    noteSuccess(db, kind);
    return true;
  }
  if (feIsEnvironmentalSQLiteError(sqliteErr)) {
    sqlite3_free(message);
    noteFailure(db, kind, sqliteErr, sql);
    return false;
  }
  // What remains are errors in the statement itself, such as bad syntax or a violated constraint;
  // these are logged and asserted on.
  platform::systemLog(std::string("SQL error in \"") + sql + "\": " + (message != nullptr ? message : "?"));
  sqlite3_free(message);
  FE_ASSERT(sqliteErr == 0);
  return false;
}

// Runs a bound statement to completion. It is reset and its bindings are cleared on each path,
// even when skipped, so the caller can bind the next row at once.
bool feStepWrite(sqlite3_stmt* stmt) {
  sqlite3* db = sqlite3_db_handle(stmt);
  bool done = false;
  if (admit(db, Kind::Other)) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
      done = true;
    } else if (feIsEnvironmentalSQLiteError(rc) || feIsEnvironmentalSQLiteError(sqlite3_errcode(db))) {
      // Ends the statement's execution before noteFailure rolls the transaction back.
      sqlite3_reset(stmt);
      noteFailure(db, Kind::Other, sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : rc,
                  sqlite3_sql(stmt) != nullptr ? sqlite3_sql(stmt) : "?");
    } else {
      platform::systemLog(std::string("SQLite step failed: ") + sqlite3_errmsg(db));
      FE_ASSERT(rc == SQLITE_DONE);
    }
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return done;
}

int feLastSQLiteFailure(void) { return lastFailure; }

void feEndInterruptibleTransaction(sqlite3* db) {
  if (sqlite3_get_autocommit(db)) {
    // Already ended by the interrupt's rollback: forget the skipped sequence.
    std::lock_guard lock(connectionsMutex);
    connections().erase(db);
    return;
  }
  // Passes through feLazyExec so that the depth entry is dropped together with the transaction.
  feLazyExec(db, "END TRANSACTION");
}
