// The gallery with the theme store: catalogue tiles and their pictures (one that arrives after
// its tile was reused is not shown there), installs from the gallery, and what the gallery
// remembers by pack while sections are inserted: download progress, the tapped tile, the
// checkmark, and the panel shown again on the theme of the same name.
#include "Orvala/ThemeGallery/IAPViewController.h"

#include <gtest/gtest.h>

#include "Orvala/ThemeGallery/IAPHeaderView.h"
#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Orvala/ThemeGallery/support/GalleryTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::IndexPath;

const std::string kOcean = "com.test.Ocean";

class GalleryWithStore : public testing::GalleryTest {
 protected:
  size_t requestsFor(const std::string& path) {
    size_t count = 0;
    for (const auto& request : store().server().requests()) count += request.path == path;
    return count;
  }
  std::shared_ptr<ThemePack> pack(const std::string& id) { return gallery->dataSource()->allThemePacksList().at(id); }
  bool isInstalled(const std::string& id) {
    const auto& list = gallery->dataSource()->allThemePacksList();
    return list.count(id) && dynamic_cast<const InstalledThemePack*>(list.at(id).get());
  }
  // Every header on screen shows the pack of its own section, its button that pack's state.
  void expectHeadersMatchTheirSections() {
    for (const auto& view : grid().subviews()) {
      auto* header = dynamic_cast<IAPHeaderView*>(view.get());
      if (!header || view->isHidden()) continue;
      const auto id = header->productID();
      ASSERT_TRUE(id);
      const int section = sectionOf(*id);
      ASSERT_GE(section, 0) << *id;
      const auto attributes = grid().layoutAttributesForSupplementaryElementOfKind(
          platform::CollectionElementKindSectionHeader, {section, 0});
      EXPECT_EQ(header->frame(), attributes->frame) << *id;
      const ThemePackState state = pack(*id)->state();
      const BuyButtonState shown = header->buyButton()->currentButtonState();
      if (state.kind == ThemePackState::Kind::Downloading) {
        EXPECT_EQ(shown, BuyButtonState::Downloading(state.fraction)) << *id;
      } else {
        EXPECT_NE(shown.kind, BuyButtonState::Kind::Downloading) << *id;
      }
    }
  }
  std::string thumbnailURLPath(const std::string& id, const std::string& theme) {
    return "/themes/" + thumbnailPath(id, theme);
  }
};

TEST_F(GalleryWithStore, CatalogueTilesCarryThePadlockAndFetchTheirPicturesOnce) {
  serveCatalogue({{kOcean, 20, {"Coral", "Reef"}}});
  OrvalaSharedSettingsManager settings;
  // A catalogue tile never shows the checkmark, whatever the settings say.
  settings.setTheme("Coral");
  settings.setThemePack(kOcean);
  openGallery(5);
  const int section = sectionOf(kOcean);
  ASSERT_EQ(section, 4);
  ASSERT_TRUE(runUntil([&] { return pack(kOcean)->selectableThemes()[0]->thumbnail().has_value(); }));
  settle(0.1);
  auto coral = std::dynamic_pointer_cast<IAPBuyableThemeCell>(tile({section, 0}));
  ASSERT_TRUE(coral);
  ASSERT_TRUE(coral->themeImage());
  EXPECT_EQ(coral->themeImage()->pixelWidth(), 120u);
  EXPECT_TRUE(coral->lockImageView()->image());
  EXPECT_EQ(coral->checkmarkView()->superview(), nullptr);
  // Configured again: the picture kept on the theme is used, nothing is fetched.
  const size_t asked = requestsFor(thumbnailURLPath(kOcean, "Coral"));
  EXPECT_GE(asked, 1u);
  grid().reloadData();
  settle(0.1);
  EXPECT_EQ(tile({section, 0})->themeImage()->pixelWidth(), 120u);
  EXPECT_EQ(requestsFor(thumbnailURLPath(kOcean, "Coral")), asked);
  EXPECT_EQ(gallery->headerViewMap().at(kOcean).lock()->title()->text(), "Pack " + kOcean);
}

