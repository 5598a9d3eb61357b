/*
 * Reports the progress of one step at a time as text, either redrawing a single line or printing
 * separate lines, and stays silent without a stream. begin() resets the state that advance() uses
 * to limit output, and end() closes the step with its duration.
 */
#include "tools/wordloom-build/src/Progress.h"

#include <cstdio>

namespace wordloombuild {

Progress::Progress(std::ostream* out, bool redrawInPlace) : out_(out), redraw_(redrawInPlace) {}

void Progress::begin(const std::string& step, uint64_t total) {
  step_ = step;
  total_ = total;
  lastTenth_ = -1;
  started_ = lastDraw_ = std::chrono::steady_clock::now();
  print(0, false);
}

void Progress::advance(uint64_t done) {
  if (!out_) return;
  if (redraw_) {
    const auto now = std::chrono::steady_clock::now();
    // Redraws at most once every 100 ms, however often it is called.
    if (now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    print(done, false);
  } else if (total_ > 0) {
    // Multiplies before dividing to keep the integer result useful: with a total of 250, 24 gives
    // tenth 0 and 25 gives tenth 1, which prints a new line.
    const int tenth = static_cast<int>(done * 10 / total_);
    if (tenth != lastTenth_) print(done, false);
  }
}

void Progress::end() { print(total_, true); }

void Progress::note(const std::string& line) {
  if (out_) *out_ << line << '\n' << std::flush;
}

void Progress::print(uint64_t done, bool final) {
  if (!out_) return;
  std::string line = step_;
  if (total_ > 0) {
    char pct[64];
    std::snprintf(pct, sizeof pct, " %3d%% (%llu/%llu)", static_cast<int>(done * 100 / total_),
                  static_cast<unsigned long long>(done), static_cast<unsigned long long>(total_));
    line += pct;
    lastTenth_ = static_cast<int>(done * 10 / total_);
  }
  if (final) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    char took[48];
    std::snprintf(took, sizeof took, " done in %.1f s", seconds);
    line += took;
  }
  // The escape sequence erases what a longer earlier line left behind.
  if (redraw_)
    *out_ << '\r' << line << "\x1b[K" << (final ? "\n" : "") << std::flush;
  else if (final || total_ > 0 || done == 0)
    *out_ << line << '\n' << std::flush;
}

}  // namespace wordloombuild
