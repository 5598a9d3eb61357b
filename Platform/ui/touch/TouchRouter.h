#pragma once
// The touch routing of one window (Window::sendTouch is its entry): turns injected
// (time, finger, phase, point) events into touches, hit-tests a touch's view once when it
// begins, offers it to the gesture recognisers of that view and its ancestors, and delivers each
// change first to those recognisers and then to the view (Responder's touch handlers).
//
// Rules: a view without multiple touch gets only its first finger while that one is down (the
// others still reach recognisers); a touch cancelled by a recogniser gets no further view
// deliveries; bad input (NaN points, a finger that begins twice, a change for a finger that is
// not down) is logged and dropped. Main thread only.

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Platform/ui/touch/GestureRecognizer.h"
#include "Platform/ui/touch/Touch.h"

namespace platform {

class Window;

class TouchRouter : public std::enable_shared_from_this<TouchRouter> {
 public:
  explicit TouchRouter(Window& window) : window_(window) {}
  // Fingers still down when the window goes end silently here: a touch and its recognisers hold
  // each other until the touch ends, which would keep them and their views alive for good.
  ~TouchRouter();

  void send(double time, int finger, TouchPhase phase, Point point);
  std::size_t activeTouchCount() const { return records_.size(); }

  // For recognisers (GestureRecognizer.cpp).
  const std::vector<std::shared_ptr<GestureRecognizer>>& engagedRecognizers() const { return engaged_; }
  void cancelTouchesInViews(GestureRecognizer& recognizer);
  // A recogniser that delays touches has begun (its delayed touches are dropped) or failed
  // (they are delivered unless another recogniser still delays them).
  void recognizerDecided(GestureRecognizer& recognizer, bool began);
  // Forgets a recogniser that was removed from its view or disabled.
  void forget(GestureRecognizer& recognizer);
  // Drops a recogniser that returned to Possible.
  void disengage(GestureRecognizer& recognizer);

 private:
  struct Record {
    std::shared_ptr<Touch> touch;
    bool toView = true;           // the view gets this touch
    bool beganDelivered = false;  // touchesBegan reached the view
    bool delayed = false;         // touchesBegan is held back by a recogniser
  };
  static constexpr double kTapInterval = 0.35;  // seconds between quick taps
  static constexpr double kTapSlop = 20;        // points between quick taps

  void begin(double time, int finger, Point point);
  void change(Record& record, double time, TouchPhase phase, Point point);
  Event eventAt(double time) const;
  void offerToRecognizers(Record& record);
  void deliverToView(Record& record, TouchPhase phase, const Event& event);
  void releaseDelayed(Record& record, const Event& event);
  bool heldByUndecidedDelayer(const Record& record) const;
  void finish(int finger);
  void scheduleDelayRelease(const std::shared_ptr<Touch>& touch);

  Window& window_;
  std::map<int, Record> records_;
  std::vector<int> order_;  // fingers in landing order
  std::set<int> unrouted_;  // fingers down outside every view
  std::vector<std::shared_ptr<GestureRecognizer>> engaged_;
  struct LastTap {
    double time = -1;
    Point point;
    std::weak_ptr<View> view;
    int count = 0;
  } lastTap_;
};

}  // namespace platform
