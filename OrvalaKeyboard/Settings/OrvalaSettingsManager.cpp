/*
 * Reads and writes typed settings as property-list values in a user-defaults store. The typed
 * reads go through storedValue and the setSetting overloads through store; both ask the virtual
 * defaults(), so a subclass changes the store for all of them by overriding that one method. The
 * shared and extension managers get their store at the first use and keep the handle.
 * incrementTotalTaps is the one write that bypasses store, because its read and write have to
 * happen inside a single update.
 */
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

#include <limits>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/PlistText.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::PlistValue;
using platform::UserDefaults;

namespace {

// The match is on the exact type held, with no conversion: a default of 20.0 asked for as
// std::int64_t gives nothing, not 20.
template <class T>
std::optional<T> defaultOfType(OrvalaSetting setting) {
  auto value = defaultValue(setting);
  if (!value) return std::nullopt;
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return std::nullopt;
}

// A sum can only overflow when both operands have the same sign, so the sign of b tells which
// limit was passed: the maximum plus 5 stays the maximum, the minimum plus -1 stays the minimum.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

// ---- OrvalaSettingsManager

std::shared_ptr<UserDefaults> OrvalaSettingsManager::defaults() { return nullptr; }

std::optional<PlistValue> OrvalaSettingsManager::storedValue(OrvalaSetting setting) {
  auto store = defaults();
  // To the callers a missing store and a missing key look the same, and both lead to the table's
  // default.
  if (!store) return std::nullopt;
  return store->objectForKey(rawValue(setting));
}

bool OrvalaSettingsManager::boolForSetting(OrvalaSetting setting) {
  // A stored value decides even when it does not convert, so the default is not consulted then.
  if (auto stored = storedValue(setting)) return stored->toBool();
  return defaultOfType<bool>(setting).value_or(false);
}

std::optional<std::string> OrvalaSettingsManager::stringForSetting(OrvalaSetting setting) {
  if (auto stored = storedValue(setting)) {
    // Only the string read can reject a stored value and go on to the default. A stored boolean
    // does have a text: true reads as "1".
    if (auto text = textOfValue(*stored)) return text;
  }
  return defaultOfType<std::string>(setting);
}

std::optional<std::int64_t> OrvalaSettingsManager::integerForSetting(OrvalaSetting setting) {
  if (auto stored = storedValue(setting)) return stored->toInteger();
  return defaultOfType<std::int64_t>(setting);
}

std::optional<float> OrvalaSettingsManager::floatForSetting(OrvalaSetting setting) {
  // No default is a Float, so an unstored setting reads as nothing (see panGestureSensitivity).
  if (auto stored = storedValue(setting)) return static_cast<float>(stored->toDouble());
  return std::nullopt;
}

std::optional<double> OrvalaSettingsManager::doubleForSetting(OrvalaSetting setting) {
  if (auto stored = storedValue(setting)) return stored->toDouble();
  return defaultOfType<double>(setting);
}

platform::Status OrvalaSettingsManager::store(OrvalaSetting setting, PlistValue value) {
  auto store = defaults();
  const std::string key = rawValue(setting);
  if (!store) return platform::Status::failure("no settings store for " + key);
  platform::Status stored = store->setObject(key, std::move(value));
  // The setters of the subclasses drop the returned status, so for them this log line is the only
  // trace of a failed write.
  if (!stored) platform::systemLog("Could not store the setting " + key + ": " + stored.message());
  store->synchronize();
  return stored;
}

platform::Status OrvalaSettingsManager::setSetting(OrvalaSetting setting, bool toValue) {
  return store(setting, PlistValue(toValue));
}

platform::Status OrvalaSettingsManager::setSetting(OrvalaSetting setting, const std::string& toValue) {
  return store(setting, PlistValue(toValue));
}

platform::Status OrvalaSettingsManager::setSetting(OrvalaSetting setting, float toValue) {
  // Widening a float to a double is exact, so narrowing it again on reading gives back the same
  // float.
  return store(setting, PlistValue(static_cast<double>(toValue)));
}

platform::Status OrvalaSettingsManager::setSetting(OrvalaSetting setting, double toValue) {
  return store(setting, PlistValue(toValue));
}

platform::Status OrvalaSettingsManager::setSetting(OrvalaSetting setting, std::int64_t toValue) {
  return store(setting, PlistValue(toValue));
}

// ---- OrvalaSharedSettingsManager

std::shared_ptr<UserDefaults> OrvalaSharedSettingsManager::sharedDefaults() {
  // Tests whether the suite was asked for, not whether there is one. A null store given to
  // setSharedDefaults therefore counts as opened too, and leaves this instance without a store.
  if (!sharedDefaults_) sharedDefaults_ = UserDefaults::suite(applicationGroupIdentifier);
  return *sharedDefaults_;
}

// Gives the empty string when neither the store nor the defaults table has a text for the setting.
std::string OrvalaSharedSettingsManager::stringOrDefault(OrvalaSetting setting) {
  if (auto text = stringForSetting(setting)) return *text;
  return defaultOfType<std::string>(setting).value_or(std::string());
}

void OrvalaSharedSettingsManager::recordBundleVersion(OrvalaSetting setting) {
  auto version = platform::Bundle::main()->objectForInfoDictionaryKey("CFBundleVersion");
  // Without a version text nothing is written, so a build recorded earlier stays.
  if (!version || !version->isString()) return;
  setSetting(setting, *version->string());
}

void OrvalaSharedSettingsManager::updateFirstInstalledBuild() {
  // The check reads like any string setting, so whatever text it finds, even an empty one, keeps
  // the build from being recorded again.
  if (firstInstalledBuild()) return;
  recordBundleVersion(OrvalaSetting::FirstInstalled);
}

void OrvalaSharedSettingsManager::updateLastOpenedBuild() { recordBundleVersion(OrvalaSetting::LastOpenedBuild); }

std::optional<float> OrvalaSharedSettingsManager::panGestureSensitivity() {
  // Stored and defaulted as a double; read as one so that the default applies.
  if (auto value = doubleForSetting(OrvalaSetting::PanSensitivity)) return static_cast<float>(*value);
  return std::nullopt;
}

void OrvalaSharedSettingsManager::setPanGestureSensitivity(std::optional<float> sensitivity) {
  if (sensitivity) setSetting(OrvalaSetting::PanSensitivity, *sensitivity);
}

std::vector<std::string> OrvalaSharedSettingsManager::enabledLanguages() {
  std::vector<std::string> languages;
  auto text = stringForSetting(OrvalaSetting::EnabledLanguages);
  if (!text) return languages;
  std::size_t start = 0;
  // For "en,,fr" the pieces start at 0, 3 and 4: "en" is kept, the empty piece at 3 is dropped,
  // "fr" runs to the end, and start becomes 7, past the size of 6. When start equals the size,
  // after a trailing comma, one last empty piece is dropped and the loop ends.
  while (start <= text->size()) {
    std::size_t comma = text->find(',', start);
    if (comma == std::string::npos) comma = text->size();
    if (comma > start) languages.push_back(text->substr(start, comma - start));
    start = comma + 1;
  }
  return languages;
}

// An identifier must not contain a comma, or it reads back as two. An empty list is stored as an
// empty text, which reads back as an empty list and hides the table's default.
void OrvalaSharedSettingsManager::setEnabledLanguages(const std::vector<std::string>& languages) {
  std::string joined;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (i > 0) joined += ',';
    joined += languages[i];
  }
  setSetting(OrvalaSetting::EnabledLanguages, joined);
}

