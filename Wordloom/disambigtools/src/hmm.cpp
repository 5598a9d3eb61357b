#include "hmm.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>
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

namespace {
// The body of feHMMIsOmittable, which the evaluation reads once per character.
inline bool isOmittable(int codePoint) {
  return codePoint == '\'' || codePoint == '-' || codePoint == '_' || codePoint == '#';
}
}  // namespace

bool feHMMIsOmittable(int codePoint) { return isOmittable(codePoint); }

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
  FeHMMWorkspace() {
    for (auto& byType : asciiRows) byType.fill(-1);
  }

  std::vector<int> chunkCodePoints;
  std::vector<FePosition> chunkPositions;
  std::vector<uint8_t> chunkOnLayout;
  std::vector<uint8_t> chunkOmittable;
  std::vector<FeHMMState> states;

  // The parameters everything below was computed with, compared bit for bit.
  bool paramsValid = false;
  FeHMMParams params = {};

  // The model of one state structure: the normalised transitions by target (entries
  // [inStart[l], inStart[l + 1]) hold the sources k <= l with a(k, l) > 0 in increasing order)
  // and the normalised initial probabilities.
  struct Model {
    bool valid = false;
    std::vector<int> inStart, inSource;
    std::vector<float> inWeight;
    bool weightsFinite = true;
    bool regular = false;     // the sources are those of regularSources
    bool lastIsSink = false;  // the last state leads nowhere
    std::vector<float> initial;
  };
  // Words of n <= kMaxPlainModelLength chunks without omittables have the model plainModels[n]:
  // the candidates of one search have a handful of lengths. Any other word is told apart by its
  // omittable flags, which decide every state's type, charIndex, omitIndex and leadingOmittable;
  // other states by those fields themselves.
  std::vector<Model> plainModels;
  enum class Shape { None, Chunks, States };
  Shape shape = Shape::None;
  std::vector<uint8_t> shapeOmittable;
  std::vector<int> shapeStates;
  Model otherModel;
  const Model* model = nullptr;               // the one of the current evaluation
  std::vector<int> rowStart, target, nextIn;  // the transitions by source, while building
  std::vector<float> weight;

  // Observations per kind of state (type, code point and, for a character, its key position)
  // over the taps they were computed for: entry t < T is tap t, entry T the end indicator of the
  // extra column. Entries are filled as far as some evaluation has got.
  struct ObservedTap {
    FePosition pos;
    int preciseChar;
  };
  bool tapsValid = false;
  std::vector<ObservedTap> observedTaps;
  float observedAspectRatio = 0.0f;
  uint64_t generation = 0;  // of the taps above; rows of another generation are empty
  struct Row {
    uint64_t generation;
    uint64_t evaluation;  // the last evaluation that used the row
    FeHMMState model;     // what feHMMPObs reads of a state
    int offset;           // of the values in rowValues
    int filled;
  };
  std::vector<Row> rows;
  std::array<std::array<int, 128>, 5> asciiRows;  // by type and ASCII code point; -1 for none
  std::unordered_map<uint64_t, int> otherRows;
  std::vector<float> rowValues;
  // Rows of one evaluation only, for a character met at two positions in one word.
  std::vector<Row> privateRows;
  uint64_t evaluation = 0;
  std::vector<int> usedRows;  // rows of this evaluation: i for rows[i], -1 - i for privateRows[i]
  int minFilled = 0;          // the fewest entries filled among them
  std::vector<int> obs;       // the offset of each state's row values
  bool onlyLastEnds = true;   // no end state but the last

  std::vector<float> alpha, alphaNext;  // forward values of the previous and current column
  std::vector<float> delta, deltaNext;  // Viterbi values, only when a path is asked for
  std::vector<int> psi;                 // (T + 1) x S back-pointers, only when a path is asked for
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

