#pragma once
// The mouse as one or two fingers on a screen (DesktopWindow.h): button presses, drags and
// releases in screen points become changes of finger 1 and, when the press asked for two
// fingers, of finger 2 at the point mirrored about the screen's centre. A plain translation with
// no window, so it is tested on its own.

#include <vector>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/touch/Touch.h"

namespace platform {

// One change of one finger, as Window::sendTouch takes it.
struct FingerChange {
  int finger = 1;
  TouchPhase phase = TouchPhase::Began;
  Point point;
};

class MouseFingers {
 public:
  explicit MouseFingers(Size screen) : screen_(screen) {}

  // The button went down at `point`: finger 1 lands there, and finger 2 at the mirrored point
  // when `twoFingers`. Nothing while fingers are already down.
  std::vector<FingerChange> press(Point point, bool twoFingers);
  // The mouse moved to `point`: the fingers that are down move (nothing while none is down).
  std::vector<FingerChange> drag(Point point);
  // The button went up at `point`: the fingers that are down lift there.
  std::vector<FingerChange> release(Point point);
  // The mouse was lost (the window lost it, or closes): the fingers that are down are cancelled
  // where they last were.
  std::vector<FingerChange> cancel();

  bool isDown() const { return count_ > 0; }
  int fingersDown() const { return count_; }
  // `point` reflected through the screen's centre.
  Point mirrored(Point point) const;

 private:
  std::vector<FingerChange> change(TouchPhase phase, Point point);

  Size screen_;
  int count_ = 0;
  Point last_;
};

}  // namespace platform
