#pragma once
// Edges, centres and small calculations on rectangles and points, for views laid out by hand,
// and half-point rounding for crisp drawing on two-times screens.
//
// "Minimum" and "maximum" are origin and origin plus size; a rectangle of negative size is not
// standardised unless a function says so. Each setter moves only the named component and keeps
// the size (except `setWidth` and `setHeight`).

#include <memory>

#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

using platform::EdgeInsets;
using platform::Float;
using platform::Point;
using platform::Rect;
using platform::Size;

inline Float top(const Rect& r) { return r.origin.y; }
inline Float left(const Rect& r) { return r.origin.x; }
inline Float bottom(const Rect& r) { return r.origin.y + r.size.height; }
inline Float right(const Rect& r) { return r.origin.x + r.size.width; }
inline Float width(const Rect& r) { return r.size.width; }
inline Float height(const Rect& r) { return r.size.height; }
inline Float centerX(const Rect& r) { return r.origin.x + r.size.width / 2; }
inline Float centerY(const Rect& r) { return r.origin.y + r.size.height / 2; }
inline Point center(const Rect& r) { return Point{centerX(r), centerY(r)}; }

inline void setTop(Rect& r, Float v) { r.origin.y = v; }
inline void setLeft(Rect& r, Float v) { r.origin.x = v; }
inline void setBottom(Rect& r, Float v) { r.origin.y = v - r.size.height; }
inline void setRight(Rect& r, Float v) { r.origin.x = v - r.size.width; }
inline void setWidth(Rect& r, Float v) { r.size.width = v; }
inline void setHeight(Rect& r, Float v) { r.size.height = v; }
inline void setCenterX(Rect& r, Float v) { r.origin.x = v - r.size.width / 2; }
inline void setCenterY(Rect& r, Float v) { r.origin.y = v - r.size.height / 2; }
inline void setCenter(Rect& r, Point p) {
  setCenterX(r, p.x);
  setCenterY(r, p.y);
}

// A copy with height h (origin and width kept).
inline Rect rectWithHeight(const Rect& r, Float h) { return Rect(r.origin, Size{r.size.width, h}); }
// A copy with origin p (size kept).
inline Rect rectWithOrigin(const Rect& r, Point p) { return Rect(p, r.size); }

// 0 when the rectangle contains the point; otherwise the distance from the point to the nearest
// point of the rectangle.
Float distanceBetween(const Rect& rect, Point point);
// The Euclidean distance of two points.
Float distanceBetween(Point a, Point b);

// The standardised rectangle moved in by the insets; nothing is clamped, so insets larger than
// the rectangle give a negative width or height.
Rect rectByApplyingInsets(const EdgeInsets& insets, const Rect& toRect);

// The multiple of 0.5 nearest to v, halves rounded away from zero.
Float CGFloatIntegral(Float v);
// CGFloatIntegral applied to x, y, width and height.
Rect CGRectRetinaIntegral(const Rect& rect);

// A new shape layer over `ofRect` (its frame) whose path is that rectangle, in the layer's own
// coordinates, with `corners` rounded by `withRadius`; as a mask it rounds just those corners.
std::shared_ptr<platform::ShapeLayer> shapeLayerByRoundingCorners(platform::RectCorner corners, const Rect& ofRect,
                                                                  Float withRadius);

}  // namespace orvala
