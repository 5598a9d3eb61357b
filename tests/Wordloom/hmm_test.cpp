// The tap model against a brute-force sum over every alignment of taps to states, plus the
// behaviours the search relies on (extra taps, skipped and omittable characters, early exit).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Wordloom/disambigtools/src/hmm.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/util.h"

namespace {

// This becomes p[13], the standard deviation of a tap around its key. On the line of 26 keys it is
// one and a half keys, about 0.058 of the width.
constexpr float kKeyWidth1D = 1.5f / 26.0f;
constexpr float kKeyWidth2D = 1.0f / 26.0f;
constexpr float kAspect = 2.5f;  // width / height of a phone's letter area

// Set 1 as the object interface sends it.
FeHMMParams looseParams(float keyWidth) {
  // The values equal those of simpleParams with d = 0.01, the entry at index 4 being d * d =
  // 0.0001. Entry 13 is the spread of ordinary taps and entry 14 the ten times narrower one of
  // precise taps that have a position.
  FeHMMParams p = {};
  const float values[16] = {0.01f, 0.01f, 1.0f,  0.01f, 0.0001f, 0.01f,    0.01f,           0.01f,
                            1.0f,  0.01f, 0.01f, 0.01f, 0.01f,   keyWidth, keyWidth * 0.1f, 0.01f};
  for (int i = 0; i < 16; ++i) p.p[i] = values[i];
  return p;
}

// Set 2 as sent: no additions, no skips.
FeHMMParams tightParams(float keyWidth) {
  FeHMMParams p = {};
  // With the zeros at 0, 3, 4 and 6, the only transition left is the plain step to the next
  // character, weighted by entry 8. An extra tap or a skipped letter then gives exactly 0 and not
  // merely a small value.
  const float values[16] = {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, keyWidth, keyWidth * 0.1f, 0.01f};
  for (int i = 0; i < 16; ++i) p.p[i] = values[i];
  return p;
}

// The simple defaults with a large base probability, so that every kind of path matters.
FeHMMParams simpleParams(float d, float keyWidth) {
  FeHMMParams p = {};
  const float values[16] = {d, d, 1, d, d * d, d, d, d, 1, d, d, d, d, keyWidth, keyWidth * 0.1f, 0.01f};
  for (int i = 0; i < 16; ++i) p.p[i] = values[i];
  return p;
}

// Hand-placed keys, independent of the layout code: the default 1-D order and QWERTY rows.
FePosition keyPosition(char c, bool is2d) {
  // Keys are 1/26 wide and a position is the centre of its key, so 'a' at index 1 lies at 1.5 /
  // 26, about 0.058. Apostrophes, digits and other characters outside the 26 letters have no
  // position.
  if (!is2d) {
    const std::string line = "qazwsxedcrfvtgbyhnujmikolp";
    const size_t i = line.find(c);
    if (i == std::string::npos) return FE_POSITION_NOT_ON_LAYOUT;
    return {false, (i + 0.5f) / 26.0f, 0.0f};
  }
  const char* rows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  for (int r = 0; r < 3; ++r) {
    const std::string row = rows[r];
    const size_t i = row.find(c);
    if (i != std::string::npos) {
      // Shorter rows are centred under the ten-key row. The middle row has nine keys and starts at
      // 0.05, which puts 'a' at x = 0.1, y = 0.5. The subtraction is unsigned, so no row may be
      // longer than ten keys.
      const float x = (10 - row.size()) * 0.5f / 10 + (i + 0.5f) / 10;
      return {true, x, (r + 0.5f) / 3.0f};
    }
  }
  return FE_POSITION_NOT_ON_LAYOUT;
}

// Builds the three parallel arrays the state builder reads: code point, key position and whether
// the character has a key. Each byte is taken as one code point, so words passed here must be
// ASCII. The builder fills a buffer sized by feHMMStateCount, which is 2n + 2 for n characters in
// the cases below.
std::vector<FeHMMState> statesFor(const std::string& word, bool is2d) {
  std::vector<int> cps;
  std::vector<FePosition> pos;
  std::vector<uint8_t> on;
  for (char c : word) {
    cps.push_back(static_cast<unsigned char>(c));
    pos.push_back(keyPosition(c, is2d));
    on.push_back(!fePositionIsNotOnLayout(pos.back()));
  }
  std::vector<FeHMMState> states(feHMMStateCount(static_cast<int>(word.size())));
  feHMMBuildStates(cps.data(), pos.data(), on.data(), static_cast<int>(word.size()), states.data());
  return states;
}

// A tap description: a letter's key moved by (dx, dy), or '!c' for a precise tap of c.
struct TapSpec {
  char key;
  float dx = 0, dy = 0;
  // A nonzero value wins over key and the offsets, which is why the precise taps below leave those
  // at 0.
  int precise = 0;
};

// Owns the tap group for the length of a scope, so a failing ASSERT that returns early from the
// check still frees it.
struct Taps {
  FeUserInputGroup* group;
  explicit Taps(const std::vector<TapSpec>& specs, bool is2d) {
    group = feUserInputGroupCreate(static_cast<int>(specs.size()), nullptr);
    for (size_t i = 0; i < specs.size(); ++i) {
      FeUserInput& in = group->inputs[i];
      if (specs[i].precise != 0) {
        in.preciseChar = specs[i].precise;
        // Without a position, a precise tap can be explained only by its character and not by the
        // distance to a key.
        in.pos = FE_POSITION_NOT_ON_LAYOUT;
      } else {
        FePosition p = keyPosition(specs[i].key, is2d);
        p.x += specs[i].dx;
        p.y += specs[i].dy;
        in.pos = p;
      }
    }
  }
  ~Taps() { feUserInputGroupFree(&group); }
};

// Row-normalised transitions as the model defines them (rows with a raw sum <= 0.001 stay raw).
std::vector<double> normalisedTransitions(const FeHMMParams& p, const std::vector<FeHMMState>& s) {
  // The matrix is stored row by row, with entry k * S + l for the step from state k to state l.
  // Only l >= k is filled, so steps backwards keep probability 0.
  const size_t S = s.size();
  std::vector<double> a(S * S, 0.0);
  for (size_t k = 0; k < S; ++k) {
    double sum = 0;
    for (size_t l = k; l < S; ++l) {
      a[k * S + l] = transitionProb(&p, &s[k], &s[l]);
      sum += a[k * S + l];
    }
    // The threshold also covers the row of the end state, which has no way out: its sum is 0 and
    // dividing by it would give NaN.
    if (sum > 0.001)
      for (size_t l = k; l < S; ++l) a[k * S + l] /= sum;
  }
  return a;
}

struct BruteForce {
  double total = 0;  // sum over all alignments
  double best = 0;   // the best alignment's probability
};

// Gives the probability of one alignment, where seq names the state that explains each tap. It
// multiplies the normalised initial probability, the transitions and the observations, and closes
// with the step from the last state into the end state at index S - 1. The sequence must not be
// empty, since its first element is read unconditionally.
double alignmentProb(const FeHMMParams& p, const std::vector<FeHMMState>& s, const std::vector<double>& a,
                     const FeUserInputGroup* taps, const std::vector<int>& seq, float aspect) {
  const size_t S = s.size();
  double z = 0;
  for (const auto& st : s) z += initialProb(&p, &st);
  double prob = initialProb(&p, &s[seq[0]]) / z * feHMMPObs(&p, &s[seq[0]], &taps->inputs[0], aspect);
  for (size_t t = 1; t < seq.size(); ++t) {
    prob *= a[seq[t - 1] * S + seq[t]] * feHMMPObs(&p, &s[seq[t]], &taps->inputs[t], aspect);
  }
  return prob * a[seq.back() * S + (S - 1)];
}

// Tries all S^T sequences of states, for instance 10^4 for the four taps on "a-_b", so words and
// tap lists must stay short. Sequences that run backwards or rest on the end state are included
// and contribute 0.
BruteForce bruteForce(const FeHMMParams& p, const std::vector<FeHMMState>& s, const FeUserInputGroup* taps,
                      float aspect) {
  const std::vector<double> a = normalisedTransitions(p, s);
  const int S = static_cast<int>(s.size());
  const int T = taps->count;
  BruteForce out;
  std::vector<int> seq(T, 0);
  while (true) {
    const double prob = alignmentProb(p, s, a, taps, seq, aspect);
    out.total += prob;
    if (prob > out.best) out.best = prob;
    // Counts up like an odometer in base S: the last digit advances, and a digit that reaches S
    // returns to 0 and carries to the left. With six states and two taps, {0, 5} is followed by
    // {1, 0}, and after {5, 5} the carry runs off the front and ends the loop.
    int t = T - 1;
    while (t >= 0 && ++seq[t] == S) seq[t--] = 0;
    if (t < 0) break;
  }
  return out;
}

// The returned path holds states and not indices, so each is found again by comparing its fields.
// The result is -1 if nothing matches, which the caller must check before using it as an index.
int indexOfState(const std::vector<FeHMMState>& states, const FeHMMState& st) {
  for (size_t i = 0; i < states.size(); ++i) {
    const FeHMMState& c = states[i];
    if (c.type == st.type && c.charIndex == st.charIndex && c.omitIndex == st.omitIndex &&
        c.codePoint == st.codePoint && c.pos.x == st.pos.x && c.pos.y == st.pos.y)
      return static_cast<int>(i);
  }
  return -1;
}

struct AlignmentCase {
  const char* name;
  const char* word;
  std::vector<TapSpec> taps;
  // The shift applies to the state, and the tap list carries the same shift for its last tap, so
  // both occurrences are hit exactly although they sit in different places.
  float repeatDx = 0;  // moves the key of the second occurrence of a repeated letter
};

const std::vector<AlignmentCase>& alignmentCases() {
  static const std::vector<AlignmentCase> cases = {
      {"one_letter_exact", "a", {{'a'}}},
      {"one_letter_off_key", "a", {{'a', 0.03f, 0.05f}}},
      {"two_letters", "at", {{'a'}, {'t', -0.02f}}},
      {"extra_tap_in_middle", "at", {{'a'}, {'p'}, {'t'}}},
      {"extra_tap_before", "at", {{'m'}, {'a'}, {'t'}}},
      {"skipped_letter", "cat", {{'c'}, {'t'}}},
      {"first_letter_missing", "cat", {{'a'}, {'t'}}},
      {"three_letters_noisy", "cat", {{'c', 0.02f}, {'a', -0.03f}, {'t', 0.01f, 0.1f}}},
      {"apostrophe_left_out", "i'm", {{'i'}, {'m'}}},
      {"apostrophe_typed", "i'm", {{'i'}, {0, 0, 0, '\''}, {'m'}}},
      {"leading_omittable", "'em", {{0, 0, 0, '\''}, {'e'}, {'m'}}},
      {"omittable_run", "a-_b", {{'a'}, {0, 0, 0, '-'}, {0, 0, 0, '_'}, {'b'}}},
      {"precise_letter", "ab", {{0, 0, 0, 'a'}, {'b'}}},
      {"letter_off_layout", "a1", {{'a'}, {0, 0, 0, '1'}}},
      {"more_taps_than_letters", "go", {{'g'}, {'o'}, {'o'}, {'d'}}},
      {"repeated_letter_on_two_keys", "tot", {{'t'}, {'o'}, {'t', 0.05f}}, 0.05f},
  };
  return cases;
}

// Compares the forward value with the sum over all alignments and the returned path with the best
// single one. All cases share one workspace, so words of different lengths and shapes also follow
// one another on buffers that have already been used.
void checkAgainstBruteForce(const FeHMMParams& params, bool is2d, const char* paramsName) {
  FeHMMWorkspace* ws = feHMMWorkspaceCreate();
  for (const AlignmentCase& c : alignmentCases()) {
    SCOPED_TRACE(std::string(c.name) + (is2d ? " 2-D " : " 1-D ") + paramsName);
    std::vector<FeHMMState> states = statesFor(c.word, is2d);
    if (c.repeatDx != 0) {
      int seen = 0;
      for (FeHMMState& st : states) {
        // State 0 is the start addition, so state 1 is the first letter of a word without a
        // leading omittable. The counter advances only on a matching character, and so the second
        // 't' of "tot" moves while the first stays.
        if (st.type == FE_HMM_CHARACTER && st.codePoint == states[1].codePoint && ++seen == 2) st.pos.x += c.repeatDx;
      }
      ASSERT_EQ(seen, 2);
    }
    Taps taps(c.taps, is2d);
    const BruteForce expected = bruteForce(params, states, taps.group, kAspect);

    FeHMMState* path = nullptr;
    int pathLength = -1;
    // The lower bound of -1 turns the early exit off, so the full sum comes back even when it is
    // tiny.
    const float forward = feHMMEvaluateStates(ws, &params, states.data(), (int)states.size(), taps.group, &path,
                                              &pathLength, -1, kAspect);
    // The tolerance is relative because the values span many orders of magnitude. The small
    // absolute part keeps it above zero when the expected sum is 0.
    EXPECT_NEAR(forward, expected.total, 1e-5 * expected.total + 1e-30);
    // No alignment is possible here, as with an extra tap under set 2. The result must then be
    // exactly 0 and there is no best path to compare; free accepts a null pointer.
    if (expected.best == 0) {
      EXPECT_EQ(forward, 0.0f);
      free(path);
      continue;
    }
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(pathLength, taps.group->count);
    // The array has one entry more than pathLength: a state for each tap, then the end state. The
    // caller releases it with free.
    EXPECT_EQ(path[pathLength].type, FE_HMM_END);
    std::vector<int> seq;
    for (int t = 0; t < pathLength; ++t) seq.push_back(indexOfState(states, path[t]));
    free(path);
    for (int s : seq) ASSERT_GE(s, 0);
    // The path is judged by its probability and not by its states, since two alignments may tie
    // for the best and either one is a correct answer.
    const double pathProb =
        alignmentProb(params, states, normalisedTransitions(params, states), taps.group, seq, kAspect);
    EXPECT_NEAR(pathProb, expected.best, 1e-5 * expected.best);
  }
  feHMMWorkspaceFree(&ws);
  EXPECT_EQ(ws, nullptr);
}

}  // namespace

