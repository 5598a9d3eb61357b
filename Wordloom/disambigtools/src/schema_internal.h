// What the lexicon files (schema, upgrade, lexiconwriter) share and nobody else uses: the schema
// texts and the small file and error helpers.
#pragma once

#include <string>

struct sqlite3;

namespace lexicon {

// ---------------------------------------------------------------------------------------------
// Schema texts. Column order matters: the vocabulary upgrade copies rows with SELECT *.

inline constexpr const char* kCreateVocab3 =
    "CREATE TABLE vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT KEY UNIQUE NOT NULL, "
    "flags INTEGER DEFAULT 0, staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
    "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0, emojiblob BLOB, emojisynonym TEXT)";
inline constexpr const char* kCreateVocab2 =
    "CREATE TABLE vocab (wordID INTEGER PRIMARY KEY AUTOINCREMENT, text TEXT KEY UNIQUE NOT NULL, "
    "flags INTEGER DEFAULT 0, staticFreq INTEGER DEFAULT 0, next1 INTEGER DEFAULT 0, "
    "next2 INTEGER DEFAULT 0, next3 INTEGER DEFAULT 0)";
inline constexpr const char* kCreateFreqs =
    "CREATE TABLE freqs (wordID KEY INTEGER NOT NULL, freqID INTEGER NOT NULL, "
    "value INTEGER DEFAULT 0, FOREIGN KEY(wordID) REFERENCES vocab(wordID), "
    "UNIQUE (wordID, freqID))";
inline constexpr const char* kCreateNgrams =
    "CREATE TABLE ngrams (ngramID INTEGER PRIMARY KEY AUTOINCREMENT, n INTEGER NOT NULL, "
    "count INTEGER DEFAULT 0, lastUpdated INTEGER NOT NULL)";
inline constexpr const char* kCreateNgramsWords =
    "CREATE TABLE ngramsWords (ngramID INTEGER KEY NOT NULL, position INTEGER NOT NULL, "
    "wordID INTEGER NOT NULL, FOREIGN KEY(ngramID) REFERENCES ngram(ngramID), "
    "FOREIGN KEY(wordID) REFERENCES vocab(wordID))";
inline constexpr const char* kCreateCache = "CREATE TABLE IF NOT EXISTS cache (key STRING, value INTEGER);";
inline constexpr const char* kCreateNocaseIndex =
    "CREATE INDEX IF NOT EXISTS nocase_index ON vocab (text COLLATE NOCASE);";

// The triggers keep the static_freq_cache row equal to the sum of staticFreq over live words
// (flags & 3 == 0) as rows are inserted, deleted (flag set) and undeleted (flag cleared).
inline constexpr const char* kCreateCountInsTrigger =
    "CREATE TRIGGER vocab_count_ins AFTER INSERT ON vocab BEGIN UPDATE cache SET value=value + "
    "CASE WHEN (new.flags & 3) = 0 THEN new.staticFreq ELSE 0 END "
    "WHERE key='static_freq_cache'; END";
inline constexpr const char* kCreateCountUpTrigger =
    "CREATE TRIGGER vocab_count_up AFTER UPDATE OF flags ON vocab BEGIN UPDATE cache SET "
    "value=value + CASE WHEN (old.flags & 3) = 0 AND (new.flags & 3) != 0 THEN -new.staticFreq "
    "WHEN (old.flags & 3) != 0 AND (new.flags & 3) = 0 THEN new.staticFreq ELSE 0 END "
    "WHERE key='static_freq_cache'; END ";

// The columns of the schema-3 vocab table, in order.
inline constexpr const char* kVocab3Columns[] = {"wordID", "text",  "flags",     "staticFreq",  "next1",
                                                 "next2",  "next3", "emojiblob", "emojisynonym"};
inline constexpr int kVocab3ColumnCount = 9;

// SQLite's primary result code of an extended one.
int primaryCode(int rc);
// SQLite says the file itself is damaged: the only case in which main.db may be rebuilt.
bool isDamagedDatabase(int rc);
// The engine's code for a database that would not open: not found or broken.
int openErrorCode(int rc);
// Closes an open database (NULL is ignored; a failure is fatal) and sets the pointer to NULL.
void closeDatabase(sqlite3** db);
// Deletes a file; a missing one is fine, any other failure is logged.
void removeFile(const std::string& path);
// Deletes a database with its journal, WAL and shared-memory files.
void removeDatabaseFiles(const std::string& dbPath);
// The folder part of a path ("." when there is none).
std::string directoryOf(const std::string& path);
bool fileExists(const char* path);

// Step 6 of feInitializeDatabase: takes the newer reference vocabulary. A reference of an older
// schema is first copied to tmp.db beside main.db and upgraded there. Answers 0 or the error code.
int runVocabularyUpgrade(sqlite3* db, const std::string& mainDbPath, const char* referenceDbPath, int referenceSchema,
                         int mainSchema);

}  // namespace lexicon
