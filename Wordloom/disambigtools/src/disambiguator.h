// The engine value: language modules, the search parameters, the bounded result list that every
// search fills (sorted by descending score, unique by text), and the engine's life: creating it in
// the mutable directory, adding and removing language modules, learning and forgetting words,
// next-word prediction, recent emoji and cache maintenance. The search itself is disambiguate.h.
//
// Everything here runs on the engine's serial queue; only `terminate` may be written from another
// thread.
//
// Ownership: every `…Create` returns a new value owned by the caller; `…Free` takes the address of
// the pointer, frees everything the value owns and sets the pointer to NULL.
#pragma once

#include <atomic>
#include <cstdint>

#include "hmm.h"

struct sqlite3;
struct FeKeyboardLayout;
struct FeVocab;
struct FeVocabEntry;
struct FeUnigramStore;
struct FeNgramStore;
struct FeRecentBuffer;

// ---------------------------------------------------------------------------------------------
// Search parameters (a plain record, passed by copy)

struct FeDisambiguateParams {
  int nResults;            // capacity of the result list
  float radius;            // base radius of the word-shape queries
  float userWeight;        // weight of the user's own frequencies in the word probability
  float userTotalFloor;    // smallest divisor for user frequencies
  float backoff;           // factor per missing n-gram order
  float aspectRatio;       // the key layout's width / height; vertical distances are divided by it
  float smartSpaceWeight;  // weight of two-word readings without a space tap; 0 disables them
  float tightWeight;       // weight of hmm2, 0 <= w <= 1
  FeHMMParams hmm1;
  FeHMMParams hmm2;
  bool includeEmoji;  // add emoji synonyms of English results
};

// 10 results, radius 4.1/26, user weight 0.5, floor 1000, back-off 0.4, includeEmoji; hmm1 from
// base probability p and key width keyWidth1, hmm2 from q and keyWidth2 (each parameter d, d^2 for
// p4, 1 for p2 and p8, the key width for p13, a tenth of it for p14, 0.01 for p15).
// tightWeight outside [0, 1] is fatal.
FeDisambiguateParams feInitializeSimpleDisambiguateParams(float keyWidth1, float keyWidth2, float aspectRatio, float p,
                                                          float q, float smartSpaceWeight, float tightWeight);

// ---------------------------------------------------------------------------------------------
// Engine and language modules

// One language: its lexicon database, its own copy of the layout (whose language is the module's
// language), vocabulary, word-shape index and n-gram store (NULL when the language has none).
struct FeLanguageModule {
  sqlite3* database;
  FeKeyboardLayout* layout;
  FeVocab* vocab;
  FeUnigramStore* unigrams;
  FeNgramStore* ngrams;
};

struct FeDisambiguator {
  sqlite3* cache;           // cached word-shape trees; NULL when it cannot be opened
  FeRecentBuffer* recents;  // recent emoji; NULL when its database cannot be opened
  int nLanguageModules;
  FeLanguageModule** languageModules;  // in the order added
  std::atomic<bool> terminate;         // set from another thread to stop a running search
  int64_t candidatesEvaluated;         // candidates scored by searches so far (diagnostics)
};

// ---------------------------------------------------------------------------------------------
// Results

struct FeDisambiguatorResult {
  float score;
  FeVocabEntry* entry;  // owned; its text is the result's text
  bool isEmoji;
  float pW;         // word probability
  float pEgivenW;   // tap likelihood under hmm1
  float pEgivenW2;  // tap likelihood under hmm2
  char* language;   // owned language code of the module that produced it
};

struct FeDisambiguatorResults {
  int count;
  int capacity;
  FeDisambiguatorResult** results;  // capacity slots, sorted by descending score
  char* literalText;                // owned literal reading of the taps, or NULL
  float literalScore;               // its tap likelihood, -1 until set
  char* language;                   // owned language of the first module, or NULL
  int nSpaceSplits;                 // two-word splits evaluated
};

// A result owning `entry`, with a copy of `language`; likelihoods 0, not emoji.
FeDisambiguatorResult* feDisambiguatorResultCreate(FeVocabEntry* entry, float score, const char* language);
void feDisambiguatorResultFree(FeDisambiguatorResult** result);

FeDisambiguatorResults* feDisambiguatorResultsCreate(int capacity);
void feDisambiguatorResultsFree(FeDisambiguatorResults** results);

// Inserts `result` after every result of equal or higher score, keeping texts unique. Answers
// the result the caller must free, or NULL: the new one when a result of the same text scores at
// least as well or the list is full of better ones; the old one of the same text when the new
// one beats it; the last one when it falls out of a full list.
FeDisambiguatorResult* feInsertSortedDisambiguatorResult(FeDisambiguatorResults* results,
                                                         FeDisambiguatorResult* result);

// ---------------------------------------------------------------------------------------------
// Engine life

