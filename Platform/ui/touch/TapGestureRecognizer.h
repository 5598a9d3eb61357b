#pragma once
// A tap: `numberOfTouchesRequired` fingers down and up, `numberOfTapsRequired` times, each tap
// beginning within `kMaximumTapInterval` of the previous lift and no finger moving more than
// `kAllowableMovement` from where it landed. Discrete: Possible → Recognized at the last lift,
// or Failed. A single tap recognised on the way to a double tap leaves the double tap counting
// (canPrevent); to have the single tap wait for the double, requireGestureRecognizerToFail.
// Main thread only; the wait between taps is a timer on RunLoop::main().

#include <memory>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/touch/GestureRecognizer.h"

namespace platform {

class TapGestureRecognizer : public GestureRecognizer {
 public:
  int numberOfTapsRequired() const { return taps_; }
  void setNumberOfTapsRequired(int taps);
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches);
  static constexpr Float kAllowableMovement = 10;
  static constexpr double kMaximumTapInterval = 0.35;
  // A tap does not stop a tap that needs more taps: that one goes on counting.
  bool canPrevent(const GestureRecognizer& other) const override;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  void cancelTimer();

  int taps_ = 1;
  int touchesRequired_ = 1;
  int tapsDone_ = 0;
  int downInThisTap_ = 0;
  std::vector<std::pair<int, Point>> starts_;  // finger, window point where it landed
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
