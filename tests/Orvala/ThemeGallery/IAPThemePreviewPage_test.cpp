// The preview panel on the virtual clock: paging through a pack's themes (wrapping at both
// ends), what a swipe tells the gallery, which page shows the keyboard's current theme,
// selecting by a tap on the preview or on the toggle, the install button for packs that are not
// installed, closing with a swipe down, and its layout (constraints made once).
#include "Orvala/ThemeGallery/IAPThemePreviewPageViewController.h"

#include <gtest/gtest.h>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "Orvala/ThemeGallery/support/PreviewTestSupport.h"
#include "Platform/ui/support/TouchScript.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;
using testing::MemoryThemePack;

struct RecordingDelegate : SelectedThemeDelegate {
  void selectedThemeChanged(int index) override { indexes.push_back(index); }
  std::vector<int> indexes;
};

class PreviewPageTest : public testing::StoreTest {
 protected:
  void TearDown() override {
    window.reset();
    controller.reset();
    clock.reset();
    testing::StoreTest::TearDown();
  }
  // Opens the panel for `pack` at `index`, as the gallery does.
  void open(const std::shared_ptr<ThemePack>& pack, int index) {
    window.reset();
    controller.reset();
    clock.reset();  // one virtual clock at a time: each restores the one before it
    clock = std::make_unique<platform::testing::TouchClock>();
    window = std::make_shared<platform::Window>(platform::Rect(0, 0, 320, 300));
    controller = std::make_shared<IAPThemePreviewPageViewController>();
    controller->configureWithThemePack(*pack);
    controller->setSelectCallback(
        [this](const std::string& theme, const std::string& pack) { selections.push_back(theme + "@" + pack); });
    controller->setDismissCallback([this] { ++dismissals; });
    controller->setDelegate(delegate);
    controller->setCurrentIndex(index);
    window->setRootViewController(controller);
    window->layoutIfNeeded();
    clock->runTo(1);
  }
  // A slow sideways drag across the pages by `distance` points (negative: to the left); more
  // than half the page's width turns the page.
  void drag(double at, platform::Float distance) {
    std::vector<platform::testing::TouchStep> steps{{at, 1, TouchPhase::Began, {160, 150}}};
    for (int i = 1; i <= 5; ++i) steps.push_back({at + i * 0.1, 1, TouchPhase::Moved, {160 + distance * i / 5, 150}});
    steps.push_back({at + 0.8, 1, TouchPhase::Ended, {160 + distance, 150}});
    clock->play(*window, steps);
    clock->runTo(at + 2);
  }
  std::string title() const { return controller->titleLabel()->text(); }
  int shownPage() const {
    auto vcs = controller->pageViewController()->viewControllers();
    return vcs.empty() ? -1 : static_cast<IAPThemePreviewContentViewController&>(*vcs.back()).pageIndex();
  }

  std::unique_ptr<platform::testing::TouchClock> clock;
  std::shared_ptr<platform::Window> window;
  std::shared_ptr<IAPThemePreviewPageViewController> controller;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::vector<std::string> selections;
  int dismissals = 0;
  OrvalaSharedSettingsManager settings;
};

