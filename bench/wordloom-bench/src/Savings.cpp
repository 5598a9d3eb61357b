/*
 * Prices one word by looking at the bar tap by tap until it shows, then adds up such prices, so
 * that a run's saving comes from two keystroke totals.
 */
#include "bench/wordloom-bench/src/Savings.h"

#include <algorithm>

#include "bench/wordloom-bench/src/Phrases.h"

namespace wordloom::bench {
namespace {

bool shown(const std::string& word, bool sentenceStart, const std::vector<std::string>& bar, size_t barSize) {
  // The bar may hold fewer entries than barSize, so the count is capped before it moves the
  // iterator.
  const size_t n = std::min(barSize, bar.size());
  return std::any_of(bar.begin(), bar.begin() + static_cast<std::ptrdiff_t>(n),
                     [&](const std::string& entry) { return sameWordAsTyped(word, entry, sentenceStart); });
}

}  // namespace

WordCost costOfWord(const std::string& word, bool sentenceStart, size_t taps, size_t barSize, bool predictions,
                    const BarContents& bar) {
  WordCost cost;
  cost.withoutHelp = taps + 1;
  if (predictions && shown(word, sentenceStart, bar(0), barSize)) {
    cost.source = WordSource::Prediction;
    cost.keystrokes = 1;
    return cost;
  }
  // Of 4 taps, a word first shown after the second costs 2 + 1 = 3 against 5 unaided; shown only
  // after the fourth, it saves nothing but still counts as Candidate.
  for (size_t k = 1; k <= taps; ++k) {
    if (shown(word, sentenceStart, bar(k), barSize)) {
      cost.source = WordSource::Candidate;
      cost.keystrokes = k + 1;
      return cost;
    }
  }
  cost.source = WordSource::Typed;
  cost.keystrokes = taps + 1;
  return cost;
}

void SavingsStatistics::add(const WordCost& cost) {
  ++words_;
  keystrokes_ += cost.keystrokes;
  withoutHelp_ += cost.withoutHelp;
  switch (cost.source) {
    case WordSource::Prediction:
      ++fromPredictions_;
      break;
    case WordSource::Candidate:
      ++fromCandidates_;
      break;
    case WordSource::Typed:
      ++typedOut_;
      break;
  }
}

double SavingsStatistics::savings() const {
  if (withoutHelp_ == 0) return 0;
  // A ratio of sums, not a mean of shares: costs of 3 against 5 and 1 against 5 give 1 - 4/10 =
  // 0.6.
  return 1.0 - static_cast<double>(keystrokes_) / static_cast<double>(withoutHelp_);
}

}  // namespace wordloom::bench
