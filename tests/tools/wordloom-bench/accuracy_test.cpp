// Accuracy on the English data, so that a change that costs accuracy fails here and not only in
// a benchmark run: held-out phrases typed with a fixed seed at moderate noise, with a budget so
// large that no search is cut (what the search computes, not how fast it is).
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "bench/wordloom-bench/src/BenchRun.h"

namespace wordloom::bench {
namespace {

namespace fs = std::filesystem;

// A little under what the search gave when this was written: 203 of these 227 words (89 %).
constexpr double kTopOneFloor = 0.85;

TEST(EnglishAccuracy, TwoDTopOneStaysAboveItsFloor) {
  const fs::path data = fs::path(ORVALA_BINARY_DIR) / "bundle" / "en";
  if (!fs::exists(data / "reference.ver") || !fs::exists(data / "eval-phrases.txt")) {
    GTEST_SKIP() << "no English data in the build (scripts/setup.sh builds it)";
  }
  Options options;
  options.referenceDir = data.string();
  options.keyboardDefinitions = (fs::path(ORVALA_SOURCE_DIR) / "Resources" / "orvala_keyboards_ios.plist").string();
  options.modes = {Mode::TwoD};
  options.noise = {{0.4, 0.4}};
  options.phrases = 12;  // about 250 words
  options.seed = 7;
  options.budget = 10;
  std::ostringstream progress;
  const BenchRunResult run = runBenchmark(options, progress);
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_EQ(run.report.settings.size(), 1u);
  const SettingStatistics& stats = run.report.settings[0].stats;
  ASSERT_GE(stats.words(), 200u);
  EXPECT_EQ(stats.answered(), stats.words());
  EXPECT_GE(stats.top1Rate(), kTopOneFloor) << stats.top1() << " of " << stats.words();
}

}  // namespace
}  // namespace wordloom::bench