// Bit for bit the same position, hence the same observations (also for NaN coordinates).
inline bool samePosition(const FePosition& a, const FePosition& b) {
  uint64_t ab = 0;
  uint64_t bb = 0;
  static_assert(offsetof(FePosition, y) == offsetof(FePosition, x) + sizeof(float));
  std::memcpy(&ab, &a.x, sizeof(ab));
  std::memcpy(&bb, &b.x, sizeof(bb));
  return a.is2d == b.is2d && ab == bb;
}

// Drops the model and the observations when the parameters are not the ones they were built with.
void prepareParams(FeHMMWorkspace* ws, const FeHMMParams* params) {
  if (ws->paramsValid && std::memcmp(&ws->params, params, sizeof(FeHMMParams)) == 0) return;
  ws->params = *params;
  ws->paramsValid = true;
  ws->shape = FeHMMWorkspace::Shape::None;
  for (FeHMMWorkspace::Model& m : ws->plainModels) m.valid = false;
  ws->tapsValid = false;
}

// Keeps the observations when the taps and the aspect ratio are the ones they were computed
// for (the candidates of one search share them), else starts a new generation.
void prepareTaps(FeHMMWorkspace* ws, const FeUserInputGroup* taps, float aspectRatio) {
  const int T = taps != nullptr ? taps->count : 0;
  bool same = ws->tapsValid && static_cast<int>(ws->observedTaps.size()) == T &&
              std::memcmp(&ws->observedAspectRatio, &aspectRatio, sizeof(float)) == 0;
  if (same) {
    const FeHMMWorkspace::ObservedTap* observed = ws->observedTaps.data();
    for (int t = 0; t < T; ++t) {
      const FeUserInput& tap = taps->inputs[t];
      if (!samePosition(observed[t].pos, tap.pos) || observed[t].preciseChar != tap.preciseChar) {
        same = false;
        break;
      }
    }
  }
  if (same) return;
  ws->observedTaps.resize(static_cast<size_t>(T));
  for (int t = 0; t < T; ++t) ws->observedTaps[t] = {taps->inputs[t].pos, taps->inputs[t].preciseChar};
  ws->observedAspectRatio = aspectRatio;
  ws->tapsValid = true;
  ++ws->generation;
  ws->rowValues.clear();
}

// The sources of target l (before the end state) of a word of ordinary characters whose steps,
// additions and stays all have a non-zero probability: state 2m + 1 (character m) comes from the
// addition-start when m <= 2 and from the characters and additions up to three characters back;
// state 2m + 2 (the addition after character m) from the characters up to three back, its own
// character and itself. Writes them to `out` (at most 6) and answers their number.
int regularSources(int l, int* out) {
  int n = 0;
  const int m = (l - 1) / 2;
  if (l == 0) {
    out[n++] = 0;
  } else if (l % 2 == 1) {
    for (int k = std::max(0, 2 * m - 5); k <= 2 * m; ++k) out[n++] = k;
  } else {
    for (int k = 2 * m - 5; k <= 2 * m - 1; k += 2) {
      if (k >= 1) out[n++] = k;
    }
    out[n++] = 2 * m + 1;
    out[n++] = 2 * m + 2;
  }
  return n;
}

bool hasRegularSources(const FeHMMWorkspace::Model& m, int S) {
  if (S < 8 || S % 2 != 0) return false;
  for (int l = 0; l < S - 1; ++l) {
    int expected[6];
    const int n = regularSources(l, expected);
    if (m.inStart[l + 1] - m.inStart[l] != n) return false;
    for (int i = 0; i < n; ++i) {
      if (m.inSource[m.inStart[l] + i] != expected[i]) return false;
    }
  }
  return true;
}