TEST(HmmForward, EqualsBruteForceSumAndViterbiIsBestAlignment1D) {
  checkAgainstBruteForce(looseParams(kKeyWidth1D), false, "set 1");
  checkAgainstBruteForce(simpleParams(0.2f, kKeyWidth1D), false, "d=0.2");
  checkAgainstBruteForce(tightParams(kKeyWidth1D), false, "set 2");
}

TEST(HmmForward, EqualsBruteForceSumAndViterbiIsBestAlignment2D) {
  checkAgainstBruteForce(looseParams(kKeyWidth2D), true, "set 1");
  checkAgainstBruteForce(simpleParams(0.2f, kKeyWidth2D), true, "d=0.2");
  checkAgainstBruteForce(tightParams(kKeyWidth2D), true, "set 2");
}

// charIndex counts the ordinary characters, and omitIndex numbers the omittables within one run,
// with -1 elsewhere. In "a-_b-" the run after 'a' gives 0 and 1, and the numbering starts again at
// 0 after 'b'. An addition that follows an omittable already carries the index of the next
// ordinary character, while the additions in a leading run stay at 0.
TEST(HmmStates, IndicesOfCharactersOmittablesAndAdditions) {
  struct Expect {
    int type, charIndex, omitIndex;
    bool leading;
  };
  struct Case {
    const char* word;
    std::vector<Expect> states;
  };
  const int C = FE_HMM_CHARACTER, O = FE_HMM_OMITTABLE_CHARACTER, A = FE_HMM_ADDITION, S = FE_HMM_ADDITION_START,
            E = FE_HMM_END;
  const std::vector<Case> cases = {
      {"ab",
       {{S, 0, -1, false},
        {C, 0, -1, false},
        {A, 0, -1, false},
        {C, 1, -1, false},
        {A, 1, -1, false},
        {E, 2, -1, false}}},
      {"a'b",
       {{S, 0, -1, false},
        {C, 0, -1, false},
        {A, 0, -1, false},
        {O, 0, 0, false},
        {A, 1, 0, false},
        {C, 1, -1, false},
        {A, 1, -1, false},
        {E, 2, -1, false}}},
      {"'#a",
       {{S, 0, -1, false},
        {O, 0, 0, true},
        {A, 0, 0, false},
        {O, 0, 1, true},
        {A, 0, 1, false},
        {C, 0, -1, false},
        {A, 0, -1, false},
        {E, 1, -1, false}}},
      {"a-_b-",
       {{S, 0, -1, false},
        {C, 0, -1, false},
        {A, 0, -1, false},
        {O, 0, 0, false},
        {A, 1, 0, false},
        {O, 0, 1, false},
        {A, 1, 1, false},
        {C, 1, -1, false},
        {A, 1, -1, false},
        {O, 1, 0, false},
        {A, 2, 0, false},
        {E, 2, -1, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::vector<FeHMMState> states = statesFor(c.word, false);
    ASSERT_EQ(states.size(), c.states.size());
    for (size_t i = 0; i < states.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(states[i].type, c.states[i].type);
      EXPECT_EQ(states[i].charIndex, c.states[i].charIndex);
      EXPECT_EQ(states[i].omitIndex, c.states[i].omitIndex);
      EXPECT_EQ(states[i].leadingOmittable, c.states[i].leading);
    }
  }
}

TEST(HmmTables, InitialAndTransitionProbabilities) {
  // Distinct values per parameter so that a wrong parameter shows.
  FeHMMParams p = {};
  // The steps of 1/64 are exact in binary, so the sixteen values run from 0.5 to 0.734375 without
  // rounding and no two are alike.
  for (int i = 0; i < 16; ++i) p.p[i] = 0.5f + i / 64.0f;
  const float* v = p.p;
  const std::vector<FeHMMState> s = statesFor("ab'cd", false);
  // 0 start, 1 a, 2 +a, 3 b, 4 +b, 5 ', 6 +', 7 c, 8 +c, 9 d, 10 +d, 11 end
  struct Init {
    int state;
    float expected;
  };
  // Starting at 'c' skips two letters and costs v[5] twice; the apostrophe between them is not
  // counted. Starting at 'd' would skip three letters and is impossible.
  for (const Init& c : std::vector<Init>{{0, v[1]},
                                         {1, v[8]},
                                         {2, v[7] * v[2]},
                                         {3, v[5]},
                                         {4, v[7] * v[3]},
                                         {5, v[4]},
                                         {7, v[5] * v[5]},
                                         {8, 0},
                                         {9, 0},
                                         {11, 0}}) {
    SCOPED_TRACE(c.state);
    EXPECT_FLOAT_EQ(initialProb(&p, &s[c.state]), c.expected);
  }
  // A leading omittable starts the word as a first character would.
  const std::vector<FeHMMState> em = statesFor("'em", false);
  // 0 start, 1 ', 2 +', 3 e, 4 +e, 5 m, 6 +m, 7 end
  for (const Init& c : std::vector<Init>{
           {0, v[1]}, {1, v[8]}, {2, v[7] * v[2]}, {3, v[8]}, {4, v[7] * v[2]}, {5, v[5]}, {6, v[7] * v[3]}, {7, 0}}) {
    SCOPED_TRACE(std::string("'em ") + std::to_string(c.state));
    EXPECT_FLOAT_EQ(initialProb(&p, &em[c.state]), c.expected);
  }
  struct Trans {
    int from, to;
    float expected;
  };
  // These are raw weights, before a row is normalised. From 'a', one skipped letter gives v[3] and
  // two give v[4], and the apostrophe does not count as one, so 'a' to 'c' is v[3]. A letter
  // reaches any later addition with v[0], even the one after 'd'. Only additions may repeat, with
  // v[6], because one letter never explains two taps.
  const std::vector<Trans> cases = {
      {1, 3, v[8]}, {1, 7, v[3]},  {1, 9, v[4]},  {1, 11, 0},                // character -> character
      {1, 5, v[3]}, {3, 5, v[8]},                                            // character -> omittable
      {1, 2, v[0]}, {1, 10, v[0]}, {1, 1, 0},                                // character -> addition
      {5, 7, v[8]}, {5, 9, v[3]},  {5, 11, v[4]}, {5, 6, 0},                 // omittable -> ...
      {2, 3, v[8]}, {2, 5, v[8]},  {2, 7, v[3]},  {2, 2, v[6]},  {2, 4, 0},  // addition -> ...
      {0, 0, v[6]}, {0, 1, v[8]},  {0, 3, v[3]},  {0, 5, v[3]},  {0, 7, v[4]},
      {0, 9, 0},    {0, 2, 0},     {9, 11, v[8]}, {7, 11, v[3]}, {11, 11, 0},  // ... -> end, end -> nothing
  };
  for (const Trans& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
    EXPECT_FLOAT_EQ(transitionProb(&p, &s[c.from], &s[c.to]), c.expected);
  }
}

TEST(HmmTables, ObservationProbabilities) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  const std::vector<FeHMMState> s = statesFor("a'", true);  // start, a, +a, ', +', end
  FeUserInput atKey = {s[1].pos, 0, 0, {}};
  FeUserInput preciseA = {FE_POSITION_NOT_ON_LAYOUT, 'a', 0, {}};
  FeUserInput preciseB = {FE_POSITION_NOT_ON_LAYOUT, 'b', 0, {}};
  FeUserInput preciseApostrophe = {FE_POSITION_NOT_ON_LAYOUT, '\'', 0, {}};
  FeUserInput preciseAtKey = {s[1].pos, 'a', 0, {}};
  FeUserInput below = {{true, s[1].pos.x, s[1].pos.y + 0.1f}, 0, 0, {}};

  // The peak of the normal density, 0.3989 * 26 or about 10.4. It is a density and so may exceed
  // 1.
  const float n13 = 0.3989422804f / p.p[13];
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[1], &atKey, kAspect), 0.01f * (0.01f + 0.99f * 0.99f * n13));
  // 0.1 / 2.5 is 0.04, about one standard deviation of 1/26, which leaves roughly 0.58 of the
  // peak.
  const float d = 0.1f / kAspect;  // vertical distances shrink by the aspect ratio
  const double expectedBelow = 0.01 * (0.01 + 0.99 * 0.99 * n13 * std::exp(-d * d / (2.0 * p.p[13] * p.p[13])));
  EXPECT_NEAR(feHMMPObs(&p, &s[1], &below, kAspect), expectedBelow, 1e-6 * expectedBelow);
  // This tap has both a character and a position, so the narrow spread p[14] applies. Its peak is
  // ten times as high, about 104, but it is weighted by 0.99 * 0.01.
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[1], &preciseAtKey, kAspect),
                  0.01f * (0.01f + 0.99f * 0.01f * 0.3989422804f / p.p[14]));
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[1], &preciseA, kAspect), 0.01f * 0.99f);
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[1], &preciseB, kAspect), 0.01f);
  // An omittable is explained by a precise tap of that same character and by nothing else, so the
  // answer is 1 or 0 with no floor.
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[3], &preciseApostrophe, kAspect), 1.0f);
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[3], &preciseA, kAspect), 0.0f);
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[3], &atKey, kAspect), 0.0f);
  // An addition ignores where the tap landed and looks only at its kind. An ordinary tap counts as
  // a stray 99 times as readily as a precise one.
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[2], &atKey, kAspect), 0.99f * 0.01f);
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[0], &preciseA, kAspect), 0.01f * 0.01f);
  EXPECT_FLOAT_EQ(feHMMPObs(&p, &s[5], &atKey, kAspect), 0.0f);
}

