#pragma once
// The graphics context that views' own drawing (drawRect) draws into, painting with Cairo onto
// whatever the Cairo context targets. Text is set by the engine that measures it, so drawn text
// takes exactly the room measureText gave it. Main thread only.

#include <vector>

#include "Platform/ui/drawing/GraphicsContext.h"

struct _cairo;  // cairo_t; NOLINT(bugprone-reserved-identifier)

namespace platform {

class CairoGraphicsContext : public GraphicsContext {
 public:
  // Draws into `cairo` (not owned), in its current user space.
  explicit CairoGraphicsContext(_cairo* cairo);
  ~CairoGraphicsContext() override;

  void saveState() override;
  void restoreState() override;
  void concatTransform(const AffineTransform& transform) override;
  void setAlpha(Float alpha) override;

  void beginPath() override;
  void moveTo(Point p) override;
  void lineTo(Point p) override;
  void curveTo(Point control1, Point control2, Point end) override;
  void addArc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise) override;
  void addRect(Rect rect) override;
  void addRoundedRect(Rect rect, Float cornerRadius) override;
  void addEllipseInRect(Rect rect) override;
  void closePath() override;

  void setFillColor(const Color& color) override;
  void setStrokeColor(const Color& color) override;
  void setLineWidth(Float width) override;
  void setLineCap(LineCap cap) override;
  void setLineJoin(LineJoin join) override;
  void fillPath() override;
  void strokePath() override;
  void clipToPath() override;

  void drawImage(const Image& image, Rect rect) override;
  void drawText(const AttributedString& text, Rect rect, const TextLayoutOptions& options) override;

 private:
  // What Cairo's own save and restore do not keep: our two colours and the alpha.
  struct State {
    Color fill = Color::fromRGBA(0, 0, 0, 1);
    Color stroke = Color::fromRGBA(0, 0, 0, 1);
    Float alpha = 1;
  };

  _cairo* cairo_;
  State state_;
  std::vector<State> saved_;
  // Saves made by the drawing that were not restored, undone when the context ends.
  int depth_ = 0;
};

}  // namespace platform
