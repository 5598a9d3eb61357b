// The preview panel and the install button drawn for a person to look at (and read back where a
// fault would show): an installed pack with its selected theme marked, a catalogue pack offering
// its install button, a download in progress, and the button in each of its states on light and
// dark ground. The PNGs go to ORVALA_RENDER_OUT, else build/.../pictures/themes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Orvala/ThemeGallery/BuyButtonView.h"
#include "Orvala/ThemeGallery/IAPThemePreviewPageViewController.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Orvala/ThemeGallery/support/PreviewTestSupport.h"
#include "Platform/render/Render.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::Rect;

const fs::path kBuiltInPacks = fs::path(ORVALA_SOURCE_DIR) / "Resources" / "ThemePacks";
constexpr platform::Float kWidth = 375;
// Title row, pages and page dots, as the gallery sizes the panel.
constexpr platform::Float kHeight = PREVIEW_HEADER_HEIGHT + 230 + PREVIEW_PAGE_INDICATOR_HEIGHT;

fs::path pictures() {
  const char* out = std::getenv("ORVALA_RENDER_OUT");
  const fs::path folder = out && *out ? fs::path(out) : fs::path(ORVALA_PICTURES_DIR);
  fs::create_directories(folder);
  return folder;
}

std::shared_ptr<ThemePack> builtInPack(const std::string& id) {
  auto description = readMatchingThemePackDescription(kBuiltInPacks / id);
  if (!description) return nullptr;
  return std::make_shared<InstalledThemePack>(*description, kBuiltInPacks / id);
}

// Fraction of the pixels in `rect` that are close to `colour`.
double share(const platform::Canvas& canvas, Rect rect, platform::RGBA colour) {
  int near = 0, all = 0;
  for (platform::Float y = rect.origin.y + 0.5f; y < rect.origin.y + rect.size.height; y += 1)
    for (platform::Float x = rect.origin.x + 0.5f; x < rect.origin.x + rect.size.width; x += 1) {
      const platform::RGBA c = canvas.colorAt({x, y});
      ++all;
      near += std::abs(c.red - colour.red) < 0.12 && std::abs(c.green - colour.green) < 0.12 &&
              std::abs(c.blue - colour.blue) < 0.12 && c.alpha > 0.9;
    }
  return all ? double(near) / all : 0;
}

class PreviewPicturesTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    testing::copyPreviewPicturesIntoBundle();
  }
  void TearDown() override {
    window.reset();
    controller.reset();
    clock.reset();
    testing::StoreTest::TearDown();
  }
  // The panel over a light gallery, settled.
  std::unique_ptr<platform::Canvas> drawPanel(const ThemePack& pack, int index,
                                              const std::function<void()>& before = nullptr) {
    window.reset();
    controller.reset();
    clock.reset();  // one virtual clock at a time
    clock = std::make_unique<platform::testing::TouchClock>();
    window = std::make_shared<platform::Window>(Rect(0, 0, kWidth, kHeight));
    window->setBackgroundColor(Color::fromRGBA(0.94, 0.94, 0.96, 1));
    controller = std::make_shared<IAPThemePreviewPageViewController>();
    controller->configureWithThemePack(pack);
    controller->setCurrentIndex(index);
    window->setRootViewController(controller);
    window->layoutIfNeeded();
    if (before) before();
    clock->runTo(2);
    auto canvas = std::make_unique<platform::Canvas>(platform::Size{kWidth, kHeight}, 2);
    canvas->paint(*window);
    return canvas;
  }

  std::unique_ptr<platform::testing::TouchClock> clock;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<IAPThemePreviewPageViewController> controller;
};

TEST_F(PreviewPicturesTest, AnInstalledPackWithItsSelectedTheme) {
  auto pack = builtInPack("com.feldane.Orvala.StockColours");
  ASSERT_TRUE(pack);
  ASSERT_GE(pack->selectableThemes().size(), 2u);
  OrvalaSharedSettingsManager settings;
  settings.setTheme(pack->selectableThemes()[1]->themeName());
  settings.setThemePack(pack->productID());
  auto canvas = drawPanel(*pack, 1);
  ASSERT_TRUE(canvas->writePNG(pictures() / "PreviewInstalledSelected.png"));
  EXPECT_EQ(controller->selectButton()->text(), "Selected");
  // The toggle sits in the title row at the right, inside the panel.
  const Rect toggle = controller->selectButton()->frame();
  EXPECT_GT(toggle.origin.x, kWidth / 2);
  EXPECT_GE(toggle.origin.y, 0);
  // The checkmark's blue shows in the middle of the page.
  const Rect page = controller->pageViewController()->view()->frame();
  const platform::Point middle{page.origin.x + page.size.width / 2, page.origin.y + page.size.height / 2};
  EXPECT_GT(share(*canvas, Rect(middle.x - 20, middle.y - 20, 40, 40), platform::RGBA{0.04, 0.37, 1, 1}), 0.1);

  // The next theme, not selected: no veil.
  settings.setTheme("none");
  auto plain = drawPanel(*pack, 0);
  ASSERT_TRUE(plain->writePNG(pictures() / "PreviewInstalled.png"));
  EXPECT_EQ(controller->selectButton()->text(), "Select");
  EXPECT_LT(share(*plain, Rect(middle.x - 20, middle.y - 20, 40, 40), platform::RGBA{0.04, 0.37, 1, 1}), 0.01);
}

