// Callers make a new settings manager for every read (a stat of the suite's file, re-read only
// when another process changed it), and views ask the current theme for the same colours, fonts
// and images whenever they are built or restyled: measure those paths.
//   build/release/bench/settings/settings-bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace {

// A platform root of its own, removed when the program ends, and the repository's resources as
// the main bundle.
struct BenchEnvironment {
  platform::TemporaryDirectory root{"orvala-bench"};
  BenchEnvironment() {
    platform::setPlatformRoot(root.path());
    platform::Bundle::setMainBundlePath(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources");
    orvala::OrvalaSharedSettingsManager settings;
    settings.setTheme("Dark");
    settings.setEnabledLanguages({"en", "fr", "de"});
  }
};

BenchEnvironment& environment() {
  static BenchEnvironment e;
  return e;
}

void BM_SharedBoolReadWithNewManager(benchmark::State& state) {
  environment();
  for (auto _ : state) benchmark::DoNotOptimize(orvala::OrvalaSharedSettingsManager().autocorrectEnabled());
}
BENCHMARK(BM_SharedBoolReadWithNewManager);

void BM_EnabledLanguagesRead(benchmark::State& state) {
  environment();
  orvala::OrvalaSharedSettingsManager settings;
  for (auto _ : state) benchmark::DoNotOptimize(settings.enabledLanguages());
}
BENCHMARK(BM_EnabledLanguagesRead);

void BM_SharedBoolWrite(benchmark::State& state) {
  environment();
  orvala::OrvalaSharedSettingsManager settings;
  bool on = false;
  for (auto _ : state) settings.setShowDebugScores(on = !on);
}
BENCHMARK(BM_SharedBoolWrite);

void BM_ThemeManagerLoad(benchmark::State& state) {
  environment();
  const auto container = environment().root / "container";
  for (auto _ : state) {
    orvala::ThemeManager manager(container);
    benchmark::DoNotOptimize(manager.selectedTheme());
  }
}
BENCHMARK(BM_ThemeManagerLoad);

void BM_CachedColourThroughParent(benchmark::State& state) {
  environment();
  orvala::ThemeManager manager(environment().root / "container");
  const auto theme = manager.selectedTheme();
  for (auto _ : state) benchmark::DoNotOptimize(theme->colourForKey("keyTextColour"));
}
BENCHMARK(BM_CachedColourThroughParent);

void BM_CachedFont(benchmark::State& state) {
  environment();
  orvala::ThemeManager manager(environment().root / "container");
  const auto theme = manager.selectedTheme();
  for (auto _ : state) benchmark::DoNotOptimize(theme->fontForKey("font", 22));
}
BENCHMARK(BM_CachedFont);

void BM_BundleImage(benchmark::State& state) {
  environment();
  orvala::ThemeManager manager(environment().root / "container");
  const auto theme = manager.selectedTheme();
  for (auto _ : state) benchmark::DoNotOptimize(theme->imageForKey("keyboardButtonImage"));
}
BENCHMARK(BM_BundleImage);

}  // namespace

BENCHMARK_MAIN();
