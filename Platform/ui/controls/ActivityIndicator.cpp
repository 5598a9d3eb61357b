/*
 * Draws twelve fading spokes around the centre of the view's bounds and ties the view's visibility
 * to whether it is animating. The style fixes the side of the square and the first colour, and
 * drawing takes its lengths from that side rather than from the bounds. Starting, stopping and
 * recolouring each ask for a redraw.
 */
#include "Platform/ui/controls/ActivityIndicator.h"

#include <cmath>
#include <numbers>

#include "Platform/ui/drawing/GraphicsContext.h"

namespace platform {

namespace {

Float sideOf(ActivityIndicatorStyle style) { return style == ActivityIndicatorStyle::WhiteLarge ? 37 : 20; }

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style)
    : View(Rect(0, 0, sideOf(style), sideOf(style))),
      style_(style),
      color_(style == ActivityIndicatorStyle::Gray ? Color::fromRGBA(0.5, 0.5, 0.5, 1) : Color::fromRGBA(1, 1, 1, 1)) {
  setUserInteractionEnabled(false);
  // Matches the initial state: not animating, with hiding when stopped switched on.
  setHidden(true);
}

void ActivityIndicator::startAnimating() {
  animating_ = true;
  setHidden(false);
  setNeedsDisplay();
}

void ActivityIndicator::stopAnimating() {
  animating_ = false;
  if (hidesWhenStopped_) setHidden(true);
  setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While animating the view stays visible and only the flag changes; stopAnimating() reads it
  // later. When already stopped, passing false shows the view at once.
  if (!animating_) setHidden(hides);
}

void ActivityIndicator::setColor(const Color& color) {
  color_ = color;
  setNeedsDisplay();
}

Size ActivityIndicator::sizeThatFits(Size) const { return Size{sideOf(style_), sideOf(style_)}; }

void ActivityIndicator::drawRect(GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const Point c{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
  // For the large style the side is 37, so spokes run from 8.325 to 18.5 points from the centre
  // and are 3.7 wide.
  const Float outer = sideOf(style_) / 2, inner = outer * 0.45;
  const RGBA rgba = color_.getRGBA().value_or(RGBA{});
  context.setLineWidth(sideOf(style_) / 10);
  context.setLineCap(LineCap::Round);
  for (int spoke = 0; spoke < 12; ++spoke) {
    const Float angle = spoke * std::numbers::pi / 6;
    // Spokes fade around the circle, the first darkest.
    context.setStrokeColor(Color::fromRGBA(rgba.red, rgba.green, rgba.blue, rgba.alpha * (1 - spoke / 14.0)));
    context.beginPath();
    context.moveTo({c.x + inner * std::cos(angle), c.y + inner * std::sin(angle)});
    context.lineTo({c.x + outer * std::cos(angle), c.y + outer * std::sin(angle)});
    context.strokePath();
  }
}

}  // namespace platform
