// The gallery with its installed packs: sections and headers, the checkmark of the theme in
// use, and the preview panel: opening, turning, replacing, closing, selecting a theme, swiping.
#include "Orvala/ThemeGallery/IAPViewController.h"

#include <gtest/gtest.h>

#include "Orvala/ThemeGallery/IAPHeaderView.h"
#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/support/GalleryTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/controls/Label.h"

namespace orvala {
namespace {

using platform::IndexPath;

// Opens a gallery of four packs for each test, acts on it through grid taps or calls on the panel,
// and lets settle carry the animations forward before reading the result. Two marks on the tiles
// are kept apart: the grid's selection follows the theme shown in the panel, while the checkmark
// follows the theme and pack stored in the shared settings. Tests that depend on stored settings
// write them before openGallery. Several checks are made before settle on purpose, because they
// separate what changes at once from what waits for an animation.
class GalleryScreen : public testing::GalleryTest {
 protected:
  // The tiles that show the checkmark, among those on screen.
  std::vector<IndexPath> checkmarked() {
    std::vector<IndexPath> found;
    for (const IndexPath& at : grid().indexPathsForVisibleItems()) {
      auto cell = tile(at);
      // A mark that was detached and a mark that was only hidden both count as absent, so the
      // tests do not depend on how a cell removes it.
      if (cell && cell->checkmarkView()->superview() && !cell->checkmarkView()->isHidden()) found.push_back(at);
    }
    return found;
  }
  // Read before a panel opens and compared as a difference, so no test relies on the inset the
  // grid starts with.
  platform::Float insetBottom() { return grid().contentInset().bottom; }
};

TEST_F(GalleryScreen, ThePacksAreSectionsInTagOrderWithTheirTitles) {
  openGallery(4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(grid().numberOfItemsInSection(s), 2) << s;
    EXPECT_EQ(gallery->dataSource()->allThemePacks()[size_t(s)]->productID(), builtIns()[size_t(s)]);
  }
  // The map holds headers weakly, so lock() gives null once the view is gone, and at() throws if
  // the pack has no entry.
  const auto header = gallery->headerViewMap().at(builtIns()[0]).lock();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->title()->text(), "Pack " + builtIns()[0]);
  EXPECT_EQ(header->productID(), builtIns()[0]);
  // Installed tiles, in theme order, with their packs' pictures.
  auto first = tile({0, 0});
  ASSERT_TRUE(std::dynamic_pointer_cast<IAPInstalledThemeCell>(first));
  EXPECT_EQ(first->representedTheme().lock()->themeName(), "Dark");
  ASSERT_TRUE(first->themeImage());
  EXPECT_GT(first->themeImage()->pixelWidth(), 1u);
}

TEST_F(GalleryScreen, OnlyTheThemeWhoseNameAndPackMatchTheSettingsIsCheckmarked) {
  struct Case {
    const char* what;
    std::string theme;
    std::optional<std::string> pack;
    std::vector<IndexPath> expected;
  } cases[] = {
      {"name and pack", "Dark", builtIns()[1], {{1, 0}}},
      {"another pack of the same name", "Light", builtIns()[2], {{2, 1}}},
      {"no pack stored", "Dark", std::nullopt, {}},
      {"a pack that is not listed", "Dark", "com.example.gone", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrvalaSharedSettingsManager settings;
    // Clears the pack left by the previous case; otherwise the case with no pack could still find
    // builtIns()[2] and expect nothing for the wrong reason.
    settings.sharedDefaults()->removeObject("themePack");
    settings.setTheme(c.theme);
    if (c.pack) settings.setThemePack(c.pack);
    openGallery(4);
    EXPECT_EQ(checkmarked(), c.expected);
    // The remembered path must agree with the visible mark: {2, 1} for "Light" in the third pack,
    // and no value at all when nothing matches.
    EXPECT_EQ(gallery->lastSetThemeCellIndexPath(), c.expected.empty() ? std::nullopt : std::optional(c.expected[0]));
    closeGallery();
  }
}

TEST_F(GalleryScreen, ATapOpensThePanelSlidingUpWithRoomBelowTheGrid) {
  openGallery(4);
  const platform::Float inset = insetBottom();
  tapItem({2, 1});
  const auto panel = gallery->previewViewController();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(gallery->isPresentingPreviewViewController());
  EXPECT_EQ(panel->productID(), builtIns()[2]);
  EXPECT_EQ(panel->currentIndex(), 1);
  EXPECT_EQ(panel->parentViewController(), gallery.get());
  EXPECT_EQ(insetBottom(), inset + IAPViewController::bottomInsetOffset);
  // Full width along the bottom: a 16:10 preview with the title row and the page dots.
  const platform::Rect view = gallery->view()->frame();
  // The sum is rounded up to a whole point: a width of 375 gives 234.375 + 50 + 40 = 324.375, so
  // 325.
  const platform::Float height = std::ceil(view.size.width / 320 * 200 + 50 + 40);
  // Checked before any settle: the view's frame holds the resting place from the start, and only
  // the presentation values travel.
  EXPECT_EQ(panel->view()->frame(), platform::Rect(0, view.size.height - height, view.size.width, height));
  settle(0.1);
  // The layer's position is its middle, so half the height is taken off to get the top edge as
  // drawn at this moment.
  const platform::Float shownY = panel->view()->layer()->presentationValues().position.y - height / 2;
  EXPECT_GT(shownY, view.size.height - height);
  EXPECT_LT(shownY, view.size.height);
  settle(0.5);
  EXPECT_EQ(panel->view()->layer()->presentationValues().position.y - height / 2, view.size.height - height);
  // The tapped pack's header has come to the top of the grid, 8 points below its edge.
  const auto header =
      grid().layoutAttributesForSupplementaryElementOfKind(platform::CollectionElementKindSectionHeader, {2, 0});
  // The header's frame is in content coordinates; taking off the scroll offset gives its distance
  // from the grid's top, for example 500 - 492 = 8.
  EXPECT_EQ(header->frame.origin.y - grid().contentOffset().y, 8);
  EXPECT_EQ(grid().indexPathsForSelectedItems(), (std::vector<IndexPath>{{2, 1}}));
}

TEST_F(GalleryScreen, TilesOfThePanelsPackTurnItAndAnotherPackReplacesIt) {
  openGallery(4);
  const platform::Float inset = insetBottom();
  tapItem({0, 0});
  settle(0.5);
  const auto first = gallery->previewViewController();
  // The tile the panel shows cannot be tapped again.
  tapItem({0, 0});
  EXPECT_EQ(gallery->previewViewController(), first);
  EXPECT_EQ(grid().indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 0}}));
  tapItem({0, 1});
  settle(0.5);
  // The same pointer shows that the panel was turned to index 1 and not built anew.
  EXPECT_EQ(gallery->previewViewController(), first);
  EXPECT_EQ(first->currentIndex(), 1);
  EXPECT_EQ(gallery->lastSelectedCellIndexPath(), (IndexPath{0, 1}));
  tapItem({1, 0});
  const auto second = gallery->previewViewController();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->productID(), builtIns()[1]);
  // No settle comes after the tap, so the old panel must be detached at once, without a slide. The
  // test's own pointer keeps it alive for these checks.
  EXPECT_EQ(first->parentViewController(), nullptr);
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_EQ(second->view()->superview(), gallery->view());
  // Replacing a panel must not add the offset a second time, or the grid would gain more room with
  // every pack tapped.
  EXPECT_EQ(insetBottom(), inset + IAPViewController::bottomInsetOffset);
  EXPECT_EQ(gallery->currentlyPresentingPreviewSection(), 1);
}

