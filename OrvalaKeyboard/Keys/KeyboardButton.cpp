/*
 * Implements the control keys. A touch down may play a sound, and a touch up inside sends the
 * button's stored action to its receiver. One subclass replaces the hit area with an inset
 * rectangle; the other turns pans into shift or mode drag actions. Actions and drags both need a
 * live receiver and are logged and dropped without one.
 */
#include "OrvalaKeyboard/Keys/KeyboardButton.h"

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

KeyboardButton::KeyboardButton(KeyboardControlType type) : KeyboardButton(platform::Rect(), std::move(type)) {}

KeyboardButton::KeyboardButton(platform::Rect frame) : KeyboardButton(frame, KeyboardControlType::None()) {}

KeyboardButton::KeyboardButton(platform::Rect frame, KeyboardControlType type)
    : platform::Button(frame), controlType_(std::move(type)) {
  // The other constructors delegate to this one, so the handler is registered once however the
  // button is made.
  addTarget(
      this, "performTouchUpAction", [this](platform::Control&, platform::ControlEvents) { performTouchUpAction(); },
      platform::ControlEventTouchUpInside);
}

void KeyboardButton::setStyle(ButtonStyle style) {
  // Setting the current style again does nothing, so this call does not reload images after a
  // theme change.
  if (style == style_) return;
  style_ = style;
  configureAppearanceForStyle(style);
}

void KeyboardButton::configureAppearanceForStyle(ButtonStyle style) {
  auto backgrounds = [this](const char* normalKey, const char* highlightedKey) {
    setBackgroundImage(ThemeManager::currentTheme()->imageForKey(normalKey), platform::ControlStateNormal);
    setBackgroundImage(ThemeManager::currentTheme()->imageForKey(highlightedKey), platform::ControlStateHighlighted);
  };
  switch (style) {
    case ButtonStyle::Pale:
      backgrounds("keyboardButtonImagePale", "keyboardHighlightedButtonImagePale");
      break;
    case ButtonStyle::Default:
      backgrounds("keyboardButtonImage", "keyboardHighlightedButtonImage");
      break;
    case ButtonStyle::None:
      // Both states are cleared, or the images of an earlier style would remain.
      setBackgroundImage(std::nullopt, platform::ControlStateNormal);
      setBackgroundImage(std::nullopt, platform::ControlStateHighlighted);
      break;
  }
  setTitleColor(ThemeManager::currentTheme()->colourForKey("secondaryButtonNormalTitleColour"),
                platform::ControlStateNormal);
  // The tint matches the title, so template images take the same colour as text.
  setTintColor(ThemeManager::currentTheme()->colourForKey("secondaryButtonNormalTitleColour"));
}

void KeyboardButton::performTouchUpAction() {
  if (!touchUpAction_) return;
  // The local shared pointer keeps the receiver alive until the action has been handled.
  const std::shared_ptr<KeyboardActionReceiver> target = receiver();
  if (!target) {
    platform::systemLog("keyboard button: " + touchUpAction_->description() +
                        " dropped: its receiver is not set or gone");
    return;
  }
  // A copy: the receiver may replace this button's action while it handles this one.
  const KeyboardAction action = *touchUpAction_;
  target->handleKeyboardAction(action);
}

void KeyboardButton::touchesBegan(const platform::TouchSet& touches, const platform::Event* event) {
  if (playsSound_) playAltSoundForEachTouch(touches);
  platform::Button::touchesBegan(touches, event);
}

void KeyboardButton::playAltSoundForEachTouch(const platform::TouchSet& touches) {
  for (const auto& touch : touches) {
    // One sound for each non-null touch, so two fingers landing together request two.
    if (touch) SoundManager::sharedInstance().playAltSound();
  }
}

void VariableTouchAreaButton::setTouchInsets(std::optional<platform::EdgeInsets> insets) {
  touchInsets_ = insets;
  if (!insets) {
    hitTester_ = nullptr;
    return;
  }
  // The area is fixed from the bounds at this moment and does not follow later resizing, so set
  // the frame first. Bounds of 40 by 40 with a bottom inset of -54 and a right inset of -9 give an
  // area of 49 by 94.
  const platform::Rect area = rectByApplyingInsets(*insets, bounds());
  hitTester_ = [area](platform::Point point) { return area.contains(point); };
}

bool VariableTouchAreaButton::pointInside(platform::Point point) const {
  // Once insets are set, their rectangle alone decides; clearing them restores the inherited test.
  if (hitTester_) return hitTester_(point);
  return KeyboardButton::pointInside(point);
}

DraggableButton::DraggableButton(KeyboardControlType type) : KeyboardButton(std::move(type)) { addPanGesture(); }

DraggableButton::DraggableButton(platform::Rect frame) : KeyboardButton(frame) { addPanGesture(); }

void DraggableButton::addPanGesture() {
  auto pan = std::make_shared<platform::PanGestureRecognizer>();
  pan->addTarget(this, "_panGesture:", [this](platform::GestureRecognizer& recognizer) {
    // The cast holds because this handler is attached only to the pan recognizer made above.
    _panGesture(static_cast<platform::PanGestureRecognizer*>(&recognizer));
  });
  addGestureRecognizer(std::move(pan));
}

void DraggableButton::_panGesture(platform::PanGestureRecognizer* recognizer) {
  if (recognizer == nullptr) return;
  const auto target = receiver();
  if (!target) {
    platform::systemLog("keyboard button: a drag dropped: its receiver is not set or gone");
    return;
  }
  // The action carries shared ownership of the recognizer. shared_from_this needs an existing
  // shared owner, which make_shared in addPanGesture provides.
  auto shared = std::static_pointer_cast<platform::PanGestureRecognizer>(recognizer->shared_from_this());
  // The type is read on each callback, so a button whose type changes sends the matching drag;
  // other kinds ignore the pan.
  switch (controlType().kind()) {
    case KeyboardControlType::Kind::ShiftToggle:
      target->handleKeyboardAction(KeyboardAction::ShiftDrag(shared));
      break;
    case KeyboardControlType::Kind::ModeToggle:
      target->handleKeyboardAction(KeyboardAction::ModeDrag(shared));
      break;
    default:
      break;
  }
}

}  // namespace orvala
