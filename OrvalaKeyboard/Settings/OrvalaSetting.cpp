/*
 * Answers what the settings managers ask about a setting from one constant table, indexed by the
 * enumeration's value. Keys, stores and texts come from the table, while defaults come from the
 * switch in defaultValue(), since they differ in type and one depends on the device. A new setting
 * therefore needs an enumerator, a higher kOrvalaSettingCount, a row at the same position and a
 * case in that switch.
 */
#include "OrvalaKeyboard/Settings/OrvalaSetting.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Characters.h"
#include "Platform/ui/app/Device.h"

namespace orvala {

namespace {

using Location = OrvalaSettingLocation;

// The text members point to string literals, which live as long as the program, so a row owns
// nothing and the whole table can be a compile-time constant.
struct SettingRow {
  OrvalaSetting setting;
  // Key and location together say where a value is stored. If either changes, reads look elsewhere
  // and values already stored are no longer found.
  const char* key;
  Location location;
  const char* title;        // nullptr: not shown in the app's settings screens
  const char* description;  // nullptr likewise; the Sounds description is built at run time
};

// In declaration order: row i describes the setting at position i.
constexpr SettingRow kRows[kOrvalaSettingCount] = {
    {OrvalaSetting::Autocorrect, "autocorrect", Location::Shared, "Sloppy Typing", "Turn instant autocorrect on/off"},
    {OrvalaSetting::Autocaps, "autocaps", Location::Shared, "Auto-Capitalization", "Capitalize after punctuation"},
    {OrvalaSetting::Autospace, "autospace", Location::Shared, "Auto-Spacing",
     "Add a space after a punctuation mark is inserted"},
    {OrvalaSetting::DoublespacePunctuation, "doublespacepunctuation", Location::Shared, "Double-Space for Punctuation",
     "Two consecutive spaces will type a period"},
    {OrvalaSetting::Sounds, "sounds", Location::Shared, "Keyboard Sounds", nullptr},
    {OrvalaSetting::FirstInstalled, "firstinstalled", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::LastOpenedBuild, "lastopenedbuild", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::PanSensitivity, "pansensitivity", Location::Shared, "Mode Switch Sensitivity",
     "This controls the sensitivity of the pan gesture controlling the switch between keyboard sizes"},
    {OrvalaSetting::IsFirstOpen, "isfirstopen", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::ShowDebugScores, "showdebugscores", Location::Shared, "Show Debug Scores",
     "Show debug scores in candidates"},
    {OrvalaSetting::SavedMode, "preferredKeyboardModeKey", Location::Extension, nullptr, nullptr},
    {OrvalaSetting::LastReportDispatch, "lastreportdispatch", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::TotalTaps, "totaltaps", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::SavedLanguage, "preferredKeyboardLanguageKey", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::EnabledLanguages, "com.feldane.enabledLanguages", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::EmojiSelectedCategory, "emojiSelectedCategory", Location::Extension, nullptr, nullptr},
    {OrvalaSetting::Theme, "theme", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::ThemePack, "themePack", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::MixpanelDistinctID, "mixpanelDistinctId", Location::Shared, nullptr, nullptr},
    {OrvalaSetting::UsageData, "usagedata", Location::Shared, "Share anonymous usage data",
     "Choosing to share statistics about which features you use (not the words you type) helps us "
     "understand how we can improve Orvala"},
    {OrvalaSetting::TypingData, "typingdata", Location::Shared, "Share anonymous typing data",
     "Choosing to share data about your word usage helps us improve our language models and make "
     "predictions more relevant to all users"},
    {OrvalaSetting::DisplayUppercase, "displayuppercase", Location::Shared, "Uppercase Keys",
     "Disable to show lowercase letters on keys"},
    {OrvalaSetting::EmojiPrediction, "com.feldane.emojiPrediction", Location::Shared, "Emoji Prediction",
     "Show emoji predictions"},
    {OrvalaSetting::ShowSpacebar, "showspacebar", Location::Shared, "Show Space Bar",
     "Show space bar in mini mode (more functionality is coming soon for people who prefer no space bar)"},
    {OrvalaSetting::OneHandedButton, "onehandedbutton", Location::Shared, "One-Handed Mode",
     "Enable one-handed mode button on keyboard"},
    {OrvalaSetting::PrefersOneHanded, "prefersOneHanded", Location::Extension, nullptr, nullptr},
    {OrvalaSetting::IsRightHanded, "isRightHanded", Location::Extension, nullptr, nullptr},
    {OrvalaSetting::SmartSpace, "smartSpace", Location::Shared, "Smart Spacing",
     "Intelligently split words when you miss the spacebar"},
};

// Runs at compile time. If the rows for Autocaps and Autospace were swapped, row 1 would hold the
// value 2 and the check would fail there. A row missing at the end is filled with zeros, so its
// setting reads as 0 and fails at position 27.
constexpr bool rowsAreInDeclarationOrder() {
  for (std::size_t i = 0; i < kOrvalaSettingCount; ++i) {
    if (static_cast<std::size_t>(kRows[i].setting) != i) return false;
  }
  return true;
}
static_assert(rowsAreInDeclarationOrder(), "the settings table must follow the enumeration's order");

// The index is not checked, so the argument must be one of the declared cases.
const SettingRow& rowOf(OrvalaSetting setting) { return kRows[static_cast<std::size_t>(setting)]; }

bool isASCII(std::string_view text) {
  // Where char is signed, a byte such as 0xE2 is negative and would pass the comparison without
  // the cast. Empty text counts as ASCII.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

const std::array<OrvalaSetting, kOrvalaSettingCount>& allOrvalaSettings() {
  // Built on the first call and kept, so the returned reference stays valid for later use. The
  // order is that of kRows, which the assertion above has checked.
  static const auto all = [] {
    std::array<OrvalaSetting, kOrvalaSettingCount> settings{};
    for (std::size_t i = 0; i < kOrvalaSettingCount; ++i) settings[i] = kRows[i].setting;
    return settings;
  }();
  return all;
}

std::string rawValue(OrvalaSetting setting) { return rowOf(setting).key; }

std::optional<OrvalaSetting> orvalaSettingFromRawValue(std::string_view key) {
  // The keys are ASCII; other text can still match through a canonical equivalent (the Kelvin
  // sign is a "K").
  const bool plain = isASCII(key);
  // Canonical normalisation leaves ASCII text unchanged, so a plain comparison gives the same
  // answer without that work. The whole key must match, including case: "theme" finds Theme,
  // "Theme" finds nothing, and "themePack" is not taken for "theme". The saved mode's key written
  // with a Kelvin sign for its first "K" takes the slower path and still finds SavedMode.
  for (const SettingRow& row : kRows) {
    if (plain ? key == row.key : platform::canonicallyEqual(key, row.key)) return row.setting;
  }
  return std::nullopt;
}

bool oneHandedButtonDefaultForModel(const std::optional<std::string>& hardwareModelIdentifier) {
  // The identifier is tested before it is read, so a missing one gives false. The match is by
  // substring: "iPhone7,1" gives true and "iPhone7,2" gives false.
  return hardwareModelIdentifier && hardwareModelIdentifier->find("iPhone7,1") != std::string::npos;
}

std::optional<SettingValue> defaultValue(OrvalaSetting setting) {
  // There is no default label, which lets a compiler warn when a new setting has no case here.
  switch (setting) {
    case OrvalaSetting::Autocorrect:
    case OrvalaSetting::Autocaps:
    case OrvalaSetting::Autospace:
    case OrvalaSetting::DoublespacePunctuation:
    case OrvalaSetting::Sounds:
    case OrvalaSetting::IsFirstOpen:
    case OrvalaSetting::UsageData:
    case OrvalaSetting::EmojiPrediction:
    case OrvalaSetting::ShowSpacebar:
    case OrvalaSetting::IsRightHanded:
    case OrvalaSetting::SmartSpace:
      return SettingValue(true);
    case OrvalaSetting::ShowDebugScores:
    case OrvalaSetting::TypingData:
    case OrvalaSetting::DisplayUppercase:
    case OrvalaSetting::PrefersOneHanded:
      return SettingValue(false);
    case OrvalaSetting::FirstInstalled:
    case OrvalaSetting::LastOpenedBuild:
    case OrvalaSetting::EnabledLanguages:
    case OrvalaSetting::ThemePack:
    case OrvalaSetting::MixpanelDistinctID:
      // No default is different from false or zero: the caller has to handle an absent value
      // itself.
      return std::nullopt;
    case OrvalaSetting::PanSensitivity:
      return SettingValue(20.0);
    case OrvalaSetting::LastReportDispatch:
      // A double, whereas the tap count below is a 64-bit integer. The alternative chosen here is
      // part of the contract, because reading a variant as another type with std::get throws.
      return SettingValue(0.0);
    case OrvalaSetting::TotalTaps:
      // The explicit type selects the integer alternative; a bare 0 is a plain int, which could
      // also convert to others.
      return SettingValue(std::int64_t{0});
    case OrvalaSetting::EmojiSelectedCategory:
      return SettingValue(std::int64_t{1});
    case OrvalaSetting::SavedMode:
      // The string is built explicitly because a bare literal can decay to a pointer, and some
      // versions of the variant's conversion rules would turn that into a bool.
      return SettingValue(std::string("Mode2d"));
    case OrvalaSetting::SavedLanguage:
      return SettingValue(std::string("en"));
    case OrvalaSetting::Theme:
      return SettingValue(std::string("default"));
    case OrvalaSetting::OneHandedButton:
      return SettingValue(oneHandedButtonDefaultForModel(platform::Device::hardwareModelIdentifier()));
  }
  return std::nullopt;
}

std::optional<std::string> localizedTitle(OrvalaSetting setting) {
  // The English title is itself the lookup key, so rewording it in the table also requires the
  // translations to be keyed anew.
  const char* title = rowOf(setting).title;
  if (title == nullptr) return std::nullopt;
  return platform::Bundle::main()->localizedString(title);
}

std::optional<std::string> localizedDescription(OrvalaSetting setting) {
  // This must come before the table lookup: the Sounds row has no description, so the setting
  // would otherwise return nothing. The address is added after translation, which keeps it out of
  // the lookup key; the key's trailing space separates the two parts.
  if (setting == OrvalaSetting::Sounds) {
    return platform::Bundle::main()->localizedString("Need help? Post your issue/ideas at ") + supportPageAddress();
  }
  const char* description = rowOf(setting).description;
  if (description == nullptr) return std::nullopt;
  return platform::Bundle::main()->localizedString(description);
}

OrvalaSettingLocation SettingPath(OrvalaSetting setting) { return rowOf(setting).location; }

// Distinct settings give distinct values from 0 to 27. Values from the two overloads can coincide,
// as Autocorrect and Shared both give 0, so they should not be mixed as if they came from one
// type.
std::size_t hashValue(OrvalaSetting setting) { return static_cast<std::size_t>(setting); }

std::size_t hashValue(OrvalaSettingLocation location) { return static_cast<std::size_t>(location); }

// The slash is supplied here because the constant ends without one.
std::string supportPageAddress() { return std::string(kMakerWebSite) + "/support"; }

}  // namespace orvala
