// Recent emoji: a bounded log of the emoji the user entered ("emojirecents.db" in the mutable
// directory) and the ranking that the emoji predictions fall back on.
//
// One row per use, newest last; only the newest `capacity` rows are kept. An emoji's score is the
// number of its uses in the log plus a bonus for the three distinct emoji used most recently:
// 900 for the last one, 800 for the one before it, 700 for the third. Emoji are answered by
// score, ties broken by the most recent use.
//
//   int err;
//   bool existed;
//   FeRecentBuffer *recents = feRecentBufferCreate(path, FE_RECENT_CAPACITY, &err, &existed);
//   if (recents && !existed) feRecentAddSeeds(recents);
//   feRecentAdd(recents, "😀");
//   FeRecentsArray *top = feRecentTopN(recents, 10);   // top->entries[i].text / .score
//   feRecentsArrayFree(&top);
//   feRecentBufferFree(&recents);
//
// Used on the engine's serial queue only. Every emoji text is a bound parameter. Failures of the
// prepared statements once the store is open are fatal, as everywhere in the engine.
#pragma once

#include "feerror.h"

struct sqlite3;
struct sqlite3_stmt;

// The capacity the engine opens its store with.
inline constexpr int FE_RECENT_CAPACITY = 200;

// The emoji a new store is seeded with, in the order they are added (the last is the most
// recent), so that predictions have something to offer from the first use.
inline constexpr int FE_RECENT_SEED_COUNT = 12;
extern const char* const feRecentSeedEmojis[FE_RECENT_SEED_COUNT];

struct FeRecentBuffer {
  int capacity;
  sqlite3* database;
  sqlite3_stmt* pruneStmt;
  sqlite3_stmt* insertStmt;
  sqlite3_stmt* topNStmt;
};

// One ranked emoji (text owned by its array).
struct FeRecentEntry {
  char* text;
  int score;
};

// The answer of feRecentTopN: `count` entries, best first, in room for `capacity`.
struct FeRecentsArray {
  int count;
  int capacity;
  FeRecentEntry* entries;
};

// Opens the store at `path` (capacity >= 1), creating the database when it does not exist, and
// prunes it to the capacity. *outExisted (may be NULL) is true when the store was already there,
// false when it was made now and wants seeding. NULL with FE_ERR_DB_NOT_FOUND when the file can
// be neither opened nor created, and with FE_ERR_DB_BROKEN when it is not a database or holds
// another table of that name; the file is then left as it is.
FeRecentBuffer* feRecentBufferCreate(const char* path, int capacity, int* err, bool* outExisted);
// Finalises the statements, closes the database, frees; sets the pointer to NULL.
void feRecentBufferFree(FeRecentBuffer** recents);

// Records one use of `emoji` (UTF-8) and prunes to the capacity. NULL or empty text is ignored
// (answers false).
bool feRecentAdd(FeRecentBuffer* recents, const char* emoji);
// Adds feRecentSeedEmojis in order.
void feRecentAddSeeds(FeRecentBuffer* recents);

// The n best emoji with their scores (n <= 0 gives an empty array). Never NULL.
FeRecentsArray* feRecentTopN(FeRecentBuffer* recents, int n);
void feRecentsArrayFree(FeRecentsArray** array);
