#pragma once
// A long press: `numberOfTouchesRequired` fingers held for `minimumPressDuration` seconds
// without moving more than `allowableMovement` points. Continuous: Began when the time is up
// (a timer on RunLoop::main()), Changed on every move after that, Ended at the lift,
// Cancelled when the touches are cancelled; Failed when a finger moves too far or lifts early.
// Main thread only.

#include <memory>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/touch/GestureRecognizer.h"

namespace platform {

class LongPressGestureRecognizer : public GestureRecognizer {
 public:
  double minimumPressDuration() const { return minimumPressDuration_; }
  // Negative or NaN durations are logged and ignored.
  void setMinimumPressDuration(double seconds);
  Float allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(Float points);
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches);

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  void cancelTimer();

  double minimumPressDuration_ = 0.5;
  Float allowableMovement_ = 10;
  int touchesRequired_ = 1;
  std::vector<std::pair<int, Point>> starts_;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
