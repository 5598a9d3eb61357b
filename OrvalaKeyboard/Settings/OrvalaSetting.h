#pragma once
// The table of every setting that the app and the keyboard keep in a defaults store: for each
// case its storage key, the default a read returns when nothing is stored, the store it lives in,
// and, for settings the user changes in the app, a localised title and description.
//
// The settings managers (OrvalaSettingsManager.h) read and write settings only through this
// table; nothing else in the system names a storage key.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvala {

// Where a setting lives.
enum class OrvalaSettingLocation {
  Shared,     // the app group's defaults suite, seen by app and keyboard
  Extension,  // the keyboard's own standard defaults, not seen by the app
  Container,  // a file in the shared container (declared; no setting lives there)
};

// The settings, in declaration order; the position (0-27) is the underlying value.
enum class OrvalaSetting {
  Autocorrect,
  Autocaps,
  Autospace,
  DoublespacePunctuation,
  Sounds,
  FirstInstalled,
  LastOpenedBuild,
  PanSensitivity,
  IsFirstOpen,
  ShowDebugScores,
  SavedMode,
  LastReportDispatch,
  TotalTaps,
  SavedLanguage,
  EnabledLanguages,
  EmojiSelectedCategory,
  Theme,
  ThemePack,
  MixpanelDistinctID,
  UsageData,
  TypingData,
  DisplayUppercase,
  EmojiPrediction,
  ShowSpacebar,
  OneHandedButton,
  PrefersOneHanded,
  IsRightHanded,
  SmartSpace,
};

inline constexpr std::size_t kOrvalaSettingCount = 28;

// Every case in declaration order.
const std::array<OrvalaSetting, kOrvalaSettingCount>& allOrvalaSettings();

// A default: exactly one of Bool, Int (64-bit), Double or String.
using SettingValue = std::variant<bool, std::int64_t, double, std::string>;

// The storage key, case-sensitive, used exactly as written (e.g. "autocorrect",
// "preferredKeyboardModeKey", "com.feldane.enabledLanguages").
std::string rawValue(OrvalaSetting setting);
// The case whose key equals `key` after canonical normalisation; nothing for any other text.
std::optional<OrvalaSetting> orvalaSettingFromRawValue(std::string_view key);

// What a read returns when the store holds nothing; computed on every call (the one-handed
// button's default depends on the device). Nothing for the settings without a default.
std::optional<SettingValue> defaultValue(OrvalaSetting setting);

// The default of OneHandedButton for a hardware model identifier: true exactly when it contains
// "iPhone7,1" (plain, case-sensitive). No identifier gives false.
bool oneHandedButtonDefaultForModel(const std::optional<std::string>& hardwareModelIdentifier);

// Title and description for the app's settings screens, looked up in the running process's main
// bundle with the English text as the key; nothing for settings the user does not change.
std::optional<std::string> localizedTitle(OrvalaSetting setting);
std::optional<std::string> localizedDescription(OrvalaSetting setting);

// The store the setting lives in: Extension for SavedMode, EmojiSelectedCategory,
// PrefersOneHanded and IsRightHanded, Shared for all others.
OrvalaSettingLocation SettingPath(OrvalaSetting setting);

// The position of the case.
std::size_t hashValue(OrvalaSetting setting);
std::size_t hashValue(OrvalaSettingLocation location);

// The maker's web site, without a trailing slash (the app lets its bundle override it); the
// support page lies under it.
inline constexpr const char* kMakerWebSite = "https://orvala.example";

// The page where users ask for help, named at the end of the Sounds description.
std::string supportPageAddress();

}  // namespace orvala