void OrvalaSharedSettingsManager::incrementTotalTaps(std::int64_t n) {
  auto store = defaults();
  if (!store) return;
  const std::string key = rawValue(OrvalaSetting::TotalTaps);
  auto status = store->update([&](platform::PlistDictionary& all) {
    const PlistValue* current = all.find(key);
    // Counts from the dictionary that update hands in, not from totalTaps(), since an increment
    // made between a separate read and write would be lost. The fallback is the one
    // integerForSetting uses.
    const std::int64_t before =
        current ? current->toInteger() : defaultOfType<std::int64_t>(OrvalaSetting::TotalTaps).value_or(0);
    all.set(key, PlistValue(saturatingAdd(before, n)));
  });
  if (!status) platform::systemLog("Could not store the setting " + key + ": " + status.message());
  store->synchronize();
}

void OrvalaSharedSettingsManager::setThemePack(const std::optional<std::string>& pack) {
  if (pack) setSetting(OrvalaSetting::ThemePack, *pack);
}

void OrvalaSharedSettingsManager::setMixpanelID(const std::optional<std::string>& id) {
  if (id) setSetting(OrvalaSetting::MixpanelDistinctID, *id);
}

// ---- OrvalaExtensionSettingsManager

std::shared_ptr<UserDefaults> OrvalaExtensionSettingsManager::extensionDefaults() {
  // Here null means not fetched yet, so setting a null store brings the standard defaults back at
  // the next use.
  if (!extensionDefaults_) extensionDefaults_ = UserDefaults::standard();
  return extensionDefaults_;
}

std::string OrvalaExtensionSettingsManager::lastKeyboardMode() {
  return stringForSetting(OrvalaSetting::SavedMode).value_or("Mode2d");
}

std::int64_t OrvalaExtensionSettingsManager::emojiSelectedCategory() {
  // The 1 applies only when there is neither a stored value nor an integer default; a stored value
  // that does not convert gives 0.
  return integerForSetting(OrvalaSetting::EmojiSelectedCategory).value_or(1);
}

}  // namespace orvala
