#pragma once
// Driving pan transitions in tests: a finger played into a window on the virtual clock, and a
// participant that writes each message it gets into a shared log.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "Platform/ui/support/TouchScript.h"
#include "Platform/ui/views/Window.h"

namespace orvala::testing {

using TransitionLog = std::vector<std::string>;

// Logs "<name>.began", "<name>.updated(<percentage to one decimal>)", "<name>.completed" and
// "<name>.canceled".
class RecordingParticipant : public InteractiveTransitionParticipant {
 public:
  RecordingParticipant(TransitionLog& log, std::string name) : log_(log), name_(std::move(name)) {}

  void interactiveTransitionBegan(InteractiveTransitionCoordinator&) override { log_.push_back(name_ + ".began"); }
  void interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) override {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", coordinator.completionPercentage());
    log_.push_back(name_ + ".updated(" + text + ")");
  }
  void interactiveTransitionCompleted(InteractiveTransitionCoordinator&) override {
    log_.push_back(name_ + ".completed");
  }
  void interactiveTransitionCanceled(InteractiveTransitionCoordinator&) override {
    log_.push_back(name_ + ".canceled");
  }
  std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
  subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator&) override {
    if (!brings) return std::nullopt;
    log_.push_back(name_ + ".asked");
    return brings;
  }

  // The participants it brings when asked; nothing: it does not answer.
  std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>> brings;

 private:
  TransitionLog& log_;
  std::string name_;
};

// One finger in a window, stepped 16 ms at a time on a virtual clock installed for the driver's
// life. Points are window coordinates.
class PanDriver {
 public:
  explicit PanDriver(platform::Window& window) : window_(window) {}

  void land(platform::Point p) { send(platform::TouchPhase::Began, p); }
  void moveTo(platform::Point p) { send(platform::TouchPhase::Moved, p); }
  void moveBy(platform::Float dy) { moveTo({at_.x, at_.y + dy}); }
  void lift() { send(platform::TouchPhase::Ended, at_); }
  // Lifts at another point, with no move there first.
  void liftAt(platform::Point p) { send(platform::TouchPhase::Ended, p); }
  void cancelTouchAt(platform::Point p) { send(platform::TouchPhase::Cancelled, p); }

  // Lands at `start` and drags vertically (`direction` -1 up, +1 down): 12 points make the pan
  // begin, 35 more past that make the coordinator recognise the transition.
  void beginTransition(platform::Point start, platform::Float direction) {
    land(start);
    moveBy(12 * direction);
    moveBy(InteractiveTransitionCoordinator::PAN_GESTURE_THRESHOLD * direction);
  }
  platform::Point position() const { return at_; }
  // Runs the main loop to the driver's current time.
  void settle(double seconds = 0) {
    time_ += seconds;
    clock_.runTo(time_);
  }
  double time() const { return time_; }

 private:
  void send(platform::TouchPhase phase, platform::Point p) {
    time_ += 0.016;
    at_ = p;
    clock_.runTo(time_);
    window_.sendTouch(clock_.uptimeAt(time_), 1, phase, p);
  }

  platform::testing::TouchClock clock_;
  platform::Window& window_;
  double time_ = 0;
  platform::Point at_;
};

}  // namespace orvala::testing