TEST_F(GalleryWithStore, APictureThatArrivesAfterItsTileWasReusedStaysOffThatTile) {
  // A catalogue pack first and another at the end.
  serveCatalogue({{kOcean, 1, {"Coral", "Reef", "Sand"}}, {"com.test.Forest", 30, {"Fern", "Moss", "Pine"}}});
  openGallery(6);
  ASSERT_EQ(sectionOf(kOcean), 0);
  const auto coral = themeOf({0, 0});
  // Tiles ask for their pictures when they are shown, and whether the last pack fits on the first
  // screen depends on how far the gallery has got: each step shows the bottom, then the top.
  ASSERT_TRUE(runUntil([&] {
    for (const bool top : {false, true}) {
      grid().setContentOffset({0, top ? grid().verticalRange().min : grid().verticalRange().max});
      window->layoutForDrawing();
    }
    return coral->thumbnail() && themeOf({5, 2})->thumbnail();
  }));
  // Coral's picture forgotten and held back by the store; a short grid shows only the first
  // pack's row, so scrolling reuses its tiles further down.
  coral->setThumbnail(std::nullopt);
  store().server().setFault(thumbnailURLPath(kOcean, "Coral"), {orvalastore::FaultKind::Stall});
  const size_t arrived = store().server().arrivedCount();
  grid().setFrame(platform::Rect(0, 0, grid().frame().size.width, 130));
  grid().reloadData();
  window->layoutForDrawing();
  auto cell = tile({0, 0});
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->representedTheme().lock(), coral);
  ASSERT_TRUE(store().server().waitForRequests(arrived + 1, 20));
  // Down to the last pack, back to the middle (no catalogue tile shows) and down again: the
  // tile views wait in line, so the second time the last pack takes those of the first.
  const platform::Float bottom = grid().verticalRange().max;
  for (const platform::Float offset : {bottom, platform::Float(300), bottom}) {
    grid().setContentOffset({0, offset});
    window->layoutForDrawing();
  }
  const auto reusedAt = grid().indexPathForCell(cell.get());
  ASSERT_TRUE(reusedAt) << "the tile was not reused";
  ASSERT_EQ(reusedAt->section, 5);
  const auto forest = themeOf(*reusedAt);
  ASSERT_EQ(cell->representedTheme().lock(), forest);
  ASSERT_FALSE(coral->thumbnail()) << "the store did not hold the picture back";
  // The tile shows its new theme's own picture first (under load that picture may still be on
  // its way), so that what the late one does to the tile can be seen.
  ASSERT_TRUE(runUntil([&] {
    window->layoutForDrawing();
    return forest->thumbnail().has_value() && cell->themeImage().has_value();
  }));
  store().server().releaseStalled();
  // The one request's picture is stored and shown in one step on the main queue.
  ASSERT_TRUE(runUntil([&] { return coral->thumbnail().has_value(); }));
  // It went to its theme, not to the tile that shows another one now.
  ASSERT_TRUE(cell->themeImage());
  EXPECT_EQ(cell->themeImage()->rgbaPixels(), forest->thumbnail()->rgbaPixels());
  EXPECT_NE(cell->themeImage()->rgbaPixels(), coral->thumbnail()->rgbaPixels());
  // Back at the top, Coral's tile shows its own picture at once, from the theme.
  grid().setContentOffset({0, grid().verticalRange().min});
  window->layoutForDrawing();
  ASSERT_TRUE(tile({0, 0}));
  EXPECT_EQ(tile({0, 0})->themeImage()->rgbaPixels(), coral->thumbnail()->rgbaPixels());
}

TEST_F(GalleryWithStore, ATileWithoutItsPictureYetShowsNoOtherThemesPicture) {
  serveCatalogue({{kOcean, 1, {"Coral", "Reef", "Sand"}}});
  openGallery(5);
  const auto& themes = pack(kOcean)->selectableThemes();
  ASSERT_TRUE(runUntil([&] { return themes[0]->thumbnail() && themes[1]->thumbnail() && themes[2]->thumbnail(); }));
  settle(0.1);
  // Reef's picture forgotten: every configuration until it is back asks again.
  const size_t asked = requestsFor(thumbnailURLPath(kOcean, "Reef"));
  themes[1]->setThumbnail(std::nullopt);
  grid().reloadData();
  grid().reloadData();
  for (int item = 0; item < 3; ++item) {
    auto cell = tile({0, item});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->representedTheme().lock(), themes[size_t(item)]);
    if (item == 1) {
      // Another theme's picture would stand for Reef: the tile shows none until Reef's arrives.
      if (cell->themeImage()) {
        EXPECT_NE(cell->themeImage()->rgbaPixels(), themes[0]->thumbnail()->rgbaPixels());
        EXPECT_NE(cell->themeImage()->rgbaPixels(), themes[2]->thumbnail()->rgbaPixels());
      }
    } else {
      EXPECT_EQ(cell->themeImage()->rgbaPixels(), themes[size_t(item)]->thumbnail()->rgbaPixels());
    }
  }
  ASSERT_TRUE(
      runUntil([&] { return requestsFor(thumbnailURLPath(kOcean, "Reef")) == asked + 2 && themes[1]->thumbnail(); }));
  settle(0.1);
  EXPECT_EQ(tile({0, 1})->themeImage()->rgbaPixels(), themes[1]->thumbnail()->rgbaPixels());
}

