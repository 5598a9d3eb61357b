#pragma once
// The figures of one benchmark setting: word accuracy counts and the distributions of search
// latency and candidates per request, with percentiles that say what they mean.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace wordloom::bench {

// Summary of a sample: nearest-rank percentiles (the smallest value with at least p % of the
// sample at or below it), so every figure is a value that was measured. All 0 for no values.
struct Summary {
  size_t count = 0;
  double mean = 0;
  double median = 0;
  double p95 = 0;
  double p99 = 0;
  double max = 0;
};

// A share with its 95 % confidence interval (Wilson's score interval, which stays inside [0, 1]
// and is sound for shares near 0 or 1 and for small samples).
struct Interval {
  double low = 0;
  double high = 0;
};
// The interval of `successes` in `trials`; [0, 1] when there were no trials.
Interval wilsonInterval(size_t successes, size_t trials);

// Nearest-rank percentile of `values` (any order) for 0 < p <= 100; 0 for an empty sample.
double percentile(std::vector<double> values, double p);
Summary summarize(const std::vector<double>& values);

// Outcome of one typed word.
struct WordOutcome {
  bool answered = false;  // the engine delivered results for the request
  bool top1 = false;      // the best result is the intended word
  bool top3 = false;      // one of the first three results is
  bool literal = false;   // the literal reading (nearest key per tap) is
  size_t taps = 0;
  double latencyMs = 0;              // request to results on the main queue
  double cpuMs = 0;                  // processor time of the request
  int64_t candidatesEvaluated = -1;  // -1 when unknown
};

class SettingStatistics {
 public:
  void add(const WordOutcome& outcome);

  size_t words() const { return words_; }
  size_t answered() const { return answered_; }
  size_t top1() const { return top1_; }
  size_t top3() const { return top3_; }
  size_t literal() const { return literal_; }
  // Shares of all words typed (unanswered requests count as misses); 0 when none were typed.
  double top1Rate() const { return rate(top1_); }
  double top3Rate() const { return rate(top3_); }
  double literalRate() const { return rate(literal_); }
  Interval top1Interval() const { return wilsonInterval(top1_, words_); }
  Interval top3Interval() const { return wilsonInterval(top3_, words_); }

  // Latency of answered requests, in milliseconds; overall and by number of taps.
  Summary latency() const { return summarize(latencies_); }
  std::map<size_t, Summary> latencyByTaps() const;
  // Processor time of answered requests, in milliseconds.
  Summary cpu() const { return summarize(cpu_); }
  // Answered requests that used at least `ms` of processor time (those the budget cut).
  size_t cpuAtLeast(double ms) const;
  // Candidates scored per answered request (empty when the engine gave no count).
  Summary candidates() const { return summarize(candidates_); }

 private:
  double rate(size_t n) const { return words_ == 0 ? 0.0 : static_cast<double>(n) / words_; }

  size_t words_ = 0;
  size_t answered_ = 0;
  size_t top1_ = 0;
  size_t top3_ = 0;
  size_t literal_ = 0;
  std::vector<double> latencies_;
  std::map<size_t, std::vector<double>> latenciesByTaps_;
  std::vector<double> candidates_;
  std::vector<double> cpu_;
};

}  // namespace wordloom::bench
