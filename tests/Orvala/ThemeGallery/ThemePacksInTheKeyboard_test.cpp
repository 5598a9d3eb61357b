// From the store to the keyboard: the app installs a theme pack from the loopback store, the
// shared settings select a theme of each pack, and the keyboard, in a process of its own, reads
// that theme from the shared container and draws keys with it (a PNG per pack).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = fs::path(ORVALA_SOURCE_DIR) / "Resources";
constexpr const char* kStorePack = "com.orvala.test.Night";

struct Drawn {
  std::string output;
  std::optional<platform::Image> picture;
};

// Runs the keyboard's process, which draws with the theme the settings select.
Drawn drawInTheKeyboard(const fs::path& png) {
  const std::string command = "ORVALA_ROOT='" + testing::testRoot().string() + "' '" + ORVALA_KEYBOARD_THEME_HELPER +
                              "' '" + kResources.string() + "' '" + png.string() + "'";
  Drawn drawn;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) drawn.output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << drawn.output;
  }
  drawn.picture = platform::Image::contentsOfFile(png);
  return drawn;
}

std::array<int, 4> pixel(const platform::Image& image, std::uint32_t x, std::uint32_t y) {
  const auto& rgba = image.rgbaPixels();
  const size_t at = (size_t(y) * image.pixelWidth() + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

class ThemePacksInTheKeyboardTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    platform::RunLoop::main().reset();
    // The app's bundle holds the built-in packs that scripts/make-theme-packs.py draws.
    for (const std::string& name : IAPDataSource::BUNDLE_IAP_FOLDERS) {
      fs::remove_all(testing::bundleDirectory() / name);
      fs::copy(kResources / "ThemePacks" / name, testing::bundleDirectory() / name, fs::copy_options::recursive);
    }
    // The store sells a copy of one of them under another ID.
    const fs::path made = scratch() / kStorePack;
    fs::copy(kResources / "ThemePacks" / "com.feldane.Orvala.DarkColours", made, fs::copy_options::recursive);
    auto description = platform::readPropertyListDictionary(made / "ThemePack.plist");
    ASSERT_TRUE(description);
    platform::PlistDictionary renamed = description.value();
    renamed.set("productID", kStorePack);
    renamed.set("tag", 50);
    ASSERT_TRUE(platform::writePropertyList(made / "ThemePack.plist", renamed));
    const fs::path archive = store().root() / "themes" / "packs" / "night.zip";
    fs::create_directories(archive.parent_path());
    testing::writeZip(archive, testing::folderEntries(made));
    testing::writeText(store().root() / "themes" / "IAPProductList_v1.json",
                       std::string(R"({")") + kStorePack + R"(": {"tag": 50, "themes": [{"name": "Plum"}]}})");
    testing::writeText(store().root() / "themes" / "ThemePackDetails_v1.json",
                       std::string(R"({")") + kStorePack +
                           R"(": {"title": "Night", "href": "packs/night.zip", "hash": ")" + testing::sha256(archive) +
                           R"("}})");
    ::setenv("ORVALA_STORE_URL", store().baseURL().c_str(), 1);
  }
  void TearDown() override {
    if (source) source->DATA_QUEUE->waitUntilIdle();
    source.reset();
    platform::RunLoop::main().reset();
    testing::StoreTest::TearDown();
  }

  std::shared_ptr<testing::RecordingStoreReceiver> receiver = std::make_shared<testing::RecordingStoreReceiver>();
  std::shared_ptr<IAPDataSource> source;
};

TEST_F(ThemePacksInTheKeyboardTest, APackInstalledByTheAppIsDrawnByTheKeyboard) {
  source = IAPDataSource::make(receiver);
  ASSERT_TRUE(testing::runMainUntil([&] { return source->availableThemePacks().count(kStorePack) == 1; }));
  ASSERT_TRUE(source->installThemePack(kStorePack));
  ASSERT_TRUE(testing::runMainUntil([&] {
    auto it = source->allThemePacksList().find(kStorePack);
    return it != source->allThemePacksList().end() && it->second->state() == ThemePackState::Installed();
  }));
  ASSERT_EQ(source->allThemePacks().size(), 5u);

  const char* out = std::getenv("ORVALA_RENDER_OUT");
  const fs::path folder = out && *out ? fs::path(out) : fs::path(ORVALA_PICTURES_DIR);
  fs::create_directories(folder);
  for (const auto& pack : source->allThemePacks()) {
    SCOPED_TRACE(pack->productID());
    ASSERT_FALSE(pack->selectableThemes().empty());
    const std::string themeName = pack->selectableThemes().front()->themeName();
    // What the gallery writes when a theme is selected.
    OrvalaSharedSettingsManager settings;
    settings.setTheme(themeName);
    settings.setThemePack(pack->productID());

    const fs::path png = folder / (pack->productID() + ".png");
    fs::remove(png);
    Drawn drawn = drawInTheKeyboard(png);
    EXPECT_NE(drawn.output.find("theme " + themeName + " pack " + pack->productID()), std::string::npos)
        << drawn.output;
    ASSERT_TRUE(drawn.picture) << png;
    std::cout << "picture: " << png.string() << std::endl;

    // The corner shows the theme's own background picture, read from the installed folder.
    auto description = readMatchingThemePackDescription(*pack->locationURL());
    ASSERT_TRUE(description);
    const std::string* file = description->find(themeName)->dictionary()->find("backgroundImage")->string();
    ASSERT_NE(file, nullptr);
    auto background = platform::Image::contentsOfFile(*pack->locationURL() / *file);
    ASSERT_TRUE(background);
    const auto expected = pixel(*background, 0, 0);
    const auto shown = pixel(*drawn.picture, 1, 1);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(shown[channel], expected[channel], 3) << channel;
  }
}

}  // namespace
}  // namespace orvala
