#pragma once
// An on/off switch of a fixed size (51 × 31 points): a rounded track, filled with `onTintColor`
// when on, and a round thumb at the end of its state. `setOn` changes the state without sending
// an event; a touch that lifts inside the switch flips it and sends value-changed. Main thread
// only.

#include "Platform/ui/controls/Control.h"

namespace platform {

class Switch : public Control {
 public:
  static constexpr Size kSize{51, 31};

  Switch();
  explicit Switch(Rect frame);

  bool isOn() const { return on_; }
  // Animation of the thumb comes with view animation; the state changes at once.
  void setOn(bool on, bool animated = false);
  // Flips the state and sends value-changed, as a tap on the switch does.
  void toggleSendingValueChanged();

  const Color& onTintColor() const { return onTintColor_; }
  void setOnTintColor(const Color& color);
  const Color& thumbTintColor() const { return thumbTintColor_; }
  void setThumbTintColor(const Color& color);

  Size sizeThatFits(Size) const override { return kSize; }
  Size intrinsicContentSize() const override { return kSize; }
  void drawRect(GraphicsContext& context, Rect rect) override;
  void endTrackingWithTouch(const Touch* touch, const Event* event) override;

 private:
  bool on_ = false;
  Color onTintColor_ = Color::fromRGBA(0.3, 0.85, 0.39, 1);
  Color thumbTintColor_ = Color::fromRGBA(1, 1, 1, 1);
};

}  // namespace platform
