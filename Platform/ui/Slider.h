#pragma once
// A slider: a value between a minimum and a maximum shown as a track with a thumb. Values out
// of the range are clamped (NaN logged, taken as the minimum); `setValue` sends no event, a
// drag sends value-changed. Main thread only.

#include "Platform/ui/Control.h"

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

  // Where the thumb's centre is, in the bounds.
  Point thumbCenter() const;
  Size sizeThatFits(Size size) const override { return Size{size.width, 31}; }
  Size intrinsicContentSize() const override { return Size{ViewNoIntrinsicMetric, 31}; }
  void drawRect(GraphicsContext& context, Rect rect) override;

 private:
  Float value_ = 0;
  Float minimum_ = 0;
  Float maximum_ = 1;
};

}  // namespace platform