class PanelAfterInstall : public GalleryWithStore, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(PanelAfterInstall, ShowsTheThemeOfTheSameNameElseTheNearestPage) {
  const auto [tapped, expected] = GetParam();
  // The installed pack holds other themes than the catalogue listed.
  serveCatalogue({{kOcean, 20, {"Aqua", "Coral", "Sand"}, true, {"Coral", "Reef"}}});
  openGallery(5);
  ASSERT_TRUE(runUntil([&] { return gallery->dataSource()->packProvider().detailsForProductID(kOcean).has_value(); }));
  tapItem({4, tapped});
  settle(0.5);
  ASSERT_TRUE(gallery->isPresentingPreviewViewController());
  EXPECT_FALSE(gallery->previewViewController()->selectable());
  gallery->previewViewController()->buyButton()->tapReceived();
  ASSERT_TRUE(runUntil([&] { return isInstalled(kOcean) && gallery->previewViewController()->selectable(); }));
  settle(0.1);
  const auto panel = gallery->previewViewController();
  EXPECT_TRUE(gallery->isPresentingPreviewViewController());
  EXPECT_EQ(panel->productID(), kOcean);
  EXPECT_EQ(panel->currentIndex(), expected);
  EXPECT_EQ(gallery->lastSelectedCellIndexPath(), (IndexPath{4, expected}));
  EXPECT_EQ(grid().indexPathsForSelectedItems(), (std::vector<IndexPath>{{4, expected}}));
}

// Coral is in both lists; Sand is gone and the page is clamped to the last one.
INSTANTIATE_TEST_SUITE_P(ByName, PanelAfterInstall, ::testing::Values(std::pair{1, 0}, std::pair{2, 1}));

TEST_F(GalleryWithStore, ASectionInsertedDuringAnInstallLeavesEverythingOnItsPack) {
  serveCatalogue({{kOcean, 20, {"Coral", "Reef"}}});
  store().server().setFault("/themes/packs/" + kOcean + ".zip", {orvalastore::FaultKind::Stall});
  OrvalaSharedSettingsManager settings;
  settings.setTheme("Dark");
  settings.setThemePack(builtIns()[3]);
  openGallery(5);
  ASSERT_TRUE(runUntil([&] { return gallery->dataSource()->packProvider().detailsForProductID(kOcean).has_value(); }));
  EXPECT_EQ(gallery->lastSetThemeCellIndexPath(), (IndexPath{3, 0}));
  tapItem({4, 1});
  settle(0.5);
  ASSERT_TRUE(gallery->dataSource()->installThemePack(kOcean));
  // Another pack appears in the shared container and is found while the download runs: its
  // tag puts it first, so every other section moves down by one.
  testing::writeThemePack(themePacksDirectory() / "com.test.First",
                          testing::themePackDescription("com.test.First", 1, {{"Plain", "Plain"}}));
  gallery->dataSource()->setLocalDataSourceIsDirty(true);
  ASSERT_TRUE(runUntil([&] { return grid().numberOfSections() == 6; }));
  EXPECT_EQ(sectionOf(kOcean), 5);
  EXPECT_EQ(gallery->lastSelectedCellIndexPath(), (IndexPath{5, 1}));
  EXPECT_EQ(grid().indexPathsForSelectedItems(), (std::vector<IndexPath>{{5, 1}}));
  EXPECT_EQ(gallery->lastSetThemeCellIndexPath(), (IndexPath{4, 0}));
  EXPECT_EQ(gallery->currentlyPresentingPreviewSection(), 5);
  // Progress reaches the pack's own header and the panel, wherever the headers are now.
  const auto panel = gallery->previewViewController();
  EXPECT_EQ(panel->productID(), kOcean);
  EXPECT_EQ(panel->currentIndex(), 1);
  gallery->dataSource()->downloadProgress(kOcean, 0.5f);
  expectHeadersMatchTheirSections();
  EXPECT_EQ(panel->buyButton()->currentButtonState(), BuyButtonState::Downloading(0.5f));
  grid().setContentOffset({0, 0});
  window->layoutForDrawing();
  gallery->dataSource()->downloadProgress(kOcean, 0.6f);
  expectHeadersMatchTheirSections();
  // A tile of the moved pack turns the panel; it is not taken for another pack.
  tapItem({5, 0});
  EXPECT_EQ(gallery->previewViewController(), panel);
  EXPECT_EQ(panel->currentIndex(), 0);
  tapItem({5, 1});
  // The install ends: the tapped tile's theme, of the moved pack, is the theme in use.
  store().server().clearFaults();
  store().server().releaseStalled();
  ASSERT_TRUE(runUntil([&] { return isInstalled(kOcean) && gallery->previewViewController()->selectable(); }));
  EXPECT_EQ(settings.theme(), "Reef");
  EXPECT_EQ(settings.themePack(), kOcean);
  settle(0.1);
  window->layoutForDrawing();
  EXPECT_EQ(gallery->lastSetThemeCellIndexPath(), (IndexPath{5, 1}));
}

