#pragma once
// Shared ground for the tests of menus and touch: one platform root for the menus' test program
// (the shared container's path is fixed once per process) whose main bundle is Resources/, so
// that the current theme is the built-in default one; and the keys of a language's 2-D letters
// keyboard.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/KeyboardItem.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/ui/drawing/Color.h"

namespace orvala::testing {

// The keyboard definitions of Resources/, read once.
inline KeyboardDataLoader& definitionsLoader() {
  static const std::shared_ptr<KeyboardDataLoader> loader = [] {
    auto loaded = KeyboardDataLoader::fromFile(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources" /
                                               "orvala_keyboards_ios.plist");
    EXPECT_TRUE(loaded.isOk());
    return loaded.value();
  }();
  return *loader;
}

// Made once: the root and the bundle (Resources/ itself) cannot change under the process-wide
// managers.
inline void enterMenuTestRoot() {
  static platform::TemporaryDirectory root{"orvala-menus"};
  static const bool entered = [] {
    platform::setPlatformRoot(root.path());
    platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
    platform::Bundle::setMainBundlePath(std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources");
    return true;
  }();
  (void)entered;
}

// Sets the language's locale for case mapping back to English around each test.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    enterMenuTestRoot();
    setGlobalLocale("en");
  }
  void TearDown() override { setGlobalLocale("en"); }
};

// The key of the language's 2-D letters keyboard whose lowercase text is `glyph`, with its
// long-press alternatives; built with the language's locale.
inline std::optional<KeyboardItem> letterKey(const std::string& language, const std::string& glyph) {
  setGlobalLocale(language);
  auto keyboards = definitionsLoader()._keyboardsForLanguage(language);
  const auto letters = keyboards.find("letters2D");
  if (letters == keyboards.end()) return std::nullopt;
  for (const auto& row : letters->second.items) {
    for (const KeyboardItem& item : row) {
      if (item.lowercase == glyph) return item;
    }
  }
  return std::nullopt;
}

// The current theme's colour for `key`.
inline platform::Color themeColour(const char* key) { return ThemeManager::currentTheme()->colourForKey(key); }

}  // namespace orvala::testing
