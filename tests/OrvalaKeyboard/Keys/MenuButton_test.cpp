// The menu button's press paths: a quick tap, a long press choosing from the menu (at once or
// after enough travel), releases over no entry, cancelled presses, missing and refreshed entries,
// and the clicks of a touch-down. The menu here is a stand-in of fixed cells.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/MenuButton.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using platform::TouchPhase;
using platform::testing::TouchStep;
using Distance = MenuButton::MenuGestureRecognitionDistance;
using testing::playedClicks;

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Cancelled = TouchPhase::Cancelled;

// A row of 30-point cells over the key, one per entry, from the key's left edge to the right:
// the strip is 45 points high above the key and each cell spans the whole height.
struct StandInMenus {
  static constexpr double cell = 30;
  static constexpr double strip = 45;
  std::vector<MenuButtonMenuRequest> requests;
  std::vector<std::string> highlights;  // the entry under each point passed in ("-": none)

  MenuButtonMenuMaker maker() {
    return [this](const MenuButtonMenuRequest& request) {
      requests.push_back(request);
      const auto glyphs = request.glyphs;
      auto view = std::make_shared<platform::View>(Rect(request.frame.origin.x, request.frame.origin.y - strip,
                                                        cell * glyphs.size(), strip + request.frame.size.height));
      auto entryAt = [glyphs, view](Point p) -> std::optional<std::string> {
        if (p.y < 0 || p.y >= view->bounds().size.height || p.x < 0) return std::nullopt;
        const auto column = static_cast<std::size_t>(std::floor(p.x / cell));
        if (column >= glyphs.size()) return std::nullopt;
        return glyphs[column];
      };
      return MenuButtonMenu{view, [this, entryAt](Point p) { highlights.push_back(entryAt(p).value_or("-")); },
                            entryAt};
    };
  }
};

class MenuButtonTest : public testing::ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // The URL key's set-up: a quick tap types ".", the menu offers the endings.
    button = std::make_shared<AuxiliaryKeyboardMenuButton>(KeyboardControlType::URLMenu());
    button->setFrame(Rect(100, 120, 40, 40));
    button->setReceiver(receiver);
    button->setTouchUpAction(KeyboardAction::EnterText("."));
    button->setMenuItems(std::vector<std::string>{".com", ".org", ".edu", ".net"});
    button->setMenuMaker(menus.maker());
    button->setSelectionCallback([this](const std::optional<std::string>& entry) {
      selections.push_back(entry.value_or("(nothing)"));
      if (entry) receiver->handleKeyboardAction(KeyboardAction::EnterText(*entry));
    });
    window->addSubview(button);
  }
  void play(const std::vector<TouchStep>& steps) { clock.play(*window, steps); }

  StandInMenus menus;
  std::shared_ptr<MenuButton> button;
  std::vector<std::string> selections;
};

// Over the key: (120, 140). The second cell (".org") lies over x 130–160 of the window.
constexpr Point kKey{120, 140};
constexpr Point kOverOrg{145, 100};

TEST_F(MenuButtonTest, AQuickTapSendsTheTapActionOnceAndOpensNoMenu) {
  play({{0, 1, Began, kKey}, {0.2, 1, Ended, kKey}});
  clock.runTo(1);
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".EnterText(.)"});
  EXPECT_TRUE(selections.empty());
  EXPECT_TRUE(menus.requests.empty());
  EXPECT_EQ(button->menuView(), nullptr);
}

