/*
 * Collects the outcomes of typed words and works out accuracy intervals and timing summaries from
 * them. Adding an outcome only raises counters and appends raw samples; the summaries are computed
 * afresh from those samples on each request, through a percentile that sorts its own copy.
 */
#include "bench/wordloom-bench/src/Statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace wordloom::bench {

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest rank: ceil(p/100 * n), counted from 1.
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  // For 10 values, p = 95 gives rank ceil(9.5) = 10, index 9. The test for rank < 1 keeps the
  // subtraction from wrapping below zero.
  const size_t index = rank < 1 ? 0 : std::min(values.size(), static_cast<size_t>(rank)) - 1;
  return values[index];
}

Interval wilsonInterval(size_t successes, size_t trials) {
  if (trials == 0) return {0, 1};
  constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double denominator = 1 + z * z / n;
  const double centre = (p + z * z / (2 * n)) / denominator;
  const double halfWidth = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
  // Rounding can carry an end slightly past 0 or 1, hence the clamps. For 0 of 10, centre and
  // half-width are both about 0.139, giving about [0, 0.278].
  return {std::max(0.0, centre - halfWidth), std::min(1.0, centre + halfWidth)};
}

Summary summarize(const std::vector<double>& values) {
  Summary s;
  s.count = values.size();
  if (values.empty()) return s;
  s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  s.median = percentile(values, 50);
  s.p95 = percentile(values, 95);
  s.p99 = percentile(values, 99);
  s.max = *std::max_element(values.begin(), values.end());
  return s;
}

void SettingStatistics::add(const WordOutcome& outcome) {
  ++words_;
  // Returning after words_ is raised makes an unanswered word lower the rates without putting a
  // zero time among the samples.
  if (!outcome.answered) return;
  ++answered_;
  if (outcome.top1) ++top1_;
  if (outcome.top3) ++top3_;
  if (outcome.literal) ++literal_;
  latencies_.push_back(outcome.latencyMs);
  cpu_.push_back(outcome.cpuMs);
  latenciesByTaps_[outcome.taps].push_back(outcome.latencyMs);
  // Unknown counts are left out, so candidates_ can be shorter than latencies_ and the two cannot
  // be paired by index.
  if (outcome.candidatesEvaluated >= 0) {
    candidates_.push_back(static_cast<double>(outcome.candidatesEvaluated));
  }
}

size_t SettingStatistics::cpuAtLeast(double ms) const {
  return static_cast<size_t>(std::count_if(cpu_.begin(), cpu_.end(), [ms](double v) { return v >= ms; }));
}

std::map<size_t, Summary> SettingStatistics::latencyByTaps() const {
  std::map<size_t, Summary> out;
  for (const auto& [taps, values] : latenciesByTaps_) out[taps] = summarize(values);
  return out;
}

}  // namespace wordloom::bench
