#include "hmm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include <unicode/utf16.h>

#include "feerror.h"
#include "femath.h"
#include "layout.h"
#include "util.h"

namespace {
// The normal density at a distance given by its square, which is what fePositionDistSq measures;
// the same formula as evaluateNormal without a square root.
float normalAtDistSq(float distSq, float stddev) {
  FE_ASSERT(stddev > 0);
  return 0.3989422804f / stddev * std::exp(distSq / (-2.0f * stddev * stddev));
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Parameters and states

void feHMMSetPOm(FeHMMParams* params, float pOm) {
  params->p[2] = 1.0f;
  params->p[3] = pOm;
  params->p[4] = pOm * pOm;
}

bool feHMMIsOmittable(int codePoint) {
  return codePoint == '\'' || codePoint == '-' || codePoint == '_' || codePoint == '#';
}

void feHMMBuildStates(const int* codePoints, const FePosition* positions, const uint8_t* onLayout, int n,
                      FeHMMState* out) {
  FeHMMState start = {};
  start.type = FE_HMM_ADDITION_START;
  start.pos = FE_POSITION_NOT_ON_LAYOUT;
  start.omitIndex = -1;
  out[0] = start;

  int ordinaryBefore = 0;  // ordinary characters among the chunks before chunk j
  int omitRun = 0;         // index of the next omittable within the current run
  for (int j = 0; j < n; ++j) {
    FeHMMState chr = {};
    chr.codePoint = codePoints[j];
    chr.pos = positions[j];
    chr.onLayout = onLayout[j] != 0;
    FeHMMState addition = {};
    addition.type = FE_HMM_ADDITION;
    addition.pos = FE_POSITION_NOT_ON_LAYOUT;
    addition.charIndex = ordinaryBefore;
    if (feHMMIsOmittable(codePoints[j])) {
      chr.type = FE_HMM_OMITTABLE_CHARACTER;
      chr.leadingOmittable = ordinaryBefore == 0;
      chr.charIndex = ordinaryBefore == 0 ? 0 : ordinaryBefore - 1;
      chr.omitIndex = omitRun;
      addition.omitIndex = omitRun;
      ++omitRun;
    } else {
      chr.type = FE_HMM_CHARACTER;
      chr.charIndex = ordinaryBefore;
      chr.omitIndex = -1;
      addition.omitIndex = -1;
      ++ordinaryBefore;
      omitRun = 0;
    }
    out[2 * j + 1] = chr;
    out[2 * j + 2] = addition;
  }

  FeHMMState end = {};
  end.type = FE_HMM_END;
  end.pos = FE_POSITION_NOT_ON_LAYOUT;
  end.charIndex = ordinaryBefore;
  end.omitIndex = -1;
  out[2 * n + 1] = end;
}

// ---------------------------------------------------------------------------------------------
// Probability tables

namespace {
// p8, p3 or p4 for a step of one, two or three characters; 0 otherwise.
float stepProb(const FeHMMParams* params, int step) {
  switch (step) {
    case 1:
      return params->p[8];
    case 2:
      return params->p[3];
    case 3:
      return params->p[4];
    default:
      return 0.0f;
  }
}

bool isCharacterLike(int type) { return type == FE_HMM_CHARACTER || type == FE_HMM_OMITTABLE_CHARACTER; }
}  // namespace

float initialProb(const FeHMMParams* params, const FeHMMState* state) {
  const float* p = params->p;
  const int ci = state->charIndex;
  switch (state->type) {
    case FE_HMM_CHARACTER:
      if (ci == 0) return p[8];
      if (ci == 1) return p[5];
      if (ci == 2) return p[5] * p[5];
      return 0.0f;
    case FE_HMM_OMITTABLE_CHARACTER:
      if (state->leadingOmittable) return p[8];
      if (ci == 0) return p[3];
      if (ci == 1) return p[4];
      return 0.0f;
    case FE_HMM_ADDITION:
      if (ci == 0) return p[7] * p[2];
      if (ci == 1) return p[7] * p[3];
      return 0.0f;
    case FE_HMM_ADDITION_START:
      return p[1];
    case FE_HMM_END:
      return 0.0f;
    default:
      FE_ASSERT(false);
      return 0.0f;
  }
}

float transitionProb(const FeHMMParams* params, const FeHMMState* from, const FeHMMState* to) {
  const float* p = params->p;
  const int step = to->charIndex - from->charIndex;
  switch (from->type) {
    case FE_HMM_CHARACTER:
      if (to->type == FE_HMM_CHARACTER || to->type == FE_HMM_END) return stepProb(params, step);
      // An omittable carries the index of the character before it, hence one less.
      if (to->type == FE_HMM_OMITTABLE_CHARACTER) return stepProb(params, step + 1);
      if (to->type == FE_HMM_ADDITION) return p[0];
      return 0.0f;
    case FE_HMM_OMITTABLE_CHARACTER:
      if (to->type == FE_HMM_CHARACTER || to->type == FE_HMM_END) return stepProb(params, step);
      if (to->type == FE_HMM_OMITTABLE_CHARACTER) return step == 0 && to->omitIndex > from->omitIndex ? p[8] : 0.0f;
      if (to->type == FE_HMM_ADDITION) return step == 0 && to->omitIndex == from->omitIndex ? p[0] : 0.0f;
      return 0.0f;
    case FE_HMM_ADDITION:
      if (isCharacterLike(to->type) || to->type == FE_HMM_END) return stepProb(params, step);
      if (to->type == FE_HMM_ADDITION) return step == 0 ? p[6] : 0.0f;
      return 0.0f;
    case FE_HMM_ADDITION_START:
      if (isCharacterLike(to->type)) return stepProb(params, to->charIndex + 1);
      if (to->type == FE_HMM_ADDITION_START) return p[6];
      return 0.0f;
    default:
      return 0.0f;
  }
}

namespace {
// A 1-D tap outside [0, 1) has no position to measure (it named its character instead).
bool hasUsablePosition(const FeUserInput* tap) { return tap->pos.is2d || (tap->pos.x >= 0.0f && tap->pos.x < 1.0f); }
}  // namespace

float feHMMPObs(const FeHMMParams* params, const FeHMMState* state, const FeUserInput* tap, float aspectRatio) {
  const float* p = params->p;
  const bool precise = tap->preciseChar != 0;
  switch (state->type) {
    case FE_HMM_END:
      return 0.0f;
    case FE_HMM_OMITTABLE_CHARACTER:
      return precise && tap->preciseChar == state->codePoint ? 1.0f : 0.0f;
    case FE_HMM_ADDITION:
    case FE_HMM_ADDITION_START:
      return (precise ? p[10] : 1.0f - p[10]) * p[15];
    case FE_HMM_CHARACTER: {
      if (precise && !hasUsablePosition(tap)) {
        return tap->preciseChar == state->codePoint ? p[11] * (1.0f - p[9]) : p[9];
      }
      const float distSq = fePositionDistSq(state->pos, tap->pos, aspectRatio);
      const float density =
          precise ? p[11] * normalAtDistSq(distSq, p[14]) : (1.0f - p[11]) * normalAtDistSq(distSq, p[13]);
      return p[15] * (p[9] + (1.0f - p[9]) * density);
    }
    default:
      FE_ASSERT(false);
      return 0.0f;
  }
}

void fePrintHMMState(const FeHMMState* state) {
  switch (state->type) {
    case FE_HMM_CHARACTER:
      printf("FE_HMM_CHARACTER");
      break;
    case FE_HMM_OMITTABLE_CHARACTER:
      printf("FE_HMM_OMITTABLE_CHARACTER");
      break;
    case FE_HMM_ADDITION:
      printf("FE_HMM_ADDITION");
      break;
    case FE_HMM_ADDITION_START:
      printf("FE_HMM_ADDITION_START");
      break;
    case FE_HMM_END:
      printf("FE_HMM_END");
      break;
    default:
      printf("Unknown state type: %d\n", state->type);
      break;
  }
  printf("i:%d\n", state->charIndex);
  printf("++++++++++++++\n");
}

// ---------------------------------------------------------------------------------------------
// Evaluation

// Buffers grow with resize() and never shrink, so a warm workspace allocates nothing.
struct FeHMMWorkspace {
  std::vector<int> chunkCodePoints;
  std::vector<FePosition> chunkPositions;
  std::vector<uint8_t> chunkOnLayout;
  std::vector<FeHMMState> states;
  // Normalised transitions, source by source: row k holds the targets l >= k with a(k, l) > 0
  // in increasing order, entries [rowStart[k], rowStart[k + 1]).
  std::vector<int> rowStart;
  std::vector<int> target;
  std::vector<float> weight;
  std::vector<float> alpha, alphaNext;  // forward values of the previous and current column
  std::vector<float> delta, deltaNext;  // Viterbi values, only when a path is asked for
  std::vector<float> obs;
  std::vector<int> psi;  // (T + 1) x S back-pointers, only when a path is asked for

  // What the transitions above were built from: the parameters and each state's type, charIndex
  // and omitIndex (all that transitionProb reads). Consecutive candidates of one shape query
  // mostly have the same letter count, hence the same rows.
  bool transitionsValid = false;
  FeHMMParams transitionParams = {};
  std::vector<int> transitionKey;
  std::vector<int> keyScratch;

  // Observations of character states per tap and ASCII code point, for the taps, parameters and
  // aspect ratio they were computed with; each entry keeps the key position it was computed at.
  struct ObservedTap {
    FePosition pos;
    int preciseChar;
  };
  std::vector<ObservedTap> observedTaps;
  FeHMMParams observedParams = {};
  float observedAspectRatio = 0.0f;
  struct Observation {
    bool known;
    FePosition pos;
    float value;
  };
  std::vector<Observation> observations;  // observedTaps.size() x 128
};

FeHMMWorkspace* feHMMWorkspaceCreate(void) { return new FeHMMWorkspace(); }

void feHMMWorkspaceFree(FeHMMWorkspace** workspace) {
  if (workspace == nullptr) return;
  delete *workspace;
  *workspace = nullptr;
}

namespace {
template <typename T>
void ensureSize(std::vector<T>& v, size_t n) {
  if (v.size() < n) v.resize(n);
}

// States never move more than this many ordinary characters forward (stepProb is 0 beyond), and
// charIndex never decreases along the states, so each row ends at the first state past it.
constexpr int kMaxCharacterStep = 3;

// Transitions depend only on the states, so each row is computed and normalised once per
// evaluation rather than once per tap. A row whose raw sum is at most 0.001 is used raw.
// Only the band of non-zero entries is stored: a handful per state, so long words stay linear.
bool sameParams(const FeHMMParams& a, const FeHMMParams& b) {
  for (int i = 0; i < 16; ++i) {
    if (!(a.p[i] == b.p[i])) return false;  // NaN never matches: rebuilt every time
  }
  return true;
}

// True when the workspace's rows were built from the same parameters and state structure.
bool transitionsMatch(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S) {
  std::vector<int>& key = ws->keyScratch;
  key.resize(static_cast<size_t>(3 * S));
  for (int k = 0; k < S; ++k) {
    key[3 * k] = states[k].type;
    key[3 * k + 1] = states[k].charIndex;
    key[3 * k + 2] = states[k].omitIndex;
  }
  if (ws->transitionsValid && sameParams(ws->transitionParams, *params) && key == ws->transitionKey) return true;
  ws->transitionKey.swap(key);
  ws->transitionParams = *params;
  ws->transitionsValid = true;
  return false;
}

void buildTransitions(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S) {
  if (transitionsMatch(ws, params, states, S)) return;
  ensureSize(ws->rowStart, S + 1);
  ws->target.clear();
  ws->weight.clear();
  for (int k = 0; k < S; ++k) {
    const int n0 = static_cast<int>(ws->target.size());
    ws->rowStart[k] = n0;
    float sum = 0.0f;
    const int lastCharIndex = states[k].charIndex + kMaxCharacterStep;
    for (int l = k; l < S && states[l].charIndex <= lastCharIndex; ++l) {
      const float a = transitionProb(params, &states[k], &states[l]);
      if (a > 0.0f) {
        ws->target.push_back(l);
        ws->weight.push_back(a);
        sum += a;
      }
    }
    const int n = static_cast<int>(ws->target.size());
    if (static_cast<double>(sum) > 0.001) {
      for (int e = n0; e < n; ++e) ws->weight[e] /= sum;
    }
  }
  ws->rowStart[S] = static_cast<int>(ws->target.size());
}

constexpr int kObservedCodePoints = 128;

bool samePosition(const FePosition& a, const FePosition& b) { return a.is2d == b.is2d && a.x == b.x && a.y == b.y; }

// Makes the observation table answer for these taps, parameters and aspect ratio: kept when they
// are the ones it holds (the candidates of one search share them), else emptied.
void prepareObservations(FeHMMWorkspace* ws, const FeHMMParams* params, const FeUserInputGroup* taps,
                         float aspectRatio) {
  const int T = taps != nullptr ? taps->count : 0;
  bool same = static_cast<int>(ws->observedTaps.size()) == T && sameParams(ws->observedParams, *params) &&
              ws->observedAspectRatio == aspectRatio;
  for (int t = 0; same && t < T; ++t) {
    const FeUserInput& tap = taps->inputs[t];
    same = samePosition(ws->observedTaps[t].pos, tap.pos) && ws->observedTaps[t].preciseChar == tap.preciseChar;
  }
  if (same) return;
  ws->observedTaps.resize(static_cast<size_t>(T));
  for (int t = 0; t < T; ++t) ws->observedTaps[t] = {taps->inputs[t].pos, taps->inputs[t].preciseChar};
  ws->observedParams = *params;
  ws->observedAspectRatio = aspectRatio;
  ws->observations.assign(static_cast<size_t>(T) * kObservedCodePoints, {false, {}, 0.0f});
}

// Observations of one column: tap t for t < T, the end indicator for the extra column. A
// character state's observation depends only on its code point and key position besides the
// tap, so it is computed once per tap and key (feHMMPObs is pure; the same call gives the same
// value).
void columnObservations(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S,
                        const FeUserInput* tap, int t, float aspectRatio) {
  for (int s = 0; s < S; ++s) {
    const FeHMMState& state = states[s];
    if (tap == nullptr) {
      ws->obs[s] = state.type == FE_HMM_END ? 1.0f : 0.0f;
    } else if (state.type == FE_HMM_CHARACTER && state.codePoint >= 0 && state.codePoint < kObservedCodePoints) {
      FeHMMWorkspace::Observation& o = ws->observations[static_cast<size_t>(t) * kObservedCodePoints + state.codePoint];
      if (!o.known || !samePosition(o.pos, state.pos))
        o = {true, state.pos, feHMMPObs(params, &state, tap, aspectRatio)};
      ws->obs[s] = o.value;
    } else {
      ws->obs[s] = feHMMPObs(params, &state, tap, aspectRatio);
    }
  }
}

// The character of chunk j: the glyph it was placed on, or, off the layout, its own first code
// point (so that omittables, which have no key, and precise taps of keyless letters still match).
int chunkCodePoint(const FePositionedChunkedString* chunks, int j) {
  if (chunks->onLayout[j]) return chunks->positioned[j].codePoint;
  const FeChunk& chunk = chunks->chunked->chunks[j];
  UChar32 c = 0;
  int32_t i = 0;
  U16_NEXT(chunks->chunked->text + chunk.start, i, chunk.length, c);
  return c;
}

void clearPath(FeHMMState** outPath, int* outPathLength) {
  if (outPath != nullptr) *outPath = nullptr;
  if (outPathLength != nullptr) *outPathLength = 0;
}
}  // namespace

float feHMMEvaluateStates(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S,
                          const FeUserInputGroup* taps, FeHMMState** outPath, int* outPathLength, float minProb,
                          float aspectRatio) {
  FE_ASSERT(S >= 2);
  clearPath(outPath, outPathLength);
  const int T = taps != nullptr ? taps->count : 0;
  const bool wantPath = outPath != nullptr;

  buildTransitions(ws, params, states, S);
  ensureSize(ws->alpha, S);
  ensureSize(ws->alphaNext, S);
  ensureSize(ws->obs, S);
  if (wantPath) {
    ensureSize(ws->delta, S);
    ensureSize(ws->deltaNext, S);
    ensureSize(ws->psi, static_cast<size_t>(T + 1) * S);
  }
  float* alpha = ws->alpha.data();
  float* alphaNext = ws->alphaNext.data();
  float* delta = ws->delta.data();
  float* deltaNext = ws->deltaNext.data();
  const float* obs = ws->obs.data();

  // Column 0: normalised initial probabilities times the first observation.
  float sumP = 0.0f;
  for (int s = 0; s < S; ++s) {
    alpha[s] = initialProb(params, &states[s]);
    sumP += alpha[s];
  }
  FE_ASSERT(sumP > 0);
  prepareObservations(ws, params, taps, aspectRatio);
  columnObservations(ws, params, states, S, T > 0 ? &taps->inputs[0] : nullptr, 0, aspectRatio);
  float best = 0.0f;
  for (int s = 0; s < S; ++s) {
    alpha[s] /= sumP;
    if (wantPath) {
      delta[s] = alpha[s] * obs[s];
      ws->psi[s] = 0;
    }
    alpha[s] *= obs[s];
    if (alpha[s] > best) best = alpha[s];
  }
  if (best < minProb) return -1.0f;

  const int* rowStart = ws->rowStart.data();
  const int* target = ws->target.data();
  const float* weight = ws->weight.data();
  for (int t = 1; t <= T; ++t) {
    int* psi = wantPath ? &ws->psi[static_cast<size_t>(t) * S] : nullptr;
    for (int l = 0; l < S; ++l) alphaNext[l] = 0.0f;
    if (wantPath) {
      for (int l = 0; l < S; ++l) {
        deltaNext[l] = 0.0f;
        psi[l] = 0;
      }
    }
    for (int k = 0; k < S; ++k) {
      const float from = alpha[k];
      // An unreachable source adds nothing (and cannot win a Viterbi comparison).
      if (from == 0.0f && (!wantPath || delta[k] == 0.0f)) continue;
      for (int e = rowStart[k]; e < rowStart[k + 1]; ++e) {
        alphaNext[target[e]] += from * weight[e];
      }
      if (wantPath) {
        // Strictly greater: among equal candidates the lowest source wins.
        for (int e = rowStart[k]; e < rowStart[k + 1]; ++e) {
          const float candidate = delta[k] * weight[e];
          if (candidate > deltaNext[target[e]]) {
            deltaNext[target[e]] = candidate;
            psi[target[e]] = k;
          }
        }
      }
    }
    columnObservations(ws, params, states, S, t < T ? &taps->inputs[t] : nullptr, t, aspectRatio);
    best = 0.0f;
    for (int l = 0; l < S; ++l) {
      alphaNext[l] *= obs[l];
      if (alphaNext[l] > best) best = alphaNext[l];
      if (wantPath) deltaNext[l] *= obs[l];
    }
    std::swap(alpha, alphaNext);
    std::swap(delta, deltaNext);
    if (best < minProb) return -1.0f;
    // Every later column is 0 too: the likelihood is 0 (a long reading underflows early).
    if (best == 0.0f && !wantPath) return 0.0f;
  }

  const float likelihood = alpha[S - 1];
  if (wantPath) {
    FeHMMState* path = static_cast<FeHMMState*>(malloc(sizeof(FeHMMState) * (T + 1)));
    FE_ASSERT(path != nullptr);
    path[T] = states[S - 1];
    int state = S - 1;
    for (int t = T; t >= 1; --t) {
      state = ws->psi[static_cast<size_t>(t) * S + state];
      FE_ASSERT(state < S);
      path[t - 1] = states[state];
    }
    *outPath = path;
    if (outPathLength != nullptr) *outPathLength = T;
  }
  return likelihood;
}

namespace {
// Languages whose lower case of an ASCII capital is not ASCII's ("I" to dotless i) or depends on
// what follows.
bool asciiLowerCaseDiffers(const char* language) {
  if (language == nullptr) return false;
  for (const char* special : {"tr", "az", "lt"}) {
    const size_t n = strlen(special);
    if (strncmp(language, special, n) == 0 && (language[n] == 0 || language[n] == '_' || language[n] == '-')) {
      return true;
    }
  }
  return false;
}

// The states' chunks of a printable ASCII word on a layout without transliteration, found without
// ICU: each character is a chunk of its own (only CR LF would join, and control characters are
// left to the general path), lower case is ASCII's, NFC changes nothing and no character has a
// decomposition to place instead. False when the word is not such a word; n receives the count.
bool asciiChunks(FeHMMWorkspace* ws, const char* word, const FeKeyboardLayout* layout, int* n) {
  if (layout->transliterator != nullptr) return false;
  const size_t length = strlen(word);
  bool upper = false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c < 0x20 || c > 0x7e) return false;
    upper = upper || (c >= 'A' && c <= 'Z');
  }
  if (upper && asciiLowerCaseDiffers(layout->language)) return false;
  ensureSize(ws->chunkCodePoints, length);
  ensureSize(ws->chunkPositions, length);
  ensureSize(ws->chunkOnLayout, length);
  for (size_t j = 0; j < length; ++j) {
    const unsigned char c = static_cast<unsigned char>(word[j]);
    const int lower = c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
    ws->chunkCodePoints[j] = lower;
    ws->chunkOnLayout[j] = feKeyboardLayoutGetPositionNoNormalize(layout, lower, &ws->chunkPositions[j]) ? 1 : 0;
  }
  *n = static_cast<int>(length);
  return true;
}
}  // namespace

