// Per-call cost of the text utilities the engine runs for every lexicon word at load (word
// shapes) and for every request (synthetic taps, context tokens, emoji repair).
//
//   cmake --build --preset release --target wordloom-text-bench
//   build/release/bench/text-utilities/wordloom-text-bench
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/util.h"

namespace {

// Times the text functions one call per iteration on fixed input. The word benchmarks cycle
// through kWords, which mixes short, long and non-ASCII words, while the other two repeat one
// string. Results are freed inside the loop, so the times include releasing them.
const char* const kWords[] = {"the",  "keyboard", "naïve",   "Straße",      "extraordinary",
                              "café", "you",      "because", "information", "été"};
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// Takes ownership of the layout and frees it after the loop, so callers pass a newly made one and
// keep no pointer to it.
void wordToVector(benchmark::State& state, FeKeyboardLayout* layout) {
  int i = 0;
  for (auto _ : state) {
    float* vector = nullptr;
    // The remainder wraps the index: with ten words, the eleventh call takes "the" again.
    benchmark::DoNotOptimize(feWordToVector(kWords[i++ % kWordCount], layout, &vector));
    std::free(vector);
  }
  feKeyboardLayoutFree(&layout);
}

void BM_WordToVector2D(benchmark::State& state) { wordToVector(state, feBasic2dQwertyLayout()); }
BENCHMARK(BM_WordToVector2D);

void BM_WordToVector1DGerman(benchmark::State& state) {
  wordToVector(state, feDefaultLayoutForLang("de"));  // with the ß transliterator
}
BENCHMARK(BM_WordToVector1DGerman);

void BM_WordToInputGroup(benchmark::State& state) {
  // One layout serves all iterations, so making it is not timed.
  FeKeyboardLayout* layout = feBasic2dQwertyLayout();
  int i = 0;
  for (auto _ : state) {
    FeUserInputGroup* group = feWordToInputGroup(layout, kWords[i++ % kWordCount], nullptr, 0);
    benchmark::DoNotOptimize(group);
    feUserInputGroupFree(&group);
  }
  feKeyboardLayoutFree(&layout);
}
BENCHMARK(BM_WordToInputGroup);

void BM_TokenizeContext(benchmark::State& state) {
  const std::string context = "I was thinking about it last night.\nDon't you think we should go, after all? Maybe";
  for (auto _ : state) {
    char** tokens = nullptr;
    int n = feTokenizeString(context.c_str(), &tokens, true);
    benchmark::DoNotOptimize(n);
    // Needs the count from feTokenizeString as well as the array, so n must be kept until here.
    feTokenArrayFree(&tokens, n);
  }
}
BENCHMARK(BM_TokenizeContext);

void BM_AddVariationSelectors(benchmark::State& state) {
  for (auto _ : state) {
    char* out = nullptr;
    // The input mixes two characters that Unicode shows as text by default, U+2764 and U+263A,
    // with U+1F600, which is an emoji by default.
    benchmark::DoNotOptimize(feAddVariationSelectors("love \u2764 and \u263A \U0001F600", &out));
    std::free(out);
  }
}
BENCHMARK(BM_AddVariationSelectors);

}  // namespace

BENCHMARK_MAIN();
