#pragma once
// The control keys around the key area (space bar, return, "123", globe, punctuation, emoji,
// one-handed, delete, the shift toggler) are buttons of one family:
//   KeyboardButton                the control type it was made for, the action it sends when a
//                                 touch ends inside it, its weakly held receiver, the alternate
//                                 click at touch-down and the themed look of its style;
//   VariableTouchAreaButton       a touch area wider or narrower than the bounds;
//   DraggableButton               a drag handle: a pan sends ShiftDrag or ModeDrag;
//   AuxiliaryKeyboardButton, AuxiliaryKeyboardButtonPale (on KeyboardButton) and
//   AuxiliaryKeyboardButtonPlain (on VariableTouchAreaButton) add nothing but their class, which
//                                 makers choose keys by and per-class appearance defaults address.
//
// Contract:
// - Main thread only; made with std::make_shared like every view. Each class's constructor does
//   its own set-up once (the base's has run before), so a finished button is fully wired: the
//   base registers itself for its own TouchUpInside under the action "performTouchUpAction"; a
//   subclass adds its own targets and recognisers in its constructor.
// - The receiver is held weakly: a button never keeps it alive and a released receiver ends
//   delivery silently. The stored action is sent unchanged on every touch up inside.
// - The look: a new button has style None and the platform's default title and tint colours.
//   Assigning a different style applies the current theme at that moment (background images for
//   the normal and highlighted states, the title colour and the tint); the theme is asked anew
//   for every lookup and nothing is cached. Assigning the current style again does nothing.
// - The click: every touch of a touch-down plays the alternate click when `playsSound` is set
//   (SoundManager decides whether it is heard), before the platform's own touch-down handling.

#include <functional>
#include <memory>
#include <optional>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"

namespace orvala {

class KeyboardButton : public platform::Button, public KeyboardControl {
 public:
  // None: no themed background. Default and Pale select one of the theme's two pairs of key
  // images. Hashable by case (std::hash of the enumeration: 0, 1, 2).
  enum class ButtonStyle { None = 0, Default = 1, Pale = 2 };

  // A button for `type` with the zero frame.
  explicit KeyboardButton(KeyboardControlType type);
  // A button of type None.
  explicit KeyboardButton(platform::Rect frame);

  KeyboardControlType controlType() const final { return controlType_; }

  const std::optional<KeyboardAction>& touchUpAction() const { return touchUpAction_; }
  void setTouchUpAction(std::optional<KeyboardAction> action) { touchUpAction_ = std::move(action); }

  // The receiver while it lives, else null.
  std::shared_ptr<KeyboardActionReceiver> receiver() const { return receiver_.lock(); }
  void setReceiver(std::weak_ptr<KeyboardActionReceiver> receiver) { receiver_ = std::move(receiver); }

  bool playsSound() const { return playsSound_; }
  void setPlaysSound(bool plays) { playsSound_ = plays; }

  ButtonStyle style() const { return style_; }
  // Applies the theme for the new style when it differs from the current one.
  void setStyle(ButtonStyle style);

  // Applies the current theme's look for `style` without changing `style()`:
  //   Default  backgrounds "keyboardButtonImage" / "keyboardHighlightedButtonImage"
  //   Pale     backgrounds "keyboardButtonImagePale" / "keyboardHighlightedButtonImagePale"
  //   None     both backgrounds removed
  // (normal / highlighted state; an image the theme lacks clears that state's background), then
  // for every style the normal title colour and the tint from "secondaryButtonNormalTitleColour".
  // Other states are not touched.
  virtual void configureAppearanceForStyle(ButtonStyle style);

  // The touch-up-inside handler: sends the stored action to the receiver when both are there.
  virtual void performTouchUpAction();

  // Plays the alternate click for each touch (when `playsSound`), then the platform's handling.
  void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

 protected:
  // Plays the alternate click once for every touch of `touches`.
  static void playAltSoundForEachTouch(const platform::TouchSet& touches);

 private:
  KeyboardButton(platform::Rect frame, KeyboardControlType type);

  const KeyboardControlType controlType_;
  std::optional<KeyboardAction> touchUpAction_;
  std::weak_ptr<KeyboardActionReceiver> receiver_;
  bool playsSound_ = true;
  ButtonStyle style_ = ButtonStyle::None;
};

class VariableTouchAreaButton : public KeyboardButton {
 public:
  using HitTester = std::function<bool(platform::Point)>;

  using KeyboardButton::KeyboardButton;

  const std::optional<platform::EdgeInsets>& touchInsets() const { return touchInsets_; }
  // Every assignment replaces the hit tester: none for no insets, otherwise a test against the
  // current bounds moved in by the insets (positive insets shrink the area, negative ones widen
  // it), fixed now: assign again once the button has its final size.
  void setTouchInsets(std::optional<platform::EdgeInsets> insets);

  // When set, it alone decides pointInside (the point in the button's coordinates). Assigning it
  // leaves touchInsets as they are.
  const HitTester& hitTester() const { return hitTester_; }
  void setHitTester(HitTester tester) { hitTester_ = std::move(tester); }

  bool pointInside(platform::Point point) const override;

 private:
  std::optional<platform::EdgeInsets> touchInsets_;
  HitTester hitTester_;
};

// A key that is also a drag handle: a pan recogniser (platform defaults, so a recognised drag
// cancels the button's touch and sends no touch-up action, while a tap still does) whose every
// state change sends ShiftDrag (type ShiftToggle) or ModeDrag (type ModeToggle), carrying the
// recogniser, to the receiver. Other types send nothing on a drag.
class DraggableButton : public KeyboardButton {
 public:
  explicit DraggableButton(KeyboardControlType type);
  explicit DraggableButton(platform::Rect frame);

  // The pan's action, registered under "_panGesture:".
  void _panGesture(platform::PanGestureRecognizer* recognizer);

 private:
  void addPanGesture();
};

class AuxiliaryKeyboardButton : public KeyboardButton {
 public:
  using KeyboardButton::KeyboardButton;
};

class AuxiliaryKeyboardButtonPale : public KeyboardButton {
 public:
  using KeyboardButton::KeyboardButton;
};

class AuxiliaryKeyboardButtonPlain : public VariableTouchAreaButton {
 public:
  using VariableTouchAreaButton::VariableTouchAreaButton;
};

}  // namespace orvala