TEST_F(GalleryScreen, TheCloseRequestSlidesThePanelOutThenGivesBackTheInset) {
  openGallery(4);
  const platform::Float inset = insetBottom();
  tapItem({1, 1});
  settle(0.5);
  const auto panel = gallery->previewViewController();
  panel->dismiss();
  // Closing goes in steps: the flag and the tile selection clear at once, the view leaves its
  // parent after the slide, and the inset comes back last.
  EXPECT_FALSE(gallery->isPresentingPreviewViewController());
  EXPECT_EQ(panel->view()->superview(), gallery->view());
  EXPECT_EQ(insetBottom(), inset + IAPViewController::bottomInsetOffset);
  EXPECT_TRUE(grid().indexPathsForSelectedItems().empty());
  EXPECT_FALSE(gallery->lastSelectedCellIndexPath());
  settle(0.25);
  EXPECT_EQ(panel->view()->superview(), nullptr);
  EXPECT_EQ(panel->parentViewController(), nullptr);
  settle(0.25);
  EXPECT_EQ(insetBottom(), inset);
  // Kept until the next panel is made.
  EXPECT_EQ(gallery->previewViewController(), panel);
  // The same tile opens a panel again because closing cleared its selection; while its panel is
  // open, a tap on it is ignored.
  tapItem({1, 1});
  EXPECT_TRUE(gallery->isPresentingPreviewViewController());
}

