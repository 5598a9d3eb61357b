// The user's own data in the lexicon database: the word sequences the user typed (the tables
// ngrams and ngramsWords), and resetting, exporting and importing everything the user learned.
//
// An n-gram is one ngrams row (n, count, lastUpdated) with one ngramsWords row per word, positions
// 0..n-1 in word order; the same words in another order, or fewer of them, are another n-gram.
// SQL failures are fatal; every word id and text is a bound parameter.
#pragma once

#include "feerror.h"

struct sqlite3;

// ---------------------------------------------------------------------------------------------
// User n-gram store

// Holds the database connection only (not owned).
struct FeUserNgramStore {
  sqlite3* database;
};

// A looked-up n-gram (owned by the caller).
struct FeUserNgram {
  int ngramID;
  int n;
  int count;
  int lastUpdated;  // the row's lastUpdated read as an integer
};

FeUserNgramStore* feUserNgramStoreCreate(sqlite3* db);
void feUserNgramStoreFree(FeUserNgramStore** store);
void feUserNgramFree(FeUserNgram** ngram);

// A new array (release with free()) of the word ids of `texts` by exact text, or NULL when count
// is 0 or any word is not in the vocabulary.
int* wordTextsToWordIDs(FeUserNgramStore* store, int count, const char* const* texts);

// The n-gram of exactly these n words in this order, or NULL when n is 0 or there is none.
FeUserNgram* feUserNgramLookup(FeUserNgramStore* store, int n, const int* wordIDs);
FeUserNgram* feUserNgramMatch(FeUserNgramStore* store, int n, const char* const* texts);

// Creates an n-gram with the count (one transaction); answers its ngramID.
int feUserNgramCreate(FeUserNgramStore* store, int n, const int* wordIDs, int count);
// Adds `amount` to the count and stamps the time.
void feUserNgramIncrement(FeUserNgramStore* store, int ngramID, int amount);
// Increments the existing n-gram and answers -1, or creates it with `amount` and answers its id.
int feUserNgramIncrementLookup(FeUserNgramStore* store, int n, const int* wordIDs, int amount);
// The same by texts; -1 and no change also when a word is not in the vocabulary.
int feUserNgramIncrementMatch(FeUserNgramStore* store, int n, const char* const* texts, int amount);

// ---------------------------------------------------------------------------------------------
// Reset, export and import of the user's data

// Deletes what the user learned from the database at `dbPath` (never creating it), in one
// transaction: every user frequency and n-gram, the user's own words (staticFreq 0), and every
// deletion mark. FE_ERR_DB_NOT_FOUND / FE_ERR_DB_BROKEN when it cannot be opened.
bool feResetMutable(const char* dbPath, int* err);

// Writes the user's frequencies, n-grams and the words they use to the export database at
// `exportPath` (created, or its export tables replaced) and a version file of schema 2 at
// `versionPath`. Codes: FE_ERR_DB_NOT_FOUND / FE_ERR_DB_BROKEN for either database,
// FE_ERR_BACKUP_MALFORMED when the export cannot be attached, FE_ERR_WRITE_FILE for the version.
bool feExportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err);

// Adds an export's words, flags, frequencies (summed with the user's) and n-gram counts to the
// database at `dbPath`. The export is outside input: one that is not a database or lacks the
// export tables gives FE_ERR_BACKUP_MALFORMED and changes nothing; a version file that cannot be
// read gives its code; any schema but 2 gives FE_ERR_VERSION_UNSUPPORTED.
bool feImportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err);
