#pragma once
// Shared ground for the tests of menus and touch: one platform root for the test program (the
// shared container's path is fixed once per process) whose main bundle holds the built-in themes
// and the keyboard definitions of Resources/, so that the current theme is the default one; the
// keys of a language's 2-D letters keyboard; and pictures kept for a person to look at.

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
#include "Platform/render/Render.h"
#include "Platform/ui/Color.h"

namespace orvala::testing {

class MenuTestRoot {
 public:
  static MenuTestRoot& shared() {
    static MenuTestRoot root;
    return root;
  }
  const std::filesystem::path& path() const { return path_; }
  KeyboardDataLoader& loader() { return *loader_; }

 private:
  MenuTestRoot() {
    path_ = dir_.path();
    platform::setPlatformRoot(path_);
    platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
    const std::filesystem::path resources = std::filesystem::path(ORVALA_SOURCE_DIR) / "Resources";
    const std::filesystem::path bundle = path_ / "Bundle";
    std::filesystem::create_directories(bundle);
    for (const auto& entry : std::filesystem::directory_iterator(resources)) {
      std::filesystem::copy_file(entry.path(), bundle / entry.path().filename());
    }
    platform::Bundle::setMainBundlePath(bundle);
    auto loaded = KeyboardDataLoader::fromFile(bundle / "orvala_keyboards_ios.plist");
    EXPECT_TRUE(loaded.isOk());
    loader_ = loaded.value();
  }
  platform::TemporaryDirectory dir_{"orvala-menus"};
  std::filesystem::path path_;
  std::shared_ptr<KeyboardDataLoader> loader_;
};

// Makes the shared root and sets the language's locale for case mapping.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    (void)MenuTestRoot::shared();
    setGlobalLocale("en");
  }
  void TearDown() override { setGlobalLocale("en"); }
};

// The key of the language's 2-D letters keyboard whose lowercase text is `glyph`, with its
// long-press alternatives; built with the language's locale.
inline std::optional<KeyboardItem> letterKey(const std::string& language, const std::string& glyph) {
  setGlobalLocale(language);
  auto keyboards = MenuTestRoot::shared().loader()._keyboardsForLanguage(language);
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

// Writes "<name>.png" into the folder ORVALA_RENDER_OUT names, when it is set.
inline void keepPicture(const platform::Canvas& canvas, const std::string& name) {
  const char* out = std::getenv("ORVALA_RENDER_OUT");
  if (!out || !*out) return;
  std::filesystem::create_directories(out);
  canvas.writePNG(std::filesystem::path(out) / (name + ".png"));
}

}  // namespace orvala::testing