TEST(HmmParams, SetPOm) {
  FeHMMParams p = simpleParams(0.5f, kKeyWidth1D);
  // The 7 makes it visible that the call also resets entry 2 to 1. Entry 4 becomes the square of
  // the new value, 0.03 * 0.03 = 0.0009.
  p.p[2] = 7;
  feHMMSetPOm(&p, 0.03f);
  EXPECT_FLOAT_EQ(p.p[2], 1.0f);
  EXPECT_FLOAT_EQ(p.p[3], 0.03f);
  EXPECT_FLOAT_EQ(p.p[4], 0.0009f);
}

// ---------------------------------------------------------------------------------------------
// Whole words on real layouts

class HmmWord : public ::testing::Test {
 protected:
  // Each test gets its own layouts, so a test may alter one without affecting the next. A failing
  // ASSERT here keeps the test body from running with a null layout.
  void SetUp() override {
    qwerty2d = feBasic2dQwertyLayout();
    line1d = feDefaultLayoutForLang("en");
    ASSERT_NE(qwerty2d, nullptr);
    ASSERT_NE(line1d, nullptr);
  }
  void TearDown() override {
    feKeyboardLayoutFree(&qwerty2d);
    feKeyboardLayoutFree(&line1d);
  }
  // Taps at the keys of `letters` on `layout`; '?' marks a precise tap of the next character.
  FeUserInputGroup* tapsFor(const FeKeyboardLayout* layout, const std::string& letters) {
    // The inputs are gathered first because the group is created with its final count, and a '?'
    // with its character makes one tap out of two letters. The caller frees the group.
    std::vector<FeUserInput> inputs;
    for (size_t i = 0; i < letters.size(); ++i) {
      FeUserInput in = {FE_POSITION_NOT_ON_LAYOUT, 0, 0, {}};
      if (letters[i] == '?') {
        // The increment consumes the character after the '?', so a '?' must not be the last
        // letter.
        in.preciseChar = static_cast<unsigned char>(letters[++i]);
      } else {
        EXPECT_TRUE(feKeyboardLayoutGetPosition(layout, letters[i], &in.pos)) << letters[i];
      }
      inputs.push_back(in);
    }
    FeUserInputGroup* g = feUserInputGroupCreate(static_cast<int>(inputs.size()), nullptr);
    for (size_t i = 0; i < inputs.size(); ++i) g->inputs[i] = inputs[i];
    return g;
  }
  FeKeyboardLayout* qwerty2d = nullptr;
  FeKeyboardLayout* line1d = nullptr;
};