// Transitions depend only on the states, so each row is computed and normalised once per model
// rather than once per tap. A row whose raw sum is at most 0.001 is used raw. Only the band of
// non-zero entries is stored: a handful per state, so long words stay linear. The evaluation
// reads them by target, each target's sources in increasing order, so that every forward value
// is summed in the same order as by source.
void buildModel(FeHMMWorkspace* ws, FeHMMWorkspace::Model* m, const FeHMMParams* params, const FeHMMState* states,
                int S) {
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
  const int E = static_cast<int>(ws->target.size());
  ws->rowStart[S] = E;

  m->inStart.assign(static_cast<size_t>(S + 1), 0);
  for (int e = 0; e < E; ++e) ++m->inStart[ws->target[e] + 1];
  for (int l = 0; l < S; ++l) m->inStart[l + 1] += m->inStart[l];
  ensureSize(m->inSource, E);
  ensureSize(m->inWeight, E);
  ensureSize(ws->nextIn, S);
  for (int l = 0; l < S; ++l) ws->nextIn[l] = m->inStart[l];
  m->weightsFinite = true;
  for (int k = 0; k < S; ++k) {
    for (int e = ws->rowStart[k]; e < ws->rowStart[k + 1]; ++e) {
      const int slot = ws->nextIn[ws->target[e]]++;
      m->inSource[slot] = k;
      m->inWeight[slot] = ws->weight[e];
      m->weightsFinite = m->weightsFinite && std::isfinite(ws->weight[e]);
    }
  }

  m->regular = hasRegularSources(*m, S);
  m->lastIsSink = ws->rowStart[S - 1] == ws->rowStart[S];

  ensureSize(m->initial, S);
  float sumP = 0.0f;
  for (int s = 0; s < S; ++s) {
    m->initial[s] = initialProb(params, &states[s]);
    sumP += m->initial[s];
  }
  FE_ASSERT(sumP > 0);
  for (int s = 0; s < S; ++s) m->initial[s] /= sumP;
  m->valid = true;
}

// The model of arbitrary states: everything initialProb and transitionProb read of them.
void prepareStatesModel(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S) {
  ws->model = &ws->otherModel;
  bool same = ws->shape == FeHMMWorkspace::Shape::States && static_cast<int>(ws->shapeStates.size()) == 4 * S;
  for (int k = 0; same && k < S; ++k) {
    const int* key = &ws->shapeStates[4 * static_cast<size_t>(k)];
    same = key[0] == states[k].type && key[1] == states[k].charIndex && key[2] == states[k].omitIndex &&
           key[3] == static_cast<int>(states[k].leadingOmittable);
  }
  if (same) return;
  buildModel(ws, &ws->otherModel, params, states, S);
  ws->shapeStates.resize(4 * static_cast<size_t>(S));
  for (int k = 0; k < S; ++k) {
    int* key = &ws->shapeStates[4 * static_cast<size_t>(k)];
    key[0] = states[k].type;
    key[1] = states[k].charIndex;
    key[2] = states[k].omitIndex;
    key[3] = states[k].leadingOmittable;
  }
  ws->shape = FeHMMWorkspace::Shape::States;
}

constexpr size_t kMaxRowValues = 1 << 20;
// Longer plain words share the model of words with omittables.
constexpr int kMaxPlainModelLength = 64;

// Starts the observations of one evaluation.
void beginObservations(FeHMMWorkspace* ws) {
  ++ws->evaluation;
  ws->usedRows.clear();
  ws->privateRows.clear();
  // Private rows stay until the taps change; a long run of them on one tap set starts afresh.
  if (ws->rowValues.size() > kMaxRowValues) {
    ++ws->generation;
    ws->rowValues.clear();
  }
  ws->minFilled = INT_MAX;
}

