// The menu button's press paths: a quick tap, a long press choosing from the menu (at once or
// after enough travel), releases over no entry, cancelled presses, missing and refreshed entries,
// and the clicks of a touch-down.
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

// Whether the menu's cell of `entry` is shown highlighted.
bool highlighted(const MenuView& menu, const std::string& entry) {
  for (const auto& cell : menu.peripheralsInView()) {
    if (cell->glyph() == entry) return cell->labelHighlighted();
  }
  // An entry without a cell also counts as not highlighted, so a false result alone does not prove
  // that the cell is there.
  return false;
}

// Two records are kept apart: selections holds what the selection callback heard, and
// receiver->descriptions the actions that were sent. Comparing both shows whether a press took the
// tap path or the menu path.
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
    // The callback may be called without an entry, which is recorded as "(nothing)" and sends no
    // action. For a chosen entry it is this callback that sends the text, so an action such as
    // .EnterText(.org) appears only if the callback ran.
    button->setSelectionCallback([this](const std::optional<std::string>& entry) {
      selections.push_back(entry.value_or("(nothing)"));
      if (entry) receiver->handleKeyboardAction(KeyboardAction::EnterText(*entry));
    });
    window->addSubview(button);
  }
  void play(const std::vector<TouchStep>& steps) { clock.play(*window, steps); }

  std::shared_ptr<MenuButton> button;
  std::vector<std::string> selections;
};

// Over the key: (120, 140). The menu opens above it to the right: its cells, 50 points wide
// and overlapping by half a point, start at x 95.5 of the window and reach from y 75 to 160.
constexpr Point kKey{120, 140};
// The cells start at x 95.5, 145, 194.5 and 244, each 49.5 after the one before, so x 170 is the
// middle of the second cell. The key's own point, x 120 and y 140, already lies over the first
// cell.
constexpr Point kOverOrg{170, 100};

TEST_F(MenuButtonTest, AQuickTapSendsTheTapActionOnceAndOpensNoMenu) {
  play({{0, 1, Began, kKey}, {0.2, 1, Ended, kKey}});
  // Running well past the press duration shows that the lift at 0.2 s stopped the long press, and
  // that no menu opens late.
  clock.runTo(1);
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".EnterText(.)"});
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(button->menuView(), nullptr);
}

TEST_F(MenuButtonTest, ALongPressReleasedOverAnEntrySendsItAndTheMenuFadesOut) {
  // The index is handed on to the menu, but it does not decide the highlight here: the finger
  // rests over the first cell, so ".com" is lit and not the third entry.
  button->setInitialIndex([] { return 2; });
  play({{0, 1, Began, kKey}});
  clock.runTo(0.249);
  EXPECT_EQ(button->menuView(), nullptr) << "not before the press duration";
  clock.runTo(0.25);
  // The test keeps its own pointer, because the button lets go of the menu at the lift while the
  // view is still fading out.
  auto menu = button->menuView();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->superview().get(), button.get());
  EXPECT_EQ(menu->glyphs(), (std::vector<std::string>{".com", ".org", ".edu", ".net"}));
  EXPECT_EQ(menu->initialHighlightIndex(), 2);
  EXPECT_EQ(menu->menuPosition(), MenuView::MenuPosition::TopRight);
  // The frame is relative to the button at (100, 120), so in the window the menu reaches from x 95
  // to 295 and from y 75 to 160, covering the key as well.
  EXPECT_EQ(menu->frame(), Rect(-5, -45, 200, 85)) << "grown from the button's bounds";
  EXPECT_TRUE(highlighted(*menu, ".com")) << "with Default the finger chooses at once";
  EXPECT_FALSE(highlighted(*menu, ".org"));

  play({{0.3, 1, Moved, kOverOrg}, {0.35, 1, Ended, kOverOrg}});
  EXPECT_EQ(selections, std::vector<std::string>{".org"});
  EXPECT_EQ(receiver->descriptions, std::vector<std::string>{".EnterText(.org)"}) << "and not the tap's \".\"";
  EXPECT_EQ(button->menuView(), nullptr);
  // The fade starts at the lift, at 0.35 s, and takes 0.1 s: at 0.4 s it is half way and at 0.46 s
  // it has just ended. Until then the menu stays a subview of the button.
  clock.runTo(0.4);
  EXPECT_GT(menu->layer()->presentationValues().opacity, 0.0) << "fading";
  EXPECT_EQ(menu->superview().get(), button.get());
  clock.runTo(0.46);
  EXPECT_EQ(menu->superview(), nullptr) << "removed once the 0.1 s fade has completed";
  EXPECT_FALSE(button->hasMovedMinimumDistance());
}

