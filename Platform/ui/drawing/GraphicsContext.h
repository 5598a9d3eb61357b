#pragma once
// What a view's own drawing (drawRect) draws into: a small vector-drawing interface in the
// view's coordinates (points, y down). The drawing target (Platform/render) implements it; tests
// may implement it to record calls. Main thread only, like the views that draw.

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/layout/AffineTransform.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/AttributedString.h"
#include "Platform/ui/text/TextLayout.h"

namespace platform {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;

  // State: save/restore nest; each restore undoes the state changes since its save.
  virtual void saveState() = 0;
  virtual void restoreState() = 0;
  virtual void concatTransform(const AffineTransform& transform) = 0;
  virtual void setAlpha(Float alpha) = 0;

  // The current path, in current coordinates.
  virtual void beginPath() = 0;
  virtual void moveTo(Point p) = 0;
  virtual void lineTo(Point p) = 0;
  virtual void curveTo(Point control1, Point control2, Point end) = 0;
  // An arc around `center` from startAngle to endAngle (radians, clockwise on screen when
  // `clockwise`), joined to the current point by a line when there is one.
  virtual void addArc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise) = 0;
  virtual void addRect(Rect rect) = 0;
  virtual void addRoundedRect(Rect rect, Float cornerRadius) = 0;
  virtual void addEllipseInRect(Rect rect) = 0;
  virtual void closePath() = 0;

  // Painting: fill and stroke consume the current path; clip intersects the clip with it.
  virtual void setFillColor(const Color& color) = 0;
  virtual void setStrokeColor(const Color& color) = 0;
  virtual void setLineWidth(Float width) = 0;
  virtual void setLineCap(LineCap cap) = 0;
  virtual void setLineJoin(LineJoin join) = 0;
  virtual void fillPath() = 0;
  virtual void strokePath() = 0;
  virtual void clipToPath() = 0;
  void fillRect(Rect rect) {
    beginPath();
    addRect(rect);
    fillPath();
  }

  // Draws `image` scaled into `rect`.
  virtual void drawImage(const Image& image, Rect rect) = 0;
  // Draws `text` laid out under `options` (its maxWidth and maxHeight are the rect's) with its
  // top-left at the rect's origin.
  virtual void drawText(const AttributedString& text, Rect rect, const TextLayoutOptions& options) = 0;
};

}  // namespace platform
