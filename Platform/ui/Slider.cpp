/*
 * Keeps a slider's value between its bounds and paints it. Each setter settles the numbers first
 * and then asks for a redraw; thumbCenter() turns the value into a point, and drawRect() places
 * both the track and the thumb from that point.
 */
#include "Platform/ui/Slider.h"

#include <algorithm>

#include "Platform/ui/GraphicsContext.h"
#include "Platform/ui/ValueChecks.h"

namespace platform {

namespace {

constexpr Float kThumbDiameter = 28;

}  // namespace

void Slider::setValue(Float value, bool) {
  value_ = checkedInRange(value, minimum_, maximum_, "Slider.value");
  setNeedsDisplay();
}

void Slider::setMinimumValue(Float value) {
  minimum_ = checkedCoordinate(value, "Slider.minimumValue");
  // The maximum moves up before the value is clamped, because std::clamp needs its low bound at or
  // below its high one. With bounds 0 and 1, a new minimum of 3 gives 3 to 3 and a value of 3.
  maximum_ = std::max(maximum_, minimum_);
  value_ = std::clamp(value_, minimum_, maximum_);
  setNeedsDisplay();
}

void Slider::setMaximumValue(Float value) {
  maximum_ = checkedCoordinate(value, "Slider.maximumValue");
  minimum_ = std::min(minimum_, maximum_);
  value_ = std::clamp(value_, minimum_, maximum_);
  setNeedsDisplay();
}

Point Slider::thumbCenter() const {
  const Rect b = bounds();
  // Equal bounds would divide by zero, so the thumb then rests at the left end.
  const Float fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
  // Half a thumb stays free at each end: at width 128 the travel is 100, and a fraction of 0.25
  // puts the centre 14 + 25 = 39 from the left edge.
  const Float travel = std::max<Float>(0, b.size.width - kThumbDiameter);
  return {b.origin.x + kThumbDiameter / 2 + fraction * travel, b.origin.y + b.size.height / 2};
}

void Slider::drawRect(GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const Point thumb = thumbCenter();
  const Float trackY = b.origin.y + b.size.height / 2 - 1;
  context.setFillColor(tintColor());
  context.fillRect(Rect(b.origin.x, trackY, thumb.x - b.origin.x, 2));
  context.setFillColor(Color::fromRGBA(0.72, 0.72, 0.72, 1));
  context.fillRect(Rect(thumb.x, trackY, b.origin.x + b.size.width - thumb.x, 2));
  // The thumb is filled last so that it covers the joint between the two track pieces.
  context.setFillColor(Color::fromRGBA(1, 1, 1, 1));
  context.beginPath();
  context.addEllipseInRect(
      Rect(thumb.x - kThumbDiameter / 2, thumb.y - kThumbDiameter / 2, kThumbDiameter, kThumbDiameter));
  context.fillPath();
}

}  // namespace platform
