// The lexicon database: its schema (version 3), and feInitializeDatabase, which opens the user's
// copy ("main.db") and brings it up to date from the language's reference ("reference.db"): the
// first copy, the schema steps 1→2→3, and the vocabulary upgrade that takes a newer reference
// vocabulary while keeping the user's learned words, frequencies, flags and n-grams. The version
// files are in version.h; the writer that builds a reference database is in lexiconwriter.h.
//
// The user's learned words are never thrown away: main.db is checked at every load (SQLite's
// quick_check), and only when SQLite says the file is not a database or is damaged is it set aside
// as "main.db.corrupt-<time>", rebuilt from the reference, and the learned words that can still be
// read from it carried over (the log says how many). A reference is checked the same way before it
// is copied or merged from. A locked or unreadable database fails the load with an error code and
// stays as it is; a sound one that cannot be written (a full disk) loads with a warning.
//
// Error codes are those of feerror.h. A statement that fails for a reason outside the engine (a
// lock, a full disk, damage) undoes its transaction and is reported (util.h); other SQL failures
// are bugs and fatal. A transaction that did not commit leaves the database as it was.
#pragma once

#include <cstddef>
#include <cstdint>

#include "feerror.h"
#include "version.h"

struct sqlite3;
struct sqlite3_stmt;

// ---------------------------------------------------------------------------------------------
// Schema constants

// The newest schema this engine knows and writes.
inline constexpr int FE_SCHEMA_CURRENT = 3;

// vocab.flags bits. A word is live when (flags & FE_VOCAB_NOT_LIVE_MASK) == 0.
inline constexpr int FE_VOCAB_FLAG_DELETED = 1;      // forgotten by the user
inline constexpr int FE_VOCAB_FLAG_NOT_UNIGRAM = 2;  // a row that is never offered as a word
inline constexpr int FE_VOCAB_NOT_LIVE_MASK = 3;

// The cache row that holds the sum of staticFreq over live words (kept by the triggers).
inline constexpr const char* FE_STATIC_FREQ_CACHE_KEY = "static_freq_cache";

// freqs.freqID of the user's own frequency of a word; no other id is used.
inline constexpr int FE_USER_FREQ_ID = 0;

// ---------------------------------------------------------------------------------------------
// Opening the user's database

// Opens main.db (creating it), brings it up to date from reference.db and writes main.ver.
// `cacheDb` (may be NULL) is the engine's cache database; its serialised word-shape trees are
// dropped when the vocabulary changes and whenever the database is built from the reference. Answers the open database
// or NULL:
//   - NULL with FE_ERR_DB_NOT_FOUND / FE_ERR_DB_LOCKED / FE_ERR_DB_BROKEN: main.db cannot be
//     opened, is locked by another process, or is damaged and cannot be set aside; the files are
//     left untouched;
//   - NULL with FE_ERR_OPEN_FILE / FE_ERR_VERSION_MALFORMED: reference.ver cannot be read;
//   - NULL with FE_ERR_BACKUP_MALFORMED (or FE_ERR_DB_NOT_FOUND): a first start from a reference
//     that is missing, damaged or of the wrong shape; nothing is created;
//   - NULL with FE_ERR_SCHEMA_UPDATE: the user's schema cannot reach the reference's;
//   - NULL with a copy error: the first copy of the reference failed;
//   - a database with a code (a warning): the vocabulary upgrade failed and the user keeps the
//     old vocabulary, main.ver could not be written (FE_ERR_WRITE_FILE), the database cannot be
//     written (FE_ERR_DB_UNWRITABLE), or a damaged main.db was set aside and rebuilt
//     (FE_ERR_DB_BROKEN).
// When main.ver is missing or unreadable the schema is read from the database itself, so the
// user's words are upgraded and kept rather than replaced by a fresh copy.
sqlite3* feInitializeDatabase(const char* mainVerPath, const char* mainDbPath, const char* referenceVerPath,
                              const char* referenceDbPath, sqlite3* cacheDb, int* err);

