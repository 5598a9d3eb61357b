// The tap model: P(taps | word), how likely a user who meant `word` would have produced these taps.
//
// The model is a hidden Markov model built on the fly from the word's characters. Each character
// gets a state (an ordinary character, or an omittable one among "'-_#" that may be left out),
// followed by an addition state for extra taps typed after it; the word starts with an
// addition-start state (extra taps before the first letter) and ends with an end state. States
// only move forward or stay, skipping one or two characters at a reduced probability.
//
// The forward pass gives the likelihood; the Viterbi pass gives the best state for each tap. The
// caller can pass a lower bound so that a candidate that cannot reach it stops early: this is the
// search's main pruning.
//
// Aspect ratio: the key layout's width divided by its height. On a 2-D layout vertical distances
// are divided by it, which turns unit-square coordinates back into proportional distances.
#pragma once

#include <cstdint>

#include "fetypes.h"

struct FeKeyboardLayout;

// The model's 16 parameters p[0] .. p[15]:
//  p0  character or omittable -> addition (an extra tap)
//  p1  initial probability of addition-start (extra taps before the word)
//  p2  factor of the initial probability of the addition after the first character
//  p3  skipping one character; initial factor one character in
//  p4  skipping two characters
//  p5  base of the initial probability of starting at the second or third character
//  p6  staying among additions at one place; staying in addition-start
//  p7  factor of the initial probability of addition states
//  p8  the ordinary step to the next character; initial probability of the first character
//  p9  floor mixed into every character observation
//  p10 probability that an extra tap names a precise character
//  p11 probability that a character tap names a precise character
//  p12 unused
//  p13 standard deviation of tap positions around a key
//  p14 standard deviation for taps that carry both a precise character and a position
//  p15 scale of every observation probability
struct FeHMMParams {
  float p[16];
};

// Sets the omission probability: p2 = 1, p3 = pOm, p4 = pOm^2.
void feHMMSetPOm(FeHMMParams* params, float pOm);

enum FeHMMStateType {
  FE_HMM_CHARACTER = 0,
  FE_HMM_OMITTABLE_CHARACTER = 1,
  FE_HMM_ADDITION = 2,
  FE_HMM_ADDITION_START = 3,
  FE_HMM_END = 4,
};

// One state of the model. For a word of n characters there are 2n + 2 states:
//   0        addition-start
//   2j + 1   character j (omittable if it is one of "'-_#")
//   2j + 2   addition after character j
//   2n + 1   end
// charIndex: for a character its index among the ordinary characters; for an omittable the index
// of the ordinary character before it (0 with leadingOmittable set when there is none); for an
// addition the number of ordinary characters before its character; for the end the number of
// ordinary characters. omitIndex: an omittable's index within its run of consecutive omittables,
// and the same for the addition after it; -1 otherwise.
struct FeHMMState {
  int type;  // FeHMMStateType
  int codePoint;
  FePosition pos;  // the not-on-the-layout position when the character is not on the layout
  int charIndex;
  int omitIndex;
  bool onLayout;
  bool leadingOmittable;
};

// True for the characters a user may leave out: ' - _ #.
bool feHMMIsOmittable(int codePoint);

// Number of states for a word of `nChunks` characters: 2 * nChunks + 2.
inline int feHMMStateCount(int nChunks) { return 2 * nChunks + 2; }

// Fills `out` (feHMMStateCount(n) entries) with the states of a word whose characters are
// `codePoints[0..n)`, placed at `positions` and marked on the layout by `onLayout` (1) or not (0).
void feHMMBuildStates(const int* codePoints, const FePosition* positions, const uint8_t* onLayout, int n,
                      FeHMMState* out);

// The model's three probability tables. Transitions are raw: the evaluation normalises each
// source state's outgoing row.
float initialProb(const FeHMMParams* params, const FeHMMState* state);
float transitionProb(const FeHMMParams* params, const FeHMMState* from, const FeHMMState* to);
float feHMMPObs(const FeHMMParams* params, const FeHMMState* state, const FeUserInput* tap, float aspectRatio);

// Prints the state's type name, "i:<charIndex>" and a separator line to standard output.
void fePrintHMMState(const FeHMMState* state);

// Reusable buffers of the evaluation. They grow to the largest word and tap count seen and are
// kept, so that evaluations after the first allocate nothing. Not safe for concurrent use.
struct FeHMMWorkspace;

FeHMMWorkspace* feHMMWorkspaceCreate(void);
void feHMMWorkspaceFree(FeHMMWorkspace** workspace);

// True when the tap model reads every printable ASCII word (feHMMIsPrintableAscii) on `layout` as
// its ASCII lower case: the layout has no transliteration and its language lowers an ASCII capital
// to ASCII's lower case. Such words that differ only in the case of letters then have the same
// likelihood.
bool feHMMReadsAsciiLowerCase(const FeKeyboardLayout* layout);
// True for a word of printable ASCII characters (space to tilde) only.
bool feHMMIsPrintableAscii(const char* word);

// P(taps | word) for the UTF-8 `word` on `layout`.
// - Returns -1 when the evaluation stopped because the likelihood cannot reach `minProb` (the
//   largest forward value of some column fell below it); pass -1 to never stop early.
// - Returns 0 for a word without characters, and for no taps (or -1 when minProb > 0).
// - When `outPath` is given it receives a new array of T + 1 states (free it with free()): entry
//   t < T is the best state for tap t, entry T the end state; `outPathLength` (if given) receives
//   T. Both are cleared when no path results (early exit, empty word).
// Uses a workspace owned by the calling thread.
float feHMMEvaluate(const FeHMMParams* params, const FeUserInputGroup* taps, const FeKeyboardLayout* layout,
                    const char* word, FeHMMState** outPath, int* outPathLength, float minProb, float aspectRatio);

// The same with the caller's workspace.
float feHMMEvaluateWithWorkspace(FeHMMWorkspace* workspace, const FeHMMParams* params, const FeUserInputGroup* taps,
                                 const FeKeyboardLayout* layout, const char* word, FeHMMState** outPath,
                                 int* outPathLength, float minProb, float aspectRatio);

// The evaluation over states already built (feHMMBuildStates); `nStates` must be at least 2.
float feHMMEvaluateStates(FeHMMWorkspace* workspace, const FeHMMParams* params, const FeHMMState* states, int nStates,
                          const FeUserInputGroup* taps, FeHMMState** outPath, int* outPathLength, float minProb,
                          float aspectRatio);
