/*
 * Forwards path, clip, transform and line-style calls to a Cairo context, while the two colours
 * and the alpha wait in state_ until something is painted. A save therefore goes onto both Cairo's
 * stack and saved_, and a restore takes from both, so the two must move together. Path calls
 * extend Cairo's current path until a fill, stroke or clip consumes it; a shape to be both filled
 * and stroked has to be built twice.
 */
#include "Platform/render/CairoGraphicsContext.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Log.h"
#include "Platform/render/CairoSupport.h"
#include "Platform/ui/text/Typesetter.h"

namespace platform {

CairoGraphicsContext::CairoGraphicsContext(_cairo* cairo) : cairo_(cairo) {}

CairoGraphicsContext::~CairoGraphicsContext() {
  // A drawRect that saved more than it restored must not leave its state to the next view.
  for (; depth_ > 0; --depth_) cairo_restore(cairo_);
}

void CairoGraphicsContext::saveState() {
  cairo_save(cairo_);
  saved_.push_back(state_);
  ++depth_;
}

void CairoGraphicsContext::restoreState() {
  // One cairo_restore too many would undo a save made by the caller before this context existed
  // or, with none left, put the Cairo context in a lasting error state.
  if (saved_.empty()) {
    systemLog("GraphicsContext: restoreState without a saveState; ignored");
    return;
  }
  cairo_restore(cairo_);
  state_ = saved_.back();
  saved_.pop_back();
  --depth_;
}

void CairoGraphicsContext::concatTransform(const AffineTransform& transform) {
  render::concatTransform(cairo_, transform);
}

void CairoGraphicsContext::setAlpha(Float alpha) {
  // Replaces the alpha rather than multiplying it: 0.5 set twice stays 0.5. NaN and infinity give
  // 1.
  state_.alpha = std::isfinite(alpha) ? std::clamp<Float>(alpha, 0, 1) : 1;
}

void CairoGraphicsContext::beginPath() { cairo_new_path(cairo_); }
void CairoGraphicsContext::moveTo(Point p) { cairo_move_to(cairo_, p.x, p.y); }
void CairoGraphicsContext::lineTo(Point p) {
  // A line with no current point starts there, as a move would.
  cairo_line_to(cairo_, p.x, p.y);
}
void CairoGraphicsContext::curveTo(Point c1, Point c2, Point end) {
  cairo_curve_to(cairo_, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}

void CairoGraphicsContext::addArc(Point center, Float radius, Float startAngle, Float endAngle, bool clockwise) {
  Path arc;
  arc.addArc(center, radius, startAngle, endAngle, clockwise);
  render::appendPath(cairo_, arc);
}

// Radius 0 takes the plain rectangle branch, which standardizes the rect first.
void CairoGraphicsContext::addRect(Rect rect) { render::appendRoundedRect(cairo_, rect, 0); }
void CairoGraphicsContext::addRoundedRect(Rect rect, Float cornerRadius) {
  render::appendRoundedRect(cairo_, rect, cornerRadius);
}
void CairoGraphicsContext::addEllipseInRect(Rect rect) { render::appendPath(cairo_, Path::ellipseInRect(rect)); }
void CairoGraphicsContext::closePath() { cairo_close_path(cairo_); }

void CairoGraphicsContext::setFillColor(const Color& color) { state_.fill = color; }
void CairoGraphicsContext::setStrokeColor(const Color& color) { state_.stroke = color; }
void CairoGraphicsContext::setLineWidth(Float width) {
  // Cairo applies the transform in force when the path is stroked, so a later scale of 2 doubles
  // this width.
  cairo_set_line_width(cairo_, std::isfinite(width) ? std::max<Float>(width, 0) : 1);
}

void CairoGraphicsContext::setLineCap(LineCap cap) {
  switch (cap) {
    case LineCap::Butt:
      cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_BUTT);
      break;
    case LineCap::Round:
      cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_ROUND);
      break;
    case LineCap::Square:
      cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_SQUARE);
      break;
  }
}

void CairoGraphicsContext::setLineJoin(LineJoin join) {
  switch (join) {
    case LineJoin::Miter:
      cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_MITER);
      break;
    case LineJoin::Round:
      cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_ROUND);
      break;
    case LineJoin::Bevel:
      cairo_set_line_join(cairo_, CAIRO_LINE_JOIN_BEVEL);
      break;
  }
}

void CairoGraphicsContext::fillPath() {
  // The colour's own alpha is multiplied by the context's: 0.5 and 0.5 paint at 0.25.
  render::setSourceColor(cairo_, state_.fill, state_.alpha);
  cairo_fill(cairo_);
}

void CairoGraphicsContext::strokePath() {
  render::setSourceColor(cairo_, state_.stroke, state_.alpha);
  cairo_stroke(cairo_);
}

// Cairo intersects this with the clip already set, so only restoreState can widen it again.
void CairoGraphicsContext::clipToPath() { cairo_clip(cairo_); }

void CairoGraphicsContext::drawImage(const Image& image, Rect rect) {
  render::drawImage(cairo_, image, rect, state_.alpha);
}

void CairoGraphicsContext::drawText(const AttributedString& text, Rect rect, const TextLayoutOptions& options) {
  TextLayoutOptions inRect = options;
  inRect.maxWidth = rect.size.width;
  inRect.maxHeight = rect.size.height;
  const bool translucent = state_.alpha < 1;
  // The text is drawn opaque into a group and faded once as a whole; fading each piece at 0.5
  // would make overlaps show at 0.75.
  if (translucent) cairo_push_group(cairo_);
  typesetter::draw(cairo_, text, rect.origin, inRect);
  if (translucent) {
    cairo_pop_group_to_source(cairo_);
    cairo_paint_with_alpha(cairo_, state_.alpha);
  }
}

}  // namespace platform