// The offset in rowValues of the observations for a state of this type, code point and key
// position (feHMMPObs is pure: they give the same values, and only a character's observation reads
// the position), made current for this evaluation.
int rowForSlow(FeHMMWorkspace* ws, int type, int codePoint, const FePosition& pos, int T) {
  int* slot = nullptr;
  if (type >= 0 && type < static_cast<int>(ws->asciiRows.size()) && codePoint >= 0 && codePoint < 128) {
    slot = &ws->asciiRows[type][codePoint];
  } else {
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 32) | static_cast<uint32_t>(codePoint);
    slot = &ws->otherRows.try_emplace(key, -1).first->second;
  }
  if (*slot < 0) {
    *slot = static_cast<int>(ws->rows.size());
    ws->rows.push_back({});
  }
  const int index = *slot;
  FeHMMWorkspace::Row& row = ws->rows[index];
  if (row.generation != ws->generation) {
    row.generation = ws->generation;
    row.offset = static_cast<int>(ws->rowValues.size());
    ws->rowValues.resize(ws->rowValues.size() + T + 1);
    row.model = {};
    row.model.type = type;
    row.model.codePoint = codePoint;
    row.model.pos = pos;
    row.filled = 0;
  } else if (type == FE_HMM_CHARACTER && !samePosition(row.model.pos, pos)) {
    if (row.evaluation == ws->evaluation) {
      FeHMMWorkspace::Row own = row;
      own.model.pos = pos;
      own.offset = static_cast<int>(ws->rowValues.size());
      own.filled = 0;
      ws->rowValues.resize(ws->rowValues.size() + T + 1);
      ws->privateRows.push_back(own);
      ws->usedRows.push_back(-static_cast<int>(ws->privateRows.size()));
      ws->minFilled = 0;
      return own.offset;
    }
    row.model.pos = pos;
    row.filled = 0;
  }
  if (row.evaluation != ws->evaluation) {
    row.evaluation = ws->evaluation;
    ws->usedRows.push_back(index);
    if (row.filled < ws->minFilled) ws->minFilled = row.filled;
  }
  return row.offset;
}

// The same, answering at once for a row of this tap set already at this position.
inline int rowFor(FeHMMWorkspace* ws, int type, int codePoint, const FePosition& pos, int T) {
  if (type >= 0 && type < static_cast<int>(ws->asciiRows.size()) && codePoint >= 0 && codePoint < 128) {
    const int index = ws->asciiRows[type][codePoint];
    if (index >= 0) {
      FeHMMWorkspace::Row& row = ws->rows[index];
      if (row.generation == ws->generation && (type != FE_HMM_CHARACTER || samePosition(row.model.pos, pos))) {
        if (row.evaluation != ws->evaluation) {
          row.evaluation = ws->evaluation;
          ws->usedRows.push_back(index);
          if (row.filled < ws->minFilled) ws->minFilled = row.filled;
        }
        return row.offset;
      }
    }
  }
  return rowForSlow(ws, type, codePoint, pos, T);
}

// Fills the entries [filled, upTo) of every row of this evaluation.
void extendRows(FeHMMWorkspace* ws, const FeHMMParams* params, const FeUserInputGroup* taps, int T, int upTo,
                float aspectRatio) {
  for (const int ref : ws->usedRows) {
    FeHMMWorkspace::Row& row = ref >= 0 ? ws->rows[ref] : ws->privateRows[-1 - ref];
    float* values = ws->rowValues.data() + row.offset;
    for (; row.filled < upTo; ++row.filled) {
      values[row.filled] = row.filled < T ? feHMMPObs(params, &row.model, &taps->inputs[row.filled], aspectRatio)
                                          : (row.model.type == FE_HMM_END ? 1.0f : 0.0f);
    }
  }
  ws->minFilled = upTo;
}

