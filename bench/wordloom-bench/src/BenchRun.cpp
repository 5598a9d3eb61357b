#include "bench/wordloom-bench/src/BenchRun.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string_view>
#include <system_error>

#include "Platform/foundation/TemporaryDirectory.h"
#include "bench/wordloom-bench/src/LetterKeyboard.h"
#include "bench/wordloom-bench/src/Phrases.h"
#include "bench/wordloom-bench/src/ProcessMemory.h"
#include "bench/wordloom-bench/src/Progress.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {
namespace {

constexpr double kLoadTimeoutSeconds = 600;
// Far above the search budget: a request that takes this long counts as unanswered.
constexpr double kRequestTimeoutSeconds = 10;

// The wait for one request: a budget of its own (--budget) is waited for in full, and then some.
double requestTimeout(const Options& options) { return std::max(kRequestTimeoutSeconds, options.budget + 10); }

// A phrase and its words, which keep offsets into its text.
struct Phrase {
  std::string text;
  std::vector<PhraseWord> words;
};

// A mode's keyboard as the typist sees it and the loads made on it.
struct LoadedMode {
  std::shared_ptr<DisambiguatorLayout> layout;
  KeyGeometry geometry;
  ModeLoads loads;
};

WordOutcome judge(const PhraseWord& word, size_t taps, const RequestOutcome& request) {
  WordOutcome outcome;
  outcome.taps = taps;
  outcome.latencyMs = request.latencyMs;
  outcome.cpuMs = request.cpuMs;
  outcome.candidatesEvaluated = request.candidatesEvaluated;
  if (!request.results) return outcome;
  outcome.answered = true;
  const DisambiguatorResults& results = *request.results;
  for (size_t i = 0; i < results.count() && i < 3; ++i) {
    if (sameWordAsTyped(word.text, results.resultAtIndex(i).text(), word.sentenceStart)) {
      outcome.top3 = true;
      if (i == 0) outcome.top1 = true;
      break;
    }
  }
  outcome.literal = sameWordAsTyped(word.text, results.originalEntry().text(), word.sentenceStart);
  return outcome;
}

std::string describeLoadFailure(Mode mode, const char* which, const LoadOutcome& load) {
  return std::string("the ") + which + " load (" + modeName(mode) + ") failed: " + load.result.message;
}

// The phrases of the phrase file, split into words; counts them into the report.
platform::Result<std::vector<Phrase>> loadPhrases(const Options& options, BenchReport& report) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.referenceDir + "/reference.db", ec)) {
    return platform::Result<std::vector<Phrase>>::failure("no reference.db in the reference folder " +
                                                          options.referenceDir +
                                                          " (build it with wordloom-build, or give --reference)");
  }
  std::error_code missing;
  if (options.phraseFile.empty() && !std::filesystem::exists(report.phraseFile, missing)) {
    // wordloom-build holds phrases back only from a corpus large enough to spare them.
    return platform::Result<std::vector<Phrase>>::failure(
        "the reference folder " + options.referenceDir +
        " has no eval-phrases.txt (its corpus was too small to hold phrases back); give phrases with --phrase-file");
  }
  PhraseFile file = readPhraseFile(report.phraseFile, options.phrases);
  if (!file.error.empty()) return platform::Result<std::vector<Phrase>>::failure(file.error);
  if (file.phrases.empty()) {
    return platform::Result<std::vector<Phrase>>::failure("the phrase file " + report.phraseFile +
                                                          " holds no phrases; give phrases with --phrase-file");
  }
  std::vector<Phrase> phrases;
  phrases.reserve(file.phrases.size());
  for (std::string& text : file.phrases) {
    std::vector<PhraseWord> words = wordsOfPhrase(text);
    report.wordsInPhrases += words.size();
    phrases.push_back({std::move(text), std::move(words)});
  }
  report.phrases = phrases.size();
  return phrases;
}

