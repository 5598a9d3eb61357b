// The gallery's tiles: the indicator of the theme in use, the selection veil, the padlock, the
// thumbnail's background view, and what reuse keeps.
#include "Orvala/ThemeGallery/IAPThemeCell.h"

#include <gtest/gtest.h>

#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "Platform/render/Render.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::Rect;

// SetUp copies each of these into the test bundle and TearDown removes it again, so a picture
// named here needs no other step.
const char* kIndicatorPictures[] = {"store-checkmark@2x.png", "store-lock@2x.png"};

class IAPThemeCellTest : public testing::StoreTest {
 protected:
  void SetUp() override {
    testing::StoreTest::SetUp();
    // Overwriting matters because copy_file otherwise throws when a file of that name is already
    // there, for instance after a run that was cut short.
    for (const char* name : kIndicatorPictures)
      fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources/App" / name, testing::bundleDirectory() / name,
                    fs::copy_options::overwrite_existing);
  }
  void TearDown() override {
    // A test may have removed a picture already; fs::remove then just returns false, so this needs
    // no check.
    for (const char* name : kIndicatorPictures) fs::remove(testing::bundleDirectory() / name);
    testing::StoreTest::TearDown();
  }

  // The tile is laid out before it is returned, so tests can read frames at once. Expected frames
  // are worked out from the default 108 by 72.
  template <class Cell>
  std::shared_ptr<Cell> placedCell(Rect frame = Rect(0, 0, 108, 72)) {
    auto cell = std::make_shared<Cell>(frame);
    host->addSubview(cell);
    cell->layoutIfNeeded();
    return cell;
  }
  // The cell's subviews that are shown, back to front, named.
  static std::vector<std::string> shownLayers(const IAPThemeCell& cell) {
    std::vector<std::string> names;
    for (const auto& view : cell.subviews()) {
      // Both ways of hiding count: the indicator goes by isHidden, the veil by an alpha of 0.
      // Subviews that match none of the names below are left out of the list.
      if (view->isHidden() || view->alpha() == 0) continue;
      if (view == cell.backgroundView()) {
        names.push_back("thumbnail");
      } else if (view == cell.checkmarkView()) {
        names.push_back("indicator");
      } else if (view == cell.selectionIndicatorView()) {
        names.push_back("veil");
      } else if (auto* buyable = dynamic_cast<const IAPBuyableThemeCell*>(&cell);
                 buyable && view == buyable->lockImageView()) {
        names.push_back("padlock");
      }
    }
    return names;
  }
  // Walks the subviews instead of asking checkmarkView(), which could name only one view and so
  // would not reveal a second indicator left behind. Hidden ones count too.
  static size_t indicatorsIn(const IAPThemeCell& cell) {
    size_t count = 0;
    for (const auto& view : cell.subviews()) {
      auto* image = dynamic_cast<platform::ImageView*>(view.get());
      if (image && view != cell.backgroundView() && image->image() &&
          image->image()->renderingMode() == platform::ImageRenderingMode::AlwaysTemplate)
        ++count;
    }
    return count;
  }

  // The host is in no window, so layout happens when a test calls layoutIfNeeded.
  std::shared_ptr<platform::View> host = std::make_shared<platform::View>(Rect(0, 0, 375, 400));
};

TEST_F(IAPThemeCellTest, TheIndicatorShowsOnceTintedAndHidesAgain) {
  auto cell = placedCell<IAPInstalledThemeCell>();
  cell->setEnabledTheme(true);
  cell->setEnabledTheme(true);
  EXPECT_EQ(indicatorsIn(*cell), 1u);
  const auto& indicator = *cell->checkmarkView();
  EXPECT_FALSE(indicator.isHidden());
  // An inset of 8 on every side: 108 - 16 = 92 and 72 - 16 = 56.
  EXPECT_EQ(indicator.frame(), Rect(8, 8, 92, 56));
  EXPECT_EQ(indicator.contentMode(), platform::ContentMode::ScaleAspectFit);
  const platform::RGBA tint = *indicator.tintColor().getRGBA();
  EXPECT_NEAR(tint.red, 10 / 255.0, 1e-6);
  EXPECT_NEAR(tint.green, 95 / 255.0, 1e-6);
  EXPECT_NEAR(tint.blue, 254 / 255.0, 1e-6);
  cell->setEnabledTheme(false);
  EXPECT_TRUE(cell->checkmarkView()->isHidden());
  EXPECT_FALSE(cell->enabledTheme());
}

TEST_F(IAPThemeCellTest, AMissingIndicatorPictureShowsNothing) {
  fs::remove(testing::bundleDirectory() / "store-checkmark@2x.png");
  auto installed = placedCell<IAPInstalledThemeCell>();
  installed->setEnabledTheme(true);
  EXPECT_EQ(indicatorsIn(*installed), 0u);
  // The view itself exists even without a picture; it is just not attached to the tile.
  EXPECT_EQ(installed->checkmarkView()->superview(), nullptr);
  // The base tile names no picture at all.
  auto base = placedCell<IAPThemeCell>();
  base->setEnabledTheme(true);
  EXPECT_EQ(base->checkmarkView()->superview(), nullptr);
}