// The forward value a target collects from its sources before its observation: the sum from 0
// of alpha(k) * a(k, l) in increasing k. Valid when every weight is finite: a source whose alpha
// is 0 then adds exactly 0, as if it were left out.
inline float collect(const float* alpha, const int* source, const float* weight, int begin, int end) {
  float sum = 0.0f;
  const int n = end - begin;
  if (n > 8) {
    for (int e = begin; e < end; ++e) sum += alpha[source[e]] * weight[e];
    return sum;
  }
  source += end;
  weight += end;
  switch (n) {
    case 8:
      sum += alpha[source[-8]] * weight[-8];
      [[fallthrough]];
    case 7:
      sum += alpha[source[-7]] * weight[-7];
      [[fallthrough]];
    case 6:
      sum += alpha[source[-6]] * weight[-6];
      [[fallthrough]];
    case 5:
      sum += alpha[source[-5]] * weight[-5];
      [[fallthrough]];
    case 4:
      sum += alpha[source[-4]] * weight[-4];
      [[fallthrough]];
    case 3:
      sum += alpha[source[-3]] * weight[-3];
      [[fallthrough]];
    case 2:
      sum += alpha[source[-2]] * weight[-2];
      [[fallthrough]];
    case 1:
      sum += alpha[source[-1]] * weight[-1];
      [[fallthrough]];
    default:
      break;
  }
  return sum;
}

// The general form: unreachable sources are left out (a weight may be infinite or NaN), and the
// Viterbi value and back-pointer are found when `delta` is given. Strictly greater: among equal
// candidates the lowest source wins.
inline float collectGeneral(const float* alpha, const float* delta, const int* source, const float* weight, int begin,
                            int end, float* outDelta, int* outPsi) {
  float sum = 0.0f;
  float bestDelta = 0.0f;
  int bestSource = 0;
  for (int e = begin; e < end; ++e) {
    const int k = source[e];
    if (alpha[k] == 0.0f && (delta == nullptr || delta[k] == 0.0f)) continue;
    sum += alpha[k] * weight[e];
    if (delta != nullptr) {
      const float candidate = delta[k] * weight[e];
      if (candidate > bestDelta) {
        bestDelta = candidate;
        bestSource = k;
      }
    }
  }
  if (delta != nullptr) {
    *outDelta = bestDelta;
    *outPsi = bestSource;
  }
  return sum;
}

// One column of a regular model (hasRegularSources) up to the state before the end: the sums of
// collect() over the same sources in the same order, with the sources known. `put` takes each
// target and its sum.
template <typename Put>
inline void regularColumn(const float* a, const float* w, int S, Put&& put) {
  float x = 0.0f;
  x += a[0] * w[0];
  put(0, x);
  x = 0.0f;
  x += a[0] * w[1];
  put(1, x);
  x = 0.0f;
  x += a[1] * w[2];
  x += a[2] * w[3];
  put(2, x);
  x = 0.0f;
  x += a[0] * w[4];
  x += a[1] * w[5];
  x += a[2] * w[6];
  put(3, x);
  x = 0.0f;
  x += a[1] * w[7];
  x += a[3] * w[8];
  x += a[4] * w[9];
  put(4, x);
  x = 0.0f;
  x += a[0] * w[10];
  x += a[1] * w[11];
  x += a[2] * w[12];
  x += a[3] * w[13];
  x += a[4] * w[14];
  put(5, x);
  x = 0.0f;
  x += a[1] * w[15];
  x += a[3] * w[16];
  x += a[5] * w[17];
  x += a[6] * w[18];
  put(6, x);
  w += 19;
  // Character m at c = 2m + 1 and its addition: sources from character m - 3 at c - 6 on.
  for (int c = 7; c < S - 1; c += 2, w += 11) {
    const float* b = a + c - 6;
    float y = 0.0f;
    y += b[0] * w[0];
    y += b[1] * w[1];
    y += b[2] * w[2];
    y += b[3] * w[3];
    y += b[4] * w[4];
    y += b[5] * w[5];
    put(c, y);
    float z = 0.0f;
    z += b[0] * w[6];
    z += b[2] * w[7];
    z += b[4] * w[8];
    z += b[6] * w[9];
    z += b[7] * w[10];
    put(c + 1, z);
  }
}

