#include "scoring.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "feerror.h"
#include "femath.h"
#include "layout.h"
#include "ngram.h"
#include "util.h"
#include "vocab.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Text helpers

const char* moduleLanguage(const FeLanguageModule* module) {
  return module->layout != nullptr && module->layout->language != nullptr ? module->layout->language : "";
}

// The text with its first code point lower-cased (ICU, in `locale`) when that code point is an
// upper-case letter; empty when it is not (the caller then has nothing more to try).
std::string lowerFirstIfUpper(const char* text, const char* locale) {
  const int32_t length = static_cast<int32_t>(strlen(text));
  int32_t end = 0;
  UChar32 first = 0;
  U8_NEXT(text, end, length, first);
  if (first < 0 || !feIsUpperCaseLetter(first)) return std::string();
  char* lowered = feUTF8LowerFirstCharacter(text, locale);
  FE_ASSERT(lowered != nullptr);
  std::string out = lowered;
  free(lowered);
  return out;
}

void appendCodePoint(std::u16string& out, UChar32 c) {
  UChar units[3];
  const int32_t n = feUTF16FromCodePoint(c, units);
  out.append(reinterpret_cast<const char16_t*>(units), n);
}

// Appends c, upper-cased in `locale` when `upper` (ICU's full mapping: "ß" becomes "SS").
void appendCased(std::u16string& out, UChar32 c, bool upper, const char* locale) {
  if (!upper) {
    appendCodePoint(out, c);
    return;
  }
  UChar units[3];
  if (feUTF16FromCodePoint(c, units) == 0) return;
  UChar* mapped = feUTF16ToUpper(units, locale);
  out.append(reinterpret_cast<const char16_t*>(mapped));
  free(mapped);
}

char* toUTF8(const std::u16string& text) { return feUTF16ToUTF8(reinterpret_cast<const UChar*>(text.c_str())); }

// ---------------------------------------------------------------------------------------------
// Word probability parts

// The key [n, the n - 1 ids before the history's final element, value] into `out`
// (FE_MAX_NGRAM + 1 slots); false when the history is shorter than n.
bool baseNgramInto(const FeNgram* history, int n, uint32_t value, FeNgram* out) {
  if (history == nullptr || n < 1 || static_cast<int>(history[0]) < n) return false;
  const int length = static_cast<int>(history[0]);
  out[0] = static_cast<uint32_t>(n);
  for (int i = 1; i < n; ++i) out[i] = history[length - n + i];
  out[n] = value;
  return true;
}

int wordIdOfToken(FeVocab* vocab, const char* token) {
  FeVocabEntry* entry = feVocabMatch(vocab, token, true);
  const int id = entry != nullptr ? entry->wordID : 0;
  feVocabEntryFree(&entry);
  return id;
}

double unigramProb(const FeVocab* vocab, const FeVocabEntry* entry) {
  if (vocab == nullptr || vocab->staticTotal <= 0) return 0.0;
  return static_cast<double>(entry->staticFreq) / static_cast<double>(vocab->staticTotal);
}

double userProb(const FeVocab* vocab, const FeDisambiguateParams* params, const FeVocabEntry* entry) {
  if (vocab == nullptr || vocab->userTotal < 1 || entry->mutableFreq <= 0) return 0.0;
  const double b = params->backoff;
  const double divisor = std::max(static_cast<double>(vocab->userTotal), static_cast<double>(params->userTotalFloor));
  return entry->mutableFreq / divisor * b * b * b;
}

