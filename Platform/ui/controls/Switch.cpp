/*
 * Keeps one boolean and paints it as a track with a thumb at the left or right end. A finished
 * touch goes through `toggleSendingValueChanged`, which changes the state by `setOn` and then
 * reports it, so action handlers already read the new state. Code that calls `setOn` itself sends
 * nothing.
 */
#include "Platform/ui/controls/Switch.h"

#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/touch/Touch.h"

namespace platform {

Switch::Switch() : Control(Rect(Point{}, kSize)) {}

// The size is the switch's own, whatever the frame asks.
Switch::Switch(Rect frame) : Control(Rect(frame.origin, kSize)) {}

void Switch::setOn(bool on, bool) {
  if (on_ == on) return;
  on_ = on;
  setNeedsDisplay();
}

void Switch::endTrackingWithTouch(const Touch* touch, const Event*) {
  // A null touch, or one that ends outside the tracking area, leaves the state as it was.
  if (touch && isInsideTrackingArea(touch->locationInView(this))) toggleSendingValueChanged();
}

void Switch::toggleSendingValueChanged() {
  setOn(!on_);
  sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::setOnTintColor(const Color& color) {
  onTintColor_ = color;
  setNeedsDisplay();
}

void Switch::setThumbTintColor(const Color& color) {
  thumbTintColor_ = color;
  setNeedsDisplay();
}

void Switch::drawRect(GraphicsContext& context, Rect) {
  const Rect track(0, 0, kSize.width, kSize.height);
  // Half the height, 15.5, makes both ends of the track semicircles.
  const Float radius = kSize.height / 2;
  context.beginPath();
  context.addRoundedRect(track, radius);
  if (on_) {
    context.setFillColor(onTintColor_);
    context.fillPath();
  } else {
    context.setStrokeColor(Color::fromRGBA(0.9, 0.9, 0.9, 1));
    context.setLineWidth(1.5);
    context.strokePath();
  }
  const Float thumb = kSize.height - 4;
  // The thumb is 31 - 4 = 27 points across with a gap of 2 around it, so its left edge is at 51 -
  // 2 - 27 = 22 when on and at 2 when off.
  const Float x = on_ ? kSize.width - 2 - thumb : 2;
  context.setFillColor(thumbTintColor_);
  context.beginPath();
  context.addEllipseInRect(Rect(x, 2, thumb, thumb));
  context.fillPath();
  // A white thumb on a white row needs an edge to be seen when the switch is off.
  context.setStrokeColor(Color::fromRGBA(0.8, 0.8, 0.8, 1));
  context.setLineWidth(0.75);
  context.beginPath();
  context.addEllipseInRect(Rect(x, 2, thumb, thumb));
  context.strokePath();
}

}  // namespace platform
