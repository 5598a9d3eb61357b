#include "bench/wordloom-bench/src/BenchRun.h"

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "Platform/foundation/TemporaryDirectory.h"
#include "bench/wordloom-bench/src/EnglishKeyboard.h"
#include "bench/wordloom-bench/src/Phrases.h"
#include "bench/wordloom-bench/src/ProcessMemory.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {
namespace {

constexpr double kLoadTimeoutSeconds = 600;
// Far above the search budget: a request that takes this long counts as unanswered.
constexpr double kRequestTimeoutSeconds = 10;

struct Phrase {
  std::vector<PhraseWord> words;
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

}  // namespace

BenchRunResult runBenchmark(const Options& options, std::ostream& progress) {
  BenchRunResult run;
  BenchReport& report = run.report;
  const auto start = std::chrono::steady_clock::now();
  report.options = options;
  report.phraseFile = options.effectivePhraseFile();

  std::error_code ec;
  if (!std::filesystem::is_regular_file(options.referenceDir + "/reference.db", ec)) {
    run.error = "no reference.db in the reference folder " + options.referenceDir +
                " (build it with wordloom-build, or give --reference)";
    return run;
  }
  PhraseFile file = readPhraseFile(report.phraseFile, options.phrases);
  if (!file.error.empty()) {
    run.error = file.error;
    return run;
  }
  if (file.phrases.empty()) {
    run.error = "the phrase file " + report.phraseFile + " holds no phrases";
    return run;
  }
  std::vector<Phrase> phrases;
  for (const std::string& text : file.phrases) {
    phrases.push_back({wordsOfPhrase(text)});
    report.wordsInPhrases += phrases.back().words.size();
  }
  report.phrases = phrases.size();

  const platform::TemporaryDirectory scratch("wordloom-bench");
  if (!scratch.valid()) {
    run.error = "cannot create a temporary folder for the engine's mutable files";
    return run;
  }

  EngineDriver driver;
  for (Mode mode : options.modes) {
    platform::Result<LetterKeyboard> keyboard = englishKeyboard(options.keyboardDefinitions, mode);
    if (!keyboard) {
      run.error = keyboard.message();
      return run;
    }
    std::shared_ptr<DisambiguatorLayout> layout = keyboard->engineLayout;
    const KeyGeometry geometry(layout, keyboard->keyPoints);
    const std::string mutableDir = (scratch / (std::string("mutable-") + modeName(mode))).string();
    ModeLoads loads;
    loads.mode = mode;
    loads.layoutName = keyboard->layoutName;
    loads.keyWidth = geometry.keyWidth();
    loads.keyHeight = geometry.keyHeight();
    progress << "loading " << modeName(mode) << " (cold)\n" << std::flush;
    loads.cold = driver.load(options.referenceDir, mutableDir, layout, kLoadTimeoutSeconds);
    if (!loads.cold.loaded()) {
      run.error = describeLoadFailure(mode, "cold", loads.cold);
      return run;
    }
    driver.unload();
    progress << "loading " << modeName(mode) << " (warm)\n" << std::flush;
    loads.warm = driver.load(options.referenceDir, mutableDir, layout, kLoadTimeoutSeconds);
    if (!loads.warm.loaded()) {
      run.error = describeLoadFailure(mode, "warm", loads.warm);
      return run;
    }
    loads.residentAfterLoadBytes = currentResidentBytes();
    report.loads.push_back(loads);

    size_t untypeable = 0;
    bool countedUntypeable = false;
    for (const NoiseLevel& noise : options.noise) {
      const Typist typist(geometry, noise.x, noise.y, options.seed);
      SettingResult setting;
      setting.mode = mode;
      setting.noise = noise;
      progress << "typing " << modeName(mode) << " noise " << noise.x << ":" << noise.y << "\n" << std::flush;
      for (size_t p = 0; p < phrases.size(); ++p) {
        for (size_t w = 0; w < phrases[p].words.size(); ++w) {
          const PhraseWord& word = phrases[p].words[w];
          const TypedWord typed = typist.type(word.text, p, w);
          if (!typed.typeable()) {
            if (!countedUntypeable) ++untypeable;
            continue;
          }
          const RequestOutcome request =
              driver.request(engineTaps(typed), word.context, options.aspectRatio, options.smartSpace,
                             options.includeEmoji, kRequestTimeoutSeconds);
          setting.stats.add(judge(word, typed.taps.size(), request));
        }
      }
      countedUntypeable = true;
      report.settings.push_back(std::move(setting));
    }
    report.untypeableWords.push_back(untypeable);
    driver.unload();
  }
  report.peakResidentBytes = peakResidentBytes();
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return run;
}

}  // namespace wordloom::bench
