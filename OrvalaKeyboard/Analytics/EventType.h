#pragma once
// What the usage records are about: the keyboard events that are counted or written, and the
// attributes of a session's settings snapshot, each with its fixed identifier and names.
#include <string>

namespace orvala {

struct KeyboardEventObject {
  int eventID;
  std::string eventType;
  std::string eventSubtype;
};

enum class EventType { TapPosition, ToggleMode1D, ToggleMode2D, ToggleLanguage };

// TapPosition 0 "tap"/"position"; ToggleMode1D 114 "set-mode"/"1D"; ToggleMode2D 115
// "set-mode"/"2D"; ToggleLanguage 80 "toggle-fast-language"/"".
KeyboardEventObject eventObject(EventType type);

struct AttributeTypeObject {
  int attributeID;
  std::string attributeName;
};

// In identifier order, 0 to 8.
enum class AttributeType {
  LastOpenedBuild,
  Autocorrect,
  Autocaps,
  DoublespacePunctuation,
  Sounds,
  FullAccess,
  Theme,
  SavedMode,
  SavedLanguage,
};
inline constexpr AttributeType kAllAttributeTypes[] = {
    AttributeType::LastOpenedBuild, AttributeType::Autocorrect,
    AttributeType::Autocaps,        AttributeType::DoublespacePunctuation,
    AttributeType::Sounds,          AttributeType::FullAccess,
    AttributeType::Theme,           AttributeType::SavedMode,
    AttributeType::SavedLanguage};

AttributeTypeObject attributeObject(AttributeType type);

// The attribute's value now, from the settings, the full-access probe and the current theme;
// a Bool as "1" or "0".
std::string currentAttributeValue(AttributeType type);

}  // namespace orvala
