// Bringing a user's database forward: the schema steps 1→2→3, the copy of a reference with
// SQLite's online backup, and the vocabulary upgrade that takes a newer reference vocabulary while
// keeping the user's words.
#include <cstdio>
#include <cstring>
#include <string>

#include <sqlite3.h>

#include "Platform/foundation/Log.h"
#include "schema.h"
#include "schema_internal.h"
#include "util.h"

using namespace lexicon;

namespace {

// The online backup copies this many pages per step and pauses between steps.
constexpr int kBackupPagesPerStep = 10000;
constexpr int kBackupSleepMs = 200;
// Consecutive busy or locked answers before the copy gives up (about five seconds).
constexpr int kBackupMaxBusyRetries = 25;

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

}  // namespace

// Step 6: takes the newer reference vocabulary. A reference of an older schema is first copied to
// tmp.db beside main.db and upgraded there. Answers 0 or the error code.
int lexicon::runVocabularyUpgrade(sqlite3* db, const std::string& mainDbPath, const char* referenceDbPath,
                                  int referenceSchema, int mainSchema) {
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

// ---------------------------------------------------------------------------------------------
// Schema steps

int upgradeSchema(int from, int to, sqlite3* db) {
  int schema = from;
  while (schema < to) {
    bool done = false;
    if (schema == 1) {
      done = version1to2(db);
    } else if (schema == 2) {
      done = version2to3(db);
    }
    if (!done) {
      break;
    }
    schema++;
  }
  return schema;
}

bool version1to2(sqlite3* db) {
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
  const bool committed = feLazyExec(db, "COMMIT");
  feLazyExec(db, "PRAGMA legacy_alter_table = OFF");
  return committed;
}

bool version2to3(sqlite3* db) {
  // One transaction, so that a crash cannot leave a table with only one of the two columns.
  feLazyExec(db, "BEGIN TRANSACTION");
  feLazyExec(db, "ALTER TABLE vocab ADD COLUMN emojiblob BLOB");
  feLazyExec(db, "ALTER TABLE vocab ADD COLUMN emojisynonym TEXT");
  return feLazyExec(db, "COMMIT");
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
  feUseBusyTimeout(source);
  sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
  if (backup == nullptr) {
    platform::systemLog(std::string("Wordloom: could not start copying ") + sourcePath + ": " + sqlite3_errmsg(dest));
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
    const int failed = rc != SQLITE_DONE ? rc : finishRc;
    platform::systemLog(std::string("Wordloom: could not copy ") + sourcePath + ": " + sqlite3_errstr(failed));
    _feSetErr(err, openErrorCode(failed));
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
  const bool committed = feLazyExec(db, "COMMIT");
  feLazyExec(db, "PRAGMA legacy_alter_table = OFF");
  detachReference(db);
  if (!committed) {
    // A full disk or a lock held elsewhere: rolled back whole, the old vocabulary stays.
    _feSetErr(err, openErrorCode(feLastSQLiteFailure()));
    return false;
  }
  feLazyExec(db, "ANALYZE");
  return true;
}
