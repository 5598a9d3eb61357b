/*
 * Turns a touch's horizontal position into a number in a range, and back into the thumb that gets
 * painted. `thumbCenter` and `valueAtThumbX` are inverse mappings over the same travel, the
 * bounds' width less one thumb, so a change to one needs the same change in the other. A drag runs
 * through begin, continue and end, which share `grabOffset_` and `changedSinceSent_`.
 */
#include "Platform/ui/controls/Slider.h"

#include <algorithm>

#include <cmath>

#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/touch/Touch.h"
#include "Platform/ui/views/ValueChecks.h"

namespace platform {

namespace {

constexpr Float kThumbDiameter = 28;

}  // namespace

void Slider::setValue(Float value, bool) {
  value_ = checkedInRange(value, minimum_, maximum_, "Slider.value");
  setNeedsDisplay();
}

// The maximum is raised before the value is clamped, because std::clamp needs its low bound not
// above its high one. With a range of 0...1, a minimum of 3 gives 3...3 and a value of 3.
void Slider::setMinimumValue(Float value) {
  minimum_ = checkedCoordinate(value, "Slider.minimumValue");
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
  // An empty range puts the thumb at the left end instead of dividing by zero.
  const Float fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
  const Float travel = std::max<Float>(0, b.size.width - kThumbDiameter);
  return {b.origin.x + kThumbDiameter / 2 + fraction * travel, b.origin.y + b.size.height / 2};
}

Float Slider::valueAtThumbX(Float x) const {
  const Rect b = bounds();
  const Float travel = b.size.width - kThumbDiameter;
  if (travel <= 0 || maximum_ <= minimum_) return minimum_;
  // In bounds 128 wide starting at 0 the travel is 100, so x = 64 gives (64 - 14) / 100 = 0.5 of
  // the range.
  const Float fraction = std::clamp((x - b.origin.x - kThumbDiameter / 2) / travel, Float{0}, Float{1});
  return minimum_ + fraction * (maximum_ - minimum_);
}

bool Slider::beginTrackingWithTouch(const Touch& touch, const Event*) {
  const Point p = touch.locationInView(this);
  const Float offset = p.x - thumbCenter().x;
  // Only the horizontal distance is tested here: 28 points either way from the centre, which is 14
  // beyond the thumb's edge.
  if (std::fabs(offset) > kThumbDiameter) return false;
  grabOffset_ = offset;
  changedSinceSent_ = false;
  return true;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event*) {
  // Taking off the grab offset keeps the thumb from jumping to the finger: one that landed 5
  // points right of the centre stays 5 points right of it.
  const Float value = valueAtThumbX(touch.locationInView(this).x - grabOffset_);
  if (value != value_) {
    value_ = value;
    setNeedsDisplay();
    changedSinceSent_ = true;
    if (continuous_) {
      // Cleared before sending, so lifting the finger does not report the same change again.
      changedSinceSent_ = false;
      sendActionsForControlEvents(ControlEventValueChanged);
    }
  }
  return true;
}

void Slider::endTrackingWithTouch(const Touch*, const Event*) {
  if (changedSinceSent_) sendActionsForControlEvents(ControlEventValueChanged);
  changedSinceSent_ = false;
}

void Slider::drawRect(GraphicsContext& context, Rect) {
  const Rect b = bounds();
  const Point thumb = thumbCenter();
  const Float trackY = b.origin.y + b.size.height / 2 - 1;
  context.setFillColor(tintColor());
  context.fillRect(Rect(b.origin.x, trackY, thumb.x - b.origin.x, 2));
  context.setFillColor(Color::fromRGBA(0.72, 0.72, 0.72, 1));
  context.fillRect(Rect(thumb.x, trackY, b.origin.x + b.size.width - thumb.x, 2));
  context.setFillColor(Color::fromRGBA(1, 1, 1, 1));
  context.beginPath();
  context.addEllipseInRect(
      Rect(thumb.x - kThumbDiameter / 2, thumb.y - kThumbDiameter / 2, kThumbDiameter, kThumbDiameter));
  context.fillPath();
}

}  // namespace platform
