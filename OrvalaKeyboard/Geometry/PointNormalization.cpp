/*
 * Builds closures that map a point between an inset rectangle and the unit square, one axis at a
 * time. Each factory works out the rectangle once and the closure keeps its own copy.
 */
#include "OrvalaKeyboard/Geometry/PointNormalization.h"

#include <cmath>

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

namespace orvala {
namespace {

using platform::Float;
using platform::Point;

Float normalized(Float p, Float origin, Float extent) {
  const Float length = std::fabs(extent);
  // With origin 10 and extent 200, p = 60 gives (60 - 10) / 200 = 0.25.
  return length == 0 ? 0.5 : (p - origin) / length;
}

}  // namespace

PointConversion normalizerForRectWithSize(platform::Size size, platform::EdgeInsets insets) {
  const Rect r = rectByApplyingInsets(insets, Rect(Point{0, 0}, size));
  return [r](Point p) {
    return Point{normalized(p.x, r.origin.x, r.size.width), normalized(p.y, r.origin.y, r.size.height)};
  };
}

PointConversion denormalizerForRectWithSize(platform::Size size, platform::EdgeInsets insets) {
  const Rect r = rectByApplyingInsets(insets, Rect(Point{0, 0}, size));
  return [r](Point q) {
    return Point{r.origin.x + std::fabs(r.size.width) * q.x, r.origin.y + std::fabs(r.size.height) * q.y};
  };
}

PointConversion identityPointConversion() {
  return [](Point p) { return p; };
}

}  // namespace orvala