// The forward pass over the workspace's model and observation rows: false when it stopped early
// (`*out` is then -1, or 0 for a likelihood that is 0), else true with the likelihood. In the
// extra column only the end states and the last state are computed: every other value there is
// 0 times a sum, which can raise neither the column's maximum nor the result, and only the last
// state's back-pointer is followed.
template <bool kGeneral>
bool forward(FeHMMWorkspace* ws, const FeHMMParams* params, const FeUserInputGroup* taps, int S, bool wantPath,
             float minProb, float aspectRatio, float* out) {
  const int T = taps != nullptr ? taps->count : 0;
  const float* values = ws->rowValues.data();
  const int* obsAt = ws->obs.data();
  auto obs = [&](int s, int t) { return values[obsAt[s] + t]; };
  const FeHMMWorkspace::Model& model = *ws->model;
  const int* inStart = model.inStart.data();
  const int* inSource = model.inSource.data();
  const float* inWeight = model.inWeight.data();
  float* alpha = ws->alpha.data();
  float* alphaNext = ws->alphaNext.data();
  float* delta = wantPath ? ws->delta.data() : nullptr;
  float* deltaNext = wantPath ? ws->deltaNext.data() : nullptr;
  *out = -1.0f;

  // Column 0: normalised initial probabilities times the first observation.
  if (ws->minFilled < 1) extendRows(ws, params, taps, T, 1, aspectRatio);
  const float* initial = model.initial.data();
  float best = 0.0f;
  for (int s = 0; s < S; ++s) {
    const float a = initial[s] * obs(s, 0);
    alpha[s] = a;
    if (wantPath) {
      delta[s] = a;
      ws->psi[s] = 0;
    }
    if (a > best) best = a;
  }
  if (best < minProb) return false;

  for (int t = 1; t <= T; ++t) {
    if (t >= ws->minFilled) extendRows(ws, params, taps, T, t + 1, aspectRatio);
    int* psi = wantPath ? &ws->psi[static_cast<size_t>(t) * S] : nullptr;
    best = 0.0f;
    auto target = [&](int l, float o) {
      float v;
      if (kGeneral) {
        float d = 0.0f;
        v = collectGeneral(alpha, delta, inSource, inWeight, inStart[l], inStart[l + 1], &d,
                           wantPath ? &psi[l] : nullptr);
        if (wantPath) deltaNext[l] = d * o;
      } else {
        v = collect(alpha, inSource, inWeight, inStart[l], inStart[l + 1]);
      }
      v *= o;
      alphaNext[l] = v;
      if (v > best) best = v;
    };
    // A last state that leads nowhere and is not observed in this column cannot change the
    // column's maximum, and its value is read only after the extra column, which computes it.
    const bool skipLast = !kGeneral && t < T && model.lastIsSink && obs(S - 1, t) == 0.0f;
    if (t == T) {
      if (!ws->onlyLastEnds) {
        for (int l = 0; l < S - 1; ++l) {
          if (obs(l, t) != 0.0f) target(l, obs(l, t));
        }
      }
    } else if (!kGeneral && model.regular) {
      regularColumn(alpha, inWeight, S, [&](int l, float sum) {
        const float v = sum * obs(l, t);
        alphaNext[l] = v;
        if (v > best) best = v;
      });
    } else {
      for (int l = 0; l < S - 1; ++l) target(l, obs(l, t));
    }
    if (!skipLast) target(S - 1, obs(S - 1, t));
    std::swap(alpha, alphaNext);
    std::swap(delta, deltaNext);
    if (best < minProb) return false;
    // Every later column is 0 too: the likelihood is 0 (a long reading underflows early).
    if (best == 0.0f && !wantPath) {
      *out = 0.0f;
      return false;
    }
  }
  *out = alpha[S - 1];
  return true;
}

