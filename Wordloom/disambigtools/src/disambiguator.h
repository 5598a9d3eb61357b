// The engine value: language modules, the search parameters, and the bounded result list that
// every search fills (sorted by descending score, unique by text).
//
// Ownership: every `…Create` returns a new value owned by the caller; `…Free` takes the address of
// the pointer, frees everything the value owns and sets the pointer to NULL.
#pragma once

#include <atomic>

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
    int nResults;           // capacity of the result list
    float radius;           // base radius of the word-shape queries
    float userWeight;       // weight of the user's own frequencies in the word probability
    float userTotalFloor;   // smallest divisor for user frequencies
    float backoff;          // factor per missing n-gram order
    float aspectRatio;      // the key layout's width / height; vertical distances are divided by it
    float smartSpaceWeight; // weight of two-word readings without a space tap; 0 disables them
    float tightWeight;      // weight of hmm2, 0 <= w <= 1
    FeHMMParams hmm1;
    FeHMMParams hmm2;
    bool includeEmoji;      // add emoji synonyms of English results
};

// 10 results, radius 4.1/26, user weight 0.5, floor 1000, back-off 0.4, includeEmoji; hmm1 from
// base probability p and key width keyWidth1, hmm2 from q and keyWidth2 (each parameter d, d^2 for
// p4, 1 for p2 and p8, the key width for p13, a tenth of it for p14, 0.01 for p15).
// tightWeight outside [0, 1] is fatal.
FeDisambiguateParams feInitializeSimpleDisambiguateParams(float keyWidth1, float keyWidth2,
                                                          float aspectRatio, float p, float q,
                                                          float smartSpaceWeight,
                                                          float tightWeight);

// ---------------------------------------------------------------------------------------------
// Engine and language modules

// One language: its lexicon database, its own copy of the layout (whose language is the module's
// language), vocabulary, word-shape index and n-gram store (NULL when the language has none).
struct FeLanguageModule {
    sqlite3 *database;
    FeKeyboardLayout *layout;
    FeVocab *vocab;
    FeUnigramStore *unigrams;
    FeNgramStore *ngrams;
};

struct FeDisambiguator {
    sqlite3 *cache;                    // cached word-shape trees; NULL when it cannot be opened
    FeRecentBuffer *recents;           // recent emoji; NULL when its database cannot be opened
    int nLanguageModules;
    FeLanguageModule **languageModules; // in the order added
    std::atomic<bool> terminate;       // set from another thread to stop a running search
};

// ---------------------------------------------------------------------------------------------
// Results

struct FeDisambiguatorResult {
    float score;
    FeVocabEntry *entry; // owned; its text is the result's text
    bool isEmoji;
    float pW;            // word probability
    float pEgivenW;      // tap likelihood under hmm1
    float pEgivenW2;     // tap likelihood under hmm2
    char *language;      // owned language code of the module that produced it
};

struct FeDisambiguatorResults {
    int count;
    int capacity;
    FeDisambiguatorResult **results; // capacity slots, sorted by descending score
    char *literalText;               // owned literal reading of the taps, or NULL
    float literalScore;              // its tap likelihood, -1 until set
    char *language;                  // owned language of the first module, or NULL
    int nSpaceSplits;                // two-word splits evaluated
};

// A result owning `entry`, with a copy of `language`; likelihoods 0, not emoji.
FeDisambiguatorResult *feDisambiguatorResultCreate(FeVocabEntry *entry, float score,
                                                   const char *language);
void feDisambiguatorResultFree(FeDisambiguatorResult **result);

FeDisambiguatorResults *feDisambiguatorResultsCreate(int capacity);
void feDisambiguatorResultsFree(FeDisambiguatorResults **results);

// Inserts `result` after every result of equal or higher score, keeping texts unique. Answers
// the result the caller must free, or NULL: the new one when a result of the same text scores at
// least as well or the list is full of better ones; the old one of the same text when the new
// one beats it; the last one when it falls out of a full list.
FeDisambiguatorResult *feInsertSortedDisambiguatorResult(FeDisambiguatorResults *results,
                                                         FeDisambiguatorResult *result);
