// The writer with which the language-data tool builds a reference database.
#include "lexiconwriter.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "schema.h"
#include "schema_internal.h"
#include "util.h"

using namespace lexicon;

// Builds a SQLite lexicon file in one long transaction, so the file either ends complete or is
// removed. Creation makes the tables, opens the transaction and prepares three statements that the
// add and set calls reuse for each row. Words must be added before they are linked, because ids
// are checked against the running word count. Finishing commits and closes; freeing an unfinished
// writer rolls back and deletes the file.
struct FeLexiconWriter {
  sqlite3* db;
  std::string path;
  sqlite3_stmt* insertWord;
  sqlite3_stmt* setNext;
  sqlite3_stmt* setEmoji;
  // Doubles as the highest id accepted, which relies on ids running 1, 2, 3 without gaps.
  int wordCount;
  bool finished;
};

namespace {

// Reads the connection's latest error, so call it before any other work on that connection. The
// constant false lets callers end with `rc == SQLITE_DONE || writerFail(...)`.
bool writerFail(FeLexiconWriter* writer, int* err) {
  platform::systemLog("Wordloom: could not write " + writer->path + ": " + sqlite3_errmsg(writer->db));
  _feSetErr(err, FE_ERR_DB_BROKEN);
  return false;
}

// After three added words, ids 1 to 3 pass while 0 and 4 are refused.
bool writerAccepts(const FeLexiconWriter* writer, int wordID) {
  return writer != nullptr && !writer->finished && wordID >= 1 && wordID <= writer->wordCount;
}

// Must run before the connection closes: sqlite3_close refuses while prepared statements remain.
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
    // SQLite usually hands back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    _feSetErr(err, openErrorCode(rc));
    return nullptr;
  }
  // Order matters: BEGIN comes last, so the tables exist before the transaction that holds all the
  // rows.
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
  // Normalising first makes a precomposed é and an e plus combining accent the same text, so the
  // second counts as a duplicate.
  char* nfc = feUTF8ToUTF8NFC(text);
  if (nfc == nullptr) {
    return -1;
  }
  sqlite3_stmt* stmt = writer->insertWord;
  sqlite3_bind_text(stmt, 1, nfc, -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(stmt, 2, flags);
  sqlite3_bind_int(stmt, 3, staticFreq);
  // SQLITE_TRANSIENT made SQLite take its own copy, so the buffer can go before the step.
  std::free(nfc);
  int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  // Extended codes such as SQLITE_CONSTRAINT_UNIQUE must match too. err stays FE_OK here, which
  // tells a duplicate from a write failure.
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
  // All three ids are checked before anything is bound, so a refused call changes no row.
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
  // sqlite3_bind_blob takes an int length, so a larger size would be cut by the cast below.
  if (!writerAccepts(writer, wordID) || emojiBlobLength > INT_MAX) {
    return false;
  }
  sqlite3_stmt* stmt = writer->setEmoji;
  // A null pointer stores NULL whatever the length; a non-null pointer with length 0 stores an
  // empty blob.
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
  // Totals, triggers and index come after the bulk inserts, so no trigger or index upkeep runs per
  // added word.
  recomputeStaticFreqCache(writer->db);
  createVocabTriggers(writer->db);
  feLazyExec(writer->db, kCreateNocaseIndex);
  if (execStatus(writer->db, "COMMIT") != SQLITE_OK || execStatus(writer->db, "ANALYZE") != SQLITE_OK) {
    return writerFail(writer, err);
  }
  closeDatabase(&writer->db);
  // Set only once everything has succeeded; after an earlier return, feLexiconWriterFree still
  // deletes the file.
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
    // The status is ignored, since no transaction is open if COMMIT succeeded and ANALYZE failed.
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
