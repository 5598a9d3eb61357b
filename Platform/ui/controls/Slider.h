#pragma once
// A slider: a value between a minimum and a maximum shown as a track with a thumb. Values out
// of the range are clamped (NaN logged, taken as the minimum); `setValue` sends no event.
// Dragging: a touch that lands on the thumb (or within its width of it) carries the thumb along
// the track, the value following the finger's horizontal travel and stopping at either end; a
// continuous slider (the default) sends value-changed on every move that changes the value, a
// non-continuous one once when the finger lifts after a change. Main thread only.

#include "Platform/ui/controls/Control.h"

namespace platform {

class Slider : public Control {
 public:
  using Control::Control;

  Float value() const { return value_; }
  void setValue(Float value, bool animated = false);
  Float minimumValue() const { return minimum_; }
  // Moving a bound past the other moves the other too; the value is clamped again.
  void setMinimumValue(Float value);
  Float maximumValue() const { return maximum_; }
  void setMaximumValue(Float value);

  bool isContinuous() const { return continuous_; }
  void setContinuous(bool continuous) { continuous_ = continuous; }

  // Where the thumb's centre is, in the bounds.
  Point thumbCenter() const;
  Size sizeThatFits(Size size) const override { return Size{size.width, 31}; }
  Size intrinsicContentSize() const override { return Size{ViewNoIntrinsicMetric, 31}; }
  void drawRect(GraphicsContext& context, Rect rect) override;

  bool beginTrackingWithTouch(const Touch& touch, const Event* event) override;
  bool continueTrackingWithTouch(const Touch& touch, const Event* event) override;
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;

 private:
  // The value whose thumb centre lies at `x` in the bounds, clamped to the range.
  Float valueAtThumbX(Float x) const;

  Float value_ = 0;
  Float minimum_ = 0;
  Float maximum_ = 1;
  bool continuous_ = true;
  // While dragging: the finger's distance from the thumb's centre when it landed, and whether
  // the value changed since the last value-changed sent.
  Float grabOffset_ = 0;
  bool changedSinceSent_ = false;
};

}  // namespace platform