TEST_F(PreviewPicturesTest, ACataloguePackOffersItsInstallButtonAndShowsItsDownload) {
  auto installed = builtInPack("com.feldane.Orvala.DarkColours");
  ASSERT_TRUE(installed);
  // The same themes as a catalogue pack that is not on the device.
  auto pack = std::make_shared<testing::MemoryThemePack>("com.test.Ocean", installed->selectableThemes(),
                                                         ThemePackState::Available());
  auto canvas = drawPanel(*pack, 0);
  ASSERT_TRUE(canvas->writePNG(pictures() / "PreviewInstallButton.png"));
  const Rect button = controller->buyButton()->frame();
  EXPECT_GT(button.size.width, 60);  // "INSTALL" and its margins, not clipped to the ring
  EXPECT_GE(button.origin.y, 0);
  EXPECT_LE(button.origin.x + button.size.width, kWidth);
  // White text on the dark ground.
  EXPECT_GT(share(*canvas, button, platform::RGBA{1, 1, 1, 1}), 0.05);

  pack->setState(ThemePackState::Downloading(0.6f));
  auto downloading = drawPanel(*pack, 1);
  ASSERT_TRUE(downloading->writePNG(pictures() / "PreviewDownloading.png"));
  EXPECT_FLOAT_EQ(controller->buyButton()->downloadProgressView()->displayedProgress(), 0.6f);
}

TEST_F(PreviewPicturesTest, TheInstallButtonInEachState) {
  platform::testing::TouchClock clock;
  struct Row {
    const char* name;
    BuyButtonState state;
  } rows[] = {
      {"Initial", BuyButtonState::Initial()},           {"Confirm", BuyButtonState::Confirm()},
      {"Spinning", BuyButtonState::Downloading(0)},     {"Quarter", BuyButtonState::Downloading(0.25f)},
      {"SixTenths", BuyButtonState::Downloading(0.6f)}, {"Installed", BuyButtonState::Installed()},
  };
  const platform::Float rowHeight = 44, columnWidth = 150;
  auto strip = std::make_shared<platform::Window>(Rect(0, 0, 2 * columnWidth, rowHeight * std::size(rows)));
  auto dark = std::make_shared<platform::View>(Rect(columnWidth, 0, columnWidth, rowHeight * std::size(rows)));
  strip->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
  dark->setBackgroundColor(Color::fromRGBA(0.16, 0.16, 0.18, 1));
  strip->addSubview(dark);
  std::vector<std::shared_ptr<BuyButtonView>> buttons;
  for (size_t i = 0; i < std::size(rows); ++i) {
    for (bool white : {false, true}) {
      auto button = BuyButtonView::make();
      button->setTranslatesAutoresizingMaskIntoConstraints(false);
      if (white) button->setForcedButtonColour(Color::fromRGBA(1, 1, 1, 1));
      auto host =
          white ? std::static_pointer_cast<platform::View>(dark) : std::static_pointer_cast<platform::View>(strip);
      host->addSubview(button);
      host->addConstraint(platform::LayoutConstraint::constraintWithItem(button, platform::LayoutAttribute::Left,
                                                                         platform::LayoutRelation::Equal, host,
                                                                         platform::LayoutAttribute::Left, 1, 16));
      host->addConstraint(platform::LayoutConstraint::constraintWithItem(
          button, platform::LayoutAttribute::Top, platform::LayoutRelation::Equal, host, platform::LayoutAttribute::Top,
          1, 7 + rowHeight * i));
      button->setCurrentButtonState(rows[i].state);
      buttons.push_back(button);
    }
  }
  strip->layoutIfNeeded();
  clock.runTo(2.1);  // mid-turn for the spinners
  platform::Canvas canvas(strip->bounds().size, 3);
  canvas.paint(*strip);
  ASSERT_TRUE(canvas.writePNG(pictures() / "InstallButtonStates.png"));
  // Each labelled state is as wide as its text; the download states show only the ring.
  for (size_t i = 0; i < buttons.size(); i += 2) {
    SCOPED_TRACE(rows[i / 2].name);
    const auto& b = *buttons[i];
    const bool labelled = b.currentButtonState().kind != BuyButtonState::Kind::Downloading;
    EXPECT_EQ(b.buyLabel()->alpha(), labelled ? 1 : 0);
    EXPECT_EQ(b.downloadProgressView()->alpha(), labelled ? 0 : 1);
    EXPECT_LE(b.buyLabel()->intrinsicContentSize().width, b.frame().size.width);
  }
}

}  // namespace
}  // namespace orvala