TEST_F(MenuButtonTest, ALongPressReleasedOverAnEntrySendsItAndTheMenuFadesOut) {
  button->setInitialIndex([] { return 2; });
  play({{0, 1, Began, kKey}});
  clock.runTo(0.249);
  EXPECT_EQ(button->menuView(), nullptr) << "not before the press duration";
  clock.runTo(0.25);
  auto menu = button->menuView();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->superview().get(), button.get());
  ASSERT_EQ(menus.requests.size(), 1u);
  EXPECT_EQ(menus.requests[0].frame, button->bounds());
  EXPECT_EQ(menus.requests[0].glyphs.size(), 4u);
  EXPECT_EQ(menus.requests[0].highlightIndex, 2);
  EXPECT_EQ(menus.requests[0].keyFrameInRoot, Rect(100, 120, 40, 40));
  EXPECT_EQ(menus.requests[0].rootBounds, window->bounds());
  EXPECT_EQ(menus.highlights, std::vector<std::string>{".com"}) << "with Default the finger chooses at once";

  play({{0.3, 1, Moved, kOverOrg}, {0.35, 1, Ended, kOverOrg}});
  EXPECT_EQ(selections, std::vector<std::string>{".org"});
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".EnterText(.org)"}) << "and not the tap's \".\"";
  EXPECT_EQ(button->menuView(), nullptr);
  clock.runTo(0.4);
  EXPECT_GT(menu->layer()->presentationValues().opacity, 0.0) << "fading";
  EXPECT_EQ(menu->superview().get(), button.get());
  clock.runTo(0.46);
  EXPECT_EQ(menu->superview(), nullptr) << "removed once the 0.1 s fade has completed";
  EXPECT_FALSE(button->hasMovedMinimumDistance());
}

TEST_F(MenuButtonTest, ReleasesOverNoEntryAndCancelledPressesSendNothing) {
  const std::vector<std::pair<const char*, std::vector<TouchStep>>> presses = {
      {"released above the key, right of every entry",
       {{0, 1, Began, kKey}, {0.3, 1, Moved, {260, 90}}, {0.35, 1, Ended, {260, 90}}}},
      {"released far above the menu", {{0, 1, Began, kKey}, {0.3, 1, Moved, {120, 20}}, {0.35, 1, Ended, {120, 20}}}},
      {"cancelled by the platform", {{0, 1, Began, kKey}, {0.3, 1, Moved, kOverOrg}, {0.35, 1, Cancelled, kOverOrg}}},
  };
  double start = 0;
  for (const auto& [name, steps] : presses) {
    SCOPED_TRACE(name);
    std::vector<TouchStep> shifted = steps;
    for (TouchStep& step : shifted) step.time += start;
    play(shifted);
    EXPECT_NE(menus.requests.size(), 0u) << "a menu was open";
    EXPECT_TRUE(selections.empty());
    EXPECT_TRUE(receiver->descriptions.empty());
    EXPECT_EQ(button->menuView(), nullptr);
    start += 1;
  }
}

TEST_F(MenuButtonTest, WithLongTheFingerChoosesOnlyAfterMovingMoreThan25Points) {
  // The globe key's set-up: 0.2 s and Long.
  button->setMinimumPressDuration(0.2);
  button->setRecognitionDistance(Distance::Long);
  EXPECT_EQ(button->longPressGestureRecognizer()->minimumPressDuration(), 0.2);
  button->setMenuItems(std::vector<std::string>{"en_US", "fr_FR", "\U0001F603"});

  play({{0, 1, Began, kKey}});
  clock.runTo(0.2);
  ASSERT_NE(button->menuView(), nullptr) << "opens after 0.2 s";
  EXPECT_TRUE(menus.highlights.empty()) << "with Long the finger does not choose yet";
  // Exactly 25 points up: not far enough.
  play({{0.3, 1, Moved, {120, 115}}, {0.35, 1, Ended, {120, 115}}});
  EXPECT_EQ(selections, std::vector<std::string>{"(nothing)"});
  EXPECT_TRUE(menus.highlights.empty());

  selections.clear();
  play({{1, 1, Began, kKey}});
  clock.runTo(1.2);
  // 26 points to the right and up to the third cell (the emoji), then released there.
  play({{1.3, 1, Moved, {146, 140}}, {1.35, 1, Moved, {175, 100}}, {1.4, 1, Ended, {175, 100}}});
  EXPECT_EQ(selections, std::vector<std::string>{"\U0001F603"});
  EXPECT_EQ(menus.highlights, (std::vector<std::string>{"fr_FR", "\U0001F603", "\U0001F603"}));
}

