/*
 * Turns held fingers into a gesture with one timer: touchesBegan starts it once enough fingers are
 * down, and its callback moves the state to Began. Moves and lifts act on the current state,
 * either failing the undecided press or driving the running one. The landing points in starts_ and
 * the timer last for one gesture, and reset clears both.
 */
#include "Platform/ui/touch/LongPressGestureRecognizer.h"

#include <cmath>

#include "Platform/foundation/Log.h"

namespace platform {

using State = GestureRecognizerState;

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds) {
  // Written as a negated >= because NaN compares false with everything, so NaN is rejected too.
  if (!(seconds >= 0)) {
    systemLog("LongPressGestureRecognizer: minimumPressDuration must be a non-negative number; ignored");
    return;
  }
  minimumPressDuration_ = seconds;
}

void LongPressGestureRecognizer::setAllowableMovement(Float points) {
  if (!(points >= 0)) {
    systemLog("LongPressGestureRecognizer: allowableMovement must be a non-negative number; ignored");
    return;
  }
  allowableMovement_ = points;
}

void LongPressGestureRecognizer::setNumberOfTouchesRequired(int touches) {
  if (touches < 1) {
    systemLog("LongPressGestureRecognizer: numberOfTouchesRequired must be at least 1; ignored");
    return;
  }
  touchesRequired_ = touches;
}

void LongPressGestureRecognizer::cancelTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  // Window coordinates, so a view that moves under a still finger does not count as finger
  // movement.
  for (const auto& t : touches) starts_.emplace_back(t->finger(), t->locationInView(nullptr));
  const int down = static_cast<int>(this->touches().size());
  if (state() != State::Possible) return;
  if (down > touchesRequired_) {
    setState(State::Failed);
    return;
  }
  if (down < touchesRequired_) return;
  cancelTimer();
  // The recogniser holds the timer, so the callback holds only a weak pointer; a strong one could
  // keep the recogniser alive through its own timer.
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = RunLoop::main().scheduleTimer(minimumPressDuration_, false, [weak](Timer&) {
    auto self = weak.lock();
    if (self && self->state() == State::Possible && !self->isWaitingToBegin() && self->numberOfTouches() > 0)
      self->setState(State::Began);
  });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
    return;
  }
  // Distance is measured from the landing point, not along the path: 8 right and 8 down is about
  // 11.3, over the default 10, while 8 right and back is 0.
  for (const auto& t : touches) {
    for (const auto& [finger, start] : starts_) {
      if (finger != t->finger()) continue;
      const Point p = t->locationInView(nullptr);
      if (std::hypot(p.x - start.x, p.y - start.y) > allowableMovement_) {
        cancelTimer();
        setState(State::Failed);
        return;
      }
    }
  }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&) {
  cancelTimer();
  if (state() == State::Began || state() == State::Changed) {
    // Any lifted finger ends the press, even if others stay down.
    setState(State::Ended);
  } else if (state() == State::Possible && !isWaitingToBegin()) {
    setState(State::Failed);
  }
}

void LongPressGestureRecognizer::reset() {
  cancelTimer();
  starts_.clear();
}

}  // namespace platform
