#pragma once
// The vocabulary of the keyboard's control buttons:
//   KeyboardControlType     the kind of a control button (space bar, return, globe, ...). Button
//                           containers list their items as control types, the control manager
//                           makes and caches one button per type, and every button remembers the
//                           type it was made for (KeyboardControl).
//   KeyboardAction          what a control sends to its receiver when it is tapped, dragged or an
//                           item of its menu is chosen.
//   KeyboardActionReceiver  the object that carries actions out (the keyboard view controller).
//                           Buttons hold it weakly.
//
// Both value types are tagged values handed around by copy: `kind()` says which case it is and
// the accessors read the case's payload. Each has a fixed text form (`description`) for
// diagnostics. Control types are equal exactly when their descriptions are canonically
// equivalent texts, and hash alike then, so they can key a cache (std::hash is provided).
// Actions have no equality.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "Platform/ui/layout/Geometry.h"

namespace platform {
class PanGestureRecognizer;
}

namespace orvala {

class KeyboardControlType {
 public:
  // In declaration order. Only TextInput carries a value (its text).
  enum class Kind {
    None,
    TextInput,
    Spacebar,
    SplitSpacebar,
    ReturnKey,
    Emoji,
    NextKeyboard,
    ModeToggle,
    ModeToggleNoDrag,
    ShiftToggle,
    Punctuation,
    URLMenu,
    Delete,
    Shift,
  };

  // A button's type when nothing else is given: None.
  KeyboardControlType() = default;

  static KeyboardControlType None() { return KeyboardControlType(Kind::None); }
  static KeyboardControlType TextInput(std::string text);
  static KeyboardControlType Spacebar() { return KeyboardControlType(Kind::Spacebar); }
  static KeyboardControlType SplitSpacebar() { return KeyboardControlType(Kind::SplitSpacebar); }
  static KeyboardControlType ReturnKey() { return KeyboardControlType(Kind::ReturnKey); }
  static KeyboardControlType Emoji() { return KeyboardControlType(Kind::Emoji); }
  static KeyboardControlType NextKeyboard() { return KeyboardControlType(Kind::NextKeyboard); }
  static KeyboardControlType ModeToggle() { return KeyboardControlType(Kind::ModeToggle); }
  static KeyboardControlType ModeToggleNoDrag() { return KeyboardControlType(Kind::ModeToggleNoDrag); }
  static KeyboardControlType ShiftToggle() { return KeyboardControlType(Kind::ShiftToggle); }
  static KeyboardControlType Punctuation() { return KeyboardControlType(Kind::Punctuation); }
  static KeyboardControlType URLMenu() { return KeyboardControlType(Kind::URLMenu); }
  static KeyboardControlType Delete() { return KeyboardControlType(Kind::Delete); }
  static KeyboardControlType Shift() { return KeyboardControlType(Kind::Shift); }

  Kind kind() const { return kind_; }
  // The text of a TextInput; empty for every other case.
  const std::string& text() const { return text_; }

  // ".Spacebar", ".TextInput(" + text + ")", ...: "." and the case's name, then the payload in
  // parentheses for TextInput (the text unquoted).
  std::string description() const;
  // The hash of the description's canonical decomposition: canonically equal types hash alike.
  std::size_t hashValue() const;

  friend bool operator==(const KeyboardControlType& a, const KeyboardControlType& b);

 private:
  explicit KeyboardControlType(Kind kind) : kind_(kind) {}

  Kind kind_ = Kind::None;
  std::string text_;
};

// Adopted by every control button: the control type it was made for.
class KeyboardControl {
 public:
  virtual ~KeyboardControl() = default;
  virtual KeyboardControlType controlType() const = 0;
};

class KeyboardAction {
 public:
  // In declaration order. Tap carries a point, EnterText a text, ChangeLanguage a language
  // identifier, ShiftDrag and ModeDrag the live pan recogniser of the drag.
  enum class Kind {
    Tap,
    EnterText,
    Space,
    Return,
    DeleteCharacter,
    DeleteWord,
    TogglePrimaryDisplay,
    ChangeLanguage,
    NextLanguage,
    NextKeyboard,
    EmojiMode,
    OneHandedMode,
    OneHandedSideToggle,
    ShiftDrag,
    ModeDrag,
  };

  static KeyboardAction Tap(platform::Point point);
  static KeyboardAction EnterText(std::string text);
  static KeyboardAction Space() { return KeyboardAction(Kind::Space); }
  static KeyboardAction Return() { return KeyboardAction(Kind::Return); }
  static KeyboardAction DeleteCharacter() { return KeyboardAction(Kind::DeleteCharacter); }
  static KeyboardAction DeleteWord() { return KeyboardAction(Kind::DeleteWord); }
  static KeyboardAction TogglePrimaryDisplay() { return KeyboardAction(Kind::TogglePrimaryDisplay); }
  static KeyboardAction ChangeLanguage(std::string languageIdentifier);
  static KeyboardAction NextLanguage() { return KeyboardAction(Kind::NextLanguage); }
  static KeyboardAction NextKeyboard() { return KeyboardAction(Kind::NextKeyboard); }
  static KeyboardAction EmojiMode() { return KeyboardAction(Kind::EmojiMode); }
  static KeyboardAction OneHandedMode() { return KeyboardAction(Kind::OneHandedMode); }
  static KeyboardAction OneHandedSideToggle() { return KeyboardAction(Kind::OneHandedSideToggle); }
  // The recogniser is shared, not copied: the receiver reads its state and the finger's location
  // from it while the drag runs.
  static KeyboardAction ShiftDrag(std::shared_ptr<platform::PanGestureRecognizer> recognizer);
  static KeyboardAction ModeDrag(std::shared_ptr<platform::PanGestureRecognizer> recognizer);

  Kind kind() const { return kind_; }
  // The point of a Tap; the origin for every other case.
  platform::Point point() const { return point_; }
  // The text of EnterText; empty for every other case.
  const std::string& text() const { return kind_ == Kind::EnterText ? text_ : empty(); }
  // The identifier of ChangeLanguage; empty for every other case.
  const std::string& languageIdentifier() const { return kind_ == Kind::ChangeLanguage ? text_ : empty(); }
  // The recogniser of ShiftDrag and ModeDrag; null (absent) for every other case.
  const std::shared_ptr<platform::PanGestureRecognizer>& gestureRecognizer() const { return recognizer_; }

  // "." and the case's name, then the payload in parentheses for Tap ("(x, y)"), EnterText and
  // ChangeLanguage (texts unquoted). The drags do not show their recogniser.
  std::string description() const;

 private:
  explicit KeyboardAction(Kind kind) : kind_(kind) {}
  static const std::string& empty();

  Kind kind_;
  platform::Point point_;
  std::string text_;
  std::shared_ptr<platform::PanGestureRecognizer> recognizer_;
};

// Carries out what the controls send. Object-only (buttons hold it through a weak_ptr); main
// thread only, like the controls that call it.
class KeyboardActionReceiver {
 public:
  virtual ~KeyboardActionReceiver() = default;
  virtual void handleKeyboardAction(const KeyboardAction& action) = 0;
};

}  // namespace orvala

template <>
struct std::hash<orvala::KeyboardControlType> {
  std::size_t operator()(const orvala::KeyboardControlType& type) const noexcept { return type.hashValue(); }
};
