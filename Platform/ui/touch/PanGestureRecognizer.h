#pragma once
// A pan: one or more fingers dragging. Continuous: Began once the fingers' centroid has moved
// more than `kHysteresis` points from where they landed, Changed on each later move, Ended when
// the last finger lifts, Cancelled when the touches are cancelled; Failed when the fingers lift
// before it began.
//
// Translation is the centroid's travel since the fingers landed (it includes the hysteresis
// travel), plus whatever `setTranslation` moved its origin by; velocity is points per second
// over the moves of the last 0.1 s of touch time (zero before two samples, and zero when
// the fingers rested that long before lifting). Fingers that join
// or leave do not make the translation jump. Main thread only.

#include <deque>

#include "Platform/ui/touch/GestureRecognizer.h"

namespace platform {

class PanGestureRecognizer : public GestureRecognizer {
 public:
  static constexpr Float kHysteresis = 10;
  static constexpr double kVelocityWindow = 0.1;

  std::size_t minimumNumberOfTouches() const { return minimumTouches_; }
  void setMinimumNumberOfTouches(std::size_t touches) { minimumTouches_ = touches < 1 ? 1 : touches; }
  std::size_t maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(std::size_t touches) { maximumTouches_ = touches; }

  // In `view`'s coordinates (nullptr: the window's).
  Point translationInView(const View* view) const;
  void setTranslation(Point translation, const View* view);
  Point velocityInView(const View* view) const;

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override;
  void touchesMoved(const TouchSet& touches, const Event& event) override;
  void touchesEnded(const TouchSet& touches, const Event& event) override;
  void reset() override;

 private:
  struct Sample {
    double time;
    Point centroid;
  };
  Point centroid(const TouchSet& without) const;
  void rebase(Point before, Point after);
  void record(double time);

  std::size_t minimumTouches_ = 1;
  std::size_t maximumTouches_ = static_cast<std::size_t>(-1);
  Point origin_;  // window point the translation is measured from
  Point last_;    // window centroid at the last sample
  std::deque<Sample> samples_;
  Point velocity_;
};

}  // namespace platform
