// The vocabulary: a language module's view of the vocab and freqs tables of its lexicon database.
// Words by id and by text, the reference and user frequencies with their totals, the three most
// frequent words, the per-word emoji data, and the user's two changes: learning a word (adding it
// or raising its frequency) and forgetting it (marking it deleted; the row stays).
//
// Texts are UTF-8. Lookups by text, the emoji-blob lookups and learning normalise the text to NFC
// first; forgetting and the emoji-synonym match bind the text as given. Every value from a word is
// a bound parameter. A vocabulary is used from one thread at a time (its prepared statements are
// shared); SQL failures that come from a bug are fatal, those from outside (a lock held elsewhere,
// a full disk) are reported (util.h).
#pragma once

#include <cstdint>

struct sqlite3;
struct FeUnigramResult;
struct sqlite3_stmt;

// A copy of one vocab row (owned by the caller).
struct FeVocabEntry {
  int wordID;
  char* text;       // UTF-8, NFC
  int staticFreq;   // the reference frequency
  int mutableFreq;  // the user's frequency (freqs value with freqID 0; 0 when there is none)
  int flags;        // FE_VOCAB_FLAG_… (schema.h)
  int next1;        // word ids of the three most likely next words, 0 for none
  int next2;
  int next3;
};

// An entry holding only a copy of `text`, every number 0.
FeVocabEntry* feVocabEntryFromText(const char* text);
FeVocabEntry* feVocabEntryClone(const FeVocabEntry* entry);
void feVocabEntryFree(FeVocabEntry** entry);

// Flag tests on vocab.flags.
bool feVocabIsDeleted(int flags);
bool feVocabIsNotUnigram(int flags);

struct FeVocabEntryCache;

struct FeVocab {
  sqlite3* database;
  sqlite3_stmt* lookupStmt;       // by word id
  sqlite3_stmt* nocaseMatchStmt;  // by text, case-insensitive
  sqlite3_stmt* exactMatchStmt;   // by text, exact
  sqlite3_stmt* nocaseEmojiBlobStmt;
  sqlite3_stmt* exactEmojiBlobStmt;
  sqlite3_stmt* synonymByIdStmt;
  sqlite3_stmt* nocaseSynonymStmt;
  bool ownsDatabase;         // the vocabulary opened the database and closes it when freed
  int countUpperBound;       // rows at creation plus one per word inserted since
  int64_t staticTotal;       // sum of staticFreq over live words
  int64_t userTotal;         // sum of the user frequencies of live words; >= 1 after a learning step
  int top[3];                // the most frequent words, 0 where there are fewer
  bool writesPaused;         // the last write failed (a full disk, a lock): learning is paused
  FeVocabEntryCache* cache;  // owned; see feVocabLookupCached
};

// A vocabulary over an open lexicon database (not owned): prepares its statements, loads the
// totals and the top three, and creates the case-insensitive index if it is missing.
FeVocab* feVocabCreate(sqlite3* db);
// Opens the database at `path` read-write (never creating it) and makes a vocabulary that owns
// it; NULL when it cannot be opened.
FeVocab* feVocabCreateFromFile(const char* path);
// Finalises the statements, closes an owned database, frees; sets the pointer to NULL.
void feVocabFree(FeVocab** vocab);

// A new entry of the word, or NULL for an unknown or deleted word.
FeVocabEntry* feVocabLookup(FeVocab* vocab, int wordID);
// The word's entry as feVocabLookup would give it but without its next words (next1..3 are 0),
// or NULL for an unknown or deleted word or when the read failed; owned by the vocabulary and
// valid until its next cached lookup (copy what is kept). Kept in memory after the first lookup
// of the id: a search reads thousands of candidates, most of them again on the next tap. Call
// feVocabRevalidateCache before each run of lookups: the entries are dropped whenever the
// database has changed since they were read, through this connection or any other (another
// process learning a word).
const FeVocabEntry* feVocabLookupCached(FeVocab* vocab, int wordID);
void feVocabRevalidateCache(FeVocab* vocab);

// A new entry of the word with that text (exact, or case-insensitive when !exact), or NULL for an
// empty or invalid text, an unknown word or a deleted word.
FeVocabEntry* feVocabMatch(FeVocab* vocab, const char* text, bool exact);

// The word's emoji blob: true and a new copy (release with free()) with its length.
bool internalVocabEmojiBlobLookup(FeVocab* vocab, const char* text, uint8_t** outBlob, int* outLength, bool exact);
// The exact lookup, then, when it found nothing, the case-insensitive one.
bool feVocabEmojiBlobForWord(FeVocab* vocab, const char* text, uint8_t** outBlob, int* outLength);

// The emoji the word stands for, as new UTF-8 with variation selectors repaired
// (release with free()), or NULL.
char* feVocabEmojiSynonymLookup(FeVocab* vocab, int wordID);
char* feVocabEmojiSynonymMatch(FeVocab* vocab, const char* text);

// Reloads countUpperBound, staticTotal and userTotal from the database.
void feLoadVocabSize(FeVocab* vocab);
// Sets top (n <= 3) from the stored topN table, computing and storing it on first use.
void feUpdateVocabTop(FeVocab* vocab, int n);
// "CREATE INDEX IF NOT EXISTS nocase_index ON vocab (text COLLATE NOCASE);"
void feVocabAddNocaseIndex(FeVocab* vocab);

// Learns (delta > 0), unlearns (delta < 0) or only makes sure of (delta == 0) a word, in one
// transaction. A missing word is added unless delta < 0; a forgotten word is undeleted unless
// delta < 0; the user frequency moves by delta and never goes below 0. Answers the word id when
// the word was added or undeleted (the caller then indexes it), else -1. When the database cannot
// be written (a full disk, a lock held elsewhere) nothing changes and -1 is answered; learning is
// logged as paused until a write succeeds (writesPaused). A transaction that fails on another
// process's lock is tried again, up to three times.
int feVocabLearn(FeVocab* vocab, const char* text, int delta);
// Marks a live word deleted (its row, frequencies and n-grams stay). Answers its id, or -1 when
// the word is unknown or already deleted.
int feVocabForget(FeVocab* vocab, const char* text);

// Debugging aid: prints the text of each of the `count` word ids on its own line to standard
// output (an id that names no live word prints nothing).
void fePrintfResults(FeVocab* vocab, int count, FeUnigramResult* const* ids);
