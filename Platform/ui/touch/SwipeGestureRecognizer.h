#pragma once
// A swipe: `numberOfTouchesRequired` fingers travelling at least `kMinimumDistance` points
// mostly along one axis within `kMaximumDuration` seconds of landing. Discrete: Recognized as
// soon as the travel is long enough in an allowed `direction`; Failed when the dominant travel
// is in a direction not allowed, when time runs out or when the fingers lift first.
// Main thread only.

#include <cstdint>

#include "Platform/ui/touch/GestureRecognizer.h"

namespace platform {

using SwipeGestureRecognizerDirection = std::uint32_t;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionRight = 1 << 0;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionLeft = 1 << 1;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionUp = 1 << 2;
inline constexpr SwipeGestureRecognizerDirection SwipeGestureRecognizerDirectionDown = 1 << 3;

class SwipeGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr Float kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  SwipeGestureRecognizerDirection direction() const { return direction_; }
  void setDirection(SwipeGestureRecognizerDirection direction) { direction_ = direction; }
  int numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;

 private:
  Point centroid() const;

  SwipeGestureRecognizerDirection direction_ = SwipeGestureRecognizerDirectionRight;
  int touchesRequired_ = 1;
  Point start_;
  double startTime_ = 0;
};

}  // namespace platform
