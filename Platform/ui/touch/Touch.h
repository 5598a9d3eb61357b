#pragma once
// Touches and touch events as the view tree sees them. A window turns injected (time, finger,
// phase, point) events into these (Window.h): one Touch object follows one finger from the
// moment it lands until it lifts or is cancelled, so code may key tables by the object.
//
// Contract: main thread only. A touch's view is the view hit-tested when the finger landed; it
// stays the same for the touch's life (held weakly: a view that leaves the tree drops its
// touches). Locations are kept in window coordinates and converted on request.

#include <cstddef>
#include <memory>
#include <vector>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// "began", "moved", "stationary", "ended" or "cancelled", for log lines and test scripts.
const char* touchPhaseName(TouchPhase phase);

class Touch {
 public:
  Touch(int finger, Window* window, std::shared_ptr<View> view, Point windowPoint, double timestamp, int tapCount);

  // The finger's identity as the injector numbered it.
  int finger() const { return finger_; }
  TouchPhase phase() const { return phase_; }
  // Uptime of the last change (Clock.h).
  double timestamp() const { return timestamp_; }
  // 1 for a first tap; one more for each quick tap near the previous one on the same view.
  int tapCount() const { return tapCount_; }
  std::shared_ptr<View> view() const { return view_.lock(); }
  Window* window() const { return window_; }
  // The location in `view`'s coordinates (nullptr: the window's).
  Point locationInView(const View* view) const;
  Point previousLocationInView(const View* view) const;
  // The recognisers that receive this touch (fixed when it began, minus those that left).
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

 private:
  friend class TouchRouter;
  int finger_;
  Window* window_;
  std::weak_ptr<View> view_;
  Point location_;
  Point previousLocation_;
  double timestamp_;
  int tapCount_;
  TouchPhase phase_ = TouchPhase::Began;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

// An ordered set of touches: in the order their fingers landed.
using TouchSet = std::vector<std::shared_ptr<Touch>>;

// One delivery: the touches that changed are passed beside it; the event holds every touch of
// the window that is down at that moment.
class Event {
 public:
  Event(double timestamp, TouchSet allTouches) : timestamp_(timestamp), allTouches_(std::move(allTouches)) {}
  double timestamp() const { return timestamp_; }
  const TouchSet& allTouches() const { return allTouches_; }
  // The touches whose view is `view`.
  TouchSet touchesForView(const View* view) const;
  TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

 private:
  double timestamp_;
  TouchSet allTouches_;
};

}  // namespace platform