// The mode's keyboard, loaded cold into a fresh mutable folder and then warm from the cache the
// cold load left; the engine stays loaded for typing.
platform::Result<LoadedMode> loadMode(EngineDriver& driver, const Options& options, Mode mode,
                                      const platform::TemporaryDirectory& scratch, std::ostream& progress) {
  platform::Result<LetterKeyboard> keyboard = letterKeyboard(options.keyboardDefinitions, options.language, mode);
  if (!keyboard) return platform::Result<LoadedMode>::failure(keyboard.message());
  LoadedMode loaded{keyboard->engineLayout, KeyGeometry(keyboard->engineLayout, keyboard->keyPoints), {}};
  ModeLoads& loads = loaded.loads;
  loads.mode = mode;
  loads.layoutName = keyboard->layoutName;
  loads.keyWidth = loaded.geometry.keyWidth();
  loads.keyHeight = loaded.geometry.keyHeight();
  const std::string mutableDir = (scratch / (std::string("mutable-") + modeName(mode))).string();
  progress << "loading " << modeName(mode) << " (cold)\n" << std::flush;
  loads.cold = driver.load(options.referenceDir, mutableDir, loaded.layout, kLoadTimeoutSeconds);
  if (!loads.cold.loaded()) return platform::Result<LoadedMode>::failure(describeLoadFailure(mode, "cold", loads.cold));
  driver.unload();
  progress << "loading " << modeName(mode) << " (warm)\n" << std::flush;
  loads.warm = driver.load(options.referenceDir, mutableDir, loaded.layout, kLoadTimeoutSeconds);
  if (!loads.warm.loaded()) return platform::Result<LoadedMode>::failure(describeLoadFailure(mode, "warm", loads.warm));
  loads.residentAfterLoadBytes = currentResidentBytes();
  return loaded;
}

// One line of a results file: the request's setting and place, then its results' texts.
void writeResults(std::ostream& out, Mode mode, const NoiseLevel& noise, size_t phrase, size_t word,
                  const RequestOutcome& request) {
  out << modeName(mode) << '\t' << noise.x << ':' << noise.y << '\t' << phrase << '\t' << word;
  if (!request.results) {
    out << "\t(no answer)\n";
    return;
  }
  for (size_t i = 0; i < request.results->count(); ++i) out << '\t' << request.results->resultAtIndex(i).text();
  out << '\n';
}

// The level as typed on the mode's keys: one number is the same distance in points along both
// axes (the unit square is `aspectRatio` times as wide as it is high).
NoiseLevel typedNoise(const NoiseLevel& noise, const KeyGeometry& geometry, double aspectRatio) {
  return noise.forKeys(geometry.keyWidth() * aspectRatio, geometry.keyHeight());
}

void announceSetting(std::ostream& progress, const char* what, Mode mode, const NoiseLevel& noise) {
  progress << what << " " << modeName(mode) << " noise " << noise.x << ":" << noise.y << "\n" << std::flush;
}

// Every word of every phrase typed at one noise level on the loaded mode. `untypeable` counts
// the words no key sequence types, when given.
SettingResult typeSetting(EngineDriver& driver, const Options& options, const LoadedMode& loaded,
                          const NoiseLevel& level, const std::vector<Phrase>& phrases, size_t* untypeable,
                          std::ostream* resultsOut, ProgressMeter& meter, std::ostream& progress) {
  const NoiseLevel noise = typedNoise(level, loaded.geometry, options.aspectRatio);
  const Typist typist(loaded.geometry, noise.x, noise.y, options.seed);
  SettingResult setting;
  setting.mode = loaded.loads.mode;
  setting.noise = noise;
  announceSetting(progress, "typing", setting.mode, noise);
  for (size_t p = 0; p < phrases.size(); ++p) {
    for (size_t w = 0; w < phrases[p].words.size(); ++w) {
      meter.advance();
      const PhraseWord& word = phrases[p].words[w];
      const TypedWord typed = typist.type(word.text, p, w);
      if (!typed.typeable()) {
        if (untypeable) ++*untypeable;
        continue;
      }
      const std::string context(requestContext(phrases[p].text, word));
      const RequestOutcome request = driver.request(engineTaps(typed), context, options.aspectRatio, options.smartSpace,
                                                    options.includeEmoji, requestTimeout(options));
      setting.stats.add(judge(word, typed.taps.size(), request));
      if (resultsOut != nullptr) writeResults(*resultsOut, setting.mode, noise, p, w, request);
    }
  }
  return setting;
}