TEST_F(GalleryWithStore, AnInstallGoesOnWhenTheGalleryClosesAndAReopenedGalleryShowsIt) {
  serveCatalogue({{kOcean, 20, {"Coral", "Reef"}}});
  const std::string archive = "/themes/packs/" + kOcean + ".zip";
  orvalastore::Fault halfway{orvalastore::FaultKind::Pause};
  halfway.pauseFractions = {0.5};
  halfway.pauseSeconds = 600;
  store().server().setFault(archive, halfway);
  auto downloading = [&] {
    return gallery->dataSource()->allThemePacksList().count(kOcean) &&
           pack(kOcean)->state().kind == ThemePackState::Kind::Downloading && pack(kOcean)->state().fraction >= 0.5f;
  };
  openGallery(5);
  ASSERT_TRUE(runUntil([&] { return gallery->dataSource()->packProvider().detailsForProductID(kOcean).has_value(); }));
  ASSERT_TRUE(gallery->dataSource()->installThemePack(kOcean));
  ASSERT_TRUE(runUntil(downloading));

  // Back, and the gallery opened again: the install is shown where it is, and a tap on the
  // pack's button starts nothing.
  closeGallery();
  openGallery(5);
  ASSERT_TRUE(runUntil(downloading));
  window->layoutForDrawing();
  expectHeadersMatchTheirSections();
  EXPECT_EQ(gallery->headerViewMap().at(kOcean).lock()->buyButton()->currentButtonState().kind,
            BuyButtonState::Kind::Downloading);
  EXPECT_FALSE(gallery->dataSource()->installThemePack(kOcean));

  // Back again, and the archive arrives while no gallery is open: the pack is installed.
  closeGallery();
  store().server().clearFaults();
  store().server().releaseStalled();
  ASSERT_TRUE(runUntil([&] { return readMatchingThemePackDescription(themePacksDirectory() / kOcean).has_value(); }));
  EXPECT_EQ(requestsFor(archive), 1u);
  openGallery(5);
  ASSERT_TRUE(runUntil([&] { return isInstalled(kOcean); }));
  EXPECT_TRUE(gallery->dataSource()->installedThemePacks().count(kOcean));
}

TEST_F(GalleryWithStore, TheEndOfAnotherPacksInstallChangesNoSetting) {
  serveCatalogue({{kOcean, 20, {"Coral", "Reef"}}, {"com.test.Forest", 21, {"Moss"}}});
  OrvalaSharedSettingsManager settings;
  settings.setTheme("Dark");
  settings.setThemePack(builtIns()[0]);
  openGallery(6);
  ASSERT_TRUE(runUntil([&] { return gallery->dataSource()->packProvider().detailsForProductID(kOcean).has_value(); }));
  tapItem({4, 0});
  ASSERT_TRUE(gallery->dataSource()->installThemePack("com.test.Forest"));
  ASSERT_TRUE(runUntil([&] { return isInstalled("com.test.Forest"); }));
  EXPECT_EQ(settings.theme(), "Dark");
  EXPECT_EQ(settings.themePack(), builtIns()[0]);
}

}  // namespace
}  // namespace orvala
