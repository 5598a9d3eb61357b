/*
 * Builds outlines as a flat list of path elements and works out the box around them. The shape
 * factories bring their rectangle into standard form and then use the same recording calls as a
 * caller, so a factory path equals a hand-made one with the same elements. Recording neither
 * checks the order of elements nor joins them; bounds is the one method here that interprets them,
 * with arcPassesAngle deciding how far each arc reaches.
 */
#include "Platform/ui/drawing/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr Float kHalfPi = std::numbers::pi / 2;
// The control-point distance that makes a cubic Bézier quarter circle.
constexpr Float kKappa = 0.5522847498307936;

}  // namespace

Path Path::rect(Rect r) {
  const Rect s = r.standardized();
  Path path;
  path.moveTo({s.minX(), s.minY()});
  path.lineTo({s.maxX(), s.minY()});
  path.lineTo({s.maxX(), s.maxY()});
  path.lineTo({s.minX(), s.maxY()});
  path.closePath();
  return path;
}

// Starts at the rightmost point and runs by the bottom, left and top (clockwise with y down), one
// cubic per quarter. A 100 × 40 rectangle at the origin gives rx 50 and kx about 27.6; as kKappa
// is below 1, no control point leaves the rectangle.
Path Path::ellipseInRect(Rect r) {
  const Rect s = r.standardized();
  const Float rx = s.size.width / 2, ry = s.size.height / 2;
  const Float cx = s.minX() + rx, cy = s.minY() + ry;
  const Float kx = rx * kKappa, ky = ry * kKappa;
  Path path;
  path.moveTo({cx + rx, cy});
  path.curveTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
  path.curveTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
  path.curveTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
  path.curveTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
  path.closePath();
  return path;
}

Path Path::roundedRect(Rect r, Float cornerRadius) {
  return roundedRect(r, RectCornerAllCorners, Size{cornerRadius, cornerRadius});
}

Path Path::roundedRect(Rect r, RectCorner corners, Size radii) {
  const Rect s = r.standardized();
  // A NaN or infinite radius becomes 0 before it can reach the coordinates. Each axis is clamped
  // alone: radii of 60 × 10 on a 100 × 40 rectangle become 50 × 10. std::clamp needs an upper
  // bound of at least 0, so the size has to come from the standardized rectangle.
  const Float rx = std::clamp(std::isfinite(radii.width) ? radii.width : 0, 0.0, s.size.width / 2);
  const Float ry = std::clamp(std::isfinite(radii.height) ? radii.height : 0, 0.0, s.size.height / 2);
  // One zero radius is enough to make all corners square, which also covers a rectangle without
  // width or height.
  if ((corners & RectCornerAllCorners) == 0 || rx == 0 || ry == 0) return rect(s);
  const Float kx = rx * kKappa, ky = ry * kKappa;
  const Float x0 = s.minX(), x1 = s.maxX(), y0 = s.minY(), y1 = s.maxY();
  Path path;
  // Clockwise on screen from the top-left corner.
  if (corners & RectCornerTopLeft) {
    // The start lies below the corner, on the left edge, because the curve itself has to end on
    // the top edge where the next line begins.
    path.moveTo({x0, y0 + ry});
    path.curveTo({x0, y0 + ry - ky}, {x0 + rx - kx, y0}, {x0 + rx, y0});
  } else {
    path.moveTo({x0, y0});
  }
  if (corners & RectCornerTopRight) {
    path.lineTo({x1 - rx, y0});
    path.curveTo({x1 - rx + kx, y0}, {x1, y0 + ry - ky}, {x1, y0 + ry});
  } else {
    path.lineTo({x1, y0});
  }
  if (corners & RectCornerBottomRight) {
    path.lineTo({x1, y1 - ry});
    path.curveTo({x1, y1 - ry + ky}, {x1 - rx + kx, y1}, {x1 - rx, y1});
  } else {
    path.lineTo({x1, y1});
  }
  if (corners & RectCornerBottomLeft) {
    path.lineTo({x0 + rx, y1});
    path.curveTo({x0 + rx - kx, y1}, {x0, y1 - ry + ky}, {x0, y1 - ry});
  } else {
    path.lineTo({x0, y1});
  }
  // Closing draws the left edge, from the bottom-left corner's last point up to the starting
  // point.
  path.closePath();
  return path;
}

