// Emoji prediction: the fixed table of predictable emoji, the per-word emoji blobs of the lexicon
// (reader and writer), scoring the emoji against the last words of a text, filling unsupported
// places with the user's recent emoji, and the emoji learner (a full-text database of the
// contexts in which the user chose emoji).
//
// Emoji blob (vocab.emojiblob): one MessagePack array of 2m items, m pairs of an emoji (a string
// of at most FE_EMOJI_BLOB_MAX_EMOJI_BYTES bytes, without variation selectors) and its score (a
// float 32), in the order of feEmojis, each emoji at most once. Blobs come from language packs, so
// the reader trusts nothing: a blob that breaks these rules contributes nothing.
//
// Prediction, as the engine core does it for its first English module:
//   FeScoredEmojiGroup *emoji = fePredictEmojiWithRecents(vocab, recents, text, 10);
//   ... emoji->items[i].emoji (variation selectors added) and .score, best first ...
//   feScoredEmojiGroupFree(&emoji);
//
// Every returned value is new and owned by the caller. Everything runs on the engine's serial
// queue. SQL failures of prepared statements are fatal, as everywhere in the engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "feerror.h"

struct sqlite3;
struct sqlite3_stmt;
struct FeVocab;
struct FeRecentBuffer;

// ---------------------------------------------------------------------------------------------
// The emoji table

// The emoji that can be predicted, UTF-8, in ascending code-point order (which is also ascending
// byte order): 822 single code points and 13 flags. Blobs refer to this order.
inline constexpr int FE_EMOJI_COUNT = 835;
extern const char* const feEmojis[FE_EMOJI_COUNT];

// How many of the last words of a text the prediction looks at.
extern const int maxWordsBack;  // 12

// The position of `emoji` in feEmojis (exact bytes), or -1.
int feEmojiIndex(const char* emoji);
// The same for text that may carry variation selectors (U+FE0F), as emoji lists usually do:
// whether the language-data tool can give a word this emoji.
int feEmojiIndexIgnoringSelectors(const char* emoji);

// ---------------------------------------------------------------------------------------------
// Emoji blobs

inline constexpr int FE_EMOJI_BLOB_MAX_EMOJI_BYTES = 18;

// One emoji of a word and its score, as the language-data tool has it.
struct FeEmojiScore {
  const char* emoji;  // UTF-8; variation selectors (U+FE0F) are accepted and left out
  float score;
};

// Encodes a word's emoji scores as a blob, sorted into table order. Answers the new bytes
// (release with free()) and their length, or NULL when an emoji is not in feEmojis, appears
// twice, or a score is not finite. No scores give the empty array.
uint8_t* feEmojiBlobEncode(const FeEmojiScore* scores, int count, size_t* outLength);

// One decoded pair: the emoji's position in feEmojis and its score.
struct FeEmojiBlobPair {
  int index;
  float score;
};

// Decodes a blob into `out` (room for FE_EMOJI_COUNT pairs). Answers the number of pairs, or -1
// for a malformed blob: not an array, an odd number of items, truncated, a nested array or map,
// a score that is not finite, an emoji out of table order or repeated, or an emoji that is not in
// the table anywhere but in the last pair. A pair whose items have the wrong types (not a string
// and a float 32) is skipped, as is an unknown emoji in the last pair.
int feEmojiBlobDecode(const void* blob, size_t length, FeEmojiBlobPair* out);

// ---------------------------------------------------------------------------------------------
// Scored emoji groups (prediction and learner results)

struct FeScoredEmoji {
  char* emoji;  // owned UTF-8
  float score;
};

// `count` items in room for `capacity`; grows by half when full.
struct FeScoredEmojiGroup {
  int count;
  int capacity;
  FeScoredEmoji* items;
};

FeScoredEmojiGroup* feScoredEmojiGroupCreate(int capacity);
// Appends a copy of `emoji`.
void feScoredEmojiGroupAppend(FeScoredEmojiGroup* group, const char* emoji, float score);
void feScoredEmojiGroupFree(FeScoredEmojiGroup** group);

// ---------------------------------------------------------------------------------------------
// Prediction

// Scores every emoji of feEmojis against the last maxWordsBack ASCII words of `text`: the word d
// places from the end adds (exp(-0.5 d) + 0.2) × its blob score to each emoji of its blob (the
// blob of the exact text, else case-insensitive). Answers the `count` best emoji (at most
// FE_EMOJI_COUNT), best first, with variation selectors added; unsupported ones score 0. Equal
// scores keep table order.
FeScoredEmojiGroup* feVocabPredictEmoji(FeVocab* vocab, const char* text, int count);

// Gives the places 0..count-1 of `results` that are empty or score at most 1e-9 to the store's
// recent emoji, best first (with variation selectors added and the store's score), while they
// last; unfilled low places are dropped. Recent emoji already predicted stay where they are.
// A NULL store only drops the low places.
void feFillEmojiResultsWithRecents(FeRecentBuffer* recents, FeScoredEmojiGroup* results, int count);

// feVocabPredictEmoji (nothing when `vocab` is NULL: no English module) and then the fill.
FeScoredEmojiGroup* fePredictEmojiWithRecents(FeVocab* vocab, FeRecentBuffer* recents, const char* text, int count);

// ---------------------------------------------------------------------------------------------
// The emoji learner
//
// Stores (context, emoji) pairs, newest `capacity` kept, with a full-text index of the contexts.
// A query ranks the emoji whose stored contexts share words with a text: "bag" by the number of
// matching words, "tf-idf" by matches weighted with ln(1 + N / df) (N stored contexts, df of them
// holding the word). The user's words reach the full-text index only as quoted phrases of plain
// word characters, so no text is ever read as query syntax.

struct FeEmojiLearner {
  sqlite3* database;
  sqlite3_stmt* insertStmt;
  sqlite3_stmt* pruneStmt;
  sqlite3_stmt* bagQueryStmt;
  sqlite3_stmt* tfIdfQueryStmt;
  int capacity;
};

// Opens or creates the learner's database at `path` (capacity >= 1) and prunes it. NULL with
// FE_ERR_DB_NOT_FOUND when it can be neither opened nor created, FE_ERR_DB_BROKEN when it is
// not a database or its tables do not fit (the file is left as it is).
FeEmojiLearner* feEmojiLearnerCreate(const char* path, int capacity, int* err);
void feEmojiLearnerFree(FeEmojiLearner** learner);

// Records that `emoji` was chosen after `context`, then prunes. False (nothing stored) for a
// NULL or empty emoji.
bool feEmojiLearnerLearn(FeEmojiLearner* learner, const char* context, const char* emoji);
// Keeps the newest `capacity` pairs.
void feEmojiLearnerPrune(FeEmojiLearner* learner);

// The `count` best emoji for `text`, best first (equal ranks: the one learned last first), with
// their summed ranks. Empty when the text has no words.
FeScoredEmojiGroup* feEmojiLearnerQueryBag(FeEmojiLearner* learner, const char* text, int count);
FeScoredEmojiGroup* feEmojiLearnerQueryTfIdf(FeEmojiLearner* learner, const char* text, int count);

// The full-text match expression for `text`: each token as a quoted phrase of its word characters
// (ASCII letters and digits, and every non-ASCII byte), joined with " OR "; tokens without word
// characters are left out. NULL when none remain. Release with free().
char* feEmojiLearnerMatchExpression(const char* text);