// A new engine (never NULL) whose shared files live in `mutableDir`: "cache.db" (cached
// word-shape trees; one that cannot be opened or is not a database is deleted and made again,
// and when even that fails the engine works without a cache) and "emojirecents.db" (recent
// emoji, seeded when new). *err is FE_OK unless the recent-emoji store could not be opened; the
// engine then has no recents.
FeDisambiguator* feDisambiguatorCreate(const char* mutableDir, int* err);
// Frees every module, the recents and the cache; sets the pointer to NULL.
void feDisambiguatorFree(FeDisambiguator** engine);

// Appends a module for `layout` (cloned): opens or builds main.db from the reference
// (feInitializeDatabase), creates the vocabulary, reads the n-gram store at `ngramPrefix`, and
// reads or builds the word-shape index. A prefix of NULL, or one where none of the n-gram files
// exists, gives a module without n-gram store. On failure nothing is added and *err is set:
// the database's codes, or the n-gram store's when its files are there but unreadable. A
// database opened with a warning (*err set) still adds the module.
void feDisambiguatorAddLanguageModule(FeDisambiguator* engine, const FeKeyboardLayout* layout, const char* mainVerPath,
                                      const char* mainDbPath, const char* referenceVerPath, const char* referenceDbPath,
                                      const char* ngramPrefix, int* err);
// Frees the first module of that language; true if one was removed.
bool feDisambiguatorRemoveLanguageModule(FeDisambiguator* engine, const char* language);
void feLanguageModuleFree(FeLanguageModule** module);

// A module's language: its layout's language ("" when it has none).
const char* feLanguageModuleLanguage(const FeLanguageModule* module);

// Sets terminate: a running search or prediction stops at its next check.
void feDisambiguatorRequestTermination(FeDisambiguator* engine);

// ---------------------------------------------------------------------------------------------
// Learning and forgetting (words are composed to NFC first)

// Learns (delta +1) or unlearns (-1) one word. Without preservingCase a word whose first
// character is upper case is also tried with it lower-cased. The module where the word (or that
// variant) has the highest reference probability learns the matched form; when no module knows
// it with a reference frequency, every module learns it as given. A word new to a module joins
// its word-shape index. False for an empty word, one over 128 bytes, invalid UTF-8, or no modules.
bool learnWord(FeDisambiguator* engine, const char* word, int delta, bool preservingCase);
// learnWord for each space-separated word; true if any succeeded.
bool feDisambiguatorLearn(FeDisambiguator* engine, const char* text, int delta, bool preservingCase);

// Forgets the word in every module that has it: as given (NFC), else lower-cased in the module's
// language, else that with its first character upper-cased. True if some module forgot it.
bool forgetWord(FeDisambiguator* engine, const char* word);
bool feDisambiguatorForget(FeDisambiguator* engine, const char* text);

// ---------------------------------------------------------------------------------------------
// Next-word prediction

// Up to 3 results (score, pW and likelihoods 1) from the module the context weighs most: the
// stored next words of the context's last token (matched case-insensitively), or, when it has
// none, the vocabulary's three most frequent words. NULL without modules.
FeDisambiguatorResults* feDisambiguatorPredict(FeDisambiguator* engine, const FeDisambiguateParams* params,
                                               const char* context);

// ---------------------------------------------------------------------------------------------
// Emoji prediction (emoji.h)

// Up to `count` emoji for the last words of `text`, best first, scored with the first module whose
// language is exactly "en" (none: no word supports any emoji), the places no word supports filled
// with recent emoji. Each result is an emoji (isEmoji, variation selectors added). An empty list
// with room for `count` when nothing is predicted; NULL when a termination was requested
// meanwhile.
FeDisambiguatorResults* feDisambiguatorPredictEmoji(FeDisambiguator* engine, const char* text, int count);
// The emoji blob of `word` from the first "en" module that has one (exact text first, then
// case-insensitive): true and a new copy (free()) with its length.
bool sqlLookupEmojiBlob(FeDisambiguator* engine, const char* word, uint8_t** outBlob, int* outLength);

// ---------------------------------------------------------------------------------------------
// Recent emoji (recents.h); nothing without a recents store

struct FeRecentsArray;
// The n best recent emoji, or NULL when the engine has no recents store.
FeRecentsArray* feDisambiguateEmojiRecentTopN(FeDisambiguator* engine, int n);
bool feDisambiguatorEmojiRecentAdd(FeDisambiguator* engine, const char* emoji);

// ---------------------------------------------------------------------------------------------
// The user's data (userdata.h): clear *err, then forward

bool feDisambiguatorResetMutable(const char* dbPath, int* err);
bool feDisambiguatorExportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err);
bool feDisambiguatorImportMutable(const char* dbPath, const char* versionPath, const char* exportPath, int* err);

// ---------------------------------------------------------------------------------------------
// Word-shape caches

// Rebuilds every module's word-shape index from its vocabulary (totals reloaded, cache dropped).
void feRebuildUnigram(FeDisambiguator* engine);
// Writes each dirty module's word-shape index to the cache database.
void feDisambiguatorUpdateCaches(FeDisambiguator* engine);
// Deletes one layout's cached trees from the cache database at `cachePath` (a file that cannot
// be opened is deleted).
void fePurgeCaches(const char* cachePath, const char* layoutName, const char* language, bool is2d);
