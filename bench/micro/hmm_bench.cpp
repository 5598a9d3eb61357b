// Time of one tap-model evaluation (forward pass, no path, no early exit) for words of 3, 6 and
// 10 letters typed with small errors on the 2-D QWERTY layout, and the same with the Viterbi
// path. The word is chunked and placed on the layout in every evaluation, as in the search.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Wordloom/disambigtools/src/hmm.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/util.h"

namespace {

const char* wordOfLength(int n) {
  switch (n) {
    case 3:
      return "the";
    case 6:
      return "people";
    default:
      return "everything";
  }
}

// The object interface's first parameter set for a 2-D layout.
FeHMMParams looseParams() {
  const float keyWidth = 1.0f / 26.0f;
  const float values[16] = {0.01f, 0.01f, 1.0f,  0.01f, 0.0001f, 0.01f,    0.01f,           0.01f,
                            1.0f,  0.01f, 0.01f, 0.01f, 0.01f,   keyWidth, keyWidth * 0.1f, 0.01f};
  FeHMMParams p = {};
  for (int i = 0; i < 16; ++i) p.p[i] = values[i];
  return p;
}

// Taps at the word's keys, each moved by a third of a key in alternating directions.
FeUserInputGroup* noisyTaps(const FeKeyboardLayout* layout, const std::string& word) {
  FeUserInputGroup* taps = feUserInputGroupCreate(static_cast<int>(word.size()), nullptr);
  for (size_t i = 0; i < word.size(); ++i) {
    FePosition pos;
    feKeyboardLayoutGetPosition(layout, word[i], &pos);
    const float offset = (i % 2 == 0 ? 1.0f : -1.0f) * 0.033f;
    pos.x += offset;
    pos.y -= offset;
    taps->inputs[i].pos = pos;
  }
  return taps;
}

void evaluate(benchmark::State& state, bool withPath) {
  FeKeyboardLayout* layout = feBasic2dQwertyLayout();
  const std::string word = wordOfLength(static_cast<int>(state.range(0)));
  FeUserInputGroup* taps = noisyTaps(layout, word);
  const FeHMMParams params = looseParams();
  for (auto _ : state) {
    FeHMMState* path = nullptr;
    const float l =
        feHMMEvaluate(&params, taps, layout, word.c_str(), withPath ? &path : nullptr, nullptr, -1.0f, 2.5f);
    benchmark::DoNotOptimize(l);
    free(path);
  }
  state.SetLabel(word);
  feUserInputGroupFree(&taps);
  feKeyboardLayoutFree(&layout);
}

// The forward pass alone over states built once: the part of an evaluation that is not chunking
// the word (ICU case mapping, normalisation and grapheme breaks).
void BM_HMMEvaluateStates(benchmark::State& state) {
  FeKeyboardLayout* layout = feBasic2dQwertyLayout();
  const std::string word = wordOfLength(static_cast<int>(state.range(0)));
  FeUserInputGroup* taps = noisyTaps(layout, word);
  const FeHMMParams params = looseParams();
  std::vector<int> codePoints;
  std::vector<FePosition> positions;
  std::vector<uint8_t> onLayout;
  for (char c : word) {
    FePosition pos;
    onLayout.push_back(feKeyboardLayoutGetPosition(layout, c, &pos));
    codePoints.push_back(c);
    positions.push_back(pos);
  }
  std::vector<FeHMMState> states(feHMMStateCount(static_cast<int>(word.size())));
  feHMMBuildStates(codePoints.data(), positions.data(), onLayout.data(), static_cast<int>(word.size()), states.data());
  FeHMMWorkspace* workspace = feHMMWorkspaceCreate();
  for (auto _ : state) {
    const float l = feHMMEvaluateStates(workspace, &params, states.data(), static_cast<int>(states.size()), taps,
                                        nullptr, nullptr, -1.0f, 2.5f);
    benchmark::DoNotOptimize(l);
  }
  state.SetLabel(word);
  feHMMWorkspaceFree(&workspace);
  feUserInputGroupFree(&taps);
  feKeyboardLayoutFree(&layout);
}

void BM_HMMEvaluate(benchmark::State& state) { evaluate(state, false); }
void BM_HMMEvaluateWithPath(benchmark::State& state) { evaluate(state, true); }

}  // namespace

BENCHMARK(BM_HMMEvaluate)->Arg(3)->Arg(6)->Arg(10);
BENCHMARK(BM_HMMEvaluateStates)->Arg(3)->Arg(6)->Arg(10);
BENCHMARK(BM_HMMEvaluateWithPath)->Arg(3)->Arg(6)->Arg(10);