// ---------------------------------------------------------------------------------------------
// Steps of feInitializeDatabase, usable on their own (tests, tools)

// Replaces the content of the open database `dest` by the database at `sourcePath` (opened
// read-only) with SQLite's online backup. While the source or the destination stays busy or
// locked the copy is retried a bounded number of times (about five seconds in all), then fails.
// FE_ERR_DB_NOT_FOUND when the source cannot be opened, FE_ERR_DB_LOCKED when the copy timed out
// on a lock, FE_ERR_DB_UNWRITABLE when `dest` cannot be written, FE_ERR_DB_BROKEN when the source
// is not a database or the copy fails otherwise; `dest` is unchanged on failure. True on success.
bool copyDatabaseFromPath(sqlite3* dest, const char* sourcePath, int* err);
// The same with the retry bound and the pause between retries given (tests use short ones).
bool copyDatabaseFromPathWithRetries(sqlite3* dest, const char* sourcePath, int maxBusyRetries, int retrySleepMs,
                                     int* err);

// The schema held by the open database, read from its tables: 0 when it has no vocab table, 1, 2
// or 3 for those layouts, -1 for a vocab table of any other layout.
int detectSchema(sqlite3* db);

// Runs the schema steps from `from` towards `to` one at a time (1→2, 2→3); a step from any other
// number stops. Answers the schema reached.
int upgradeSchema(int from, int to, sqlite3* db);
// One schema step in one transaction; false when it could not be written (nothing changed).
bool version1to2(sqlite3* db);
bool version2to3(sqlite3* db);

// Merges the vocabulary of the schema-3 database at `referencePath` into the user's database:
// the reference's words and ids replace the old ones; the user's flags, the words with a positive
// user frequency and the words of the user's n-grams are kept, and every frequency and n-gram is
// renumbered to the new ids. The stored top words are dropped (they name old ids) and the static
// total recomputed. One transaction: on any error nothing changes. FE_ERR_DB_NOT_FOUND
// when the reference cannot be opened, FE_ERR_BACKUP_MALFORMED when it cannot be attached or holds
// no schema-3 vocab table. True on success.
bool upgradeVocab(sqlite3* db, const char* referencePath, int* err);

// Drops vocab, freqs, ngrams and ngramsWords in one transaction; false when it could not be
// written (nothing changed).
bool clearSchema(sqlite3* db);
// Drops the cached word-shape trees ("trees", "stores") of a cache database; NULL is ignored.
void clearSerializationTables(sqlite3* cacheDb);

// "CREATE TABLE IF NOT EXISTS cache (key STRING, value INTEGER);"
void createCacheTable(sqlite3* db);
// Drops and recreates the two triggers that keep the static_freq_cache row equal to the live
// static total as words are inserted, deleted and undeleted.
void createVocabTriggers(sqlite3* db);
void dropVocabTriggers(sqlite3* db);
// Sets the static_freq_cache row to the current live static total (inserting it if missing).
void recomputeStaticFreqCache(sqlite3* db);

// ---------------------------------------------------------------------------------------------
// SQL helpers shared by the lexicon files (schema, vocab, userdata)

// Runs SQL and answers SQLite's result code instead of stopping: for statements whose failure is
// an expected condition (a locked or broken file) rather than a bug.
int execStatus(sqlite3* db, const char* sql);
// Prepares one statement; a failure is fatal.
sqlite3_stmt* prepareStatement(sqlite3* db, const char* sql);
// Steps a statement that returns no rows, then resets it and clears its bindings: feStepWrite
// (a failure from outside the engine answers false and unwinds its transaction; a bug is fatal).
bool stepDone(sqlite3_stmt* stmt);
// Finalises a statement (NULL is ignored) and sets the pointer to NULL.
void finalizeStatement(sqlite3_stmt** stmt);
// The first column of the first row of a query as an integer (0 when NULL or no row).
int64_t queryInt(sqlite3* db, const char* sql);