// Every word of every phrase typed letter by letter at one noise level, each taken from the bar
// as soon as it is shown there.
SavingsResult typeSavingsSetting(EngineDriver& driver, const Options& options, const LoadedMode& loaded,
                                 const NoiseLevel& level, const std::vector<Phrase>& phrases, size_t* untypeable,
                                 ProgressMeter& meter, std::ostream& progress) {
  const NoiseLevel noise = typedNoise(level, loaded.geometry, options.aspectRatio);
  const Typist typist(loaded.geometry, noise.x, noise.y, options.seed);
  SavingsResult setting;
  setting.mode = loaded.loads.mode;
  setting.noise = noise;
  announceSetting(progress, "typing for savings", setting.mode, noise);
  for (size_t p = 0; p < phrases.size(); ++p) {
    for (size_t w = 0; w < phrases[p].words.size(); ++w) {
      meter.advance();
      const PhraseWord& word = phrases[p].words[w];
      const TypedWord typed = typist.type(word.text, p, w);
      if (!typed.typeable()) {
        if (untypeable) ++*untypeable;
        continue;
      }
      const std::string context(requestContext(phrases[p].text, word));
      const std::vector<std::shared_ptr<Tap>> taps = engineTaps(typed);
      const BarContents bar = [&](size_t tapsSoFar) {
        const RequestOutcome outcome =
            tapsSoFar == 0 ? driver.predict(context)
                           : driver.request({taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(tapsSoFar)},
                                            context, options.aspectRatio, options.smartSpace, options.includeEmoji,
                                            requestTimeout(options));
        setting.stats.addKeystrokeTime(outcome.latencyMs);
        std::vector<std::string> shown;
        if (outcome.results) {
          for (size_t i = 0; i < outcome.results->count() && i < options.bar; ++i) {
            shown.push_back(outcome.results->resultAtIndex(i).text());
          }
        }
        return shown;
      };
      // Predictions follow a committed word; the first word of a phrase has none before it.
      setting.stats.add(costOfWord(word.text, word.sentenceStart, taps.size(), options.bar, w > 0, bar));
      if (options.learn) driver.learn(word.text);
    }
  }
  return setting;
}

}  // namespace

BenchRunResult runBenchmark(const Options& options, std::ostream& progress) {
  BenchRunResult run;
  BenchReport& report = run.report;
  const auto start = std::chrono::steady_clock::now();
  report.options = options;
  report.phraseFile = options.effectivePhraseFile();

  platform::Result<std::vector<Phrase>> phrases = loadPhrases(options, report);
  if (!phrases) {
    run.error = phrases.message();
    return run;
  }
  const platform::TemporaryDirectory scratch("wordloom-bench");
  if (!scratch.valid()) {
    run.error = "cannot create a temporary folder for the engine's mutable files";
    return run;
  }

  std::ofstream resultsFile;
  if (!options.resultsFile.empty()) {
    resultsFile.open(options.resultsFile, std::ios::trunc);
    if (!resultsFile) {
      run.error = "cannot write the results file " + options.resultsFile;
      return run;
    }
  }
  std::ostream* resultsOut = resultsFile.is_open() ? &resultsFile : nullptr;

  EngineDriver driver;
  driver.setSearchBudget(options.budget);
  ProgressMeter meter(progress, report.wordsInPhrases * options.modes.size() * options.noise.size(), "words");
  for (Mode mode : options.modes) {
    platform::Result<LoadedMode> loaded = loadMode(driver, options, mode, scratch, progress);
    if (!loaded) {
      run.error = loaded.message();
      return run;
    }
    report.loads.push_back(loaded->loads);
    size_t untypeable = 0;
    for (size_t n = 0; n < options.noise.size(); ++n) {
      // Which words cannot be typed depends on the mode only: count them at the first level.
      size_t* untypeableCount = n == 0 ? &untypeable : nullptr;
      if (options.savings) {
        report.savings.push_back(
            typeSavingsSetting(driver, options, *loaded, options.noise[n], *phrases, untypeableCount, meter, progress));
      } else {
        report.settings.push_back(typeSetting(driver, options, *loaded, options.noise[n], *phrases, untypeableCount,
                                              resultsOut, meter, progress));
      }
    }
    report.untypeableWords.push_back(untypeable);
    driver.unload();
  }
  report.peakResidentBytes = peakResidentBytes();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

}  // namespace wordloom::bench