TEST_F(HmmWord, OneLetterOneTapPathIsTheCharacter) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  FeUserInputGroup* taps = tapsFor(qwerty2d, "a");
  FeHMMState* path = nullptr;
  int length = 0;
  const float l = feHMMEvaluate(&p, taps, qwerty2d, "a", &path, &length, -1, kAspect);
  EXPECT_GT(l, 0.0f);
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(length, 1);
  EXPECT_EQ(path[0].type, FE_HMM_CHARACTER);
  EXPECT_EQ(path[0].codePoint, 'a');
  EXPECT_EQ(path[1].type, FE_HMM_END);
  free(path);
  feUserInputGroupFree(&taps);
}

// Four taps on a three-letter word leave one over. The loose set spends it on an addition between
// 't' and 'h', while the tight set gives additions no weight and the word becomes impossible.
TEST_F(HmmWord, ExtraTapGoesThroughAnAdditionAndIsImpossibleWhenTight) {
  FeUserInputGroup* taps = tapsFor(qwerty2d, "tphe");
  const FeHMMParams loose = looseParams(kKeyWidth2D);
  FeHMMState* path = nullptr;
  int length = 0;
  EXPECT_GT(feHMMEvaluate(&loose, taps, qwerty2d, "the", &path, &length, -1, kAspect), 0.0f);
  ASSERT_EQ(length, 4);
  EXPECT_EQ(path[0].codePoint, 't');
  EXPECT_EQ(path[1].type, FE_HMM_ADDITION);
  EXPECT_EQ(path[2].codePoint, 'h');
  EXPECT_EQ(path[3].codePoint, 'e');
  free(path);
  const FeHMMParams tight = tightParams(kKeyWidth2D);
  EXPECT_EQ(feHMMEvaluate(&tight, taps, qwerty2d, "the", nullptr, nullptr, -1, kAspect), 0.0f);
  feUserInputGroupFree(&taps);
}

