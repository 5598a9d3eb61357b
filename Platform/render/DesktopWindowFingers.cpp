/*
 * Turns button and mouse movements into touch changes for one or two fingers, with a finger count
 * that a press sets and a release or cancel returns to zero.
 */
#include "Platform/render/DesktopWindowFingers.h"

namespace platform {

std::vector<FingerChange> MouseFingers::press(Point point, bool twoFingers) {
  if (count_ > 0) return {};
  // Fixed until the fingers lift; a drag cannot add or drop a finger.
  count_ = twoFingers ? 2 : 1;
  return change(TouchPhase::Began, point);
}

std::vector<FingerChange> MouseFingers::drag(Point point) {
  if (count_ == 0) return {};
  return change(TouchPhase::Moved, point);
}

std::vector<FingerChange> MouseFingers::release(Point point) {
  if (count_ == 0) return {};
  // Built before the count is cleared, because change() reads it to decide whether finger 2 lifts
  // too.
  auto changes = change(TouchPhase::Ended, point);
  count_ = 0;
  return changes;
}

std::vector<FingerChange> MouseFingers::cancel() {
  if (count_ == 0) return {};
  auto changes = change(TouchPhase::Cancelled, last_);
  count_ = 0;
  return changes;
}

Point MouseFingers::mirrored(Point point) const { return Point{screen_.width - point.x, screen_.height - point.y}; }

// Remembers the point for a later cancel(), which is given none.
std::vector<FingerChange> MouseFingers::change(TouchPhase phase, Point point) {
  last_ = point;
  std::vector<FingerChange> changes{{1, phase, point}};
  if (count_ == 2) changes.push_back({2, phase, mirrored(point)});
  return changes;
}

}  // namespace platform
