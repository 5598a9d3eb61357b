#pragma once
// An affine transform of the plane: x' = a·x + c·y + tx, y' = b·x + d·y + ty. Views and layers
// use it for their transform (scale, rotation, translation); the drawing concatenates it.

#include <cmath>
#include <optional>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

struct AffineTransform {
  Float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(Float x, Float y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(Float sx, Float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // A rotation by `angle` radians, clockwise on screen (y down).
  static AffineTransform rotation(Float angle) {
    const Float cosine = std::cos(angle), sine = std::sin(angle);
    return {cosine, sine, -sine, cosine, 0, 0};
  }

  bool isIdentity() const { return *this == identity(); }

  // This transform followed by `then`.
  AffineTransform concat(const AffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
  }
  AffineTransform translatedBy(Float x, Float y) const { return translation(x, y).concat(*this); }
  AffineTransform scaledBy(Float sx, Float sy) const { return scale(sx, sy).concat(*this); }
  AffineTransform rotatedBy(Float angle) const { return rotation(angle).concat(*this); }

  // Nothing when the transform is singular (a zero scale).
  std::optional<AffineTransform> inverted() const {
    const Float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return std::nullopt;
    return AffineTransform{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
  // The smallest upright rectangle that holds the transformed rectangle.
  Rect applyToRect(Rect r) const {
    const Rect s = r.standardized();
    const Point corners[4] = {apply({s.minX(), s.minY()}), apply({s.maxX(), s.minY()}), apply({s.minX(), s.maxY()}),
                              apply({s.maxX(), s.maxY()})};
    Float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
      minX = std::fmin(minX, p.x);
      maxX = std::fmax(maxX, p.x);
      minY = std::fmin(minY, p.y);
      maxY = std::fmax(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
  }

  friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

}  // namespace platform