// Left out, the apostrophe takes no place in the path: four taps give four character states.
// Typed, it takes the fourth of five places as an omittable state.
TEST_F(HmmWord, ApostropheMayBeLeftOutOrTypedPrecisely) {
  const FeHMMParams p = looseParams(kKeyWidth1D);
  FeUserInputGroup* without = tapsFor(line1d, "dont");
  FeUserInputGroup* with = tapsFor(line1d, "don?'t");
  FeHMMState* path = nullptr;
  int length = 0;
  const float lWithout = feHMMEvaluate(&p, without, line1d, "don't", &path, &length, -1, kAspect);
  EXPECT_GT(lWithout, 0.0f);
  ASSERT_EQ(length, 4);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(path[t].type, FE_HMM_CHARACTER) << t;
  EXPECT_EQ(path[3].codePoint, 't');
  free(path);

  const float lWith = feHMMEvaluate(&p, with, line1d, "don't", &path, &length, -1, kAspect);
  EXPECT_GT(lWith, 0.0f);
  ASSERT_EQ(length, 5);
  EXPECT_EQ(path[3].type, FE_HMM_OMITTABLE_CHARACTER);
  EXPECT_EQ(path[3].codePoint, '\'');
  free(path);
  feUserInputGroupFree(&without);
  feUserInputGroupFree(&with);
}

