#pragma once
// Keystroke savings: what a word costs a user who taps it in the bar as soon as it is shown.
// Before the first letter the bar shows the next-word predictions; after each letter, the first
// candidates of the search. A word taken from the bar costs the letters typed so far and one tap
// (the keyboard adds the space); a word never shown costs its letters and a space.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "bench/wordloom-bench/src/Statistics.h"

namespace wordloom::bench {

enum class WordSource { Prediction, Candidate, Typed };

struct WordCost {
  WordSource source = WordSource::Typed;
  size_t keystrokes = 0;   // taps used, the pick or the space included
  size_t withoutHelp = 0;  // the word's taps and a space
};

// What the bar shows after `tapsSoFar` taps of the word (0: the predictions), best first; only
// the first `barSize` entries are looked at.
using BarContents = std::function<std::vector<std::string>(size_t tapsSoFar)>;

// The cost of a word of `taps` taps. The bar is asked after each tap in turn (and before the first
// when `predictions` is true) until the word is shown; a shown word is compared as the keyboard
// would show it (sameWordAsTyped, with `sentenceStart`).
WordCost costOfWord(const std::string& word, bool sentenceStart, size_t taps, size_t barSize, bool predictions,
                    const BarContents& bar);

class SavingsStatistics {
 public:
  void add(const WordCost& cost);
  // The time of one look at the bar (a prediction or a search), in milliseconds.
  void addKeystrokeTime(double milliseconds) { keystrokeMs_.push_back(milliseconds); }

  size_t words() const { return words_; }
  size_t keystrokes() const { return keystrokes_; }
  size_t withoutHelp() const { return withoutHelp_; }
  size_t fromPredictions() const { return fromPredictions_; }
  size_t fromCandidates() const { return fromCandidates_; }
  size_t typedOut() const { return typedOut_; }
  // 1 - keystrokes / withoutHelp; 0 when nothing was typed.
  double savings() const;
  Summary keystrokeTime() const { return summarize(keystrokeMs_); }

 private:
  size_t words_ = 0;
  size_t keystrokes_ = 0;
  size_t withoutHelp_ = 0;
  size_t fromPredictions_ = 0;
  size_t fromCandidates_ = 0;
  size_t typedOut_ = 0;
  std::vector<double> keystrokeMs_;
};

}  // namespace wordloom::bench
