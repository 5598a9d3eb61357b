// Candidate scoring: every candidate word of a search scores
//
//     language weight of its module x P(word | context) x P(taps | word)
//
// P(word | context) ("pW") mixes the module's n-gram store (backing off to the reference unigram
// frequency) with the user's own frequency of the word; P(taps | word) ("pEgivenW") is the tap
// model (hmm.h) under the search's two parameter sets. Also here: the weights of several language
// modules, fitting a candidate's text to the precise characters and shift states of the taps, the
// literal reading of the taps, and the synthetic results for numbers with suffixes and for phone
// numbers.
//
// Histories: the search turns the context tokens into an n-gram key of word ids with a trailing
// slot for the candidate (ngramFromHistory over all tokens, n = tokens + 1); the language model
// takes its 2-, 3- and 4-gram keys from the end of it (ngramFromBaseNgram).
#pragma once

#include "disambiguator.h"
#include "fetypes.h"

// ---------------------------------------------------------------------------------------------
// History keys

// [n, ids of the last n - 1 tokens (0 for a token the vocabulary does not know), value], or NULL
// when fewer than n - 1 tokens exist. Tokens are matched by exact text; with lowerFirst a token
// whose first character is upper case is matched with that character lower-cased (ICU case
// mapping in the layout's language). Free with feNgramFree.
FeNgram* ngramFromHistory(FeLanguageModule* module, char* const* tokens, int nTokens, uint32_t value, int n,
                          bool lowerFirst);

// [n, the n - 1 ids before the key's final element, value], or NULL when the key is shorter
// than n.
FeNgram* ngramFromBaseNgram(const FeNgram* ngram, int n, uint32_t value);

// ---------------------------------------------------------------------------------------------
// Probabilities

// pW = (1 - w) x P + w x user, where
//   P    = the longest n-gram (2 to 4 words, the better of the two histories) found in the store,
//          exp(logP + (4 - k) log(backoff)) for order k; without a store, or with no n-gram
//          found, k = 1 and logP = log(staticFreq / static total);
//   user = mutableFreq / max(user total, userTotalFloor) x backoff^3 when the user total is at
//          least 1 and the word has a user frequency, else 0.
// history2 may be NULL.
float languageModelEvaluate(FeLanguageModule* module, const FeDisambiguateParams* params, const FeVocabEntry* entry,
                            const FeNgram* history1, const FeNgram* history2);

// One weight per module of the engine, summing to 1 (a new array, free with free(); NULL without
// modules). Each module's evidence is the context tokens' unigram-and-user probability in it,
// older tokens weighing more (0.9^k); each module keeps 0.9 of its own evidence and shares 0.1
// among the others.
float* evaluateNextLangProb(FeDisambiguator* engine, const FeDisambiguateParams* params, char* const* tokens,
                            int nTokens);

// The candidate's score without the language weight: pW x ((1 - t) L1 + t L2) with t the tight
// weight and L1, L2 the tap likelihoods under hmm1 and hmm2 (a likelihood that stopped early
// counts 0). -1 when pW < minProb, or when every evaluated likelihood stopped early. Either tap
// model stops once it cannot reach minProb / pW (minProb -1 never stops). The out pointers may be
// NULL. pEgivenW and pEgivenW2 receive L1 and L2: -1 for a model that stopped early, 0 for one
// not evaluated (tight weight 0 skips hmm2, 1 skips hmm1); both -1 when pW failed the bound.
float evaluateProbability(FeLanguageModule* module, const FeUserInputGroup* taps, const FeDisambiguateParams* params,
                          const FeNgram* history1, const FeNgram* history2, const FeVocabEntry* entry, float* outPW,
                          float* outPEgivenW, float minProb, float* outPEgivenW2);

// evaluateProbability's second half, for a caller that has the word probability pW already
// (languageModelEvaluate of the same entry and histories): the same result and out values.
float evaluateProbabilityGivenPW(FeLanguageModule* module, const FeUserInputGroup* taps,
                                 const FeDisambiguateParams* params, const FeVocabEntry* entry, float pW,
                                 float* outPEgivenW, float minProb, float* outPEgivenW2);

// ---------------------------------------------------------------------------------------------
// Fitting candidates to the taps

// Rewrites entry->text, character by character against the taps: a precise character that is not
// on the layout (a digit or symbol from another key page) is put in as typed; a character under a
// shifted tap becomes upper case, and so do the characters past the last tap when every character
// so far was shifted. A typed apostrophe or hyphen stands where the word has its own, and in a
// word without one only before or after its letters. False (candidate rejected, text unchanged)
// when that mark would stand between the letters of a word without one, when the word lacks a
// letter typed exactly (é chosen from a balloon, which the layout reads on the e key), or when
// it holds a character that is neither a letter, a diacritic, on the layout, nor one of "'-_#"
// (a digit typed precisely passes when the word has that digit there).
bool reconcileModifiersAndPreciseChars(FeLanguageModule* module, FeVocabEntry* entry, const FeUserInputGroup* taps);

// A tap that names an apostrophe or hyphen, the marks that join the parts of one word.
bool feTapIsJoiningMark(const FeUserInput& tap);
// A tap that names a letter outside ASCII exactly (é chosen from a key's balloon).
bool feTapIsChosenLetter(const FeUserInput& tap);

// The taps read literally: each tap's precise character, else the glyph nearest to it, upper case
// when shifted. New UTF-8 (free with free()).
char* stringifyInputGroup(FeLanguageModule* module, const FeUserInputGroup* taps, float aspectRatio);

// Inserts the number results into `results`: on an English module, leading precise digits
// followed by more taps offer the digits with an ordinal or other suffix (1st, 2nd, 11th, 5pm,
// 90s, ...), scored by the remaining taps; taps that are all digits offer the phone-number formats
// of English (7, 10 or 11 digits) and French (10 digits), with score 1.
void extraResults(FeLanguageModule* module, FeDisambiguatorResults* results, const FeUserInputGroup* taps,
                  const FeDisambiguateParams* params, const FeNgram* history1, const FeNgram* history2);

// ---------------------------------------------------------------------------------------------
// Ordering (qsort comparators, descending score, equal scores compare equal)

struct FeIndexScoreTuple {
  int index;
  float score;
};

int indexScoreTupleCompare(const void* a, const void* b);
// Over an array of FeDisambiguatorResult pointers.
int compareDisambiguatorResults(const void* a, const void* b);
