#pragma once
// Typed reads and writes of the settings of OrvalaSetting.h.
//
//   OrvalaSettingsManager           the reads with fallback to the table's defaults, and the
//                                   writes; it has no store, so it reads defaults and drops writes;
//   OrvalaSharedSettingsManager     the same over the app group's defaults suite, which the app
//                                   and the keyboard both see, with one property per setting there;
//   OrvalaExtensionSettingsManager  the same over the keyboard's own standard defaults.
//
// Make a manager where a setting is needed and drop it after use: a manager keeps nothing but its
// store handle, so every read sees the store's current value (another process's writes
// included) and every write is on disk before it returns. No operation removes a setting.
//
// Reads: when the store holds a value under the key, the platform's conversion of it (a value
// that does not convert reads as false or 0; a string read of a number gives its text, of any
// other kind falls through); otherwise the setting's default when it is of exactly the reader's
// type, else false (Bool) or nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Settings/OrvalaSetting.h"
#include "Platform/foundation/UserDefaults.h"

namespace orvala {

class OrvalaSettingsManager {
 public:
  OrvalaSettingsManager() = default;
  virtual ~OrvalaSettingsManager() = default;

  // The store, or none (always none here).
  virtual std::shared_ptr<platform::UserDefaults> defaults();

  bool boolForSetting(OrvalaSetting setting);
  std::optional<std::string> stringForSetting(OrvalaSetting setting);
  std::optional<std::int64_t> integerForSetting(OrvalaSetting setting);
  std::optional<float> floatForSetting(OrvalaSetting setting);
  std::optional<double> doubleForSetting(OrvalaSetting setting);

  // Stores the value under the setting's key (a Bool as a boolean, a Float as a real made from
  // it, a Double as a real, an Int as an integer, a String as a string) and flushes the store.
  // Fails without a store, and when the write fails (that is also logged).
  platform::Status setSetting(OrvalaSetting setting, bool toValue);
  platform::Status setSetting(OrvalaSetting setting, const std::string& toValue);
  platform::Status setSetting(OrvalaSetting setting, float toValue);
  platform::Status setSetting(OrvalaSetting setting, double toValue);
  platform::Status setSetting(OrvalaSetting setting, std::int64_t toValue);
  // So that a string literal is not taken for a Bool, nor a plain int left ambiguous.
  platform::Status setSetting(OrvalaSetting setting, const char* toValue) {
    return setSetting(setting, std::string(toValue));
  }
  platform::Status setSetting(OrvalaSetting setting, int toValue) { return setSetting(setting, std::int64_t{toValue}); }

 private:
  std::optional<platform::PlistValue> storedValue(OrvalaSetting setting);
  platform::Status store(OrvalaSetting setting, platform::PlistValue value);
};

class OrvalaSharedSettingsManager : public OrvalaSettingsManager {
 public:
  OrvalaSharedSettingsManager() = default;

  std::shared_ptr<platform::UserDefaults> defaults() override { return sharedDefaults(); }

  // The suite named by the app-group identifier, opened at the first use; when the platform
  // cannot open it this instance stays without a store (and does not try again).
  std::shared_ptr<platform::UserDefaults> sharedDefaults();
  void setSharedDefaults(std::shared_ptr<platform::UserDefaults> store) { sharedDefaults_ = std::move(store); }

  bool autocorrectEnabled() { return boolForSetting(OrvalaSetting::Autocorrect); }
  void setAutocorrectEnabled(bool on) { setSetting(OrvalaSetting::Autocorrect, on); }
  bool doublespacePunctuationEnabled() { return boolForSetting(OrvalaSetting::DoublespacePunctuation); }
  void setDoublespacePunctuationEnabled(bool on) { setSetting(OrvalaSetting::DoublespacePunctuation, on); }
  bool autocapsEnabled() { return boolForSetting(OrvalaSetting::Autocaps); }
  void setAutocapsEnabled(bool on) { setSetting(OrvalaSetting::Autocaps, on); }
  bool autospaceEnabled() { return boolForSetting(OrvalaSetting::Autospace); }
  void setAutospaceEnabled(bool on) { setSetting(OrvalaSetting::Autospace, on); }
  bool soundEnabled() { return boolForSetting(OrvalaSetting::Sounds); }
  void setSoundEnabled(bool on) { setSetting(OrvalaSetting::Sounds, on); }
  bool isFirstOpen() { return boolForSetting(OrvalaSetting::IsFirstOpen); }
  void setIsFirstOpen(bool on) { setSetting(OrvalaSetting::IsFirstOpen, on); }

  // The bundle version ("CFBundleVersion" of the running process's main bundle) recorded at the
  // first installation, and the one recorded at the last start.
  std::optional<std::string> firstInstalledBuild() { return stringForSetting(OrvalaSetting::FirstInstalled); }
  // Records the running bundle version unless one is recorded already.
  void updateFirstInstalledBuild();
  std::optional<std::string> lastOpenedBuild() { return stringForSetting(OrvalaSetting::LastOpenedBuild); }
  // Records the running bundle version, replacing the one recorded before.
  void updateLastOpenedBuild();

  // Stored as a double: 20.0 when nothing is stored. Assigning nothing writes nothing.
  std::optional<float> panGestureSensitivity();
  void setPanGestureSensitivity(std::optional<float> sensitivity);

