#pragma once
// The process's owner of every theme: the built-in themes of the bundle resource "Themes.plist",
// the themes of the theme pack the user selected, and the selection of the current theme by the
// shared settings (OrvalaSharedSettingsManager: "theme" names the theme, "themePack" the pack).
//
// Built-in file: a dictionary of theme name to theme values. The entry whose name is "default"
// in lower case is the default theme (the last such entry, in file order) and the parent of all
// others. Without a usable file, or without such an entry, the default theme is an empty theme
// named "default", so that every key gives its accessor's fallback.
//
// Theme pack: "ThemePacks/<pack>/ThemePack.plist" in the app-group container; every entry whose
// value is a dictionary is a theme (its key the theme's name, its parent the default theme, its
// images in the pack folder); entries of other kinds describe the pack and are skipped. A pack
// name that is not a single path component ("/" inside, "." or "..") is refused: no pack is read.
// The pack last loaded is not read again, even if its file changes (a pack that could not be
// read counts as loaded); the themes of packs loaded before stay available, and switching back to
// an earlier pack reads it again and appends its themes anew.
//
// Selection: the last loaded theme whose name equals the "theme" setting exactly (so a pack's
// theme wins over a built-in one, a later pack over an earlier), else the default theme.
// themeNamed() uses the opposite tie-break: the first theme of that name.
//
// The shared manager is made once, thread-safely; everything else runs on the main thread.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Settings/Theme.h"

namespace orvala {

class ThemeManager {
 public:
  // The process's manager, made on first use.
  static ThemeManager& sharedManager();
  // The shared manager's selected theme, else its default theme; never null.
  static std::shared_ptr<Theme> currentTheme();
  // On the shared manager: reads the selected pack if it is not loaded yet, then selects the
  // theme of the settings again. The keyboard controller calls it each time it is made.
  static void loadTheme();

  // Reads the built-in file from the main bundle and the selected pack from the app-group
  // container, then selects the theme.
  ThemeManager();
  // The same with the packs of the given container folder.
  explicit ThemeManager(std::filesystem::path sharedContainer);

  ThemeManager(const ThemeManager&) = delete;
  ThemeManager& operator=(const ThemeManager&) = delete;

  // This manager's selected theme, else its default theme.
  std::shared_ptr<Theme> selectedTheme() const;
  // What loadTheme() does, on this manager.
  void reloadTheme();

  const std::shared_ptr<Theme>& defaultTheme() const { return defaultTheme_; }
  // The name of the pack last loaded (recorded even when its file could not be read).
  const std::optional<std::string>& currentThemePack() const { return currentThemePack_; }
  // The first loaded theme of that name, else the default theme.
  std::shared_ptr<Theme> themeNamed(const std::string& name) const;
  // Every loaded theme: built-in ones first, then those of each pack in load order.
  const std::vector<std::shared_ptr<Theme>>& _allThemes() const { return themes_; }

 private:
  void loadDefaultTheme();
  void loadThemePack();
  void selectTheme();

  const std::string defaultThemeFilename_ = "Themes";
  static constexpr const char* defaultThemeName = "default";
  const std::filesystem::path sharedContainer_;

  std::shared_ptr<Theme> defaultTheme_;
  std::vector<std::shared_ptr<Theme>> themes_;
  std::shared_ptr<Theme> theme_;
  std::optional<std::string> currentThemePack_;
};

}  // namespace orvala