TEST_F(GalleryScreen, APanelOpenedWhileTheLastOneSlidesOutStays) {
  openGallery(4);
  tapItem({1, 1});
  settle(0.5);
  gallery->previewViewController()->dismiss();
  // Short enough that the first panel is still sliding out when the next tile is tapped.
  settle(0.05);
  tapItem({3, 0});
  const auto opened = gallery->previewViewController();
  // Long enough for the first panel's closing steps to finish, so one that wrongly acted on the
  // new panel would show below.
  settle(0.6);
  EXPECT_TRUE(gallery->isPresentingPreviewViewController());
  EXPECT_EQ(opened->view()->superview(), gallery->view());
  EXPECT_EQ(opened->parentViewController(), gallery.get());
}

TEST_F(GalleryScreen, SelectingInThePanelWritesBothSettingsAndMovesTheCheckmark) {
  OrvalaSharedSettingsManager settings;
  settings.setTheme("Dark");
  settings.setThemePack(builtIns()[0]);
  openGallery(4);
  EXPECT_EQ(checkmarked(), (std::vector<IndexPath>{{0, 0}}));
  tapItem({1, 1});
  settle(0.5);
  gallery->previewViewController()->tapOnPreview();
  EXPECT_EQ(settings.theme(), "Light");
  // Both values are needed because packs share theme names: "Light" with the old pack would put
  // the mark on {0, 1} instead of {1, 1}.
  EXPECT_EQ(settings.themePack(), builtIns()[1]);
  EXPECT_EQ(checkmarked(), (std::vector<IndexPath>{{1, 1}}));
  EXPECT_EQ(gallery->lastSetThemeCellIndexPath(), (IndexPath{1, 1}));
}

TEST_F(GalleryScreen, SwipingThePanelMovesTheTileSelectionNotTheCheckmark) {
  OrvalaSharedSettingsManager settings;
  settings.setTheme("Light");
  settings.setThemePack(builtIns()[2]);
  openGallery(4);
  tapItem({2, 1});
  settle(0.5);
  // Reports the new page directly, without a touch. Only the index is passed; the section comes
  // from the open panel, so 0 means {2, 0}.
  gallery->selectedThemeChanged(0);
  EXPECT_EQ(grid().indexPathsForSelectedItems(), (std::vector<IndexPath>{{2, 0}}));
  EXPECT_EQ(gallery->lastSelectedCellIndexPath(), (IndexPath{2, 0}));
  EXPECT_TRUE(tile({2, 0})->isSelected());
  EXPECT_FALSE(tile({2, 1})->isSelected());
  EXPECT_EQ(checkmarked(), (std::vector<IndexPath>{{2, 1}}));
  EXPECT_EQ(settings.theme(), "Light");
}

TEST_F(GalleryScreen, TheBackControlDismissesTheGallery) {
  openGallery(4);
  const auto navigation = window->rootViewController();
  auto host = std::make_shared<platform::ViewController>();
  // The navigation controller gives up its place as root so that the host can present it; the
  // local pointer keeps it alive in between.
  window->setRootViewController(host);
  settle(0.1);
  host->presentViewController(navigation, false);
  settle(0.5);
  // Without this check, a presentation that never happened would look like a successful dismissal
  // at the end.
  ASSERT_EQ(host->presentedViewController(), navigation);
  gallery->navigationItem().leftBarButtonItem()->performAction();
  settle(0.5);
  EXPECT_FALSE(host->presentedViewController());
}

}  // namespace
}  // namespace orvala
