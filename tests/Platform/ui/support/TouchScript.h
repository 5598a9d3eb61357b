#pragma once
// Scripted touches for tests: rows of (time, finger, phase, point) played into a window on the
// virtual clock, and a view that writes each touch delivery into a journal.
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/views/Window.h"

namespace platform::testing {

using Journal = std::vector<std::string>;

struct TouchStep {
  double time;  // seconds after the script's start
  int finger;
  TouchPhase phase;
  Point point;  // window coordinates
};

// Installs a virtual clock and an empty main run loop for the test's life.
class TouchClock {
 public:
  TouchClock() : clock_(std::make_shared<VirtualClock>()), scoped_(clock_) {
    RunLoop::main().reset();
    start_ = clock_->uptime();
  }
  ~TouchClock() { RunLoop::main().reset(); }
  // Runs the main loop up to `time` seconds after the start (timers fire at their times).
  void runTo(double time) { RunLoop::main().runUntilDate(start_ + time); }
  double uptimeAt(double time) const { return start_ + time; }
  // Plays the steps in order, running the loop up to each one's time first.
  void play(Window& window, const std::vector<TouchStep>& steps) {
    for (const TouchStep& s : steps) {
      runTo(s.time);
      window.sendTouch(uptimeAt(s.time), s.finger, s.phase, s.point);
    }
  }

 private:
  std::shared_ptr<VirtualClock> clock_;
  ScopedClock scoped_;
  double start_ = 0;
};

// Journals "<name> <handler> f<finger>[,f<finger>] all=<n>" for each delivery and, unless it
// handles touches, passes them on up the chain as a plain view does.
class JournalView : public View {
 public:
  JournalView(Journal& journal, std::string name, Rect frame, bool handles = true)
      : View(frame), journal_(journal), name_(std::move(name)), handles_(handles) {}
  void touchesBegan(const TouchSet& t, const Event* e) override {
    if (note("began", t, e)) View::touchesBegan(t, e);
  }
  void touchesMoved(const TouchSet& t, const Event* e) override {
    if (note("moved", t, e)) View::touchesMoved(t, e);
  }
  void touchesEnded(const TouchSet& t, const Event* e) override {
    if (note("ended", t, e)) View::touchesEnded(t, e);
  }
  void touchesCancelled(const TouchSet& t, const Event* e) override {
    if (note("cancelled", t, e)) View::touchesCancelled(t, e);
  }

 private:
  // True when the touches go on up the chain.
  bool note(const char* what, const TouchSet& touches, const Event* event) {
    std::string line = name_ + " " + what;
    for (std::size_t i = 0; i < touches.size(); ++i) line += (i ? ",f" : " f") + std::to_string(touches[i]->finger());
    line += " all=" + std::to_string(event ? event->allTouches().size() : 0);
    journal_.push_back(line);
    return !handles_;
  }
  Journal& journal_;
  std::string name_;
  bool handles_;
};

}  // namespace platform::testing