// The forward pass over the observations bound to the states; with a path, follows it back
// through `states`.
float evaluateBound(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S,
                    const FeUserInputGroup* taps, FeHMMState** outPath, int* outPathLength, float minProb,
                    float aspectRatio) {
  const int T = taps != nullptr ? taps->count : 0;
  const bool wantPath = outPath != nullptr;
  ensureSize(ws->alpha, S);
  ensureSize(ws->alphaNext, S);
  if (wantPath) {
    ensureSize(ws->delta, S);
    ensureSize(ws->deltaNext, S);
    ensureSize(ws->psi, static_cast<size_t>(T + 1) * S);
  }
  float likelihood = -1.0f;
  const bool complete = wantPath || !ws->model->weightsFinite
                            ? forward<true>(ws, params, taps, S, wantPath, minProb, aspectRatio, &likelihood)
                            : forward<false>(ws, params, taps, S, false, minProb, aspectRatio, &likelihood);
  if (complete && wantPath) {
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

// The evaluation of the word whose n chunks are in the workspace's chunk buffers.
float evaluateChunks(FeHMMWorkspace* ws, const FeHMMParams* params, int n, const FeUserInputGroup* taps,
                     FeHMMState** outPath, int* outPathLength, float minProb, float aspectRatio) {
  const int S = feHMMStateCount(n);
  const int T = taps != nullptr ? taps->count : 0;
  const int* codePoints = ws->chunkCodePoints.data();
  const FePosition* positions = ws->chunkPositions.data();
  prepareParams(ws, params);
  prepareTaps(ws, taps, aspectRatio);

  // The same rows as the states would find: addition-start, each character, the additions after
  // them (all alike) and the end.
  beginObservations(ws);
  const int additionRow = rowFor(ws, FE_HMM_ADDITION, 0, FE_POSITION_NOT_ON_LAYOUT, T);
  ensureSize(ws->obs, S);
  ensureSize(ws->chunkOmittable, n);
  int* obs = ws->obs.data();
  uint8_t* omittable = ws->chunkOmittable.data();
  obs[0] = rowFor(ws, FE_HMM_ADDITION_START, 0, FE_POSITION_NOT_ON_LAYOUT, T);
  bool plain = true;
  for (int j = 0; j < n; ++j) {
    const bool omit = isOmittable(codePoints[j]);
    omittable[j] = omit ? 1 : 0;
    plain = plain && !omit;
    obs[2 * j + 1] = rowFor(ws, omit ? FE_HMM_OMITTABLE_CHARACTER : FE_HMM_CHARACTER, codePoints[j], positions[j], T);
    obs[2 * j + 2] = additionRow;
  }
  obs[S - 1] = rowFor(ws, FE_HMM_END, 0, FE_POSITION_NOT_ON_LAYOUT, T);

  FeHMMWorkspace::Model* model = nullptr;
  if (plain && n <= kMaxPlainModelLength) {
    if (static_cast<int>(ws->plainModels.size()) <= n) ws->plainModels.resize(static_cast<size_t>(n) + 1);
    model = &ws->plainModels[n];
  } else {
    model = &ws->otherModel;
    if (!(ws->shape == FeHMMWorkspace::Shape::Chunks && static_cast<int>(ws->shapeOmittable.size()) == n &&
          std::memcmp(ws->shapeOmittable.data(), omittable, static_cast<size_t>(n)) == 0)) {
      model->valid = false;
      ws->shapeOmittable.assign(omittable, omittable + n);
      ws->shape = FeHMMWorkspace::Shape::Chunks;
    }
  }
  ws->model = model;
  if (!model->valid || outPath != nullptr) {
    ensureSize(ws->states, S);
    feHMMBuildStates(codePoints, positions, ws->chunkOnLayout.data(), n, ws->states.data());
    if (!model->valid) buildModel(ws, model, params, ws->states.data(), S);
  }
  ws->onlyLastEnds = true;
  return evaluateBound(ws, params, ws->states.data(), S, taps, outPath, outPathLength, minProb, aspectRatio);
}
}  // namespace

float feHMMEvaluateStates(FeHMMWorkspace* ws, const FeHMMParams* params, const FeHMMState* states, int S,
                          const FeUserInputGroup* taps, FeHMMState** outPath, int* outPathLength, float minProb,
                          float aspectRatio) {
  FE_ASSERT(S >= 2);
  clearPath(outPath, outPathLength);
  const int T = taps != nullptr ? taps->count : 0;
  prepareParams(ws, params);
  prepareTaps(ws, taps, aspectRatio);
  prepareStatesModel(ws, params, states, S);
  beginObservations(ws);
  ensureSize(ws->obs, S);
  for (int s = 0; s < S; ++s) ws->obs[s] = rowFor(ws, states[s].type, states[s].codePoint, states[s].pos, T);
  ws->onlyLastEnds = true;
  for (int s = 0; s < S - 1; ++s) ws->onlyLastEnds = ws->onlyLastEnds && states[s].type != FE_HMM_END;
  return evaluateBound(ws, params, states, S, taps, outPath, outPathLength, minProb, aspectRatio);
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
  ensureSize(ws->chunkCodePoints, length);
  ensureSize(ws->chunkPositions, length);
  ensureSize(ws->chunkOnLayout, length);
  bool upper = false;
  for (size_t j = 0; j < length; ++j) {
    const unsigned char c = static_cast<unsigned char>(word[j]);
    if (c < 0x20 || c > 0x7e) return false;
    const bool capital = c >= 'A' && c <= 'Z';
    upper = upper || capital;
    const int lower = capital ? c + ('a' - 'A') : c;
    ws->chunkCodePoints[j] = lower;
    const FePositionedGlyph* glyph = feKeyboardLayoutAsciiGlyph(layout, lower);
    ws->chunkPositions[j] = glyph != nullptr ? glyph->pos : FE_POSITION_NOT_ON_LAYOUT;
    ws->chunkOnLayout[j] = glyph != nullptr ? 1 : 0;
  }
  if (upper && asciiLowerCaseDiffers(layout->language)) return false;
  *n = static_cast<int>(length);
  return true;
}
}  // namespace