void Path::moveTo(Point p) {
  // Fields that this kind does not use stay as a new element has them; the defaulted == compares
  // them as well, so they should not be filled with leftovers.
  PathElement e;
  e.kind = PathElement::Kind::MoveTo;
  e.points[0] = p;
  elements_.push_back(e);
}

void Path::lineTo(Point p) {
  PathElement e;
  e.kind = PathElement::Kind::LineTo;
  e.points[0] = p;
  elements_.push_back(e);
}

void Path::curveTo(Point control1, Point control2, Point end) {
  PathElement e;
  e.kind = PathElement::Kind::CurveTo;
  e.points[0] = control1;
  e.points[1] = control2;
  e.points[2] = end;
  elements_.push_back(e);
}

void Path::addArc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise) {
  PathElement e;
  e.kind = PathElement::Kind::Arc;
  e.points[0] = center;
  // The sign is dropped, so radii -5 and 5 record the same arc. The angles are kept as given and
  // are only wrapped when bounds needs them.
  e.radius = std::fabs(radius);
  e.startAngle = startAngle;
  e.endAngle = endAngle;
  e.clockwise = clockwise;
  elements_.push_back(e);
}

void Path::closePath() {
  PathElement e;
  e.kind = PathElement::Kind::Close;
  elements_.push_back(e);
}

void Path::append(const Path& other) {
  elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

namespace {

// The angles an arc sweeps, normalised to go upward from its start.
bool arcPassesAngle(const PathElement& arc, Float angle) {
  const Float twoPi = 2 * std::numbers::pi;
  // With y down, clockwise means growing angles. A counterclockwise arc covers the same points as
  // a clockwise one from its end to its start, so swapping the two leaves one case to test.
  Float from = arc.clockwise ? arc.startAngle : arc.endAngle;
  Float to = arc.clockwise ? arc.endAngle : arc.startAngle;
  // Has to come before the wrapping, which would fold a difference of exactly 2π to 0 and leave a
  // full circle with no sweep.
  if (to - from >= twoPi) return true;
  auto wrap = [twoPi](Float a) {
    a = std::fmod(a, twoPi);
    // fmod keeps the sign of its first argument, so -π/2 has to be lifted to 3π/2.
    return a < 0 ? a + twoPi : a;
  };
  const Float span = wrap(to - from);
  // Both sides are distances upward from the start. Clockwise from 3π/2 to π/2 the span is π:
  // angle 0 lies π/2 along and is passed, angle π lies 3π/2 along and is not.
  return wrap(angle - from) <= span;
}

}  // namespace

Rect Path::bounds() const {
  bool any = false;
  Float minX = 0, minY = 0, maxX = 0, maxY = 0;
  auto include = [&](Point p) {
    // The first point seeds the box; starting from the zeros would stretch the box of a distant
    // path to the origin.
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
      return;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const PathElement& e : elements_) {
    switch (e.kind) {
      case PathElement::Kind::MoveTo:
      case PathElement::Kind::LineTo:
        include(e.points[0]);
        break;
      case PathElement::Kind::CurveTo:
        // The control points bound the curve; for the shapes above they lie on the box.
        for (const Point& p : e.points) include(p);
        break;
      case PathElement::Kind::Arc: {
        const Point c = e.points[0];
        auto at = [&](Float a) { return Point{c.x + e.radius * std::cos(a), c.y + e.radius * std::sin(a)}; };
        // An arc reaches furthest at its ends or where it crosses an axis direction of its circle.
        // Radius 10 about the origin, clockwise from 0 to π, has ends at x 10 and -10 and passes
        // π/2 at y 10, so the box is about 20 × 10.
        include(at(e.startAngle));
        include(at(e.endAngle));
        for (int quarter = 0; quarter < 4; ++quarter) {
          if (arcPassesAngle(e, quarter * kHalfPi)) include(at(quarter * kHalfPi));
        }
        break;
      }
      case PathElement::Kind::Close:
        break;
    }
  }
  return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect();
}

}  // namespace platform
