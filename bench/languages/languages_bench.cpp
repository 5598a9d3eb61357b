// The language setup the keyboard runs at start and at every change of language.
//   build/release/bench/languages/languages-bench
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Wordloom/DisambiguatorLayout.h"

namespace {

using orvala::KeyboardMode;

// Quiet log lines, a scratch platform root and the definitions of the source tree.
class Quiet : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view) override {}
};

void setUpOnce() {
  static const platform::TemporaryDirectory root("orvala-languages-bench");
  static bool done = [] {
    if (!root.valid()) std::abort();
    platform::setPlatformRoot(root.path());
    platform::Bundle::setMainBundlePath(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources");
    platform::setLogSink(std::make_shared<Quiet>());
    return true;
  }();
  (void)done;
}

void BM_ReadKeyboardDefinitions(benchmark::State& state) {
  setUpOnce();
  for (auto _ : state) {
    orvala::KeyboardDataLoader loader;
    benchmark::DoNotOptimize(loader.problems().size());
  }
}
BENCHMARK(BM_ReadKeyboardDefinitions)->Unit(benchmark::kMillisecond);

// A model with its layout given (no preference read), both letter keyboards and both engine
// layouts: what a change of language costs after the loader exists.
void BM_LanguageModelWithEngineLayouts(benchmark::State& state) {
  setUpOnce();
  orvala::KeyboardDataLoader loader;
  for (auto _ : state) {
    auto model = loader.loadLanguageModel("en", std::string("qwerty"));
    benchmark::DoNotOptimize(model->disambiguatorLayoutForMode(KeyboardMode::Mode2d));
    benchmark::DoNotOptimize(model->disambiguatorLayoutForMode(KeyboardMode::Mode1d));
  }
}
BENCHMARK(BM_LanguageModelWithEngineLayouts)->Unit(benchmark::kMicrosecond);

// The same with the layout read from the shared preferences, as the keyboard controller does.
void BM_LanguageModelFromPreferences(benchmark::State& state) {
  setUpOnce();
  orvala::KeyboardDataLoader loader;
  for (auto _ : state) benchmark::DoNotOptimize(loader.loadLanguageModel("en"));
}
BENCHMARK(BM_LanguageModelFromPreferences)->Unit(benchmark::kMicrosecond);

// The text engine's question where a character lies, once the layout is cached.
void BM_PointFromGlyph(benchmark::State& state) {
  setUpOnce();
  orvala::KeyboardDataLoader loader;
  auto model = loader.loadLanguageModel("en", std::string("qwerty"));
  const char* letters[] = {"h", "e", "l", "o", "q", "z"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(model->pointFromGlyph(letters[i++ % 6], KeyboardMode::Mode2d));
}
BENCHMARK(BM_PointFromGlyph);

}  // namespace

BENCHMARK_MAIN();
