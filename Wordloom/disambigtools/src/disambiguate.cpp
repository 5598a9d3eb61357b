#include "disambiguate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "feerror.h"
#include "hmm.h"
#include "layout.h"
#include "scoring.h"
#include "unigram.h"
#include "util.h"
#include "vocab.h"

// ---------------------------------------------------------------------------------------------
// Budget

int64_t feThreadCPUTimeMicros(void) {
  timespec now = {};
  const int rc = clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  FE_ASSERT(rc == 0);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

namespace {

constexpr int kMaxIterations = 3;
constexpr float kRadiusGrowth = 1.5f;
constexpr int kMaxSpacePairs = 10;
constexpr float kEmojiScoreFactor = 0.999f;
// Only the last three words before the candidate reach the language model (4-grams at most).
constexpr int kHistoryWords = 3;
// Longer literal readings are not scored (0): their likelihood underflows to 0 long before, and
// the tap model's cost grows with taps times letters, which a held-down key would make huge.
constexpr int kMaxScoredLiteralTaps = 256;

// Reading the thread's processor clock is a system call (about 0.7 µs, a sixth of scoring a
// candidate): a search reads it on every 64th check only, and so may run 63 checks (a fraction of
// a millisecond) past its budget.
constexpr int kChecksPerClockRead = 64;

struct DeadlineClock {
  int64_t lastRead = 0;
  int checksSinceRead = 0;
};
thread_local DeadlineClock deadlineClock;

void startDeadlineClock(int64_t now) { deadlineClock = {now, 0}; }

bool pastDeadline(int64_t deadline) {
  if (deadline < 0 || deadlineClock.lastRead >= deadline) return true;
  if (++deadlineClock.checksSinceRead < kChecksPerClockRead) return false;
  startDeadlineClock(feThreadCPUTimeMicros());
  return deadlineClock.lastRead >= deadline;
}

bool terminated(const FeDisambiguator* engine) { return engine->terminate.load(std::memory_order_relaxed); }

bool mustStop(const FeDisambiguator* engine, int64_t deadline) { return terminated(engine) || pastDeadline(deadline); }

void insertOrFree(FeDisambiguatorResults* results, FeDisambiguatorResult* result) {
  FeDisambiguatorResult* dropped = feInsertSortedDisambiguatorResult(results, result);
  feDisambiguatorResultFree(&dropped);
}

// The vocabulary's entry of a candidate id, or NULL when it is missing or not a live word.
const FeVocabEntry* liveCachedEntry(FeLanguageModule* module, int32_t wordId) {
  const FeVocabEntry* entry = feVocabLookupCached(module->vocab, wordId);
  // Both flag bits end a candidate: bit 0 marks a forgotten word (never cached as an entry) and
  // bit 1 a row that is never a word ("<s>", "</s>"); a word is live only when neither is set.
  return entry != nullptr && !feVocabIsNotUnigram(entry->flags) ? entry : nullptr;
}

// A copy of the entry of a candidate id, or NULL when it is missing or not a live word.
FeVocabEntry* liveEntry(FeLanguageModule* module, int32_t wordId) {
  const FeVocabEntry* entry = liveCachedEntry(module, wordId);
  return entry != nullptr ? feVocabEntryClone(entry) : nullptr;
}

// The entry of a candidate id fitted to the taps, or NULL when it is missing, not a live word,
// or does not fit them.
FeVocabEntry* fittedEntry(FeLanguageModule* module, int32_t wordId, const FeUserInputGroup* taps) {
  FeVocabEntry* entry = liveEntry(module, wordId);
  if (entry != nullptr && !reconcileModifiersAndPreciseChars(module, entry, taps)) feVocabEntryFree(&entry);
  return entry;
}

bool isAscii(const char* text) {
  for (const char* p = text; *p != 0; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

// What fitting an ASCII word to these taps may change: nothing (or it rejects the word) when no tap
// names a character and none is shifted; only the case of letters when taps are shifted too.
enum class AsciiFitting { KeepsText, ChangesCase, MayChangeText };

AsciiFitting asciiFitting(const FeUserInputGroup* taps) {
  if (taps == nullptr || taps->count == 0) return AsciiFitting::MayChangeText;
  bool shifted = false;
  for (int k = 0; k < taps->count; ++k) {
    if (taps->inputs[k].preciseChar != 0) return AsciiFitting::MayChangeText;
    shifted = shifted || taps->inputs[k].modifier.shifted != 0;
  }
  return shifted ? AsciiFitting::ChangesCase : AsciiFitting::KeepsText;
}

// An entry fitted to the taps in a text buffer kept from one candidate to the next, so that only
// the candidates that enter the list are copied.
class FittingEntry {
 public:
  FittingEntry() = default;
  FittingEntry(const FittingEntry&) = delete;
  FittingEntry& operator=(const FittingEntry&) = delete;
  ~FittingEntry() { std::free(entry_.text); }

  // The entry fitted to the taps (valid until the next call), or NULL when it does not fit.
  FeVocabEntry* fit(FeLanguageModule* module, const FeVocabEntry& from, const FeUserInputGroup* taps) {
    const size_t size = std::strlen(from.text) + 1;
    if (size > capacity_) {
      std::free(entry_.text);
      entry_.text = static_cast<char*>(feMalloc(size));
      capacity_ = size;
    }
    char* text = entry_.text;
    entry_ = from;
    entry_.text = text;
    std::memcpy(text, from.text, size);
    const bool fits = reconcileModifiersAndPreciseChars(module, &entry_, taps);
    // A fitting that changes the text's form puts a new text in place of the buffer.
    if (entry_.text != text) capacity_ = entry_.text != nullptr ? std::strlen(entry_.text) + 1 : 0;
    return fits ? &entry_ : nullptr;
  }

 private:
  FeVocabEntry entry_ = {};
  size_t capacity_ = 0;
};

// One scored candidate of a two-word reading.
struct SideCandidate {
  FeVocabEntry* entry;  // owned; NULL when rejected
  float score;
  float pW;
  float pEgivenW;
  float pEgivenW2;
};

// Scores a fitted candidate. With a bound (minScore > 0) a candidate whose score cannot reach it
// may be left with score 0 instead of its own: the tap models stop early for it. Every other
// score is the candidate's own, as without a bound.
void scoreCandidate(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params,
                    const FeUserInputGroup* taps, const FeNgram* history1, const FeNgram* history2, float minScore,
                    SideCandidate& c) {
  ++engine->candidatesEvaluated;
  const float t = params->tightWeight;
  FeDisambiguateParams copy = *params;
  const float minProb = minScore > 0.0f ? minScore : -1.0f;
  float s =
      evaluateProbability(module, taps, &copy, history1, history2, c.entry, &c.pW, &c.pEgivenW, minProb, &c.pEgivenW2);
  // A model that stopped counts 0 in the mix: unless every model stopped (the score is
  // below the bound), the score is taken again without one.
  const bool stopped1 = t < 1.0f && c.pEgivenW < 0.0f;
  const bool stopped2 = t > 0.0f && c.pEgivenW2 < 0.0f;
  const bool allStopped = (t >= 1.0f || stopped1) && (t <= 0.0f || stopped2);
  if (minProb > 0.0f && !allStopped && (stopped1 || stopped2)) {
    s = evaluateProbability(module, taps, &copy, history1, history2, c.entry, &c.pW, &c.pEgivenW, -1.0f, &c.pEgivenW2);
  }
  c.score = std::max(s, 0.0f);
}

// The scored candidates of one side of a split, kept so that a side paired twice (the left side,
// with the right side and with the side after a space tap) is scored once.
struct ScoredSide {
  const FeUserInputGroup* taps;
  const FeNgram* history1;
  const FeNgram* history2;
  const int32_t* ids;
  int n;
  std::vector<SideCandidate> candidates;
  bool complete = false;
  float bound = 0.0f;  // the bound the scores were taken against; 0 when none

  ScoredSide(const FeUserInputGroup* sideTaps, const FeNgram* h1, const FeNgram* h2, const int32_t* sideIds, int count)
      : taps(sideTaps), history1(h1), history2(h2), ids(sideIds), n(count) {}
  ScoredSide(const ScoredSide&) = delete;
  ScoredSide& operator=(const ScoredSide&) = delete;
  ~ScoredSide() {
    for (SideCandidate& c : candidates) feVocabEntryFree(&c.entry);
  }
};

// Brings every score of the side to what scoring against `minScore` (0: no bound) gives: a
// candidate may be left at 0 only when it cannot reach the bound. Scores taken against a lower
// bound hold for a higher one; against a higher bound, only the candidates left at 0 are scored
// again. False when stopped before the end.
bool scoreSide(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params, ScoredSide& side,
               float minScore, int64_t deadline) {
  const float bound = std::max(minScore, 0.0f);
  if (side.complete) {
    if (side.bound == 0.0f || (bound > 0.0f && bound >= side.bound)) return true;
    for (SideCandidate& c : side.candidates) {
      if (c.entry == nullptr || c.score > 0.0f) continue;
      if (mustStop(engine, deadline)) return false;
      scoreCandidate(engine, module, params, side.taps, side.history1, side.history2, bound, c);
    }
    side.bound = bound;
    return true;
  }
  for (SideCandidate& c : side.candidates) feVocabEntryFree(&c.entry);
  side.candidates.clear();
  side.candidates.reserve(side.n);
  for (int i = 0; i < side.n; ++i) {
    if (mustStop(engine, deadline)) return false;
    SideCandidate c = {fittedEntry(module, side.ids[i], side.taps), 0, 0, 0, 0};
    if (c.entry != nullptr) {
      scoreCandidate(engine, module, params, side.taps, side.history1, side.history2, bound, c);
    }
    side.candidates.push_back(c);
  }
  side.complete = true;
  side.bound = bound;
  return true;
}

// The least score a side's candidate needs for a pair with a partner of at most `partnerMax` to
// enter a list whose weakest score is `weakest`; 0 (no bound) when the list takes any pair. A
// pair's score rounds three times (a relative error below 2e-7), so the bound is kept 1e-6 under
// the exact quotient: what it leaves out could not have entered the list.
float sideBound(float weakest, float partnerMax, float languageWeight, float spaceWeight) {
  const double denominator = static_cast<double>(partnerMax) * languageWeight * spaceWeight;
  // Scores near the smallest normal floats round with no relative bound: no pruning there.
  if (!(weakest > 1e-30f) || !(denominator > 0.0)) return 0.0f;
  const double bound = static_cast<double>(weakest) / denominator * (1.0 - 1e-6);
  return static_cast<float>(std::min(bound, static_cast<double>(std::numeric_limits<float>::max())));
}

float maxScore(const std::vector<SideCandidate>& side) {
  float best = 0.0f;
  for (const SideCandidate& c : side) best = std::max(best, c.score);
  return best;
}

// Indexes of a side sorted by descending score (stable, so equal scores keep the index order).
std::vector<FeIndexScoreTuple> rankSide(const std::vector<SideCandidate>& side) {
  std::vector<FeIndexScoreTuple> ranked(side.size());
  for (size_t i = 0; i < side.size(); ++i) {
    ranked[i] = {static_cast<int>(i), side[i].score};
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const FeIndexScoreTuple& a, const FeIndexScoreTuple& b) { return a.score > b.score; });
  return ranked;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Queries

int buildQuery(FeUserInputGroup* taps, const FeLanguageModule* module, float** out) {
  *out = nullptr;
  if (taps == nullptr || taps->count == 0) return 0;
  const bool is2d = module->layout->is2d;
  std::vector<float> query;
  query.reserve(static_cast<size_t>(taps->count) * (is2d ? 2 : 1));
  for (int k = 0; k < taps->count; ++k) {
    FeUserInput& tap = taps->inputs[k];
    if (tap.preciseChar != 0) {
      FePosition pos = FE_POSITION_NOT_ON_LAYOUT;
      const bool found = feKeyboardLayoutGetPosition(module->layout, tap.preciseChar, &pos);
      tap.pos = found ? pos : FE_POSITION_NOT_ON_LAYOUT;
      if (!found) continue;
    }
    query.push_back(tap.pos.x);
    if (is2d) query.push_back(tap.pos.is2d ? tap.pos.y : 0.5f);
  }
  if (query.empty()) return 0;
  *out = static_cast<float*>(feMalloc(sizeof(float) * query.size()));
  std::copy(query.begin(), query.end(), *out);
  return static_cast<int>(query.size());
}

// ---------------------------------------------------------------------------------------------
// Merging candidates

namespace {

// evaluateAndMergeTopResults over plain ids.
void scoreAndMerge(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params,
                   const FeUserInputGroup* taps, const FeNgram* history1, const FeNgram* history2,
                   FeDisambiguatorResults* results, const int32_t* ids, int nIds, float languageWeight,
                   int64_t deadline) {
  // A module the context rules out entirely (weight 0) can place nothing.
  if (nIds <= 0 || !(languageWeight > 0.0f)) return;
  feLazyExec(module->database, "BEGIN TRANSACTION");
  feVocabRevalidateCache(module->vocab);
  const char* language = feLanguageModuleLanguage(module);
  const AsciiFitting fittingOfAscii = asciiFitting(taps);
  const bool caseBlind = fittingOfAscii == AsciiFitting::ChangesCase && feHMMReadsAsciiLowerCase(module->layout);
  FittingEntry fitting;
  for (int i = 0; i < nIds; ++i) {
    if (mustStop(engine, deadline)) break;
    const FeVocabEntry* cached = liveCachedEntry(module, ids[i]);
    if (cached == nullptr) continue;
    ++engine->candidatesEvaluated;

    const bool full = results->count >= results->capacity && results->count > 0;
    const float minProb = full ? results->results[results->count - 1]->score / languageWeight : -1.0f;
    // The word probability needs neither the text nor its case: a word below the bound scores -1
    // whether it fits the taps or not, so it is passed over before the fitting.
    const float pW = languageModelEvaluate(module, params, cached, history1, history2);
    if (!(pW >= minProb)) continue;
    // Most candidates fall below the bound in the tap model. When the fitting would leave the
    // text as the tap model reads it (as it is, or in another case of letters the model does not
    // tell apart), the tap model reads the text as it is, and only a candidate that scores is
    // fitted (it may still not fit).
    const bool fitAfterwards = fittingOfAscii == AsciiFitting::KeepsText
                                   ? isAscii(cached->text)
                                   : caseBlind && feHMMIsPrintableAscii(cached->text);
    FeVocabEntry* entry = nullptr;
    if (!fitAfterwards) {
      entry = fitting.fit(module, *cached, taps);
      if (entry == nullptr) continue;
    }
    float pEgivenW = 0, pEgivenW2 = 0;
    const float score = evaluateProbabilityGivenPW(module, taps, params, fitAfterwards ? cached : entry, pW, &pEgivenW,
                                                   minProb, &pEgivenW2) *
                        languageWeight;
    if (!(score > 0.0f)) continue;
    if (fitAfterwards) {
      entry = fitting.fit(module, *cached, taps);
      if (entry == nullptr) continue;
    }
    FeDisambiguatorResult* result = feDisambiguatorResultCreate(feVocabEntryClone(entry), score, language);
    result->pW = pW;
    result->pEgivenW = pEgivenW;
    result->pEgivenW2 = pEgivenW2;
    insertOrFree(results, result);
  }
  feEndInterruptibleTransaction(module->database);
}

std::vector<int32_t> idsOf(FeUnigramResult* const* results, int n) {
  std::vector<int32_t> ids(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) ids[i] = results[i]->wordId;
  return ids;
}

}  // namespace

void evaluateAndMergeTopResults(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params,
                                const FeUserInputGroup* taps, const FeNgram* history1, const FeNgram* history2,
                                FeDisambiguatorResults* results, FeUnigramResult* const* ids, int nIds,
                                float languageWeight, int64_t deadline) {
  const std::vector<int32_t> plain = idsOf(ids, nIds);
  scoreAndMerge(engine, module, params, taps, history1, history2, results, plain.data(), nIds, languageWeight,
                deadline);
}

namespace {

// evaluateAndMergeTopResultsSpace on sides whose scores may have been taken already.
void mergeSpacePairs(FeDisambiguator* engine, FeLanguageModule* module, const FeDisambiguateParams* params,
                     FeDisambiguatorResults* results, float spaceWeight, float languageWeight, int64_t deadline,
                     ScoredSide& leftSide, ScoredSide& rightSide, int maxPairs) {
  if (leftSide.n <= 0 || rightSide.n <= 0) return;
  feLazyExec(module->database, "BEGIN TRANSACTION");
  feVocabRevalidateCache(module->vocab);
  // A pair enters a full list only when it beats the list's weakest score, which only rises: the
  // side with fewer candidates is scored in full, and the other against the bound that its best
  // score sets. Candidates of the bounded side that cannot reach it (score 0 here) rank after
  // every one that can; the walk below reaches them only where no pair could enter any more, so
  // the pairs merged are those of the unbounded scores.
  const bool full = results->count >= results->capacity && results->count > 0;
  const float weakest = full ? results->results[results->count - 1]->score : 0.0f;
  bool scored;
  if (leftSide.n <= rightSide.n) {
    scored = scoreSide(engine, module, params, leftSide, 0.0f, deadline);
    scored =
        scored && scoreSide(engine, module, params, rightSide,
                            sideBound(weakest, maxScore(leftSide.candidates), languageWeight, spaceWeight), deadline);
  } else {
    scored = scoreSide(engine, module, params, rightSide, 0.0f, deadline);
    scored =
        scored && scoreSide(engine, module, params, leftSide,
                            sideBound(weakest, maxScore(rightSide.candidates), languageWeight, spaceWeight), deadline);
  }
  if (scored) {
    const std::vector<SideCandidate>& left = leftSide.candidates;
    const std::vector<SideCandidate>& right = rightSide.candidates;
    const std::vector<FeIndexScoreTuple> l = rankSide(left);
    const std::vector<FeIndexScoreTuple> r = rankSide(right);
    const int nl = static_cast<int>(l.size());
    const int nr = static_cast<int>(r.size());
    const char* language = feLanguageModuleLanguage(module);
    int a = 0;
    int b = 0;
    for (int pairs = 0; pairs < maxPairs; ++pairs) {
      if (mustStop(engine, deadline)) break;
      const SideCandidate& lc = left[l[a].index];
      const SideCandidate& rc = right[r[b].index];
      const float score = rc.score * lc.score * languageWeight * spaceWeight;
      if (lc.entry != nullptr && rc.entry != nullptr && score > 0.0f) {
        const std::string text = std::string(lc.entry->text) + " " + rc.entry->text;
        FeDisambiguatorResult* result =
            feDisambiguatorResultCreate(feVocabEntryFromText(text.c_str()), score, language);
        result->pW = lc.pW * rc.pW;
        result->pEgivenW = lc.pEgivenW * rc.pEgivenW;
        result->pEgivenW2 = lc.pEgivenW2 * rc.pEgivenW2;
        insertOrFree(results, result);
      }
      // Step towards the better of the two neighbouring pairs.
      const float down = a + 1 < nl ? l[a + 1].score * r[b].score : -1.0f;
      const float across = b + 1 < nr ? l[a].score * r[b + 1].score : -1.0f;
      if (a + 1 >= nl && b + 1 >= nr) break;
      if (down > across) {
        ++a;
      } else if (b + 1 < nr) {
        ++b;
      } else {
        ++a;
      }
    }
  }
  feEndInterruptibleTransaction(module->database);
}

}  // namespace

void evaluateAndMergeTopResultsSpace(FeDisambiguator* engine, FeLanguageModule* module,
                                     const FeDisambiguateParams* params, const FeUserInputGroup* leftTaps,
                                     const FeUserInputGroup* rightTaps, const FeNgram* history1,
                                     const FeNgram* history2, FeDisambiguatorResults* results, float spaceWeight,
                                     float languageWeight, int64_t deadline, FeUnigramResult* const* leftIds, int nLeft,
                                     FeUnigramResult* const* rightIds, int nRight, int maxPairs) {
  const std::vector<int32_t> leftPlain = idsOf(leftIds, nLeft);
  const std::vector<int32_t> rightPlain = idsOf(rightIds, nRight);
  ScoredSide left(leftTaps, history1, history2, leftPlain.data(), nLeft);
  ScoredSide right(rightTaps, nullptr, nullptr, rightPlain.data(), nRight);
  mergeSpacePairs(engine, module, params, results, spaceWeight, languageWeight, deadline, left, right, maxPairs);
}

// ---------------------------------------------------------------------------------------------
// The search

namespace {

// What the search keeps per language module.
struct ModuleSearch {
  FeLanguageModule* module;
  // The module's own copy of the taps: its query writes the module's key positions into the
  // precise taps, and each module's tap model must see its own layout's.
  FeUserInputGroup* taps = nullptr;
  float* query = nullptr;
  int dimension = 0;
  float weight = 1.0f;
  FeNgram* history1 = nullptr;
  FeNgram* history2 = nullptr;  // NULL when equal to history1
  // Ids already scored against the whole tap group: every later pass finds them again, and a
  // second scoring could only repeat the first one's outcome.
  FeIdSet evaluated;
};

bool sameNgram(const FeNgram* a, const FeNgram* b) {
  if (a == nullptr || b == nullptr) return a == b;
  return a[0] == b[0] && memcmp(a, b, sizeof(FeNgram) * (a[0] + 1)) == 0;
}

// The shape queries cannot be stopped once started, and an edit query at depth 3 runs hundreds of
// box queries that open whole letter ranges. So that a search ends within its budget, a query is
// only started when its estimated cost fits in the time left. The estimate is the larger of the
// slowest rate per box query seen so far in this search, and, for a kind of query already run,
// its last cost scaled by the number of boxes and by kDepthGrowth for the letters opened deeper.
enum QueryKind { Cube, Substitution, Insertion, Deletion, QueryKinds };

class QueryPacer {
 public:
  explicit QueryPacer(int64_t deadline) : deadline_(deadline) {}

  bool fits(QueryKind kind, int64_t boxes) const {
    if (deadline_ < 0) return false;
    double needed = static_cast<double>(boxes) * microsPerBox_;
    const Last& last = last_[kind];
    if (last.boxes > 0) {
      needed =
          std::max(needed, last.micros * kDepthGrowth * static_cast<double>(boxes) / static_cast<double>(last.boxes));
    }
    return static_cast<double>(feThreadCPUTimeMicros()) + needed < static_cast<double>(deadline_);
  }

  // Times one query of the store; answers its result count.
  template <typename Query>
  int run(QueryKind kind, FeUnigramStore* store, Query query) {
    const int64_t boxesBefore = store->boxQueries;
    const int64_t start = feThreadCPUTimeMicros();
    const int n = query();
    const double micros = static_cast<double>(feThreadCPUTimeMicros() - start);
    const int64_t boxes = store->boxQueries - boxesBefore;
    if (boxes > 0) {
      microsPerBox_ = std::max(microsPerBox_, micros / static_cast<double>(boxes));
      last_[kind] = {micros, boxes};
    }
    return n;
  }

 private:
  static constexpr double kDepthGrowth = 8.0;
  struct Last {
    double micros = 0.0;
    int64_t boxes = 0;
  };
  int64_t deadline_;
  double microsPerBox_ = 0.0;
  Last last_[QueryKinds];
};

int64_t binomial(int n, int k) {
  if (k < 0 || k > n) return 0;
  k = std::min(k, n - k);
  double c = 1.0;
  for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
  return static_cast<int64_t>(c + 0.5);
}

// Box queries of each edit query over n letters (unigram.h).
int64_t substitutionBoxes(int n, int depth) { return binomial(n, std::min(depth, n)); }
int64_t insertionBoxes(int n, int depth) { return binomial(n + depth, n); }
int64_t deletionBoxes(int n, int depth) { return n - depth > 0 ? binomial(n, n - depth) : 0; }

// Scores the ids of one query that this search has not scored yet.
void mergeNew(FeDisambiguator* engine, ModuleSearch& m, const FeDisambiguateParams* params,
              const FeUserInputGroup* taps, FeDisambiguatorResults* results, const std::vector<int32_t>& ids,
              int64_t deadline) {
  std::vector<int32_t> fresh;
  fresh.reserve(ids.size());
  for (const int32_t id : ids) {
    if (m.evaluated.insert(id)) fresh.push_back(id);
  }
  scoreAndMerge(engine, m.module, params, taps, m.history1, m.history2, results, fresh.data(),
                static_cast<int>(fresh.size()), m.weight, deadline);
}

// The ids inside the cube of `radius` around the taps' query on the module; 0 when no tap is
// on the layout.
int cubeOfTaps(FeUserInputGroup* taps, const FeLanguageModule* module, float radius, QueryPacer& pacer,
               std::vector<int32_t>* out) {
  out->clear();
  float* query = nullptr;
  const int k = buildQuery(taps, module, &query);
  const int n = k > 0 ? pacer.run(Cube, module->unigrams,
                                  [&] { return feUnigramCubeIds(module->unigrams, k, query, radius, out); })
                      : 0;
  free(query);
  return n;
}

// Two-word readings of one module: every split of the taps, and with a space-like tap at the
// split, the reading of that tap as the space itself. A typed apostrophe or hyphen joins letters,
// so no reading puts one at the edge of a word ("is 'y") or reads it as the space, and a letter
// chosen exactly is no space either.
void spaceSplits(FeDisambiguator* engine, ModuleSearch& m, const FeDisambiguateParams* params,
                 const FeUserInputGroup* taps, FeDisambiguatorResults* results, int64_t deadline, QueryPacer& pacer) {
  const int T = taps->count;
  const auto joins = [taps](int k) { return k >= 0 && k < taps->count && feTapIsJoiningMark(taps->inputs[k]); };
  for (int i = 1; i < T; ++i) {
    if (joins(i - 1)) continue;
    // Each split runs two or three cube queries.
    if (mustStop(engine, deadline) || !pacer.fits(Cube, 3)) return;
    FeUserInputGroup* left = feCopyAndTruncateInputGroup(taps, 0, i);
    FeUserInputGroup* right = feCopyAndTruncateInputGroup(taps, i, T);
    std::vector<int32_t> leftIds;
    std::vector<int32_t> rightIds;
    const int nLeft = cubeOfTaps(left, m.module, params->radius, pacer, &leftIds);
    const int nRight = cubeOfTaps(right, m.module, params->radius, pacer, &rightIds);
    // The left side pairs with the right side and with the side after a space tap alike.
    ScoredSide leftSide(left, m.history1, m.history2, leftIds.data(), nLeft);
    if (!joins(i)) {
      ScoredSide rightSide(right, nullptr, nullptr, rightIds.data(), nRight);
      mergeSpacePairs(engine, m.module, params, results, params->smartSpaceWeight, m.weight, deadline, leftSide,
                      rightSide, kMaxSpacePairs);
    }

    const float spaceWeight = taps->inputs[i].spaceWeight;
    const bool readsAsSpace = spaceWeight > 0.0f && !joins(i) && !feTapIsChosenLetter(taps->inputs[i]) && !joins(i + 1);
    if (!mustStop(engine, deadline) && T - i >= 2 && readsAsSpace) {
      FeUserInputGroup* afterSpace = feCopyAndTruncateInputGroup(taps, i + 1, T);
      std::vector<int32_t> afterIds;
      const int nAfter = cubeOfTaps(afterSpace, m.module, params->radius, pacer, &afterIds);
      {
        ScoredSide afterSide(afterSpace, nullptr, nullptr, afterIds.data(), nAfter);
        mergeSpacePairs(engine, m.module, params, results, spaceWeight, m.weight, deadline, leftSide, afterSide,
                        kMaxSpacePairs);
      }
      feUserInputGroupFree(&afterSpace);
    }
    feUserInputGroupFree(&left);
    feUserInputGroupFree(&right);
    ++results->nSpaceSplits;
  }
}

// The literal reading of the taps on the first module, through its inverse transliteration.
void setLiteralReading(FeLanguageModule* first, const FeUserInputGroup* taps, const FeDisambiguateParams& params,
                       FeDisambiguatorResults* results) {
  char* reading = stringifyInputGroup(first, taps, params.aspectRatio);
  results->literalScore =
      taps->count > kMaxScoredLiteralTaps
          ? 0.0f
          : feHMMEvaluate(&params.hmm1, taps, first->layout, reading, nullptr, nullptr, -1.0f, params.aspectRatio);
  if (first->layout->inverseTransliterator != nullptr) {
    char* inverse = feInverseTransliterateWord(reading, first->layout);
    if (inverse != nullptr) {
      free(reading);
      reading = inverse;
    }
  }
  free(results->literalText);
  results->literalText = reading;
  free(results->language);
  results->language = feStrdup(feLanguageModuleLanguage(first));
}

// Adds the emoji that English results stand for, each just below its word.
void addEmojiSynonyms(FeDisambiguator* engine, FeDisambiguatorResults* results) {
  for (int m = 0; m < engine->nLanguageModules; ++m) {
    FeLanguageModule* module = engine->languageModules[m];
    const char* language = feLanguageModuleLanguage(module);
    if (strcmp(language, "en") != 0) continue;
    // The list grows during the walk; the emoji inserted are skipped as they come.
    for (int i = 0; i < results->count; ++i) {
      const FeDisambiguatorResult* r = results->results[i];
      if (r->isEmoji || r->entry == nullptr || r->entry->wordID <= 0 || r->language == nullptr ||
          strcmp(r->language, language) != 0) {
        continue;
      }
      char* synonym = feVocabEmojiSynonymLookup(module->vocab, r->entry->wordID);
      if (synonym == nullptr) continue;
      FeDisambiguatorResult* emoji =
          feDisambiguatorResultCreate(feVocabEntryFromText(synonym), r->score * kEmojiScoreFactor, language);
      free(synonym);
      emoji->isEmoji = true;
      insertOrFree(results, emoji);
    }
  }
}

void prepareModules(FeDisambiguator* engine, FeUserInputGroup* taps, const FeDisambiguateParams& params,
                    std::vector<ModuleSearch>& modules) {
  char** tokens = nullptr;
  const int nTokens = feTokenizeString(taps->text != nullptr ? taps->text : "", &tokens, true);
  FeDisambiguateParams copy = params;
  float* weights = evaluateNextLangProb(engine, &copy, tokens, nTokens);
  const int nHistory = std::min(nTokens, kHistoryWords);
  char* const* recent = tokens + (nTokens - nHistory);
  modules.resize(engine->nLanguageModules);
  for (int i = 0; i < engine->nLanguageModules; ++i) {
    ModuleSearch& m = modules[i];
    m.module = engine->languageModules[i];
    m.taps = feUserInputGroupCreate(taps->count, taps->text);
    std::copy(taps->inputs, taps->inputs + taps->count, m.taps->inputs);
    m.dimension = buildQuery(m.taps, m.module, &m.query);
    m.weight = weights != nullptr ? weights[i] : 1.0f;
    m.history1 = ngramFromHistory(m.module, recent, nHistory, 0, nHistory + 1, false);
    m.history2 = ngramFromHistory(m.module, recent, nHistory, 0, nHistory + 1, true);
    if (sameNgram(m.history1, m.history2)) feNgramFree(&m.history2);
  }
  free(weights);
  feTokenArrayFree(&tokens, nTokens);
}

void releaseModules(std::vector<ModuleSearch>& modules) {
  for (ModuleSearch& m : modules) {
    feUserInputGroupFree(&m.taps);
    free(m.query);
    feNgramFree(&m.history1);
    feNgramFree(&m.history2);
  }
}

// One iteration of the shape queries at radius factor f.
void runIteration(FeDisambiguator* engine, std::vector<ModuleSearch>& modules, const FeDisambiguateParams& params,
                  FeUserInputGroup* taps, FeDisambiguatorResults* results, int iteration, float f, int64_t deadline,
                  QueryPacer& pacer) {
  const int T = taps->count;
  const int depth = iteration + 1;
  const bool editQueries = T >= 5;
  const float radius = params.radius;

  for (ModuleSearch& m : modules) {
    if (m.dimension == 0 || mustStop(engine, deadline)) continue;
    std::vector<int32_t> ids;
    pacer.run(Cube, m.module->unigrams,
              [&] { return feUnigramCubeIds(m.module->unigrams, m.dimension, m.query, f * radius, &ids); });
    mergeNew(engine, m, &params, m.taps, results, ids, deadline);
  }
  if (editQueries) {
    for (ModuleSearch& m : modules) {
      if (m.dimension == 0 || mustStop(engine, deadline)) continue;
      const int cluster = m.module->layout->is2d ? 2 : 1;
      if (!pacer.fits(Substitution, substitutionBoxes(m.dimension / cluster, depth))) continue;
      std::vector<int32_t> ids;
      pacer.run(Substitution, m.module->unigrams, [&] {
        return feUnigramSubstitutionIds(m.module->unigrams, m.dimension, m.query, depth, cluster, &ids, radius);
      });
      mergeNew(engine, m, &params, m.taps, results, ids, deadline);
    }
  }
  // Words with more letters than taps need a skipped letter (p3, the skip), words with fewer an
  // extra tap (p0, the addition): a model that rules one out needs no query for it.
  if (editQueries && params.hmm1.p[3] != 0.0f) {
    for (ModuleSearch& m : modules) {
      if (mustStop(engine, deadline)) break;
      if (m.dimension == 0) continue;
      const int cluster = m.module->layout->is2d ? 2 : 1;
      if (!pacer.fits(Insertion, insertionBoxes(m.dimension / cluster, depth))) continue;
      std::vector<int32_t> ids;
      pacer.run(Insertion, m.module->unigrams, [&] {
        return feUnigramInsertionIds(m.module->unigrams, m.dimension, m.query, depth, 1, cluster, &ids, f * radius);
      });
      mergeNew(engine, m, &params, m.taps, results, ids, deadline);
    }
  }
  if (editQueries && params.hmm1.p[0] != 0.0f) {
    for (ModuleSearch& m : modules) {
      if (mustStop(engine, deadline)) break;
      if (m.dimension == 0) continue;
      const int cluster = m.module->layout->is2d ? 2 : 1;
      if (!pacer.fits(Deletion, deletionBoxes(m.dimension / cluster, depth))) continue;
      std::vector<int32_t> ids;
      pacer.run(Deletion, m.module->unigrams, [&] {
        return feUnigramDeletionIds(m.module->unigrams, m.dimension, m.query, depth, cluster, &ids, f * radius);
      });
      mergeNew(engine, m, &params, m.taps, results, ids, deadline);
    }
  }
  if (iteration == 0 && std::fabs(params.smartSpaceWeight) > 1e-8f) {
    for (ModuleSearch& m : modules) {
      if (mustStop(engine, deadline)) break;
      spaceSplits(engine, m, &params, m.taps, results, deadline, pacer);
    }
  }
}

}  // namespace

FeDisambiguatorResults* feDisambiguate(FeDisambiguator* engine, FeUserInputGroup* taps, FeDisambiguateParams params,
                                       double seconds) {
  const int64_t start = feThreadCPUTimeMicros();
  const int64_t deadline = seconds > 0 ? start + static_cast<int64_t>(std::llround(seconds * 1e6)) : -1;
  startDeadlineClock(start);
  engine->terminate.store(false);
  FeDisambiguatorResults* results = feDisambiguatorResultsCreate(std::max(params.nResults, 0));

  if (taps == nullptr || taps->count == 0 || engine->nLanguageModules == 0) {
    results->literalText = feStrdup("");
    results->language = feStrdup("");
    return results;
  }
  setLiteralReading(engine->languageModules[0], taps, params, results);
  if (params.nResults <= 0) return results;

  std::vector<ModuleSearch> modules;
  prepareModules(engine, taps, params, modules);

  QueryPacer pacer(deadline);
  float f = 1.0f;
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    if (pastDeadline(deadline)) break;
    runIteration(engine, modules, params, taps, results, iteration, f, deadline, pacer);
    if (terminated(engine) || pastDeadline(deadline)) break;
    f *= kRadiusGrowth;
  }

  if (!terminated(engine)) {
    for (ModuleSearch& m : modules) {
      FeDisambiguateParams copy = params;
      extraResults(m.module, results, m.taps, &copy, m.history1, m.history2);
    }
  }
  if (params.includeEmoji && !terminated(engine)) addEmojiSynonyms(engine, results);
  releaseModules(modules);

  if (terminated(engine)) {
    feDisambiguatorResultsFree(&results);
    return nullptr;
  }
  return results;
}

FeDisambiguatorResults* feDisambiguateWord(FeDisambiguator* engine, FeDisambiguateParams params, const char* word,
                                           const char* context, double seconds) {
  if (engine == nullptr || engine->nLanguageModules == 0) return nullptr;
  FeUserInputGroup* taps = feWordToInputGroup(engine->languageModules[0]->layout, word, context, 0.0f);
  if (taps == nullptr) return nullptr;
  FeDisambiguatorResults* results = feDisambiguate(engine, taps, params, seconds);
  feUserInputGroupFree(&taps);
  return results;
}
