#include "OrvalaKeyboard/Settings/ThemeManager.h"

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/ui/drawing/Image.h"

namespace orvala {

ThemeManager& ThemeManager::sharedManager() {
  // Made once and never released: views hold its themes until the process ends.
  static ThemeManager* manager = new ThemeManager();
  return *manager;
}

std::shared_ptr<Theme> ThemeManager::currentTheme() { return sharedManager().selectedTheme(); }

void ThemeManager::loadTheme() { sharedManager().reloadTheme(); }

ThemeManager::ThemeManager() : ThemeManager(orvala_shared_directory_url()) {}

ThemeManager::ThemeManager(std::filesystem::path sharedContainer) : sharedContainer_(std::move(sharedContainer)) {
  loadDefaultTheme();
  loadThemePack();
  selectTheme();
}

std::shared_ptr<Theme> ThemeManager::selectedTheme() const { return theme_ ? theme_ : defaultTheme_; }

void ThemeManager::reloadTheme() {
  loadThemePack();
  selectTheme();
}

std::shared_ptr<Theme> ThemeManager::themeNamed(const std::string& name) const {
  for (const auto& theme : themes_) {
    if (theme->name() == name) return theme;
  }
  return defaultTheme_;
}

void ThemeManager::loadDefaultTheme() {
  themes_.clear();
  defaultTheme_.reset();

  platform::PlistDictionary file;
  const auto path = platform::Bundle::main()->pathForResource(defaultThemeFilename_, "plist");
  if (!path) {
    platform::systemLog("Themes: the built-in theme file " + defaultThemeFilename_ + ".plist is missing");
  } else if (auto read = platform::readPropertyListDictionary(*path)) {
    file = std::move(read).value();
  } else {
    platform::systemLog("Themes: cannot read the built-in theme file: " + read.message());
  }

  for (std::size_t i = 0; i < file.size(); ++i) {
    const std::string& name = file.keys()[i];
    const platform::PlistDictionary* values = file.valueAt(i).dictionary();
    if (values == nullptr) {
      platform::systemLog("Themes: the built-in entry " + name + " is not a dictionary; skipped");
      continue;
    }
    auto theme = std::make_shared<Theme>(*values);
    if (platform::lowercased(name) == defaultThemeName) defaultTheme_ = theme;
    theme->setName(name);
    themes_.push_back(std::move(theme));
  }

  if (!defaultTheme_) {
    // Without a default theme every key gives its accessor's fallback.
    defaultTheme_ = std::make_shared<Theme>(platform::PlistDictionary{});
    defaultTheme_->setName(defaultThemeName);
  }
  for (const auto& theme : themes_) {
    if (theme != defaultTheme_) theme->setParentTheme(defaultTheme_);
  }
}

void ThemeManager::loadThemePack() {
  const auto pack = OrvalaSharedSettingsManager().themePack();
  if (!pack) return;
  if (currentThemePack_ == pack) return;
  currentThemePack_ = pack;

  // The name comes from the settings, which any app of the group can write: it may only name a
  // folder inside "ThemePacks".
  if (!platform::isSafePathComponent(*pack)) {
    platform::systemLog("Themes: refused the theme pack name \"" + *pack + "\"");
    return;
  }
  const std::filesystem::path folder = sharedContainer_ / "ThemePacks" / *pack;
  auto file = platform::readPropertyListDictionary(folder / "ThemePack.plist");
  if (!file) {
    platform::systemLog("Themes: cannot read theme pack " + *pack + ": " + file.message());
    return;
  }
  const platform::PlistDictionary& entries = file.value();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const platform::PlistDictionary* values = entries.valueAt(i).dictionary();
    if (values == nullptr) continue;  // the pack's own description ("title", "tag", ...)
    themes_.push_back(std::make_shared<Theme>(*values, entries.keys()[i], defaultTheme_, folder));
  }
}

void ThemeManager::selectTheme() {
  const std::string wanted = OrvalaSharedSettingsManager().theme();
  std::shared_ptr<Theme> candidate = defaultTheme_;
  for (const auto& theme : themes_) {
    if (theme->name() == wanted) candidate = theme;
  }
  theme_ = std::move(candidate);
}

}  // namespace orvala
