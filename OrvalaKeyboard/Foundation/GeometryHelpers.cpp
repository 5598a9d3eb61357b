#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

#include <algorithm>
#include <cmath>

namespace orvala {

Float distanceBetween(const Rect& rect, Point point) {
  if (rect.contains(point)) return 0;
  const Point nearest{std::clamp(point.x, rect.minX(), rect.maxX()), std::clamp(point.y, rect.minY(), rect.maxY())};
  return distanceBetween(nearest, point);
}

Float distanceBetween(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

Rect rectByApplyingInsets(const EdgeInsets& insets, const Rect& toRect) {
  const Rect r = toRect.standardized();
  return Rect(r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - (insets.left + insets.right),
              r.size.height - (insets.top + insets.bottom));
}

Float CGFloatIntegral(Float v) { return std::round(2 * v) / 2; }

Rect CGRectRetinaIntegral(const Rect& rect) {
  return Rect(CGFloatIntegral(rect.origin.x), CGFloatIntegral(rect.origin.y), CGFloatIntegral(rect.size.width),
              CGFloatIntegral(rect.size.height));
}

std::shared_ptr<platform::ShapeLayer> shapeLayerByRoundingCorners(platform::RectCorner corners, const Rect& ofRect,
                                                                  Float withRadius) {
  auto layer = platform::ShapeLayer::make();
  layer->setFrame(ofRect);
  layer->setPath(platform::Path::roundedRect(Rect(Point{}, ofRect.size), corners, Size{withRadius, withRadius}));
  return layer;
}

}  // namespace orvala
