#pragma once
// The pacing of an animation: a cubic Bézier from (0, 0) to (1, 1) with two control points,
// mapping the fraction of time elapsed (x) to the fraction of the change shown (y).
//
// The named curves are the platform's: linear (0, 0, 1, 1), ease-in (0.42, 0, 1, 1), ease-out
// (0, 0, 0.58, 1), ease-in-ease-out (0.42, 0, 0.58, 1) and the default (0.25, 0.1, 0.25, 1).
// Control points' x values are clamped to 0...1 so that the curve is a function of time.

#include "Platform/ui/layout/Geometry.h"

namespace platform {

enum class TimingFunctionName { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

class MediaTimingFunction {
 public:
  // Linear.
  MediaTimingFunction() = default;
  static MediaTimingFunction functionWithName(TimingFunctionName name);
  static MediaTimingFunction functionWithControlPoints(Float x1, Float y1, Float x2, Float y2);

  // The curve's y at time fraction `x` (clamped to 0...1); exact to about 1e-9.
  Float valueAt(Float x) const;

  Point controlPoint1() const { return {x1_, y1_}; }
  Point controlPoint2() const { return {x2_, y2_}; }

  friend bool operator==(const MediaTimingFunction&, const MediaTimingFunction&) = default;

 private:
  MediaTimingFunction(Float x1, Float y1, Float x2, Float y2);
  Float x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
};

}  // namespace platform
