/*
 * Builds the tagged values that name the keyboard's control buttons and the actions they send, and
 * turns both into text. A factory sets the kind and then fills the one payload field that kind
 * uses, leaving the others at their defaults. For control types the text is more than a
 * diagnostic: equality and hashing are both computed from description(), so the name table below
 * decides which types are the same cache key.
 */
#include "OrvalaKeyboard/Controller/KeyboardAction.h"

#include <charconv>
#include <utility>

#include "Platform/foundation/Characters.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"

namespace orvala {
namespace {

// The names take part in equality and hashing through description(). Two kinds sharing a name
// would compare equal and share one cached button, so each name must stay distinct.
const char* controlTypeName(KeyboardControlType::Kind kind) {
  using Kind = KeyboardControlType::Kind;
  switch (kind) {
    case Kind::None:
      return "None";
    case Kind::TextInput:
      return "TextInput";
    case Kind::Spacebar:
      return "Spacebar";
    case Kind::SplitSpacebar:
      return "SplitSpacebar";
    case Kind::ReturnKey:
      return "ReturnKey";
    case Kind::Emoji:
      return "Emoji";
    case Kind::NextKeyboard:
      return "NextKeyboard";
    case Kind::ModeToggle:
      return "ModeToggle";
    case Kind::ModeToggleNoDrag:
      return "ModeToggleNoDrag";
    case Kind::ShiftToggle:
      return "ShiftToggle";
    case Kind::Punctuation:
      return "Punctuation";
    case Kind::URLMenu:
      return "URLMenu";
    case Kind::Delete:
      return "Delete";
    case Kind::Shift:
      return "Shift";
  }
  // Reached only when the value matches no enumerator. The switch has no default, which lets a
  // compiler warn when a new kind is left out.
  return "None";
}

const char* actionName(KeyboardAction::Kind kind) {
  using Kind = KeyboardAction::Kind;
  switch (kind) {
    case Kind::Tap:
      return "Tap";
    case Kind::EnterText:
      return "EnterText";
    case Kind::Space:
      return "Space";
    case Kind::Return:
      return "Return";
    case Kind::DeleteCharacter:
      return "DeleteCharacter";
    case Kind::DeleteWord:
      return "DeleteWord";
    case Kind::TogglePrimaryDisplay:
      return "TogglePrimaryDisplay";
    case Kind::ChangeLanguage:
      return "ChangeLanguage";
    case Kind::NextLanguage:
      return "NextLanguage";
    case Kind::NextKeyboard:
      return "NextKeyboard";
    case Kind::EmojiMode:
      return "EmojiMode";
    case Kind::OneHandedMode:
      return "OneHandedMode";
    case Kind::OneHandedSideToggle:
      return "OneHandedSideToggle";
    case Kind::ShiftDrag:
      return "ShiftDrag";
    case Kind::ModeDrag:
      return "ModeDrag";
  }
  return "Tap";
}

// For example, the name "TextInput" with the payload "a" gives ".TextInput(a)". The payload is not
// escaped.
std::string withPayload(const char* name, const std::string& payload) {
  return std::string(".") + name + "(" + payload + ")";
}

// "(x, y)", each coordinate in the shortest form that reads back as the same number.
std::string pointText(platform::Point point) {
  auto number = [](double value) {
    char buffer[32];
    // to_chars writes no terminating zero, so the string is built from the range up to result.ptr.
    // The shortest form of a double takes at most 24 characters, which fits the 32-byte buffer.
    // 1.5 becomes "1.5" and 10.0 becomes "10".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  };
  return "(" + number(point.x) + ", " + number(point.y) + ")";
}

}  // namespace

KeyboardControlType KeyboardControlType::TextInput(std::string text) {
  KeyboardControlType type(Kind::TextInput);
  type.text_ = std::move(text);
  return type;
}

std::string KeyboardControlType::description() const {
  if (kind_ == Kind::TextInput) return withPayload(controlTypeName(kind_), text_);
  return std::string(".") + controlTypeName(kind_);
}

// Must agree with operator==: texts that are canonically equivalent have the same decomposition
// and so the same hash. Hashing the raw description would let two equal types land in different
// buckets.
std::size_t KeyboardControlType::hashValue() const {
  return std::hash<std::string>{}(platform::canonicalDecomposition(description()));
}

// A TextInput holding a precomposed "é" equals one holding "e" followed by a combining acute
// accent, although their bytes differ.
bool operator==(const KeyboardControlType& a, const KeyboardControlType& b) {
  return platform::canonicallyEqual(a.description(), b.description());
}

KeyboardAction KeyboardAction::Tap(platform::Point point) {
  KeyboardAction action(Kind::Tap);
  action.point_ = point;
  return action;
}

KeyboardAction KeyboardAction::EnterText(std::string text) {
  KeyboardAction action(Kind::EnterText);
  action.text_ = std::move(text);
  return action;
}

KeyboardAction KeyboardAction::ChangeLanguage(std::string languageIdentifier) {
  KeyboardAction action(Kind::ChangeLanguage);
  // Shares text_ with EnterText; the accessors check the kind, so text() stays empty for this
  // action.
  action.text_ = std::move(languageIdentifier);
  return action;
}

KeyboardAction KeyboardAction::ShiftDrag(std::shared_ptr<platform::PanGestureRecognizer> recognizer) {
  KeyboardAction action(Kind::ShiftDrag);
  action.recognizer_ = std::move(recognizer);
  return action;
}

KeyboardAction KeyboardAction::ModeDrag(std::shared_ptr<platform::PanGestureRecognizer> recognizer) {
  KeyboardAction action(Kind::ModeDrag);
  action.recognizer_ = std::move(recognizer);
  return action;
}

// The accessors return references, so the empty result needs storage that outlives the call; a
// local string would leave them dangling.
const std::string& KeyboardAction::empty() {
  static const std::string none;
  return none;
}

std::string KeyboardAction::description() const {
  switch (kind_) {
    case Kind::Tap:
      return withPayload(actionName(kind_), pointText(point_));
    case Kind::EnterText:
    case Kind::ChangeLanguage:
      return withPayload(actionName(kind_), text_);
    // Takes in the kinds without a payload and the two drags, whose recogniser is left out of the
    // text.
    default:
      return std::string(".") + actionName(kind_);
  }
}

}  // namespace orvala
