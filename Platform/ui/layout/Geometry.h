#pragma once
// Plane geometry in points: the value types every layout and drawing call uses.
// Float is double, as on the 64-bit devices the keyboard was designed for.

#include <cmath>

namespace platform {

using Float = double;

struct Point {
  Float x = 0;
  Float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  Float width = 0;
  Float height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Origin and size as stored; a negative size is allowed and is only normalised where a
// function says so (`standardized`).
struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(Point origin, Size size) : origin(origin), size(size) {}
  Rect(Float x, Float y, Float width, Float height) : origin{x, y}, size{width, height} {}

  // Extremes of the standardised rectangle.
  Float minX() const { return std::fmin(origin.x, origin.x + size.width); }
  Float maxX() const { return std::fmax(origin.x, origin.x + size.width); }
  Float minY() const { return std::fmin(origin.y, origin.y + size.height); }
  Float maxY() const { return std::fmax(origin.y, origin.y + size.height); }

  // The same rectangle with a non-negative width and height.
  Rect standardized() const { return Rect(minX(), minY(), std::fabs(size.width), std::fabs(size.height)); }

  bool isEmpty() const { return size.width == 0 || size.height == 0; }

  // Half-open containment: the minimum edges belong to the rectangle, the maximum edges do not;
  // an empty rectangle contains nothing.
  bool contains(Point p) const {
    if (isEmpty()) return false;
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

// The smallest rectangle on whole points that holds `rect` (standardised first): the origin
// rounded down, the far edges rounded up.
inline Rect integralRect(Rect rect) {
  const Rect r = rect.standardized();
  const Float x = std::floor(r.minX()), y = std::floor(r.minY());
  return Rect(x, y, std::ceil(r.maxX()) - x, std::ceil(r.maxY()) - y);
}

// Insets from each edge of a rectangle; positive values shrink it.
struct EdgeInsets {
  Float top = 0;
  Float left = 0;
  Float bottom = 0;
  Float right = 0;
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

}  // namespace platform