TEST_F(HmmWord, CharacterOffTheLayoutKeepsOnlyTheFloor) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  // "ß" has no key and no decomposition: a tap explains it equally badly wherever it lands.
  FeUserInputGroup* nearS = tapsFor(qwerty2d, "s");
  FeUserInputGroup* nearQ = tapsFor(qwerty2d, "q");
  const float a = feHMMEvaluate(&p, nearS, qwerty2d, "\xC3\x9F", nullptr, nullptr, -1, kAspect);
  const float b = feHMMEvaluate(&p, nearQ, qwerty2d, "\xC3\x9F", nullptr, nullptr, -1, kAspect);
  EXPECT_GT(a, 0.0f);
  EXPECT_EQ(a, b);
  // The character contributes its floor p9 * p15 (the extra-tap reading about as much again).
  EXPECT_GT(a, 0.01f * 0.01f * 0.9f);
  // The floor is 0.01 * 0.01 = 0.0001, so the value has to lie between 0.00009 and 0.00025. The
  // bounds allow for the second reading as a stray tap without fixing its exact share.
  EXPECT_LT(a, 0.01f * 0.01f * 2.5f);
  EXPECT_GT(feHMMEvaluate(&p, nearS, qwerty2d, "s", nullptr, nullptr, -1, kAspect), 100 * a);
  feUserInputGroupFree(&nearS);
  feUserInputGroupFree(&nearQ);
}

