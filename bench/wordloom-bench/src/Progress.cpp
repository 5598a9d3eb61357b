/*
 * Turns a count of finished units into occasional progress lines. ProgressMeter::advance adds to
 * the count, reads the clock once and decides whether a line is due; progressText then words it,
 * with durationText for the time left.
 */
#include "bench/wordloom-bench/src/Progress.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>

namespace wordloom::bench {
namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::string durationText(double seconds) {
  // Rounding comes before the choice of units, so 59.6 gives "1 min 0 s" and not "60 s".
  const long total = std::lround(std::max(0.0, seconds));
  if (total < 60) return std::to_string(total) + " s";
  if (total < 3600) return std::to_string(total / 60) + " min " + std::to_string(total % 60) + " s";
  return std::to_string(total / 3600) + " h " + std::to_string(total % 3600 / 60) + " min";
}

std::string progressText(size_t done, size_t total, const std::string& unit, double elapsedSeconds) {
  std::string text = "typed " + std::to_string(done) + " of " + std::to_string(total) + " " + unit;
  if (total > 0) text += " (" + std::to_string(done * 100 / total) + "%)";
  if (done > 0 && done < total) {
    // 1200 of 6000 done after 60 s leaves 60 × 4800 ÷ 1200 = 240 s.
    const double left = elapsedSeconds * static_cast<double>(total - done) / static_cast<double>(done);
    text += ", about " + durationText(left) + " left";
  }
  return text;
}

// start_ calls now_, so now_ must stay declared before it in the class: members are initialised in
// declaration order.
ProgressMeter::ProgressMeter(std::ostream& out, size_t total, std::string unit, double intervalSeconds, Clock now)
    : out_(out),
      total_(total),
      unit_(std::move(unit)),
      interval_(intervalSeconds),
      now_(now ? std::move(now) : Clock(steadySeconds)),
      start_(now_()),
      lastLine_(start_) {}

void ProgressMeter::advance(size_t n) {
  done_ += n;
  const double t = now_();
  if (t - lastLine_ < interval_ && done_ < total_) return;
  if (done_ >= total_ && t - start_ < interval_) return;  // a short run needs no progress lines
  lastLine_ = t;
  out_ << progressText(done_, total_, unit_, t - start_) << "\n" << std::flush;
}

}  // namespace wordloom::bench