// What asciiChunks reads the same in every case of a word's letters.
bool feHMMReadsAsciiLowerCase(const FeKeyboardLayout* layout) {
  return layout->transliterator == nullptr && !asciiLowerCaseDiffers(layout->language);
}

bool feHMMIsPrintableAscii(const char* word) {
  for (const char* p = word; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

float feHMMEvaluateWithWorkspace(FeHMMWorkspace* ws, const FeHMMParams* params, const FeUserInputGroup* taps,
                                 const FeKeyboardLayout* layout, const char* word, FeHMMState** outPath,
                                 int* outPathLength, float minProb, float aspectRatio) {
  clearPath(outPath, outPathLength);
  int ascii = 0;
  if (asciiChunks(ws, word, layout, &ascii)) {
    if (ascii == 0) return 0.0f;
    return evaluateChunks(ws, params, ascii, taps, outPath, outPathLength, minProb, aspectRatio);
  }
  FePositionedChunkedString* chunks = fePositionChunkString(word, layout);
  if (chunks == nullptr) return 0.0f;
  const int n = chunks->chunked->count;
  if (n == 0) {
    fePositionedChunkedStringFree(&chunks);
    return 0.0f;
  }
  ensureSize(ws->chunkCodePoints, n);
  ensureSize(ws->chunkPositions, n);
  ensureSize(ws->chunkOnLayout, n);
  for (int j = 0; j < n; ++j) {
    ws->chunkCodePoints[j] = chunkCodePoint(chunks, j);
    ws->chunkPositions[j] = chunks->positioned[j].pos;
    ws->chunkOnLayout[j] = chunks->onLayout[j];
  }
  fePositionedChunkedStringFree(&chunks);
  return evaluateChunks(ws, params, n, taps, outPath, outPathLength, minProb, aspectRatio);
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