TEST_F(MenuButtonTest, WithoutMenuItemsTheCallbackHearsNothingAtRecognition) {
  button->setMenuItems(std::nullopt);
  play({{0, 1, Began, kKey}});
  clock.runTo(0.25);
  EXPECT_EQ(selections, std::vector<std::string>{"(nothing)"}) << "before the finger lifts";
  EXPECT_TRUE(menus.requests.empty());
  play({{0.3, 1, Ended, kKey}});
  EXPECT_EQ(selections.size(), 1u);
  EXPECT_TRUE(receiver->descriptions.empty()) << "the recognised press cancelled the tap";
}

TEST_F(MenuButtonTest, MaxMenuLengthKeepsTheFirstEntriesWhenPositive) {
  const std::vector<std::pair<int, std::size_t>> rows = {{3, 3}, {4, 4}, {5, 4}, {0, 4}, {-1, 4}};
  double t = 0;
  for (const auto& [length, shown] : rows) {
    button->setMaxMenuLength(length);
    play({{t, 1, Began, kKey}});
    clock.runTo(t + 0.25);
    ASSERT_FALSE(menus.requests.empty());
    EXPECT_EQ(menus.requests.back().glyphs.size(), shown) << length;
    play({{t + 0.3, 1, Ended, kKey}});
    t += 1;
  }
  EXPECT_EQ(menus.requests.back().glyphs.front(), ".com");
}

TEST_F(MenuButtonTest, RefreshedEntriesOpenTheMenuWhenTheyArriveDuringThePress) {
  int refreshes = 0;
  button->setMenuRefresher([&] { ++refreshes; });
  play({{0, 1, Began, kKey}});
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(button->isWaitingForMenuRefresh());
  EXPECT_FALSE(button->menuItems()) << "the old entries are dropped at touch-down";
  clock.runTo(0.25);
  EXPECT_EQ(button->menuView(), nullptr) << "recognised while waiting";
  button->updateMenuItems(std::vector<std::string>{"!", "?"});
  ASSERT_NE(button->menuView(), nullptr) << "opens as the entries arrive";
  EXPECT_EQ(menus.requests.back().glyphs, (std::vector<std::string>{"!", "?"}));
  play({{0.3, 1, Moved, kOverOrg}, {0.35, 1, Ended, kOverOrg}});
  EXPECT_EQ(selections, std::vector<std::string>{"?"});

  // Entries that come after the press has ended are dropped.
  play({{1, 1, Began, kKey}});
  clock.runTo(1.25);
  play({{1.3, 1, Ended, kKey}});
  button->updateMenuItems(std::vector<std::string>{"late"});
  EXPECT_FALSE(button->menuItems());
  EXPECT_EQ(menus.requests.size(), 1u);
}

TEST_F(MenuButtonTest, EveryTouchDownClicksOnceMoreThanAPlainButtonWould) {
  play({{0, 1, Began, kKey}});
  EXPECT_EQ(playedClicks(), (std::vector<std::string>{"click-alt.caf", "click-alt.caf"}));
  play({{0.1, 1, Ended, kKey}});
  platform::clearPlayedSounds();
  button->setPlaysSound(false);
  play({{1, 1, Began, kKey}, {1.1, 1, Ended, kKey}});
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-alt.caf"}) << "a menu key clicks whatever playsSound says";
}

TEST(MenuGestureRecognitionDistanceTest, RawValuesAreZeroAnd25) {
  EXPECT_EQ(MenuButton::rawValue(Distance::Default), 0);
  EXPECT_EQ(MenuButton::rawValue(Distance::Long), 25);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(0), Distance::Default);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(25), Distance::Long);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(24.5), std::nullopt);
}

}  // namespace
}  // namespace orvala