TEST_F(PreviewPageTest, SwipesPageThroughTheThemesAndWrapAtBothEnds) {
  open(MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon", "Dusk"}), 2);
  EXPECT_EQ(title(), "Dusk Theme");
  drag(1, -200);  // to the left: the next page, after the last the first
  EXPECT_EQ(controller->currentIndex(), 0);
  EXPECT_EQ(shownPage(), 0);
  EXPECT_EQ(title(), "Dawn Theme");
  drag(4, 200);  // to the right: before the first, the last
  EXPECT_EQ(controller->currentIndex(), 2);
  EXPECT_EQ(title(), "Dusk Theme");
  EXPECT_EQ(delegate->indexes, (std::vector<int>{0, 2}));
  EXPECT_EQ(controller->pageViewController()->pageControl()->numberOfPages(), 3);
  EXPECT_EQ(controller->currentThemePreviewContentVC()->pageIndex(), 2);
  // A drag let go near where it began settles back: nothing changes, nobody is told.
  drag(7, -30);
  EXPECT_EQ(controller->currentIndex(), 2);
  EXPECT_EQ(title(), "Dusk Theme");
  EXPECT_EQ(delegate->indexes.size(), 2u);
}

TEST_F(PreviewPageTest, APackOfOneThemePagesToANewPageOfTheSameTheme) {
  open(MemoryThemePack::installed("com.test.Solo", {"Only"}), 0);
  auto first = controller->currentThemePreviewContentVC();
  drag(1, -200);
  EXPECT_EQ(controller->currentIndex(), 0);
  EXPECT_NE(controller->currentThemePreviewContentVC(), first);
  EXPECT_EQ(controller->pageViewController()->pageControl()->numberOfPages(), 1);
  EXPECT_EQ(delegate->indexes, (std::vector<int>{0}));
}

TEST_F(PreviewPageTest, TheGalleryMovesThePagerWithoutBeingTold) {
  open(MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon", "Dusk"}), 0);
  const auto& scroll = controller->pageViewController()->scrollView();
  // Which way the pages slide: the offset's change between two moments of the slide.
  auto slide = [&](double from) {
    clock->runTo(from);
    const platform::Float before = scroll->contentOffset().x;
    clock->runTo(from + 0.05);
    return scroll->contentOffset().x - before;
  };
  controller->setCurrentPageIndex(2);
  EXPECT_EQ(controller->currentIndex(), 2);
  EXPECT_EQ(title(), "Dusk Theme");
  EXPECT_GT(slide(1.05), 0);  // forwards: the new page comes in from the right
  clock->runTo(3);
  EXPECT_EQ(shownPage(), 2);
  controller->setCurrentPageIndex(1);
  EXPECT_LT(slide(3.05), 0);  // a smaller index: in reverse, from the left
  clock->runTo(5);
  EXPECT_EQ(shownPage(), 1);
  EXPECT_EQ(controller->currentThemePreviewContentVC()->pageIndex(), 1);
  EXPECT_TRUE(delegate->indexes.empty());
}

TEST_F(PreviewPageTest, ThePageOfTheKeyboardsThemeShowsSelected) {
  struct Case {
    const char* what;
    std::optional<std::string> theme;
    std::optional<std::string> pack;
    bool selected;
  } cases[] = {
      {"theme and pack match", "Noon", "com.test.Ocean", true},
      {"the same name in another pack", "Noon", "com.test.Other", false},
      {"no pack stored", "Noon", std::nullopt, false},
      {"another theme of the pack", "Dawn", "com.test.Ocean", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.theme) settings.setTheme(*c.theme);
    settings.setThemePack(c.pack);
    open(MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon", "Dusk"}), 1);
    EXPECT_EQ(controller->selectButton()->selected(), c.selected);
    EXPECT_EQ(controller->currentThemePreviewContentVC()->selected(), c.selected);
    EXPECT_FALSE(controller->selectButton()->isHidden());
    EXPECT_TRUE(controller->buyButton()->isHidden());
  }
}

TEST_F(PreviewPageTest, ATapOnThePreviewOrTheToggleSelectsTheTheme) {
  open(MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon"}), 1);
  ASSERT_FALSE(controller->selectButton()->selected());
  testing::tapAt(*window, {160, 150});
  EXPECT_EQ(selections, (std::vector<std::string>{"Noon@com.test.Ocean"}));
  EXPECT_TRUE(controller->currentThemePreviewContentVC()->selected());
  EXPECT_TRUE(controller->selectButton()->selected());
  // Again on the selected theme: told again.
  clock->runTo(2);
  testing::tapAt(*window, {160, 150});
  EXPECT_EQ(selections.size(), 2u);

  // The toggle of a page not selected: the page is marked, the gallery told, the toggle marked.
  drag(3, -200);
  ASSERT_EQ(controller->currentIndex(), 0);
  ASSERT_FALSE(controller->selectButton()->selected());
  const platform::Rect toggle = controller->selectButton()->frame();
  clock->runTo(6);
  testing::tapAt(*window, {toggle.origin.x + toggle.size.width / 2, toggle.origin.y + toggle.size.height / 2});
  EXPECT_EQ(selections.back(), "Dawn@com.test.Ocean");
  EXPECT_TRUE(controller->currentThemePreviewContentVC()->selected());
  EXPECT_TRUE(controller->selectButton()->selected());
  EXPECT_EQ(dismissals, 0);
}

TEST_F(PreviewPageTest, APackNotInstalledOffersItsInstallButtonAndTapsSelectNothing) {
  for (auto state : {ThemePackState::Available(), ThemePackState::Downloading(0.4f)}) {
    auto pack = MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon"});
    pack->setState(state);
    open(pack, 0);
    EXPECT_FALSE(controller->selectable());
    EXPECT_FALSE(controller->buyButton()->isHidden());
    EXPECT_TRUE(controller->selectButton()->isHidden());
    EXPECT_EQ(controller->buyButton()->forcedButtonColour(), platform::Color::fromRGBA(1, 1, 1, 1));
    testing::tapAt(*window, {160, 150});
    EXPECT_TRUE(selections.empty());
  }
  EXPECT_EQ(controller->buyButton()->currentButtonState(), BuyButtonState::Downloading(0.4f));
}

TEST_F(PreviewPageTest, ASwipeDownAnywhereClosesButATapOnTheTitleRowDoesNothing) {
  open(MemoryThemePack::installed("com.test.Ocean", {"Dawn", "Noon"}), 0);
  testing::tapAt(*window, {30, 20});
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(dismissals, 0);
  for (Point from : {Point{160, 10}, Point{160, 120}}) {
    clock->play(*window, {{2 + from.y / 100, 1, TouchPhase::Began, from},
                          {2.05 + from.y / 100, 1, TouchPhase::Moved, {from.x, from.y + 40}},
                          {2.1 + from.y / 100, 1, TouchPhase::Moved, {from.x, from.y + 90}},
                          {2.15 + from.y / 100, 1, TouchPhase::Ended, {from.x, from.y + 100}}});
  }
  EXPECT_EQ(dismissals, 2);
  EXPECT_EQ(controller->currentIndex(), 0);
}

TEST_F(PreviewPageTest, ThePagesMarkIsOneVeilShownWithAFadeAndHiddenAtOnce) {
  auto page = std::make_shared<IAPThemePreviewContentViewController>();
  EXPECT_FALSE(page->isViewLoaded());
  page->setSelected(true);  // before the view: it is loaded to carry the mark
  EXPECT_TRUE(page->isViewLoaded());
  EXPECT_TRUE(page->shouldAnimate());
  ASSERT_TRUE(page->selectionIndicator());
  const auto veil = page->selectionIndicator();
  page->setSelected(true);
  EXPECT_EQ(page->selectionIndicator(), veil);
  EXPECT_EQ(veil->subviews().size(), 1u);  // one checkmark
  EXPECT_EQ(veil->alpha(), 1);
  page->setSelected(false);
  EXPECT_EQ(veil->alpha(), 0);
  EXPECT_EQ(veil->layer()->presentationValues().opacity, 0);  // no fade out
}

TEST_F(PreviewPageTest, TheHeaderRowAndPagerAreLaidOutByConstraintsMadeOnce) {
  open(MemoryThemePack::installed("com.test.Ocean", {"Dawn"}), 0);
  const auto& root = controller->view();
  const size_t made = root->constraints().size();
  for (int pass = 0; pass < 3; ++pass) {
    controller->setNeedsUpdateConstraints();
    window->layoutIfNeeded();
  }
  EXPECT_EQ(root->constraints().size(), made);
  const platform::Rect pager = controller->pageViewController()->view()->frame();
  // The pager's top margin (8 points below its top) lies PREVIEW_HEADER_HEIGHT below the top.
  EXPECT_FLOAT_EQ(pager.origin.y + 8, PREVIEW_HEADER_HEIGHT);
  EXPECT_FLOAT_EQ(pager.origin.y + pager.size.height, 300);
  EXPECT_FLOAT_EQ(pager.size.width, 320);
  const platform::Rect toggle = controller->selectButton()->frame();
  EXPECT_FLOAT_EQ(toggle.origin.x + toggle.size.width, 312);
  EXPECT_FLOAT_EQ(toggle.origin.y + toggle.size.height, pager.origin.y - 8);
  const platform::Rect title = controller->titleLabel()->frame();
  EXPECT_FLOAT_EQ(title.origin.x, 8);
  const platform::Rect buy = controller->buyButton()->frame();
  EXPECT_FLOAT_EQ(title.origin.y + title.size.height / 2, buy.origin.y + buy.size.height / 2);
  EXPECT_EQ(controller->blurEffect()->frame(), root->bounds());
  EXPECT_EQ(root->subviews().front(), controller->blurEffect());
}

}  // namespace
}  // namespace orvala
