/*
 * Maps event and attribute types to the fixed numbers and texts that describe them, and reads the
 * present value of an attribute as text. The two mapping functions are plain tables without state;
 * currentAttributeValue() asks the settings, the theme or the access check anew on each call, so
 * its result can differ between calls.
 */
#include "OrvalaKeyboard/Analytics/EventType.h"

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"

namespace orvala {

// The switch has no default, which lets a compiler warn when a new enumerator lacks a case. The
// return after it serves values outside the enumeration and gives the same object as TapPosition.
KeyboardEventObject eventObject(EventType type) {
  switch (type) {
    case EventType::TapPosition:
      return {0, "tap", "position"};
    case EventType::ToggleMode1D:
      return {114, "set-mode", "1D"};
    case EventType::ToggleMode2D:
      return {115, "set-mode", "2D"};
    case EventType::ToggleLanguage:
      return {80, "toggle-fast-language", ""};
  }
  return {0, "tap", "position"};
}

// Built the same way; a value outside the enumeration is described as LastOpenedBuild.
AttributeTypeObject attributeObject(AttributeType type) {
  switch (type) {
    case AttributeType::LastOpenedBuild:
      return {0, "Last Opened Build"};
    case AttributeType::Autocorrect:
      return {1, "Autocorrect"};
    case AttributeType::Autocaps:
      return {2, "Autocaps"};
    case AttributeType::DoublespacePunctuation:
      return {3, "Doublespace Punctuation"};
    case AttributeType::Sounds:
      return {4, "Sounds"};
    case AttributeType::FullAccess:
      return {5, "Full Access"};
    case AttributeType::Theme:
      return {6, "Theme"};
    case AttributeType::SavedMode:
      return {7, "Saved Mode"};
    case AttributeType::SavedLanguage:
      return {8, "Saved Language"};
  }
  return {0, "Last Opened Build"};
}

// Every value becomes text, switches as "1" or "0", so that attributes of different kinds can be
// handled alike.
std::string currentAttributeValue(AttributeType type) {
  auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
  OrvalaSharedSettingsManager shared;
  switch (type) {
    case AttributeType::LastOpenedBuild:
      // A build that was never recorded gives empty text, the same as the fallback at the end.
      return shared.lastOpenedBuild().value_or("");
    case AttributeType::Autocorrect:
      return flag(shared.autocorrectEnabled());
    case AttributeType::Autocaps:
      return flag(shared.autocapsEnabled());
    case AttributeType::DoublespacePunctuation:
      return flag(shared.doublespacePunctuationEnabled());
    case AttributeType::Sounds:
      return flag(shared.soundEnabled());
    case AttributeType::FullAccess:
      return flag(checkIfFullAccess());
    case AttributeType::Theme:
      return ThemeManager::currentTheme()->name();
    case AttributeType::SavedMode:
      // The mode comes from the extension's own settings manager, whereas the language below comes
      // from the shared one.
      return OrvalaExtensionSettingsManager().lastKeyboardMode();
    case AttributeType::SavedLanguage:
      return shared.lastKeyboardLanguage();
  }
  return "";
}

}  // namespace orvala