  std::string lastKeyboardLanguage() { return stringOrDefault(OrvalaSetting::SavedLanguage); }
  void setLastKeyboardLanguage(const std::string& language) { setSetting(OrvalaSetting::SavedLanguage, language); }

  // Stored as the identifiers joined by ","; read back split at every "," with empty pieces
  // dropped (pieces are not trimmed). Nothing stored gives the empty list.
  std::vector<std::string> enabledLanguages();
  void setEnabledLanguages(const std::vector<std::string>& languages);

  bool showDebugScores() { return boolForSetting(OrvalaSetting::ShowDebugScores); }
  void setShowDebugScores(bool on) { setSetting(OrvalaSetting::ShowDebugScores, on); }
  bool displayUppercase() { return boolForSetting(OrvalaSetting::DisplayUppercase); }
  void setDisplayUppercase(bool on) { setSetting(OrvalaSetting::DisplayUppercase, on); }
  bool emojiPredictionEnabled() { return boolForSetting(OrvalaSetting::EmojiPrediction); }
  void setEmojiPredictionEnabled(bool on) { setSetting(OrvalaSetting::EmojiPrediction, on); }
  bool showSpacebar() { return boolForSetting(OrvalaSetting::ShowSpacebar); }
  void setShowSpacebar(bool on) { setSetting(OrvalaSetting::ShowSpacebar, on); }
  bool oneHandedButton() { return boolForSetting(OrvalaSetting::OneHandedButton); }
  void setOneHandedButton(bool on) { setSetting(OrvalaSetting::OneHandedButton, on); }

  // Seconds since 1970 of the last usage report.
  double lastReportDispatch() { return doubleForSetting(OrvalaSetting::LastReportDispatch).value_or(0.0); }
  void setLastReportDispatch(double seconds) { setSetting(OrvalaSetting::LastReportDispatch, seconds); }

  std::int64_t totalTaps() { return integerForSetting(OrvalaSetting::TotalTaps).value_or(0); }
  void setTotalTaps(std::int64_t taps) { setSetting(OrvalaSetting::TotalTaps, taps); }
  // Adds n to totalTaps in one locked read-modify-write of the store, so that increments from
  // several threads or processes are all counted. The sum saturates at the 64-bit limits.
  void incrementTotalTaps(std::int64_t n);

  // The selected theme's name ("default" when nothing is stored) and theme pack (no default).
  std::string theme() { return stringOrDefault(OrvalaSetting::Theme); }
  void setTheme(const std::string& name) { setSetting(OrvalaSetting::Theme, name); }
  std::optional<std::string> themePack() { return stringForSetting(OrvalaSetting::ThemePack); }
  // Assigning nothing writes nothing: the stored name stays.
  void setThemePack(const std::optional<std::string>& pack);

  // The usage-analytics distinct id shared by app and keyboard.
  std::optional<std::string> mixpanelID() { return stringForSetting(OrvalaSetting::MixpanelDistinctID); }
  // Assigning nothing writes nothing.
  void setMixpanelID(const std::optional<std::string>& id);

  bool usageData() { return boolForSetting(OrvalaSetting::UsageData); }
  void setUsageData(bool on) { setSetting(OrvalaSetting::UsageData, on); }
  bool typingData() { return boolForSetting(OrvalaSetting::TypingData); }
  void setTypingData(bool on) { setSetting(OrvalaSetting::TypingData, on); }
  bool smartSpace() { return boolForSetting(OrvalaSetting::SmartSpace); }
  void setSmartSpace(bool on) { setSetting(OrvalaSetting::SmartSpace, on); }

 private:
  std::string stringOrDefault(OrvalaSetting setting);
  void recordBundleVersion(OrvalaSetting setting);

  // Outer empty: not opened yet; inner null: the platform gave no suite.
  std::optional<std::shared_ptr<platform::UserDefaults>> sharedDefaults_;
};

class OrvalaExtensionSettingsManager : public OrvalaSettingsManager {
 public:
  OrvalaExtensionSettingsManager() = default;

  std::shared_ptr<platform::UserDefaults> defaults() override { return extensionDefaults(); }

  // The running process's standard defaults, fetched at the first use.
  std::shared_ptr<platform::UserDefaults> extensionDefaults();
  void setExtensionDefaults(std::shared_ptr<platform::UserDefaults> store) { extensionDefaults_ = std::move(store); }

  // A KeyboardMode key (KeyboardMode.h); "Mode2d" when nothing is stored.
  std::string lastKeyboardMode();
  void setLastKeyboardMode(const std::string& modeKey) { setSetting(OrvalaSetting::SavedMode, modeKey); }
  // The emoji board's last category; 1 when nothing is stored.
  std::int64_t emojiSelectedCategory();
  void setEmojiSelectedCategory(std::int64_t category) { setSetting(OrvalaSetting::EmojiSelectedCategory, category); }
  bool prefersOneHanded() { return boolForSetting(OrvalaSetting::PrefersOneHanded); }
  void setPrefersOneHanded(bool on) { setSetting(OrvalaSetting::PrefersOneHanded, on); }
  bool isRightHanded() { return boolForSetting(OrvalaSetting::IsRightHanded); }
  void setIsRightHanded(bool on) { setSetting(OrvalaSetting::IsRightHanded, on); }

 private:
  std::shared_ptr<platform::UserDefaults> extensionDefaults_;
};

}  // namespace orvala
