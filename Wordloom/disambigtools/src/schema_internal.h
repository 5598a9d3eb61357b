// What the lexicon files (schema, upgrade, lexiconwriter) share and nobody else uses: the schema
// texts and the small file and error helpers.
#pragma once

#include <string>
#include <vector>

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
// The engine's code for a database that would not open or be written: FE_ERR_DB_NOT_FOUND
// (cannot be opened), FE_ERR_DB_LOCKED (busy elsewhere), FE_ERR_DB_UNWRITABLE (full disk, I/O,
// permissions), FE_ERR_DB_BROKEN (anything else: the file is damaged).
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

// Opens a database (with the busy timeout) and checks that SQLite can read its schema: this is
// where a file that is not a database, a corrupt header or a lock held elsewhere shows itself.
// Answers SQLite's code; *outDb is the open database on success.
int openAndProbe(const char* path, int flags, sqlite3** outDb);

// "PRAGMA quick_check": SQLITE_OK when it finds nothing wrong, SQLITE_CORRUPT when it reports a
// fault (the first one in *problem, when given), or the error that stopped it.
int quickCheck(sqlite3* db, std::string* problem);
// After a quick_check that passed: "PRAGMA integrity_check", which also compares each index with
// its table (quick_check does not). An index that does not match is rebuilt (REINDEX) and the
// fact logged. Answers SQLITE_OK when the database is then sound, SQLITE_CORRUPT when it is
// not, or the error that stopped the check. `path` is for the log.
int checkIndexesAndRebuild(sqlite3* db, const std::string& path);

// True when the reference database at `path` can be copied or merged from: it opens, passes
// quick_check and holds the tables of `schema` (from reference.ver). Otherwise logs why and sets
// *err to FE_ERR_DB_NOT_FOUND (missing), FE_ERR_DB_LOCKED or FE_ERR_BACKUP_MALFORMED.
bool referenceIsSound(const char* path, int schema, int* err);

// Moves a damaged database and its journal aside as "<path>.corrupt-<seconds since 1970>" (a
// number is added when that name is taken). Answers the new path, or "" when it cannot be moved.
std::string setAsideDamagedDatabase(const std::string& path);

// What the user taught the engine, as far as it can still be read from a damaged database.
struct LearnedWord {
  std::string text;
  int userFreq;  // the user's frequency (> 0), or 0 for a word only marked forgotten
  bool forgotten;
};
struct RecoveredWords {
  std::vector<LearnedWord> words;  // those whose text could be read
  int found = 0;                   // the learned or forgotten words found, text or not
};
// Reads every learned or forgotten word it still can: the tables are read row by row past
// damaged pages, and a word whose vocab row is lost takes its text from a text index.
RecoveredWords readLearnedWords(const std::string& path);

// Puts learned words into a lexicon built afresh from the reference, in one transaction: a word
// the reference lacks is added; each keeps its user frequency and its forgotten mark. Answers how
// many were carried (0 on a write failure, when nothing changes).
int carryLearnedWords(sqlite3* db, const std::vector<LearnedWord>& words);

// Step 6 of feInitializeDatabase: takes the newer reference vocabulary. A reference of an older
// schema is first copied to tmp.db beside main.db and upgraded there. Answers 0 or the error code.
int runVocabularyUpgrade(sqlite3* db, const std::string& mainDbPath, const char* referenceDbPath, int referenceSchema,
                         int mainSchema);

}  // namespace lexicon
