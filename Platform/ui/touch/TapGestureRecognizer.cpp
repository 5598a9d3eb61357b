/*
 * Counts completed taps until the required number is reached. A tap runs from the first finger
 * down to the last one up, and must use the right number of fingers without any straying from its
 * landing point. The timer runs only between taps, so how long a finger stays down is not limited
 * here.
 */
#include "Platform/ui/touch/TapGestureRecognizer.h"

#include <cmath>

#include "Platform/foundation/Log.h"

namespace platform {

void TapGestureRecognizer::setNumberOfTapsRequired(int taps) {
  if (taps < 1) {
    systemLog("TapGestureRecognizer: numberOfTapsRequired must be at least 1; kept " + std::to_string(taps_));
    return;
  }
  taps_ = taps;
}

void TapGestureRecognizer::setNumberOfTouchesRequired(int touches) {
  if (touches < 1) {
    systemLog("TapGestureRecognizer: numberOfTouchesRequired must be at least 1; kept " +
              std::to_string(touchesRequired_));
    return;
  }
  touchesRequired_ = touches;
}

bool TapGestureRecognizer::canPrevent(const GestureRecognizer& other) const {
  const auto* tap = dynamic_cast<const TapGestureRecognizer*>(&other);
  // A double tap prevents a single tap (1 <= 2), but a single tap leaves a double tap undecided (2
  // <= 1 is false). Recognisers that are not taps can always be prevented.
  return !tap || tap->numberOfTapsRequired() <= taps_;
}

void TapGestureRecognizer::cancelTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
  // A finger landing in time stops the wait for the next tap.
  cancelTimer();
  for (const auto& t : touches) {
    starts_.emplace_back(t->finger(), t->locationInView(nullptr));
    ++downInThisTap_;
  }
  if (static_cast<int>(this->touches().size()) > touchesRequired_) setState(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) {
  for (const auto& t : touches) {
    for (const auto& [finger, start] : starts_) {
      if (finger != t->finger()) continue;
      const Point p = t->locationInView(nullptr);
      if (std::hypot(p.x - start.x, p.y - start.y) > kAllowableMovement) {
        setState(GestureRecognizerState::Failed);
        return;
      }
    }
  }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
  // Checks the lift position as a last move, which may already fail the tap; hence the state test
  // that follows.
  touchesMoved(touches, event);
  if (state() != GestureRecognizerState::Possible) return;
  // The tap is complete when the last of its fingers lifts.
  if (this->touches().size() > touches.size()) return;
  // Counts landings, not fingers held at once: with two required, lifting one and landing another
  // while the first stays down makes 3 and fails.
  if (downInThisTap_ != touchesRequired_) {
    setState(GestureRecognizerState::Failed);
    return;
  }
  ++tapsDone_;
  downInThisTap_ = 0;
  // The next tap is measured from its own landing points, so the distance between taps is not
  // checked.
  starts_.clear();
  if (tapsDone_ >= taps_) {
    setState(GestureRecognizerState::Ended);
    return;
  }
  std::weak_ptr<GestureRecognizer> weak = weak_from_this();
  timer_ = RunLoop::main().scheduleTimer(kMaximumTapInterval, false, [weak](Timer&) {
    auto self = weak.lock();
    // Failing here, when no further tap came in time, also releases a recogniser that waits for
    // this one to fail.
    if (self && self->state() == GestureRecognizerState::Possible) {
      self->setState(GestureRecognizerState::Failed);
    }
  });
}

void TapGestureRecognizer::reset() {
  cancelTimer();
  tapsDone_ = 0;
  downInThisTap_ = 0;
  starts_.clear();
}

}  // namespace platform