TEST_F(HmmWord, EarlyExitAgainstTheLowerBound) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  FeUserInputGroup* taps = tapsFor(qwerty2d, "hello");
  const float l = feHMMEvaluate(&p, taps, qwerty2d, "hello", nullptr, nullptr, -1, kAspect);
  ASSERT_GT(l, 0.0f);
  // A bound just below the true value must not alter the result at all, so the comparison is
  // exact.
  EXPECT_EQ(feHMMEvaluate(&p, taps, qwerty2d, "hello", nullptr, nullptr, l * 0.999f, kAspect), l);
  // The invalid pointer and the length of 9 stand for leftovers of an earlier call. The early exit
  // must overwrite them with null and 0, or a caller that frees the path would free garbage.
  FeHMMState* path = reinterpret_cast<FeHMMState*>(0x1);
  int length = 9;
  EXPECT_EQ(feHMMEvaluate(&p, taps, qwerty2d, "hello", &path, &length, l * 1.001f, kAspect), -1.0f);
  EXPECT_EQ(path, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(feHMMEvaluate(&p, taps, qwerty2d, "hello", nullptr, nullptr, 1.0f, kAspect), -1.0f);
  feUserInputGroupFree(&taps);
}

// Without taps, or without characters, the value is 0. Against a positive bound the same 0 falls
// short and is reported as -1, which sets "below the bound" apart from a computed value.
TEST_F(HmmWord, NoTapsAndNoCharacters) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  FeUserInputGroup* none = feUserInputGroupCreate(0, nullptr);
  EXPECT_EQ(feHMMEvaluate(&p, none, qwerty2d, "a", nullptr, nullptr, -1, kAspect), 0.0f);
  EXPECT_EQ(feHMMEvaluate(&p, none, qwerty2d, "a", nullptr, nullptr, 0.5f, kAspect), -1.0f);
  FeUserInputGroup* taps = tapsFor(qwerty2d, "a");
  EXPECT_EQ(feHMMEvaluate(&p, taps, qwerty2d, "", nullptr, nullptr, -1, kAspect), 0.0f);
  feUserInputGroupFree(&none);
  feUserInputGroupFree(&taps);
}

// A workspace keeps the models of the word shapes it has seen and the observations of the taps
// for the next evaluations. A sequence of evaluations that each change one thing against the one
// before (the word, its shape or length, a tap, a parameter, the aspect ratio, the layout, a key's
// place) gives on one warm workspace exactly what a fresh workspace gives each of them.
TEST_F(HmmWord, WarmWorkspaceMatchesAFreshOneWhateverChangesBetweenCalls) {
  struct Call {
    const char* word;
    const char* taps;
    bool twoD;
    float keyWidth;
    float aspect;
    float nudge;      // added to the second tap's x
    float moveE = 0;  // moves the e key of the layout (not the taps) along x
    float d = 0;      // the simple parameters with this base probability instead of set 1
  };
  // The order matters, as each row aims at something a warm workspace could wrongly keep. "hello"
  // and "jello" share a shape and differ in one letter, whereas "he'll" and "hell'" are equally
  // long but have the omittable in different places. The plain "hello" returns near the end, so
  // that only the moved 'e' key sets the next row apart from it.
  const Call calls[] = {
      {"hello", "hello", true, kKeyWidth2D, kAspect, 0},
      {"jello", "hello", true, kKeyWidth2D, kAspect, 0},
      {"jello", "hello", true, kKeyWidth2D, kAspect, .01f},
      {"jello", "hello", true, kKeyWidth2D * 2, kAspect, .01f},
      {"jello", "hello", true, kKeyWidth2D * 2, 1.0f, .01f},
      {"he'll", "hello", true, kKeyWidth2D, kAspect, 0},
      {"hell'", "hello", true, kKeyWidth2D, kAspect, 0},
      {"Hello", "hello", true, kKeyWidth2D, kAspect, 0},
      {"hello", "hello", false, kKeyWidth2D, kAspect, 0},
      {"hello", "hel?lo", false, kKeyWidth2D, kAspect, 0},
      {"h\xC3\xA9llo", "hello", true, kKeyWidth2D, kAspect, 0},
      {"hello", "hello", true, kKeyWidth2D, kAspect, 0},
      {"hello", "hello", true, kKeyWidth2D, kAspect, 0, .05f},
      {"help", "help", true, kKeyWidth2D, kAspect, 0, 0, 0.2f},
      {"hello", "hello", true, kKeyWidth2D, kAspect, 0, 0, 0.2f},
  };
  FeHMMWorkspace* warm = feHMMWorkspaceCreate();
  for (const Call& c : calls) {
    SCOPED_TRACE(std::string(c.word) + " on " + c.taps);
    FeKeyboardLayout* moved = feKeyboardLayoutClone(c.twoD ? qwerty2d : line1d);
    // The taps are taken before the 'e' key moves, so they stay at its old place. Working on a
    // clone keeps the move out of the later rows.
    FeUserInputGroup* taps = tapsFor(moved, c.taps);
    taps->inputs[1].pos.x += c.nudge;
    FePosition e;
    ASSERT_TRUE(feKeyboardLayoutGetPosition(moved, 'e', &e));
    e.x += c.moveE;
    feKeyboardLayoutPositionGlyph(moved, 'e', e);
    const FeKeyboardLayout* layout = moved;
    const FeHMMParams p = c.d != 0 ? simpleParams(c.d, c.keyWidth) : looseParams(c.keyWidth);
    FeHMMWorkspace* fresh = feHMMWorkspaceCreate();
    const float expected = feHMMEvaluateWithWorkspace(fresh, &p, taps, layout, c.word, nullptr, nullptr, -1, c.aspect);
    feHMMWorkspaceFree(&fresh);
    // Without this, two impossible results of 0 would count as agreement.
    EXPECT_GT(expected, 0.0f);
    // Equality is exact: a kept value must be the very one a fresh calculation gives, so a stale
    // entry cannot hide within a tolerance.
    EXPECT_EQ(feHMMEvaluateWithWorkspace(warm, &p, taps, layout, c.word, nullptr, nullptr, -1, c.aspect), expected);
    feUserInputGroupFree(&taps);
    feKeyboardLayoutFree(&moved);
  }
  feHMMWorkspaceFree(&warm);
}