float feHMMEvaluateWithWorkspace(FeHMMWorkspace* ws, const FeHMMParams* params, const FeUserInputGroup* taps,
                                 const FeKeyboardLayout* layout, const char* word, FeHMMState** outPath,
                                 int* outPathLength, float minProb, float aspectRatio) {
  clearPath(outPath, outPathLength);
  int ascii = 0;
  if (asciiChunks(ws, word, layout, &ascii)) {
    if (ascii == 0) return 0.0f;
    const int S = feHMMStateCount(ascii);
    ensureSize(ws->states, S);
    feHMMBuildStates(ws->chunkCodePoints.data(), ws->chunkPositions.data(), ws->chunkOnLayout.data(), ascii,
                     ws->states.data());
    return feHMMEvaluateStates(ws, params, ws->states.data(), S, taps, outPath, outPathLength, minProb, aspectRatio);
  }
  FePositionedChunkedString* chunks = fePositionChunkString(word, layout);
  if (chunks == nullptr) return 0.0f;
  const int n = chunks->chunked->count;
  if (n == 0) {
    fePositionedChunkedStringFree(&chunks);
    return 0.0f;
  }
  const int S = feHMMStateCount(n);
  ensureSize(ws->states, S);
  ensureSize(ws->chunkCodePoints, n);
  ensureSize(ws->chunkPositions, n);
  for (int j = 0; j < n; ++j) {
    ws->chunkCodePoints[j] = chunkCodePoint(chunks, j);
    ws->chunkPositions[j] = chunks->positioned[j].pos;
  }
  feHMMBuildStates(ws->chunkCodePoints.data(), ws->chunkPositions.data(), chunks->onLayout, n, ws->states.data());
  fePositionedChunkedStringFree(&chunks);
  return feHMMEvaluateStates(ws, params, ws->states.data(), S, taps, outPath, outPathLength, minProb, aspectRatio);
}

float feHMMEvaluate(const FeHMMParams* params, const FeUserInputGroup* taps, const FeKeyboardLayout* layout,
                    const char* word, FeHMMState** outPath, int* outPathLength, float minProb, float aspectRatio) {
  struct Release {
    void operator()(FeHMMWorkspace* ws) const { feHMMWorkspaceFree(&ws); }
  };
  thread_local std::unique_ptr<FeHMMWorkspace, Release> workspace(feHMMWorkspaceCreate());
  return feHMMEvaluateWithWorkspace(workspace.get(), params, taps, layout, word, outPath, outPathLength, minProb,
                                    aspectRatio);
}
