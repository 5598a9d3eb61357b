#pragma once
// One benchmark run: for each mode, a cold load of the language into a fresh mutable folder and
// a warm load from the cache it left, then the phrases typed at every noise level (decoding, or
// keystroke savings with --savings).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Wordloom/DisambiguatorLayout.h"
#include "bench/wordloom-bench/src/EngineDriver.h"
#include "bench/wordloom-bench/src/Options.h"
#include "bench/wordloom-bench/src/Savings.h"
#include "bench/wordloom-bench/src/Statistics.h"

namespace wordloom::bench {

struct ModeLoads {
  Mode mode = Mode::TwoD;
  std::string layoutName;  // the keyboard's layout identifier
  double keyWidth = 0;     // the typist's key sizes in the unit square
  double keyHeight = 0;
  LoadOutcome cold;  // first open: the lexicon copied, the word-shape trees built and cached
  LoadOutcome warm;  // the same folders again: trees read from the cache
  uint64_t residentAfterLoadBytes = 0;
};

struct SettingResult {
  Mode mode = Mode::TwoD;
  NoiseLevel noise;  // as typed: y in row pitches worked out for the mode's keys
  SettingStatistics stats;
};

struct SavingsResult {
  Mode mode = Mode::TwoD;
  NoiseLevel noise;
  SavingsStatistics stats;
};

struct BenchReport {
  Options options;
  std::string phraseFile;
  size_t phrases = 0;
  size_t wordsInPhrases = 0;  // words of the phrases (per setting)
  std::vector<ModeLoads> loads;
  std::vector<size_t> untypeableWords;  // per mode, in the order of `loads`
  std::vector<SettingResult> settings;  // decoding
  std::vector<SavingsResult> savings;   // with --savings, instead of decoding
  uint64_t peakResidentBytes = 0;
  double seconds = 0;  // the whole run
};

struct BenchRunResult {
  BenchReport report;
  std::string error;  // empty on success
};

// Runs the benchmark; progress lines go to `progress`.
BenchRunResult runBenchmark(const Options& options, std::ostream& progress);

}  // namespace wordloom::bench