// The unigram-and-user probability that weighs a context token's evidence for a module.
double contextWordProb(const FeVocab* vocab, const FeDisambiguateParams* params, const FeVocabEntry* entry) {
  const double w = params->userWeight;
  const double b = params->backoff;
  return (1.0 - w) * unigramProb(vocab, entry) * b * b * b + w * userProb(vocab, params, entry);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// History keys

FeNgram* ngramFromHistory(FeLanguageModule* module, char* const* tokens, int nTokens, uint32_t value, int n,
                          bool lowerFirst) {
  if (n < 1 || nTokens < n - 1) return nullptr;
  FeNgram* ngram = feNgramCreate(static_cast<uint32_t>(n));
  for (int i = 1; i < n; ++i) {
    const char* token = tokens[nTokens - (n - 1) + (i - 1)];
    std::string lowered;
    if (lowerFirst) lowered = lowerFirstIfUpper(token, moduleLanguage(module));
    ngram[i] = static_cast<uint32_t>(wordIdOfToken(module->vocab, lowered.empty() ? token : lowered.c_str()));
  }
  ngram[n] = value;
  return ngram;
}

FeNgram* ngramFromBaseNgram(const FeNgram* ngram, int n, uint32_t value) {
  if (ngram == nullptr || n < 1 || static_cast<int>(ngram[0]) < n) return nullptr;
  FeNgram* out = feNgramCreate(static_cast<uint32_t>(n));
  baseNgramInto(ngram, n, value, out);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Probabilities

namespace {

// The store's 2-, 3- and 4-gram key prefixes of the histories last scored (per thread): a search
// scores thousands of candidates against the same two histories, and only the candidate's own
// term of each hash is left to add per candidate.
constexpr int kLowestOrder = 2;
constexpr int kHighestOrder = 4;
constexpr int kOrders = kHighestOrder - kLowestOrder + 1;

struct HistoryPrefixes {
  const FeNgramStore* store = nullptr;
  uint64_t generation = 0;
  // Per history: the longest order it reaches (0 when it reaches none), and the ids its keys
  // take from it, newest first: all that decides its keys.
  int reach[2] = {0, 0};
  uint32_t ids[2][kHighestOrder - 1] = {};
  bool valid = false;
  // prefix[h][k - 2] for the k-gram keys of history h, when k <= reach[h]; sameKey[k - 2] when
  // both histories give the same k-gram key.
  FeNgramHashPrefix prefix[2][kOrders];
  bool sameKey[kOrders] = {};
};

// The longest order of at most kHighestOrder the history reaches (0 when it reaches none).
inline int historyReach(const FeNgram* history) {
  if (history == nullptr) return 0;
  const int reach = std::min(static_cast<int>(history[0]), kHighestOrder);
  return reach >= kLowestOrder ? reach : 0;
}

// Whether the history reaches `reach` with `ids` as its newest ids: whether it gives those keys.
inline bool givesKeys(const FeNgram* history, int reach, const uint32_t* ids) {
  if (historyReach(history) != reach) return false;
  const uint32_t length = reach > 0 ? history[0] : 0;
  for (int j = 1; j < reach; ++j) {
    if (history[length - j] != ids[j - 1]) return false;
  }
  return true;
}

// Out of line, so that the thread's memo is looked up once per word rather than at every use.
__attribute__((noinline)) HistoryPrefixes& threadPrefixes() {
  thread_local HistoryPrefixes memo;
  return memo;
}

const HistoryPrefixes& historyPrefixes(const FeNgramStore* store, const FeNgram* history1, const FeNgram* history2) {
  HistoryPrefixes& memo = threadPrefixes();
  if (memo.valid && memo.store == store && memo.generation == store->filter->hasher->generation &&
      givesKeys(history1, memo.reach[0], memo.ids[0]) && givesKeys(history2, memo.reach[1], memo.ids[1])) {
    return memo;
  }
  const FeNgram* histories[2] = {history1, history2};
  int reach[2];
  uint32_t ids[2][kHighestOrder - 1];
  for (int h = 0; h < 2; ++h) {
    reach[h] = historyReach(histories[h]);
    for (int j = 1; j < reach[h]; ++j) ids[h][j - 1] = histories[h][histories[h][0] - j];
  }
  memo.valid = false;
  memo.store = store;
  memo.generation = store->filter->hasher->generation;
  for (int h = 0; h < 2; ++h) {
    memo.reach[h] = reach[h];
    std::copy(ids[h], ids[h] + std::max(reach[h] - 1, 0), memo.ids[h]);
    for (int k = kLowestOrder; k <= reach[h]; ++k) {
      // [k, the k - 1 newest ids, oldest first, then the candidate's slot]
      FeNgram key[FE_MAX_NGRAM + 1];
      key[0] = static_cast<uint32_t>(k);
      for (int i = 1; i < k; ++i) key[i] = ids[h][k - 1 - i];
      key[k] = 0;
      const bool prepared = feNgramQueryPrefix(store, key, &memo.prefix[h][k - kLowestOrder]);
      FE_ASSERT(prepared);
    }
  }
  for (int k = kLowestOrder; k <= kHighestOrder; ++k) {
    memo.sameKey[k - kLowestOrder] = k <= reach[0] && k <= reach[1] && std::equal(ids[0], ids[0] + (k - 1), ids[1]);
  }
  memo.valid = true;
  return memo;
}

}  // namespace

float languageModelEvaluate(FeLanguageModule* module, const FeDisambiguateParams* params, const FeVocabEntry* entry,
                            const FeNgram* history1, const FeNgram* history2) {
  const FeVocab* vocab = module->vocab;
  const double b = params->backoff;
  const double unigram = unigramProb(vocab, entry);
  double p;
  if (module->ngrams == nullptr) {
    p = unigram * b * b * b;
  } else {
    const FeNgramStore* store = module->ngrams;
    const HistoryPrefixes& keys = historyPrefixes(store, history1, history2);
    double logP = 0.0;
    int order = 1;
    const uint32_t id = static_cast<uint32_t>(entry->wordID);
    for (int k = kLowestOrder; k <= kHighestOrder; ++k) {
      const int slot = k - kLowestOrder;
      const bool has1 = k <= keys.reach[0];
      const bool has2 = k <= keys.reach[1];
      if (!has1 && !has2) break;  // the history is exhausted
      bool found1 = false;
      bool found2 = false;
      const float v1 = has1 ? feNgramQueryLast(store, &keys.prefix[0][slot], id, &found1) : 0.0f;
      float v2 = 0.0f;
      if (has2 && keys.sameKey[slot]) {
        v2 = v1;  // the same key answers the same
        found2 = found1;
      } else if (has2) {
        v2 = feNgramQueryLast(store, &keys.prefix[1][slot], id, &found2);
      }
      if (!found1 && !found2) break;
      logP = found1 && found2 ? std::max(v1, v2) : (found1 ? v1 : v2);
      order = k;
    }
    // Only a word no n-gram knows needs its unigram's logarithm.
    if (order == 1) logP = std::log(unigram);
    p = std::exp(logP + (4 - order) * cachedLog(params->backoff));
  }
  const double w = params->userWeight;
  return static_cast<float>((1.0 - w) * p + w * userProb(vocab, params, entry));
}

float* evaluateNextLangProb(FeDisambiguator* engine, const FeDisambiguateParams* params, char* const* tokens,
                            int nTokens) {
  const int N = engine->nLanguageModules;
  if (N <= 0) return nullptr;
  float* weights = static_cast<float*>(calloc(N, sizeof(float)));
  FE_ASSERT(weights != nullptr);
  if (N == 1) {
    weights[0] = 1.0f;
    return weights;
  }

  // Token k of n (k = 1 for the oldest) weighs 0.9^k / (0.9 + ... + 0.9^n).
  double tokenNorm = 0.0;
  for (int k = 1; k <= nTokens; ++k) tokenNorm += std::pow(0.9, k);
  std::vector<double> evidence(N, 0.0);
  bool anyEvidence = false;
  for (int k = 1; k <= nTokens; ++k) {
    const double tokenWeight = std::pow(0.9, k) / tokenNorm;
    const char* token = tokens[k - 1];
    for (int m = 0; m < N; ++m) {
      FeLanguageModule* module = engine->languageModules[m];
      double best = 0.0;
      FeVocabEntry* exact = feVocabMatch(module->vocab, token, true);
      if (exact != nullptr) best = tokenWeight * contextWordProb(module->vocab, params, exact);
      feVocabEntryFree(&exact);
      const std::string lowered = lowerFirstIfUpper(token, moduleLanguage(module));
      if (!lowered.empty()) {
        FeVocabEntry* lower = feVocabMatch(module->vocab, lowered.c_str(), true);
        if (lower != nullptr) best = std::max(best, tokenWeight * contextWordProb(module->vocab, params, lower));
        feVocabEntryFree(&lower);
      }
      if (best > 0.0) {
        evidence[m] += best;
        anyEvidence = true;
      }
    }
  }
  if (!anyEvidence) {
    for (double& e : evidence) e = 1.0 / N;
  }

  const double share = 0.1 / (N - 1);
  double total = 0.0;
  std::vector<double> mixed(N, 0.0);
  for (int l = 0; l < N; ++l) {
    for (int m = 0; m < N; ++m) mixed[l] += evidence[m] * (m == l ? 0.9 : share);
    total += mixed[l];
  }
  for (int l = 0; l < N; ++l) weights[l] = static_cast<float>(mixed[l] / total);
  return weights;
}

float evaluateProbability(FeLanguageModule* module, const FeUserInputGroup* taps, const FeDisambiguateParams* params,
                          const FeNgram* history1, const FeNgram* history2, const FeVocabEntry* entry, float* outPW,
                          float* outPEgivenW, float minProb, float* outPEgivenW2) {
  const float pW = languageModelEvaluate(module, params, entry, history1, history2);
  if (outPW != nullptr) *outPW = pW;
  return evaluateProbabilityGivenPW(module, taps, params, entry, pW, outPEgivenW, minProb, outPEgivenW2);
}

float evaluateProbabilityGivenPW(FeLanguageModule* module, const FeUserInputGroup* taps,
                                 const FeDisambiguateParams* params, const FeVocabEntry* entry, float pW,
                                 float* outPEgivenW, float minProb, float* outPEgivenW2) {
  if (outPEgivenW != nullptr) *outPEgivenW = -1.0f;
  if (outPEgivenW2 != nullptr) *outPEgivenW2 = -1.0f;
  if (!(pW >= minProb)) return -1.0f;  // also rejects NaN

  const float t = params->tightWeight;
  const float bound = minProb / pW;
  float l1 = 0.0f;
  float l2 = 0.0f;
  if (t < 1.0f)
    l1 = feHMMEvaluate(&params->hmm1, taps, module->layout, entry->text, nullptr, nullptr, bound, params->aspectRatio);
  if (t > 0.0f)
    l2 = feHMMEvaluate(&params->hmm2, taps, module->layout, entry->text, nullptr, nullptr, bound, params->aspectRatio);
  if (outPEgivenW != nullptr) *outPEgivenW = l1;
  if (outPEgivenW2 != nullptr) *outPEgivenW2 = l2;
  if (l1 >= 0.0f || l2 >= 0.0f) {
    return pW * (std::max(l1, 0.0f) * (1.0f - t) + std::max(l2, 0.0f) * t);
  }
  return -1.0f;
}

// ---------------------------------------------------------------------------------------------
// Fitting candidates to the taps

namespace {
// Whether the character is on the layout (feKeyboardLayoutGetPosition), without ICU where the
// answer needs none: an ASCII character other than a capital letter is its own lower case and
// its own NFD in every language.
bool onLayout(const FeKeyboardLayout* layout, UChar32 c) {
  if (c > 0 && c < 0x80 && !(c >= 'A' && c <= 'Z')) return feKeyboardLayoutGetPositionNoNormalize(layout, c, nullptr);
  return feKeyboardLayoutGetPosition(layout, c, nullptr);
}

// Whether a character of a candidate may stand in a word (else the candidate is rejected).
bool fitsAWord(const FeKeyboardLayout* layout, UChar32 c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;  // alphabetic, as ICU says
  const UChar32 lower = u_tolower(c);
  return u_hasBinaryProperty(lower, UCHAR_ALPHABETIC) || u_hasBinaryProperty(lower, UCHAR_DIACRITIC) ||
         onLayout(layout, lower) || feHMMIsOmittable(lower);
}

bool isAsciiLetter(int c) { return static_cast<unsigned>((c | 0x20) - 'a') < 26u; }

// fitsAWord with the ASCII letters, nearly every character of a candidate, decided in place.
inline bool asciiFits(const FeKeyboardLayout* layout, int c) { return isAsciiLetter(c) || fitsAWord(layout, c); }

// The marks that join the parts of one word ("don't", "e-mail").
inline bool isJoiningMark(UChar32 c) { return c == '\'' || c == '-'; }
inline bool isChosenLetter(UChar32 c) { return c >= 0x80 && u_isalpha(c); }

template <typename Char>
bool wordHolds(const Char* word, size_t m, UChar32 c) {
  for (size_t i = 0; i < m; ++i) {
    if (static_cast<UChar32>(word[i]) == c) return true;
  }
  return false;
}

// Whether the word holds every letter that was typed exactly (chosen from a key's balloon, such
// as é), as often as it was typed, in either case. The layout reads such a letter on its base
// letter's key, so the search finds "resume" for "résumé"; but the user asked for the letter.
bool holdsChosenLetters(const char* text, const FeUserInputGroup* taps) {
  std::vector<UChar32> chosen;
  for (int k = 0; taps != nullptr && k < taps->count; ++k) {
    const UChar32 c = taps->inputs[k].preciseChar;
    if (isChosenLetter(c)) chosen.push_back(u_tolower(c));
  }
  if (chosen.empty()) return true;
  UChar* word16 = feUTF16FromUTF8(text);
  if (word16 == nullptr) return false;
  UChar* nfc = feUTF16ToNFCNorm(word16);
  free(word16);
  if (nfc == nullptr) return false;
  for (int32_t i = 0; nfc[i] != 0;) {
    UChar32 c;
    U16_NEXT_UNSAFE(nfc, i, c);
    const auto found = std::find(chosen.begin(), chosen.end(), u_tolower(c));
    if (found != chosen.end()) chosen.erase(found);
  }
  free(nfc);
  return chosen.empty();
}

// The fitting of a word's characters word[0, m) to the taps, for both the byte and the code point
// form: each tap takes the word's next character, cased by its shift state, and the characters
// past the last tap are upper case when every one before was. `emit(c, upper)` appends each
// character; false as soon as a character for which `fits` is false comes up, or when a typed
// apostrophe or hyphen would stand between the word's letters where the word has none.
template <typename Char, typename Fits, typename Emit>
bool fitWordToTaps(const Char* word, size_t m, const FeUserInputGroup* taps, const FeKeyboardLayout* layout, Fits fits,
                   Emit emit) {
  const int T = taps != nullptr ? taps->count : 0;
  UChar32 pending = -1;
  bool allShifted = true;
  bool emittedAny = false;
  size_t wi = 0;
  for (int k = 0; wi < m || k < T; ++k) {
    UChar32 emitted = -1;
    const FeUserInput* tap = k < T ? &taps->inputs[k] : nullptr;
    if (tap != nullptr && tap->preciseChar != 0 && !onLayout(layout, tap->preciseChar)) {
      // A digit or symbol from another key page goes in as typed. When it is the word's next
      // character it is that character ("1990s", "24/7"); otherwise the word may still hold it
      // later, where it is not put in twice. An apostrophe or hyphen belongs where the word has
      // its own ("do'nt" reads "don't"), and a word without one takes it only before or after
      // its letters ("dogs'"), never between them ("dou'bt").
      const UChar32 mark = tap->preciseChar;
      if (wi < m && static_cast<UChar32>(word[wi]) == mark) {
        emitted = mark;
        ++wi;
      } else if (isJoiningMark(mark) && wordHolds(word, m, mark)) {
        // The word's own mark is written at its own place.
      } else if (isJoiningMark(mark) && emittedAny && wi < m) {
        return false;
      } else {
        emitted = mark;
        pending = mark;
      }
    } else if (wi < m) {
      const UChar32 c = static_cast<UChar32>(word[wi++]);
      if (c == pending) {
        pending = -1;  // already put in by its precise tap
      } else {
        if (!fits(c)) return false;
        emitted = c;
      }
    }
    if (emitted < 0) continue;
    emittedAny = true;
    const bool upper = tap != nullptr ? tap->modifier.shifted != 0 : allShifted;
    if (!upper) allShifted = false;
    emit(emitted, upper);
  }
  return true;
}

enum class AsciiFit { NotApplicable, Rejected, Fitted };

// The fitting below done on bytes, for an ASCII word and taps (at least one) whose precise
// characters are ASCII: NFD and NFC change no ASCII text, and upper case is plain ASCII upper case
// except in the languages whose "i" has a dotted capital (Turkish, Azerbaijani) and Lithuanian.
// A character that does not fit rejects the word wherever it stands, as in the fitting below.
AsciiFit asciiFit(const FeKeyboardLayout* layout, const char* locale, FeVocabEntry* entry,
                  const FeUserInputGroup* taps) {
  if (taps == nullptr || taps->count == 0) return AsciiFit::NotApplicable;
  const int T = taps->count;
  // The bits of every precise character and shift state: at or above 0x80 (as unsigned) when
  // some precise character is outside ASCII.
  unsigned preciseBits = 0;
  unsigned shiftedBits = 0;
  for (int k = 0; k < T; ++k) {
    preciseBits |= static_cast<unsigned>(taps->inputs[k].preciseChar);
    shiftedBits |= taps->inputs[k].modifier.shifted;
  }
  if (preciseBits >= 0x80) return AsciiFit::NotApplicable;
  const bool anyPrecise = preciseBits != 0;
  const bool anyShifted = shiftedBits != 0;
  if (anyShifted && (strncmp(locale, "tr", 2) == 0 || strncmp(locale, "az", 2) == 0 || strncmp(locale, "lt", 2) == 0)) {
    return AsciiFit::NotApplicable;
  }
  char* text = entry->text;
  if (!anyPrecise) {
    // Each tap takes the next character, upper case when shifted, and the characters past the
    // last tap are upper case when every one before was.
    for (const char* p = text; *p != 0; ++p) {
      const int c = static_cast<unsigned char>(*p);
      if (c >= 0x80) return AsciiFit::NotApplicable;
      if (!asciiFits(layout, c)) return AsciiFit::Rejected;
    }
    if (!anyShifted) return AsciiFit::Fitted;  // nothing becomes upper case
    bool allShifted = true;
    int k = 0;
    for (char* p = text; *p != 0; ++p, ++k) {
      const bool upper = k < T ? taps->inputs[k].modifier.shifted != 0 : allShifted;
      if (!upper) allShifted = false;
      if (upper && *p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    }
    return AsciiFit::Fitted;
  }
  size_t m = 0;
  for (; text[m] != 0; ++m) {
    if (static_cast<unsigned char>(text[m]) >= 0x80) return AsciiFit::NotApplicable;
  }
  std::string out;
  out.reserve(T + m);
  const bool fits = fitWordToTaps(
      reinterpret_cast<const unsigned char*>(text), m, taps, layout, [&](int c) { return asciiFits(layout, c); },
      [&](int c, bool upper) { out.push_back(static_cast<char>(upper && c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)); });
  if (!fits) return AsciiFit::Rejected;
  if (out.size() > m) {
    char* longer = static_cast<char*>(feMalloc(out.size() + 1));
    free(entry->text);
    entry->text = longer;
  }
  memcpy(entry->text, out.c_str(), out.size() + 1);
  return AsciiFit::Fitted;
}
}  // namespace

bool reconcileModifiersAndPreciseChars(FeLanguageModule* module, FeVocabEntry* entry, const FeUserInputGroup* taps) {
  const FeKeyboardLayout* layout = module->layout;
  const char* locale = moduleLanguage(module);
  switch (asciiFit(layout, locale, entry, taps)) {
    case AsciiFit::Fitted:
      return true;
    case AsciiFit::Rejected:
      return false;
    case AsciiFit::NotApplicable:
      break;
  }
  if (!holdsChosenLetters(entry->text, taps)) return false;
  UChar* word16 = feUTF16FromUTF8(entry->text);
  if (word16 == nullptr) return false;
  UChar* nfd = feUTF16ToNFDNorm(word16);
  free(word16);
  std::vector<UChar32> word;
  for (int32_t i = 0; nfd[i] != 0;) {
    UChar32 c;
    U16_NEXT_UNSAFE(nfd, i, c);
    word.push_back(c);
  }
  free(nfd);

  const int T = taps != nullptr ? taps->count : 0;
  const size_t m = word.size();
  // Grows as needed: a precise character outside the BMP takes two units per tap.
  std::u16string out;
  out.reserve(T + 2 * m + 1);
  const bool fits = fitWordToTaps(
      word.data(), m, taps, layout, [&](UChar32 c) { return fitsAWord(layout, c); },
      [&](UChar32 c, bool upper) { appendCased(out, c, upper, locale); });
  if (!fits) return false;

  UChar* nfc = feUTF16ToNFCNorm(reinterpret_cast<const UChar*>(out.c_str()));
  char* text = feUTF16ToUTF8(nfc);
  free(nfc);
  free(entry->text);
  entry->text = text;
  return true;
}

bool feTapIsJoiningMark(const FeUserInput& tap) { return isJoiningMark(tap.preciseChar); }
bool feTapIsChosenLetter(const FeUserInput& tap) { return isChosenLetter(tap.preciseChar); }

char* stringifyInputGroup(FeLanguageModule* module, const FeUserInputGroup* taps, float aspectRatio) {
  std::u16string out;
  const char* locale = moduleLanguage(module);
  for (int k = 0; taps != nullptr && k < taps->count; ++k) {
    const FeUserInput& tap = taps->inputs[k];
    const UChar32 c =
        tap.preciseChar != 0 ? tap.preciseChar : feKeyboardLayoutGetNearestGlyph(module->layout, tap.pos, aspectRatio);
    if (c == 0) continue;
    appendCased(out, c, tap.modifier.shifted != 0, locale);
  }
  return toUTF8(out);
}

// ---------------------------------------------------------------------------------------------
// Number results

namespace {

struct Suffix {
  const char* text;
  int frequency;
};

// The suffixes a number ending in a (last digit) and v (last two digits) may take.
std::vector<Suffix> suffixesFor(int a, int v) {
  std::vector<Suffix> out;
  const bool teen = v >= 11 && v <= 19;
  if ((a != 1 && a != 2 && a != 3) || teen) out.push_back({"th", 100000});
  if (a == 1 && v != 11) out.push_back({"st", 100000});
  if (a == 2 && v != 12) out.push_back({"nd", 100000});
  if (a == 3 && v != 13) out.push_back({"rd", 100000});
  for (const char* s : {"am", "pm", "ers", "s"}) out.push_back({s, 100000});
  out.push_back({"er", 66666});
  out.push_back({"ed", 50000});
  return out;
}

// Fills each "%c" of `format` with the next digit.
std::string formatPhoneNumber(const char* format, const std::vector<std::string>& digits) {
  std::string out;
  size_t next = 0;
  for (const char* p = format; *p != 0; ++p) {
    if (p[0] == '%' && p[1] == 'c') {
      out += digits[next++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

// The phone-number format for these digits in `language`, or NULL.
const char* phoneFormatFor(const char* language, const std::vector<int>& values) {
  const size_t n = values.size();
  if (strcmp(language, "en") == 0) {
    if (n == 11 && values[0] == 1) return "%c (%c%c%c) %c%c%c-%c%c%c%c";
    if (n == 10 && values[0] >= 2) return "(%c%c%c) %c%c%c-%c%c%c%c";
    if (n == 7 && values[0] != 0 && values[1] != 1) return "%c%c%c-%c%c%c%c";
  } else if (strcmp(language, "fr") == 0) {
    if (n == 10 && values[0] == 0) return "%c%c %c%c %c%c %c%c %c%c";
  }
  return nullptr;
}

void insertResult(FeDisambiguatorResults* results, FeDisambiguatorResult* result) {
  FeDisambiguatorResult* dropped = feInsertSortedDisambiguatorResult(results, result);
  feDisambiguatorResultFree(&dropped);
}

}  // namespace

void extraResults(FeLanguageModule* module, FeDisambiguatorResults* results, const FeUserInputGroup* taps,
                  const FeDisambiguateParams* params, const FeNgram* history1, const FeNgram* history2) {
  if (taps == nullptr) return;
  const char* language = moduleLanguage(module);
  const int T = taps->count;
  std::vector<std::string> digits;  // UTF-8 of each leading digit
  std::vector<int> values;
  int lastTwo = 0;  // V mod 100, so that long digit runs cannot overflow
  for (int k = 0; k < T; ++k) {
    const UChar32 c = taps->inputs[k].preciseChar;
    if (c == 0 || !u_isdigit(c)) break;
    const int value = u_charDigitValue(c);
    values.push_back(value);
    lastTwo = (lastTwo * 10 + value) % 100;
    UChar units[3];
    feUTF16FromCodePoint(c, units);
    char* utf8 = feUTF16ToUTF8(units);
    digits.push_back(utf8);
    free(utf8);
  }
  const int D = static_cast<int>(digits.size());
  if (D == 0) return;
  std::string number;
  for (const std::string& d : digits) number += d;

  if (strcmp(language, "en") == 0 && D < T) {
    FeUserInputGroup* rest = feCopyAndTruncateInputGroup(taps, D, T);
    for (const Suffix& suffix : suffixesFor(lastTwo % 10, lastTwo)) {
      FeVocabEntry* word = feVocabEntryFromText(suffix.text);
      word->staticFreq = suffix.frequency;
      float pW = 0, pEgivenW = 0, pEgivenW2 = 0;
      const float score =
          evaluateProbability(module, rest, params, history1, history2, word, &pW, &pEgivenW, -1.0f, &pEgivenW2);
      feVocabEntryFree(&word);
      FeDisambiguatorResult* result =
          feDisambiguatorResultCreate(feVocabEntryFromText((number + suffix.text).c_str()), score, language);
      result->pW = pW;
      result->pEgivenW = pEgivenW;
      result->pEgivenW2 = pEgivenW2;
      insertResult(results, result);
    }
    feUserInputGroupFree(&rest);
  }

  if (D == T) {
    const char* format = phoneFormatFor(language, values);
    if (format != nullptr) {
      FeDisambiguatorResult* result =
          feDisambiguatorResultCreate(feVocabEntryFromText(formatPhoneNumber(format, digits).c_str()), 1.0f, language);
      result->pW = 1.0f;
      result->pEgivenW = 1.0f;
      result->pEgivenW2 = 1.0f;
      insertResult(results, result);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Ordering

namespace {
int compareDescending(float a, float b) {
  if (a > b) return -1;
  if (a < b) return 1;
  return 0;
}
}  // namespace

int indexScoreTupleCompare(const void* a, const void* b) {
  return compareDescending(static_cast<const FeIndexScoreTuple*>(a)->score,
                           static_cast<const FeIndexScoreTuple*>(b)->score);
}

int compareDisambiguatorResults(const void* a, const void* b) {
  return compareDescending((*static_cast<FeDisambiguatorResult* const*>(a))->score,
                           (*static_cast<FeDisambiguatorResult* const*>(b))->score);
}
