#pragma once
// Progress of a long run: how much is done and an estimate of the time left, at most one line
// per interval, so that a run of half an hour says where it is without flooding the terminal.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

namespace wordloom::bench {

// "typed 1200 of 6000 words (20%), about 4 min 10 s left". The estimate assumes the rest goes
// at the pace so far; no estimate before anything is done.
std::string progressText(size_t done, size_t total, const std::string& unit, double elapsedSeconds);
// "45 s", "4 min 10 s", "1 h 5 min".
std::string durationText(double seconds);

class ProgressMeter {
 public:
  using Clock = std::function<double()>;  // seconds, monotonic
  ProgressMeter(std::ostream& out, size_t total, std::string unit, double intervalSeconds = 30, Clock now = {});

  // Counts `n` more units done and prints a line when the interval has passed since the last.
  void advance(size_t n = 1);
  size_t done() const { return done_; }

 private:
  std::ostream& out_;
  size_t total_;
  std::string unit_;
  double interval_;
  Clock now_;
  double start_;
  double lastLine_;
  size_t done_ = 0;
};

}  // namespace wordloom::bench