// The workspace first grows for nine letters and nine taps and then serves a word of two. Whatever
// the long word left in the larger buffers must not reach the short one.
TEST_F(HmmWord, WorkspaceReuseGivesTheSameValues) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  FeUserInputGroup* longTaps = tapsFor(qwerty2d, "keyboards");
  FeUserInputGroup* shortTaps = tapsFor(qwerty2d, "ot");
  FeHMMWorkspace* fresh = feHMMWorkspaceCreate();
  const float expected =
      feHMMEvaluateWithWorkspace(fresh, &p, shortTaps, qwerty2d, "it", nullptr, nullptr, -1, kAspect);
  feHMMWorkspaceFree(&fresh);
  FeHMMWorkspace* ws = feHMMWorkspaceCreate();
  FeHMMState* path = nullptr;
  feHMMEvaluateWithWorkspace(ws, &p, longTaps, qwerty2d, "keyboards", &path, nullptr, -1, kAspect);
  free(path);
  EXPECT_EQ(feHMMEvaluateWithWorkspace(ws, &p, shortTaps, qwerty2d, "it", nullptr, nullptr, -1, kAspect), expected);
  feHMMWorkspaceFree(&ws);
  feUserInputGroupFree(&longTaps);
  feUserInputGroupFree(&shortTaps);
}

// The search scores a candidate as it stands and fits it to shifted taps afterwards only where the
// tap model cannot tell the two apart: a printable ASCII word, read as its lower case.
TEST_F(HmmWord, ReadsPrintableAsciiWordsAsTheirLowerCase) {
  const FeHMMParams p = looseParams(kKeyWidth2D);
  struct Case {
    const char* word;
    const char* otherCase;
    const char* typed;
  };
  const Case cases[] = {{"hello", "Hello", "hrllo"}, {"paris", "PARIS", "parid"}, {"its", "iTs", "its"}};
  // The language of the layout decides how letters are lowered, so the equalities in the loop hold
  // only if this is true.
  ASSERT_TRUE(feHMMReadsAsciiLowerCase(qwerty2d));
  for (const Case& c : cases) {
    FeUserInputGroup* taps = tapsFor(qwerty2d, c.typed);
    EXPECT_TRUE(feHMMIsPrintableAscii(c.word)) << c.word;
    EXPECT_TRUE(feHMMIsPrintableAscii(c.otherCase)) << c.otherCase;
    const float l = feHMMEvaluate(&p, taps, qwerty2d, c.word, nullptr, nullptr, -1, kAspect);
    EXPECT_GT(l, 0.0f) << c.word;
    // The two spellings must agree to the last bit, since a score computed for one is used in
    // place of the other.
    EXPECT_EQ(feHMMEvaluate(&p, taps, qwerty2d, c.otherCase, nullptr, nullptr, -1, kAspect), l) << c.otherCase;
    feUserInputGroupFree(&taps);
  }
  EXPECT_FALSE(feHMMIsPrintableAscii("caf\xC3\xA9"));  // not ASCII
  EXPECT_FALSE(feHMMIsPrintableAscii("tab\there"));    // a control character
  // In Turkish the lower case of "I" is a dotless i, not "i".
  char* language = qwerty2d->language;
  char turkish[] = "tr";
  qwerty2d->language = turkish;
  EXPECT_FALSE(feHMMReadsAsciiLowerCase(qwerty2d));
  qwerty2d->language = language;
}
