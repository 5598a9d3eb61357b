#pragma once
// A vector path as a value: the outline a shape layer fills and strokes, and a mask's shape.
// It records the elements in order; the drawing replays them (GraphicsContext's path calls).

#include <cstdint>
#include <vector>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

// Corners of a rectangle, as a set of bits.
using RectCorner = std::uint8_t;
inline constexpr RectCorner RectCornerTopLeft = 1 << 0;
inline constexpr RectCorner RectCornerTopRight = 1 << 1;
inline constexpr RectCorner RectCornerBottomLeft = 1 << 2;
inline constexpr RectCorner RectCornerBottomRight = 1 << 3;
inline constexpr RectCorner RectCornerAllCorners = 0x0f;

struct PathElement {
  enum class Kind { MoveTo, LineTo, CurveTo, Arc, Close };
  Kind kind = Kind::MoveTo;
  // MoveTo/LineTo: points[0]; CurveTo: two controls then the end; Arc: the centre.
  Point points[3];
  // Arc only.
  Float radius = 0;
  Float startAngle = 0;
  Float endAngle = 0;
  bool clockwise = true;
  friend bool operator==(const PathElement&, const PathElement&) = default;
};

class Path {
 public:
  Path() = default;

  static Path rect(Rect rect);
  static Path ellipseInRect(Rect rect);
  // A rectangle with every corner rounded by `cornerRadius` (clamped to half the shorter side).
  static Path roundedRect(Rect rect, Float cornerRadius);
  // A rectangle with the given corners rounded by `radii` (each clamped to half its side).
  static Path roundedRect(Rect rect, RectCorner corners, Size radii);

  void moveTo(Point p);
  void lineTo(Point p);
  void curveTo(Point control1, Point control2, Point end);
  // Angles in radians; clockwise on screen (y down) when `clockwise`.
  void addArc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise);
  void closePath();
  void append(const Path& other);

  const std::vector<PathElement>& elements() const { return elements_; }
  bool isEmpty() const { return elements_.empty(); }
  // The smallest rectangle holding every point of the path (arcs by their full circle's
  // extremes that they pass); the empty rectangle at the origin for an empty path.
  Rect bounds() const;

  friend bool operator==(const Path&, const Path&) = default;

 private:
  std::vector<PathElement> elements_;
};

}  // namespace platform