TEST_F(MenuButtonTest, ReleasesOverNoEntryAndCancelledPressesSendNothing) {
  // The cells end at x 294 and begin at y 75, so (300, 90) is just right of the last one and (120,
  // 20) is well above them all. The cancelled press does end over an entry, which must not count.
  const std::vector<std::pair<const char*, std::vector<TouchStep>>> presses = {
      {"released above the key, right of every entry",
       {{0, 1, Began, kKey}, {0.3, 1, Moved, {300, 90}}, {0.35, 1, Ended, {300, 90}}}},
      {"released far above the menu", {{0, 1, Began, kKey}, {0.3, 1, Moved, {120, 20}}, {0.35, 1, Ended, {120, 20}}}},
      {"cancelled by the platform", {{0, 1, Began, kKey}, {0.3, 1, Moved, kOverOrg}, {0.35, 1, Cancelled, kOverOrg}}},
  };
  double start = 0;
  for (const auto& [name, steps] : presses) {
    SCOPED_TRACE(name);
    std::vector<TouchStep> shifted = steps;
    // The table's times start at zero for every press, so a copy is shifted to follow the previous
    // press on the shared clock.
    for (TouchStep& step : shifted) step.time += start;
    play(shifted);
    // The callback is not called at all here, not even without an entry, unlike a Long press whose
    // finger has not travelled far enough.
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
  clock.runTo(0.199);
  EXPECT_EQ(button->menuView(), nullptr);
  clock.runTo(0.2);
  ASSERT_NE(button->menuView(), nullptr) << "opens after 0.2 s";
  EXPECT_FALSE(button->hasMovedMinimumDistance()) << "with Long the finger does not choose yet";
  // Exactly 25 points up: not far enough.
  play({{0.3, 1, Moved, {120, 115}}, {0.35, 1, Ended, {120, 115}}});
  // The finger was over the first cell, yet nothing is chosen: the travel from y 140 to 115 is
  // exactly 25, and it must be more. The callback is still called, without an entry.
  EXPECT_EQ(selections, std::vector<std::string>{"(nothing)"});

  selections.clear();
  play({{1, 1, Began, kKey}});
  clock.runTo(1.2);
  // Kept so that the highlights can still be read after the lift, when the button no longer has
  // the menu.
  auto menu = button->menuView();
  ASSERT_NE(menu, nullptr);
  // 26 points to the right: the finger now chooses, over the second cell.
  play({{1.3, 1, Moved, {146, 140}}});
  EXPECT_TRUE(button->hasMovedMinimumDistance());
  EXPECT_TRUE(highlighted(*menu, "fr_FR"));
  // Then up to the third cell (the emoji) and released there.
  play({{1.35, 1, Moved, {220, 100}}, {1.4, 1, Ended, {220, 100}}});
  EXPECT_FALSE(highlighted(*menu, "fr_FR"));
  EXPECT_TRUE(highlighted(*menu, "\U0001F603"));
  EXPECT_EQ(selections, std::vector<std::string>{"\U0001F603"});
}

// Without entries there is no menu to wait for, so the callback is called as soon as the press is
// recognised. The lift must not call it a second time, and the tap action is not sent either.
TEST_F(MenuButtonTest, WithoutMenuItemsTheCallbackHearsNothingAtRecognition) {
  button->setMenuItems(std::nullopt);
  play({{0, 1, Began, kKey}});
  clock.runTo(0.25);
  EXPECT_EQ(selections, std::vector<std::string>{"(nothing)"}) << "before the finger lifts";
  EXPECT_EQ(button->menuView(), nullptr);
  play({{0.3, 1, Ended, kKey}});
  EXPECT_EQ(selections.size(), 1u);
  EXPECT_TRUE(receiver->descriptions.empty()) << "the recognised press cancelled the tap";
}

TEST_F(MenuButtonTest, MaxMenuLengthKeepsTheFirstEntriesWhenPositive) {
  // Each pair is a limit and the number of entries shown out of four. A limit above the number of
  // entries changes nothing, and zero or a negative value means no limit.
  const std::vector<std::pair<int, std::size_t>> rows = {{3, 3}, {4, 4}, {5, 4}, {0, 4}, {-1, 4}};
  double t = 0;
  for (const auto& [length, shown] : rows) {
    button->setMaxMenuLength(length);
    play({{t, 1, Began, kKey}});
    clock.runTo(t + 0.25);
    ASSERT_NE(button->menuView(), nullptr);
    EXPECT_EQ(button->menuView()->glyphs().size(), shown) << length;
    EXPECT_EQ(button->menuView()->glyphs().front(), ".com");
    play({{t + 0.3, 1, Ended, kKey}});
    t += 1;
  }
}

TEST_F(MenuButtonTest, RefreshedEntriesOpenTheMenuWhenTheyArriveDuringThePress) {
  int refreshes = 0;
  // With a refresher set, touch-down asks for new entries and clears the old ones, so a press can
  // be recognised before there is anything to show.
  button->setMenuRefresher([&] { ++refreshes; });
  play({{0, 1, Began, kKey}});
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(button->isWaitingForMenuRefresh());
  EXPECT_FALSE(button->menuItems()) << "the old entries are dropped at touch-down";
  clock.runTo(0.25);
  EXPECT_EQ(button->menuView(), nullptr) << "recognised while waiting";
  // The press was recognised at 0.25 s while waiting, so the arrival itself has to open the menu.
  // The callback was not called in the meantime, which is why selections later holds only the
  // chosen entry.
  button->updateMenuItems(std::vector<std::string>{"!", "?"});
  ASSERT_NE(button->menuView(), nullptr) << "opens as the entries arrive";
  EXPECT_EQ(button->menuView()->glyphs(), (std::vector<std::string>{"!", "?"}));
  // The same point lies over the second cell whatever the entries are, so it now picks "?".
  play({{0.3, 1, Moved, kOverOrg}, {0.35, 1, Ended, kOverOrg}});
  EXPECT_EQ(selections, std::vector<std::string>{"?"});

  // Entries that come after the press has ended are dropped.
  play({{1, 1, Began, kKey}});
  clock.runTo(1.25);
  play({{1.3, 1, Ended, kKey}});
  // The finger is already up, so these entries must neither open a menu nor be stored for the next
  // press.
  button->updateMenuItems(std::vector<std::string>{"late"});
  EXPECT_FALSE(button->menuItems());
  EXPECT_EQ(button->menuView(), nullptr);
}

TEST_F(MenuButtonTest, EveryTouchDownClicksOnceMoreThanAPlainButtonWould) {
  play({{0, 1, Began, kKey}});
  EXPECT_EQ(playedClicks(), (std::vector<std::string>{"click-alt.caf", "click-alt.caf"}));
  play({{0.1, 1, Ended, kKey}});
  // Clears the first press's two clicks, so that the next check counts the second press alone.
  platform::clearPlayedSounds();
  button->setPlaysSound(false);
  play({{1, 1, Began, kKey}, {1.1, 1, Ended, kKey}});
  EXPECT_EQ(playedClicks(), std::vector<std::string>{"click-alt.caf"}) << "a menu key clicks whatever playsSound says";
}

// Left or right depends on the side of the middle the button is on, above or below on its top edge
// in the window. A top of 31 in the container is 51 in the window and leaves room above, while 30
// gives exactly 50 and the menu opens below.
TEST_F(MenuButtonTest, TheMenuOpensTowardsTheMiddleOfTheRootView) {
  // The button sits in a container that is itself moved within the window.
  auto container = std::make_shared<platform::View>(Rect(0, 20, 320, 196));
  window->addSubview(container);
  struct Row {
    Rect frame;  // in the container
    MenuView::MenuPosition position;
  };
  const std::vector<Row> rows = {
      {Rect(100, 100, 40, 40), MenuView::MenuPosition::TopRight},
      {Rect(250, 100, 40, 40), MenuView::MenuPosition::TopLeft},
      // Room above needs the top more than 50 points down the window (the container is 20 down).
      {Rect(100, 31, 40, 40), MenuView::MenuPosition::TopRight},
      {Rect(100, 30, 40, 40), MenuView::MenuPosition::BottomRight},
      {Rect(250, 30, 40, 40), MenuView::MenuPosition::BottomLeft},
  };
  double t = 0;
  for (const Row& row : rows) {
    button->setFrame(row.frame);
    container->addSubview(button);
    // Half the button's size leads to its centre, and the second 20 in y is the container's offset
    // in the window.
    const Point key{row.frame.origin.x + 20, row.frame.origin.y + 20 + 20};  // window coordinates
    play({{t, 1, Began, key}});
    clock.runTo(t + 0.25);
    ASSERT_NE(button->menuView(), nullptr);
    EXPECT_EQ(button->menuView()->menuPosition(), row.position) << row.frame.origin.x << ", " << row.frame.origin.y;
    play({{t + 0.3, 1, Ended, key}});
    t += 1;
  }
}

TEST_F(MenuButtonTest, AMenuTooLongForItsSideStaysInsideTheRootView) {
  const platform::Float width = window->bounds().size.width;
  struct Row {
    Rect frame;
    std::vector<std::string> items;
  };
  // In the first row a menu opening left from a button that ends at x 190 would need nearly 200
  // points. In the last, nine cells of 50 points overlapping by half a point would take 446. The
  // menu must fit the window in both, without dropping entries.
  const std::vector<Row> rows = {
      {Rect(150, 100, 40, 40), {".com", ".org", ".edu", ".net"}},  // runs left past the edge
      {Rect(width - 45, 100, 40, 40), {".com", ".org"}},
      {Rect(150, 100, 40, 40), {".com", ".org", ".edu", ".net", ".io", ".de", ".fr", ".uk", ".us"}},  // wider than it
  };
  double t = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.items.size());
    button->setFrame(row.frame);
    button->setMenuItems(row.items);
    const Point key{row.frame.origin.x + 20, row.frame.origin.y + 20};
    play({{t, 1, Began, key}});
    clock.runTo(t + 0.25);
    const auto menu = button->menuView();
    ASSERT_NE(menu, nullptr);
    // The menu's frame is relative to the button, so its bounds are converted to window
    // coordinates before they are compared with the window's edges.
    const Rect inWindow = menu->convertRectToView(menu->bounds(), nullptr);
    EXPECT_GE(inWindow.minX(), 0);
    // The small allowance absorbs rounding from the coordinate conversion when the menu ends right
    // at the edge.
    EXPECT_LE(inWindow.maxX(), width + 1e-9);
    EXPECT_EQ(menu->peripheralsInView().size(), row.items.size()) << "every entry has its cell";
    play({{t + 0.3, 1, Cancelled, key}});
    t += 1;
  }
}

// Only the exact raw values convert back. A value in between, such as 24.5, gives no distance
// instead of the nearest one.
TEST(MenuGestureRecognitionDistanceTest, RawValuesAreZeroAnd25) {
  EXPECT_EQ(MenuButton::rawValue(Distance::Default), 0);
  EXPECT_EQ(MenuButton::rawValue(Distance::Long), 25);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(0), Distance::Default);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(25), Distance::Long);
  EXPECT_EQ(MenuButton::recognitionDistanceFromRawValue(24.5), std::nullopt);
}

}  // namespace
}  // namespace orvala
