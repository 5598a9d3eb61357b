#pragma once
// Progress lines for the long steps of a build, on standard error. On a terminal the line is
// redrawn in place; otherwise a line is printed at every tenth of the work. A silent Progress
// (tests, --quiet) prints nothing.
#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

namespace wordloombuild {

class Progress {
 public:
  // out may be null for a silent Progress.
  explicit Progress(std::ostream* out, bool redrawInPlace = false);

  // Starts a step of `total` units (0 when unknown).
  void begin(const std::string& step, uint64_t total);
  void advance(uint64_t done);
  // Ends the step with its elapsed time.
  void end();
  // A line of its own (summaries, notes).
  void note(const std::string& line);

 private:
  void print(uint64_t done, bool final);

  std::ostream* out_;
  bool redraw_;
  std::string step_;
  uint64_t total_ = 0;
  int lastTenth_ = -1;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace wordloombuild