TEST_F(IAPThemeCellTest, TheVeilIsMadeOnceAndStaysBelowTheIndicator) {
  auto cell = placedCell<IAPInstalledThemeCell>();
  cell->setThemeImage(emptyImage());
  // The indicator is switched on before the tile is selected, so a veil simply added on top would
  // cover it. The order expected below differs from the order of these calls.
  cell->setEnabledTheme(true);
  cell->setSelected(true);
  // A copy of the pointer keeps the first veil alive, so a replacement could not turn up at the
  // same address and pass for it.
  const auto veil = cell->selectionIndicatorView();
  ASSERT_NE(veil, nullptr);
  cell->setSelected(false);
  cell->setSelected(true);
  EXPECT_EQ(cell->selectionIndicatorView(), veil);
  EXPECT_EQ(shownLayers(*cell), (std::vector<std::string>{"thumbnail", "veil", "indicator"}));
  const platform::RGBA white = *veil->backgroundColor()->getRGBA();
  EXPECT_DOUBLE_EQ(white.alpha, 0.5);
  // With components of at most 1, a sum of 3 means that each one is 1.
  EXPECT_DOUBLE_EQ(white.red + white.green + white.blue, 3.0);
  cell->setSelected(false);
  EXPECT_EQ(cell->selectionIndicatorView(), veil);
  // Deselecting leaves the veil in place and only makes it transparent, ready for the next
  // selection.
  EXPECT_EQ(veil->alpha(), 0);
}

TEST_F(IAPThemeCellTest, ABuyableTileKeepsItsPadlockTopmost) {
  auto cell = placedCell<IAPBuyableThemeCell>();
  cell->setThemeImage(emptyImage());
  ASSERT_TRUE(cell->lockImageView()->image());
  // The padlock's inset is 18: 108 - 36 = 72 and 72 - 36 = 36.
  EXPECT_EQ(cell->lockImageView()->frame(), Rect(18, 18, 72, 36));
  cell->setSelected(true);
  EXPECT_EQ(shownLayers(*cell), (std::vector<std::string>{"thumbnail", "veil", "padlock"}));
  // Drawn, the padlock's middle is not washed out by the veil: it stays the picture's white.
  platform::Canvas canvas({108, 72}, 2);
  // On black, a half-transparent white veil alone would give a red of about 0.5, so passing 0.95
  // takes the picture's own white.
  canvas.clear(platform::Color::fromRGBA(0, 0, 0, 1));
  canvas.paint(*cell);
  const platform::RGBA middle = canvas.colorAt({49, 44});
  EXPECT_GT(middle.red, 0.95);
}

TEST_F(IAPThemeCellTest, TheThumbnailReusesOneBackgroundView) {
  auto cell = placedCell<IAPInstalledThemeCell>();
  // Four bytes a pixel: 2 x 2 x 4 = 16, and 3 x 3 x 4 = 36 below. The different widths tell which
  // picture is shown.
  const auto first = *platform::Image::fromPixels(2, 2, std::vector<std::uint8_t>(16, 200));
  const auto second = *platform::Image::fromPixels(3, 3, std::vector<std::uint8_t>(36, 100));
  cell->setThemeImage(first);
  const auto view = cell->backgroundView();
  cell->setThemeImage(second);
  EXPECT_EQ(cell->backgroundView(), view);
  auto* shown = dynamic_cast<platform::ImageView*>(view.get());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->image()->pixelWidth(), 3u);
  // Clearing the picture empties the same view; the raw pointer stays valid because the copy in
  // view holds it.
  cell->setThemeImage(std::nullopt);
  EXPECT_FALSE(shown->image());
}

TEST_F(IAPThemeCellTest, ReuseHidesIndicatorAndVeilButKeepsTheThumbnail) {
  auto cell = placedCell<IAPInstalledThemeCell>();
  cell->setThemeImage(emptyImage());
  cell->setEnabledTheme(true);
  cell->setSelected(true);
  cell->prepareForReuse();
  EXPECT_EQ(shownLayers(*cell), (std::vector<std::string>{"thumbnail"}));
  EXPECT_TRUE(cell->themeImage());
}

TEST_F(IAPThemeCellTest, AResizedTileMovesItsPartsAtTheNextLayout) {
  auto cell = placedCell<IAPBuyableThemeCell>();
  cell->setEnabledTheme(true);
  cell->setSelected(true);
  cell->setFrame(Rect(0, 0, 150, 100));
  // Frames are read only after this pass, which is what moves the parts to the new size.
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->lockImageView()->frame(), Rect(18, 18, 114, 64));
  EXPECT_EQ(cell->selectionIndicatorView()->frame(), Rect(0, 0, 150, 100));
  // On a buyable tile the indicator shares the padlock's inset of 18, not the 8 of an installed
  // one: 150 - 36 = 114 and 100 - 36 = 64. The veil has no inset.
  EXPECT_EQ(cell->checkmarkView()->frame(), Rect(18, 18, 114, 64));
}

TEST_F(IAPThemeCellTest, TilesHaveRoundedClippedCorners) {
  auto cell = placedCell<IAPInstalledThemeCell>();
  EXPECT_EQ(cell->layer()->cornerRadius(), 4);
  // The radius alone would not cut the subviews; clipping keeps the thumbnail and veil inside the
  // rounded corners.
  EXPECT_TRUE(cell->clipsToBounds());
}

}  // namespace
}  // namespace orvala
