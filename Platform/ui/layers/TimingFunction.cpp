#include "Platform/ui/layers/TimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One coordinate of the Bézier with end points 0 and 1 and control values p1, p2 at parameter t.
Float bezier(Float p1, Float p2, Float t) {
  const Float u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

Float bezierSlope(Float p1, Float p2, Float t) {
  const Float u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

}  // namespace

MediaTimingFunction::MediaTimingFunction(Float x1, Float y1, Float x2, Float y2)
    : x1_(std::clamp(x1, 0.0, 1.0)), y1_(y1), x2_(std::clamp(x2, 0.0, 1.0)), y2_(y2) {}

MediaTimingFunction MediaTimingFunction::functionWithName(TimingFunctionName name) {
  switch (name) {
    case TimingFunctionName::Linear:
      return MediaTimingFunction(0, 0, 1, 1);
    case TimingFunctionName::EaseIn:
      return MediaTimingFunction(0.42, 0, 1, 1);
    case TimingFunctionName::EaseOut:
      return MediaTimingFunction(0, 0, 0.58, 1);
    case TimingFunctionName::EaseInEaseOut:
      return MediaTimingFunction(0.42, 0, 0.58, 1);
    case TimingFunctionName::Default:
      return MediaTimingFunction(0.25, 0.1, 0.25, 1);
  }
  return MediaTimingFunction();
}

MediaTimingFunction MediaTimingFunction::functionWithControlPoints(Float x1, Float y1, Float x2, Float y2) {
  return MediaTimingFunction(x1, y1, x2, y2);
}

Float MediaTimingFunction::valueAt(Float x) const {
  if (!(x > 0)) return 0;  // NaN too
  if (x >= 1) return 1;
  if (x1_ == y1_ && x2_ == y2_) return x;  // a straight line
  // Find t with bezier_x(t) = x: Newton's method from x, falling back on bisection, which always
  // converges because bezier_x is monotonic for control x values in 0...1.
  Float t = x;
  for (int i = 0; i < 8; ++i) {
    const Float error = bezier(x1_, x2_, t) - x;
    if (std::fabs(error) < 1e-12) return bezier(y1_, y2_, t);
    const Float slope = bezierSlope(x1_, x2_, t);
    if (std::fabs(slope) < 1e-9) break;
    t -= error / slope;
    if (t < 0 || t > 1) break;
  }
  Float low = 0, high = 1;
  t = x;
  for (int i = 0; i < 100 && high - low > 1e-14; ++i) {
    t = (low + high) / 2;
    if (bezier(x1_, x2_, t) < x) {
      low = t;
    } else {
      high = t;
    }
  }
  return bezier(y1_, y2_, (low + high) / 2);
}

}  // namespace platform
