#include "vocab.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "schema.h"
#include "util.h"

namespace {

constexpr const char* kLookupSql =
    "SELECT text, flags, staticFreq, value as mutableFreq, next1, next2, next3 FROM vocab "
    "LEFT JOIN freqs ON vocab.wordID = freqs.wordID AND freqID = 0 WHERE vocab.wordID = ?";
constexpr const char* kNocaseMatchSql =
    "SELECT vocab.wordID, text, flags, staticFreq, value as mutableFreq, next1, next2, next3 "
    "FROM vocab LEFT JOIN freqs ON vocab.wordID = freqs.wordID AND freqID = 0 "
    "WHERE (text = ? COLLATE NOCASE)";
constexpr const char* kExactMatchSql =
    "SELECT vocab.wordID, text, flags, staticFreq, value as mutableFreq, next1, next2, next3 "
    "FROM vocab LEFT JOIN freqs ON vocab.wordID = freqs.wordID AND freqID = 0 WHERE text = ?";
constexpr const char* kNocaseEmojiBlobSql =
    "SELECT emojiblob FROM vocab WHERE (text = ? COLLATE NOCASE) AND emojiblob IS NOT NULL "
    "LIMIT 1;";
constexpr const char* kExactEmojiBlobSql = "SELECT emojiblob FROM vocab WHERE text = ? AND emojiblob IS NOT NULL;";
constexpr const char* kSynonymByIdSql = "SELECT emojisynonym FROM vocab WHERE wordID = ? AND emojisynonym IS NOT NULL;";
constexpr const char* kNocaseSynonymSql =
    "SELECT emojisynonym FROM vocab WHERE text = ? COLLATE NOCASE AND emojisynonym IS NOT NULL;";

char* copyText(const unsigned char* text) {
  const char* source = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  return feStrdup(source);
}

// Steps a query statement once: SQLITE_ROW, SQLITE_DONE, or the code of a read that did not
// finish and so says nothing about the row. A bug is fatal, but not an interrupt (the engine
// object stops a search that way when it goes to the background): the interrupted read answers
// no row, and the search, told to stop as well, drops its results.
int stepOutcome(sqlite3_stmt* stmt) {
  int stmtResult = sqlite3_step(stmt);
  if (stmtResult == SQLITE_INTERRUPT) {
    sqlite3_reset(stmt);
    return stmtResult;
  }
  // A lock held elsewhere past the busy timeout, or a page damaged since the load: no row, and a
  // line in the log rather than the end of the process.
  if (feIsEnvironmentalSQLiteError(stmtResult)) {
    platform::systemLog(std::string("Wordloom: a lexicon read failed: ") + sqlite3_errstr(stmtResult));
    sqlite3_reset(stmt);
    return stmtResult;
  }
  FE_ASSERT(stmtResult == 100 || stmtResult == 101);
  return stmtResult;
}

// True for a row, false when done or when the read did not finish.
bool stepRow(sqlite3_stmt* stmt) { return stepOutcome(stmt) == SQLITE_ROW; }

void resetStatement(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

// Reads an entry from a row whose columns begin at `first` with text, flags, staticFreq,
// mutableFreq, next1, next2, next3.
FeVocabEntry* entryFromRow(sqlite3_stmt* stmt, int wordID, int first) {
  auto* entry = static_cast<FeVocabEntry*>(feCalloc(1, sizeof(FeVocabEntry)));
  entry->wordID = wordID;
  entry->text = copyText(sqlite3_column_text(stmt, first));
  entry->flags = sqlite3_column_int(stmt, first + 1);
  entry->staticFreq = sqlite3_column_int(stmt, first + 2);
  entry->mutableFreq = sqlite3_column_int(stmt, first + 3);  // NULL (no freqs row) reads 0
  entry->next1 = sqlite3_column_int(stmt, first + 4);
  entry->next2 = sqlite3_column_int(stmt, first + 5);
  entry->next3 = sqlite3_column_int(stmt, first + 6);
  return entry;
}

// The word's id and flags by exact text; false when it is not in the vocabulary.
bool findWord(sqlite3* db, const char* text, int* outID, int* outFlags) {
  sqlite3_stmt* stmt = prepareStatement(db, "SELECT wordID, flags FROM vocab WHERE text = ?");
  sqlite3_bind_text(stmt, 1, text, -1, SQLITE_STATIC);
  bool found = stepRow(stmt);
  if (found) {
    *outID = sqlite3_column_int(stmt, 0);
    *outFlags = sqlite3_column_int(stmt, 1);
  }
  finalizeStatement(&stmt);
  return found;
}

void setFlags(sqlite3* db, int wordID, int flags) {
  sqlite3_stmt* stmt = prepareStatement(db, "UPDATE vocab SET flags = ? WHERE wordID = ?");
  sqlite3_bind_int(stmt, 1, flags);
  sqlite3_bind_int(stmt, 2, wordID);
  stepDone(stmt);
  finalizeStatement(&stmt);
}

int insertWord(sqlite3* db, const char* text) {
  sqlite3_stmt* stmt = prepareStatement(db, "INSERT INTO vocab (text, staticFreq, flags) VALUES (?, 0, 0)");
  sqlite3_bind_text(stmt, 1, text, -1, SQLITE_STATIC);
  stepDone(stmt);
  finalizeStatement(&stmt);
  return static_cast<int>(sqlite3_last_insert_rowid(db));
}

// Moves the user frequency of an existing word by delta (never below 0); false when the word had
// no frequency row.
bool addToUserFreq(sqlite3* db, int wordID, int delta) {
  sqlite3_stmt* stmt =
      prepareStatement(db, "UPDATE freqs SET value = MAX(value + ? , 0) WHERE wordID = ? AND freqID = ?");
  sqlite3_bind_int(stmt, 1, delta);
  sqlite3_bind_int(stmt, 2, wordID);
  sqlite3_bind_int(stmt, 3, FE_USER_FREQ_ID);
  stepDone(stmt);
  finalizeStatement(&stmt);
  return sqlite3_changes(db) > 0;
}

void insertUserFreq(sqlite3* db, int wordID, int value) {
  sqlite3_stmt* stmt = prepareStatement(db, "INSERT INTO freqs (wordID, freqID, value) VALUES (?, ?, ?)");
  sqlite3_bind_int(stmt, 1, wordID);
  sqlite3_bind_int(stmt, 2, FE_USER_FREQ_ID);
  sqlite3_bind_int(stmt, 3, value);
  stepDone(stmt);
  finalizeStatement(&stmt);
}

int64_t queryIntWithMask(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = prepareStatement(db, sql);
  sqlite3_bind_int(stmt, 1, FE_VOCAB_NOT_LIVE_MASK);
  FE_ASSERT(stepRow(stmt));
  int64_t value = sqlite3_column_int64(stmt, 0);
  finalizeStatement(&stmt);
  return value;
}

// Looks up the static total in the cache row; false when the row is missing.
bool cachedStaticTotal(sqlite3* db, int64_t* outTotal) {
  sqlite3_stmt* stmt = prepareStatement(db, "SELECT value FROM cache WHERE key = ?");
  sqlite3_bind_text(stmt, 1, FE_STATIC_FREQ_CACHE_KEY, -1, SQLITE_STATIC);
  bool found = stepRow(stmt);
  if (found) {
    *outTotal = sqlite3_column_int64(stmt, 0);
  }
  finalizeStatement(&stmt);
  return found;
}

char* synonymFromStatement(sqlite3_stmt* stmt) {
  char* repaired = nullptr;
  if (stepRow(stmt)) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (text != nullptr) {
      feAddVariationSelectors(reinterpret_cast<const char*>(text), &repaired);
    }
  }
  resetStatement(stmt);
  return repaired;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Entries

FeVocabEntry* feVocabEntryFromText(const char* text) {
  auto* entry = static_cast<FeVocabEntry*>(feCalloc(1, sizeof(FeVocabEntry)));
  entry->text = copyText(reinterpret_cast<const unsigned char*>(text));
  return entry;
}

FeVocabEntry* feVocabEntryClone(const FeVocabEntry* entry) {
  if (entry == nullptr) {
    return nullptr;
  }
  auto* copy = static_cast<FeVocabEntry*>(feMalloc(sizeof(FeVocabEntry)));
  *copy = *entry;
  copy->text = copyText(reinterpret_cast<const unsigned char*>(entry->text));
  return copy;
}

void feVocabEntryFree(FeVocabEntry** entry) {
  if (entry == nullptr || *entry == nullptr) {
    return;
  }
  std::free((*entry)->text);
  std::free(*entry);
  *entry = nullptr;
}

bool feVocabIsDeleted(int flags) { return (flags & FE_VOCAB_FLAG_DELETED) != 0; }

bool feVocabIsNotUnigram(int flags) { return (flags & FE_VOCAB_FLAG_NOT_UNIGRAM) != 0; }

// The entries of the ids read since the database last changed, by id. The change stamp is this
// connection's count of changed rows and the database's data version (which moves when another
// connection commits). A slot holds an entry's numbers and where its text lies in one buffer of
// texts; the slots are zeroed memory (unread) that is only touched where an id is read, so a
// long session costs about 25 bytes per word it has seen. A search has no use for the next words
// (next1..3), which are not kept.
struct FeVocabEntryCache {
  static constexpr uint32_t kUnread = 0;
  static constexpr uint32_t kAbsent = 1;  // unknown or deleted
  struct Slot {
    uint32_t text;  // kUnread, kAbsent, or kFirstText + the text's offset in `texts`
    int32_t staticFreq;
    int32_t mutableFreq;
    int32_t flags;
  };
  static constexpr uint32_t kFirstText = 2;
  sqlite3_stmt* dataVersionStmt = nullptr;
  int64_t changes = -1;
  int64_t dataVersion = -1;
  Slot* slots = nullptr;
  size_t nSlots = 0;
  std::vector<char> texts;
  FeVocabEntry current = {};  // the entry last answered; its text points into `texts`
};

namespace {

FeVocabEntryCache* createEntryCache(sqlite3* db) {
  auto* cache = new FeVocabEntryCache();
  cache->dataVersionStmt = prepareStatement(db, "PRAGMA data_version");
  return cache;
}

void clearEntryCache(FeVocabEntryCache* cache) {
  std::free(cache->slots);
  cache->slots = nullptr;
  cache->nSlots = 0;
  cache->texts.clear();
}

void freeEntryCache(FeVocabEntryCache** cache) {
  if (*cache == nullptr) return;
  clearEntryCache(*cache);
  finalizeStatement(&(*cache)->dataVersionStmt);
  delete *cache;
  *cache = nullptr;
}

const FeVocabEntry* answerSlot(FeVocabEntryCache* cache, int wordID, const FeVocabEntryCache::Slot& slot) {
  if (slot.text < FeVocabEntryCache::kFirstText) return nullptr;
  FeVocabEntry& e = cache->current;
  e.wordID = wordID;
  e.text = cache->texts.data() + (slot.text - FeVocabEntryCache::kFirstText);
  e.staticFreq = slot.staticFreq;
  e.mutableFreq = slot.mutableFreq;
  e.flags = slot.flags;
  return &e;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

FeVocab* feVocabCreate(sqlite3* db) {
  auto* vocab = static_cast<FeVocab*>(feCalloc(1, sizeof(FeVocab)));
  vocab->database = db;
  vocab->lookupStmt = prepareStatement(db, kLookupSql);
  vocab->nocaseMatchStmt = prepareStatement(db, kNocaseMatchSql);
  vocab->exactMatchStmt = prepareStatement(db, kExactMatchSql);
  vocab->nocaseEmojiBlobStmt = prepareStatement(db, kNocaseEmojiBlobSql);
  vocab->exactEmojiBlobStmt = prepareStatement(db, kExactEmojiBlobSql);
  vocab->synonymByIdStmt = prepareStatement(db, kSynonymByIdSql);
  vocab->nocaseSynonymStmt = prepareStatement(db, kNocaseSynonymSql);
  vocab->cache = createEntryCache(db);
  feLoadVocabSize(vocab);
  feUpdateVocabTop(vocab, 3);
  feVocabAddNocaseIndex(vocab);
  return vocab;
}

FeVocab* feVocabCreateFromFile(const char* path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr);
  // A file that is not a lexicon is refused here rather than failing a statement later.
  if (rc == SQLITE_OK) {
    feUseBusyTimeout(db);
    rc = execStatus(db,
                    "SELECT wordID, text, flags, staticFreq, next1, next2, next3, "
                    "emojiblob, emojisynonym FROM vocab LIMIT 0");
  }
  if (rc == SQLITE_OK) {
    rc = execStatus(db, "SELECT wordID, freqID, value FROM freqs LIMIT 0");
  }
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  FeVocab* vocab = feVocabCreate(db);
  vocab->ownsDatabase = true;
  return vocab;
}

void feVocabFree(FeVocab** vocab) {
  if (vocab == nullptr || *vocab == nullptr) {
    return;
  }
  FeVocab* v = *vocab;
  finalizeStatement(&v->lookupStmt);
  finalizeStatement(&v->nocaseMatchStmt);
  finalizeStatement(&v->exactMatchStmt);
  finalizeStatement(&v->nocaseEmojiBlobStmt);
  finalizeStatement(&v->exactEmojiBlobStmt);
  finalizeStatement(&v->synonymByIdStmt);
  finalizeStatement(&v->nocaseSynonymStmt);
  freeEntryCache(&v->cache);
  if (v->ownsDatabase) {
    int sqliteErr = sqlite3_close(v->database);
    FE_ASSERT(sqliteErr == 0);
  }
  std::free(v);
  *vocab = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Lookups

FeVocabEntry* feVocabLookup(FeVocab* vocab, int wordID) {
  sqlite3_stmt* stmt = vocab->lookupStmt;
  sqlite3_bind_int(stmt, 1, wordID);
  FeVocabEntry* entry = nullptr;
  if (stepRow(stmt)) {
    entry = entryFromRow(stmt, wordID, 0);
  }
  resetStatement(stmt);
  if (entry != nullptr && feVocabIsDeleted(entry->flags)) {
    feVocabEntryFree(&entry);
  }
  return entry;
}

void feVocabRevalidateCache(FeVocab* vocab) {
  FeVocabEntryCache* cache = vocab->cache;
  const int64_t changes = sqlite3_total_changes64(vocab->database);
  int64_t dataVersion = -1;
  if (stepRow(cache->dataVersionStmt)) dataVersion = sqlite3_column_int64(cache->dataVersionStmt, 0);
  resetStatement(cache->dataVersionStmt);
  // A version that cannot be read keeps nothing.
  if (dataVersion < 0 || changes != cache->changes || dataVersion != cache->dataVersion) clearEntryCache(cache);
  cache->changes = changes;
  cache->dataVersion = dataVersion;
}

const FeVocabEntry* feVocabLookupCached(FeVocab* vocab, int wordID) {
  FeVocabEntryCache* cache = vocab->cache;
  if (wordID < 0) return nullptr;
  const size_t index = static_cast<size_t>(wordID);
  if (index < cache->nSlots && cache->slots[index].text != FeVocabEntryCache::kUnread) {
    return answerSlot(cache, wordID, cache->slots[index]);
  }
  sqlite3_stmt* stmt = vocab->lookupStmt;
  sqlite3_bind_int(stmt, 1, wordID);
  const int outcome = stepOutcome(stmt);
  // A read that did not finish says nothing about the word: it is read again next time.
  if (outcome != SQLITE_ROW && outcome != SQLITE_DONE) {
    resetStatement(stmt);
    return nullptr;
  }
  if (index >= cache->nSlots) {
    const size_t n = std::max(index + 1, static_cast<size_t>(std::max(vocab->countUpperBound, 0)) + 1);
    auto* slots = static_cast<FeVocabEntryCache::Slot*>(feCalloc(n, sizeof(FeVocabEntryCache::Slot)));
    if (cache->nSlots > 0) std::memcpy(slots, cache->slots, cache->nSlots * sizeof(FeVocabEntryCache::Slot));
    std::free(cache->slots);
    cache->slots = slots;
    cache->nSlots = n;
    // Room for the texts up front (about ten bytes a word), so that the buffer seldom moves:
    // pages that no text reaches cost nothing.
    if (cache->texts.capacity() == 0) cache->texts.reserve(n * 12);
  }
  FeVocabEntryCache::Slot& slot = cache->slots[index];
  // The row's columns go straight into the slot (entryFromRow's text, flags and frequencies; the
  // next words are not kept).
  const unsigned char* column = outcome == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
  const int flags = outcome == SQLITE_ROW ? sqlite3_column_int(stmt, 1) : 0;
  if (outcome != SQLITE_ROW || feVocabIsDeleted(flags)) {
    resetStatement(stmt);
    slot.text = FeVocabEntryCache::kAbsent;
    return nullptr;
  }
  const char* text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
  slot.text = static_cast<uint32_t>(cache->texts.size()) + FeVocabEntryCache::kFirstText;
  cache->texts.insert(cache->texts.end(), text, text + std::strlen(text) + 1);
  slot.flags = flags;
  slot.staticFreq = sqlite3_column_int(stmt, 2);
  slot.mutableFreq = sqlite3_column_int(stmt, 3);  // NULL (no freqs row) reads 0
  resetStatement(stmt);
  return answerSlot(cache, wordID, slot);
}

FeVocabEntry* feVocabMatch(FeVocab* vocab, const char* text, bool exact) {
  if (text == nullptr || text[0] == '\0') {
    return nullptr;
  }
  char* nfc = feUTF8ToUTF8NFC(text);
  if (nfc == nullptr) {
    return nullptr;
  }
  sqlite3_stmt* stmt = exact ? vocab->exactMatchStmt : vocab->nocaseMatchStmt;
  sqlite3_bind_text(stmt, 1, nfc, -1, SQLITE_STATIC);
  FeVocabEntry* entry = nullptr;
  if (stepRow(stmt)) {
    entry = entryFromRow(stmt, sqlite3_column_int(stmt, 0), 1);
  }
  resetStatement(stmt);
  std::free(nfc);
  if (entry != nullptr && feVocabIsDeleted(entry->flags)) {
    feVocabEntryFree(&entry);
  }
  return entry;
}

bool internalVocabEmojiBlobLookup(FeVocab* vocab, const char* text, uint8_t** outBlob, int* outLength, bool exact) {
  *outBlob = nullptr;
  *outLength = 0;
  if (text == nullptr) {
    return false;
  }
  char* nfc = feUTF8ToUTF8NFC(text);
  if (nfc == nullptr) {
    return false;
  }
  sqlite3_stmt* stmt = exact ? vocab->exactEmojiBlobStmt : vocab->nocaseEmojiBlobStmt;
  sqlite3_bind_text(stmt, 1, nfc, -1, SQLITE_STATIC);
  bool found = stepRow(stmt);
  if (found) {
    int length = sqlite3_column_bytes(stmt, 0);
    const void* bytes = sqlite3_column_blob(stmt, 0);
    auto* copy = static_cast<uint8_t*>(feMalloc(length > 0 ? length : 1));
    if (length > 0) {
      std::memcpy(copy, bytes, static_cast<size_t>(length));
    }
    *outBlob = copy;
    *outLength = length;
  }
  resetStatement(stmt);
  std::free(nfc);
  return found;
}

bool feVocabEmojiBlobForWord(FeVocab* vocab, const char* text, uint8_t** outBlob, int* outLength) {
  return internalVocabEmojiBlobLookup(vocab, text, outBlob, outLength, true) ||
         internalVocabEmojiBlobLookup(vocab, text, outBlob, outLength, false);
}

char* feVocabEmojiSynonymLookup(FeVocab* vocab, int wordID) {
  sqlite3_bind_int(vocab->synonymByIdStmt, 1, wordID);
  return synonymFromStatement(vocab->synonymByIdStmt);
}

char* feVocabEmojiSynonymMatch(FeVocab* vocab, const char* text) {
  if (text == nullptr) {
    return nullptr;
  }
  sqlite3_bind_text(vocab->nocaseSynonymStmt, 1, text, -1, SQLITE_STATIC);
  return synonymFromStatement(vocab->nocaseSynonymStmt);
}

// ---------------------------------------------------------------------------------------------
// Totals and the most frequent words

void feLoadVocabSize(FeVocab* vocab) {
  sqlite3* db = vocab->database;
  vocab->countUpperBound = static_cast<int>(queryInt(db, "SELECT COUNT(*) FROM vocab;"));
  createCacheTable(db);
  int64_t staticTotal = 0;
  if (!cachedStaticTotal(db, &staticTotal)) {
    staticTotal = queryIntWithMask(db, "SELECT SUM(staticFreq) FROM vocab WHERE (flags & ?) = 0");
  }
  vocab->staticTotal = staticTotal;
  vocab->userTotal = queryIntWithMask(db,
                                      "SELECT SUM(value) FROM vocab JOIN freqs ON vocab.wordID = freqs.wordID AND "
                                      "freqID = 0 WHERE (flags & ?) = 0");
}

void feUpdateVocabTop(FeVocab* vocab, int n) {
  FE_ASSERT(n <= 3);
  sqlite3* db = vocab->database;
  feLazyExec(db, "CREATE TABLE IF NOT EXISTS topN (wordID INTEGER, staticFreq INTEGER)");
  for (int& slot : vocab->top) {
    slot = 0;
  }

  sqlite3_stmt* stored = prepareStatement(db, "SELECT wordID FROM topN ORDER BY staticFreq DESC");
  int found = 0;
  while (stepRow(stored)) {
    if (found < 3) {
      vocab->top[found] = sqlite3_column_int(stored, 0);
    }
    found++;
  }
  finalizeStatement(&stored);
  if (found > 0) {
    return;
  }

  // The sentence markers are rows of the vocabulary but never frequent words.
  sqlite3_stmt* query = prepareStatement(db,
                                         "SELECT wordID, staticFreq FROM vocab WHERE text != '<s>' AND text != '</s>' "
                                         "ORDER BY staticFreq DESC LIMIT ?");
  sqlite3_bind_int(query, 1, n);
  sqlite3_stmt* insert = prepareStatement(db, "INSERT INTO topN (wordID, staticFreq) VALUES (?, ?)");
  int slot = 0;
  while (slot < n && stepRow(query)) {
    int wordID = sqlite3_column_int(query, 0);
    vocab->top[slot++] = wordID;
    sqlite3_bind_int(insert, 1, wordID);
    sqlite3_bind_int64(insert, 2, sqlite3_column_int64(query, 1));
    stepDone(insert);
  }
  finalizeStatement(&insert);
  finalizeStatement(&query);
}

void feVocabAddNocaseIndex(FeVocab* vocab) {
  feLazyExec(vocab->database, "CREATE INDEX IF NOT EXISTS nocase_index ON vocab (text COLLATE NOCASE);");
}

// ---------------------------------------------------------------------------------------------
// Learning and forgetting

namespace {

// Learning pauses while the user's database cannot be written and resumes with the first write
// that succeeds; the log says when each happens. Answers `committed`.
bool noteWriteOutcome(FeVocab* vocab, bool committed) {
  if (!committed && !vocab->writesPaused) {
    vocab->writesPaused = true;
    platform::systemLog(std::string("Wordloom: learning is paused, the lexicon cannot be written (") +
                        sqlite3_errstr(feLastSQLiteFailure()) + ")");
  } else if (committed && vocab->writesPaused) {
    vocab->writesPaused = false;
    platform::systemLog("Wordloom: learning resumed, the lexicon can be written again");
  }
  return committed;
}

}  // namespace

namespace {

// Attempts of a learning transaction that another process's lock made fail.
constexpr int kLockedAttempts = 3;

bool failedOnALock() {
  const int rc = feLastSQLiteFailure() & 0xff;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

struct LearnChange {
  int wordID = -1;
  bool inserted = false;
  bool undeleted = false;
  bool exists = false;
};

// One learning transaction; true when it committed.
bool learnTransaction(sqlite3* db, const char* nfc, int delta, LearnChange* change) {
  *change = LearnChange();
  feLazyExec(db, "BEGIN IMMEDIATE");
  int flags = 0;
  change->exists = findWord(db, nfc, &change->wordID, &flags);
  if (change->exists) {
    if (delta >= 0 && feVocabIsDeleted(flags)) {
      setFlags(db, change->wordID, flags & ~FE_VOCAB_FLAG_DELETED);
      change->undeleted = true;
    }
  } else if (delta >= 0) {
    change->wordID = insertWord(db, nfc);
    change->inserted = true;
    change->exists = true;
  }
  if (change->exists) {
    // A new word always gets its frequency row, with 0 when only its existence was asked.
    bool hasRow = !change->inserted && delta != 0 && addToUserFreq(db, change->wordID, delta);
    if (change->inserted || (delta != 0 && !hasRow)) {
      insertUserFreq(db, change->wordID, delta > 0 ? delta : 0);
    }
  }
  return feLazyExec(db, "COMMIT");
}

bool forgetTransaction(sqlite3* db, const char* text, int* answer) {
  *answer = -1;
  feLazyExec(db, "BEGIN IMMEDIATE");
  int wordID = -1;
  int flags = 0;
  if (findWord(db, text, &wordID, &flags) && !feVocabIsDeleted(flags)) {
    setFlags(db, wordID, flags | FE_VOCAB_FLAG_DELETED);
    *answer = wordID;
  }
  return feLazyExec(db, "COMMIT");
}

// Runs a transaction again while it fails on another process's lock (each attempt waits the busy
// timeout first).
template <typename Transaction>
bool withLockRetries(Transaction transaction) {
  for (int attempt = 1;; ++attempt) {
    if (transaction()) return true;
    if (attempt == kLockedAttempts || !failedOnALock()) return false;
  }
}

}  // namespace

int feVocabLearn(FeVocab* vocab, const char* text, int delta) {
  if (text == nullptr || text[0] == '\0') {
    return -1;
  }
  char* nfc = feUTF8ToUTF8NFC(text);
  if (nfc == nullptr || nfc[0] == '\0') {
    std::free(nfc);
    return -1;
  }
  LearnChange change;
  const bool committed = withLockRetries([&] { return learnTransaction(vocab->database, nfc, delta, &change); });
  std::free(nfc);
  // A write that failed (a full disk, a lock held elsewhere) was rolled back whole: nothing was
  // learned, and the totals stay as they were.
  if (!noteWriteOutcome(vocab, committed)) {
    return -1;
  }
  if (change.inserted) {
    vocab->countUpperBound++;
  }
  if (change.exists && delta != 0) {
    vocab->userTotal += delta;
    if (vocab->userTotal <= 0) {
      vocab->userTotal = 1;
    }
  }
  return change.inserted || change.undeleted ? change.wordID : -1;
}

int feVocabForget(FeVocab* vocab, const char* text) {
  if (text == nullptr || text[0] == '\0') {
    return -1;
  }
  int answer = -1;
  const bool committed = withLockRetries([&] { return forgetTransaction(vocab->database, text, &answer); });
  return noteWriteOutcome(vocab, committed) ? answer : -1;
}

void fePrintfResults(FeVocab* vocab, int count, FeUnigramResult* const* ids) {
  for (int i = 0; i < count; ++i) {
    FeVocabEntry* entry = ids[i] != nullptr ? feVocabLookup(vocab, ids[i]->wordId) : nullptr;
    if (entry != nullptr) {
      std::printf("%s\n", entry->text);
    }
    feVocabEntryFree(&entry);
  }
}
