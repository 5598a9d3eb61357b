// The tap search: turns the taps of the word in progress and the text before it into a short
// ranked list of words, word pairs, numbers and emoji.
//
// The search never scans the lexicon. Each language module's word-shape index (unigram.h) answers
// the words whose shapes lie near the taps (cube queries), and, with five taps or more, those with
// one letter mistyped, missing or extra (substitution, insertion and deletion queries). Each
// candidate is scored (scoring.h: language weight x P(word | context) x P(taps | word)) and merged
// into the bounded result list (disambiguator.h). Up to three iterations widen the radius by 1.5;
// the first also tries every split of the taps into two words.
//
// Aspect ratio: params.aspectRatio is the key area's width divided by its height, as the keyboard
// sets it; on a 2-D layout vertical distances are divided by it (femath.h).
//
// Budget: CPU time of the calling thread (other threads of the process do not eat into it). Every
// pass, the first included, checks the deadline between candidates, and a shape query (which
// cannot be stopped once started) is only started when its estimated cost fits the time left; so
// a search ends at its budget plus at most one candidate's work or a misjudged query. A budget of
// 0 or less runs no iteration. Setting the engine's `terminate` makes a running search stop at
// its next check and answer NULL.
#pragma once

#include "disambiguator.h"

// A new result list (the caller frees it), or NULL when the search was terminated. The literal
// reading of the taps on the first module's layout and its tap likelihood are set in every list.
// `taps` supplies the taps and, as its text, the context before the word; the positions of taps
// that name a character on the layout are set to that key's position.
FeDisambiguatorResults* feDisambiguate(FeDisambiguator* engine, FeUserInputGroup* taps, FeDisambiguateParams params,
                                       double seconds);

// feDisambiguate on the exact synthetic taps of a typed word on the first module's layout
// (feWordToInputGroup); NULL also when there is no module or the word is not valid UTF-8.
FeDisambiguatorResults* feDisambiguateWord(FeDisambiguator* engine, FeDisambiguateParams params, const char* word,
                                           const char* context, double seconds);

// The query vector of the taps on the module's layout: x of each usable tap on a 1-D layout,
// x and y on a 2-D layout (a 1-D tap there gives y = 0.5). A tap that names a character takes
// that key's position (written back into the group) and is left out when the character is not on
// the layout. Answers the number of coordinates; *out is a new array (free()) or NULL for 0.
int buildQuery(FeUserInputGroup* taps, const FeLanguageModule* module, float** out);

// Scores each candidate id of `ids` against the taps and merges it into `results`, inside one
// transaction on the module's database. Stops between candidates when terminated or once the
// thread's CPU clock reaches `deadline` (microseconds; a negative deadline has passed). Missing,
// not-live and unfitting entries are skipped; a full list prunes by its weakest score.
void evaluateAndMergeTopResults(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params,
                                const FeUserInputGroup* taps, const FeNgram* history1, const FeNgram* history2,
                                FeDisambiguatorResults* results, FeUnigramResult* const* ids, int nIds,
                                float languageWeight, int64_t deadline);

// Two-word readings: scores the left candidates with the histories and the right ones without,
// then merges the best pairs (at most maxPairs, walked from the best pair outwards) as
// "left right" with score = left x right x languageWeight x spaceWeight.
void evaluateAndMergeTopResultsSpace(FeDisambiguator* engine, FeLanguageModule* module,
                                     const FeDisambiguateParams* params, const FeUserInputGroup* leftTaps,
                                     const FeUserInputGroup* rightTaps, const FeNgram* history1,
                                     const FeNgram* history2, FeDisambiguatorResults* results, float spaceWeight,
                                     float languageWeight, int64_t deadline, FeUnigramResult* const* leftIds, int nLeft,
                                     FeUnigramResult* const* rightIds, int nRight, int maxPairs);

// The calling thread's CPU time in microseconds (the clock of the search budget).
int64_t feThreadCPUTimeMicros(void);
