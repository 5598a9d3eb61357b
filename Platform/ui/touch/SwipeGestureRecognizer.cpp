/*
 * Compares the fingers' centroid with where it was at the last landing, and decides as soon as the
 * travel is long enough or the time is up. touchesMoved holds the whole decision, and touchesEnded
 * runs it once more on the lift position.
 */
#include "Platform/ui/touch/SwipeGestureRecognizer.h"

#include <cmath>

namespace platform {

using State = GestureRecognizerState;

Point SwipeGestureRecognizer::centroid() const {
  Point sum;
  for (const auto& t : touches()) {
    const Point p = t->locationInView(nullptr);
    sum.x += p.x;
    sum.y += p.y;
  }
  // Dividing by 1 when no touch is held yields the zero point instead of NaN.
  const double n = touches().empty() ? 1 : static_cast<double>(touches().size());
  return {sum.x / n, sum.y / n};
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
  if (static_cast<int>(touches().size()) > touchesRequired_) {
    setState(State::Failed);
    return;
  }
  // Each further finger restarts both distance and clock, so a two-finger swipe is timed from the
  // second landing.
  start_ = centroid();
  startTime_ = event.timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  if (event.timestamp() - startTime_ > kMaximumDuration) {
    setState(State::Failed);
    return;
  }
  if (static_cast<int>(touches().size()) != touchesRequired_) return;
  const Point c = centroid();
  const Float dx = c.x - start_.x;
  const Float dy = c.y - start_.y;
  const bool horizontal = std::fabs(dx) >= std::fabs(dy);
  const Float travel = horizontal ? std::fabs(dx) : std::fabs(dy);
  if (travel < kMinimumDistance) return;
  SwipeGestureRecognizerDirection seen = 0;
  if (horizontal) {
    seen = dx > 0 ? SwipeGestureRecognizerDirectionRight : SwipeGestureRecognizerDirectionLeft;
  } else {
    seen = dy > 0 ? SwipeGestureRecognizerDirectionDown : SwipeGestureRecognizerDirectionUp;
  }
  // A travel of (-60, 20) is horizontal and sets the Left bit, 2; it passes a mask of Left|Right,
  // 3, and fails one of Right alone, 1.
  setState((seen & direction_) ? State::Ended : State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
  touchesMoved(touches, event);
  if (state() == State::Possible) setState(State::Failed);
}

}  // namespace platform
