// A held key's menu of related characters and the balloon over a touched key, played through
// the window on the virtual clock.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Keys/support/TouchViewFixture.h"
#include "OrvalaKeyboard/Menus/MenuView.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;
using Position = MenuView::MenuPosition;
using Strings = std::vector<std::string>;

// A typical test holds a key until its menu opens, asks cell() where a character stands in the
// window, moves or lifts the finger there and compares the receiver's events and fades. Times are
// absolute on one virtual clock, so later steps in a test must use later times.
class KeyboardTouchViewMenusTest : public testing::TouchViewTest {
 protected:
  // Holds `key` with finger 1 from `t` until the menu opens.
  void hold(const std::string& key, double t = 0) {
    play({{t, 1, TouchPhase::Began, at(key)}});
    // Runs just past the press duration so that the long press fires. The finger stays down, and
    // the caller has to end the touch.
    clock.runTo(t + kPeripheralMenuPressDuration + 0.01);
  }
  // The middle of the strip of the menu's cell `index` (in creation order), window coordinates.
  // The window lays the menu out before it is drawn, as on screen.
  Point cell(std::size_t index) const {
    // Layout may move the cells, so it has to run before their frames are read.
    window->layoutIfNeeded();
    return cellAsPlaced(index);
  }
  // The same without a layout pass: where the cell is at this moment.
  Point cellAsPlaced(std::size_t index) const {
    const auto& menu = touchView->menuView();
    const platform::Rect c = menu->peripheralsInView().at(index)->frame();
    // Adds up the origins of the touch area, the menu and the cell to get from cell to window
    // coordinates. The height is the middle of the visible strip, not of the cell's own frame. A
    // menu must be open, and at() throws for an index with no cell.
    return {kArea.origin.x + menu->frame().origin.x + c.origin.x + c.size.width / 2,
            kArea.origin.y + menu->frame().origin.y + VISIBLE_MENU_HEIGHT / 2};
  }
  Strings cellGlyphs() const {
    Strings out;
    for (const auto& c : touchView->menuView()->peripheralsInView()) out.push_back(c->glyph());
    return out;
  }
  // A fresh tap on "a" reaches the receiver: the keyboard takes touches again.
  void expectTapsWork(double t, const char* after) {
    // Earlier events are thrown away so that only this tap is compared; check them before calling.
    // Finger 3 is used because the menus here are worked with fingers 1 and 2.
    receiver->events.clear();
    play({{t, 3, TouchPhase::Began, at("a")}, {t + 0.05, 3, TouchPhase::Ended, at("a")}});
    EXPECT_EQ(receiver->events, (Strings{KeyboardTouchEventType::Tap(local(at("a"))).description()})) << after;
    EXPECT_FALSE(touchView->peripheralMenuMode()) << after;
  }
};

TEST_F(KeyboardTouchViewMenusTest, HoldingAKeyOpensItsMenuAndSlidingOntoACharacterTypesIt) {
  play({{0, 1, TouchPhase::Began, at("e")}});
  // The two stops lie 0.01 before and 0.01 after the press duration, so the menu can open neither
  // early nor late.
  clock.runTo(kPeripheralMenuPressDuration - 0.01);
  EXPECT_FALSE(touchView->menuView());
  clock.runTo(kPeripheralMenuPressDuration + 0.01);
  ASSERT_TRUE(touchView->menuView());
  EXPECT_EQ(touchView->menuView()->superview().get(), touchView.get());
  EXPECT_EQ(touchView->menuView()->menuPosition(), Position::TopRight) << "a key in the left half opens right";
  EXPECT_EQ(cellGlyphs(), (Strings{"e", "è", "é", "ê", "ë", "ē", "ė", "ę"}));
  EXPECT_EQ(touchView->selectedView(), keys["e"]);
  EXPECT_TRUE(touchView->peripheralMenuMode());
  EXPECT_EQ(receiver->fades, (std::vector<bool>{true}));
  // The held touch was taken by the long press: cancelled, with its balloon and highlight.
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel"}));
  EXPECT_FALSE(touchView->popupView());
  EXPECT_TRUE(highlightedKeys().empty());

  // Cells count from 0 with the key's own character first, so index 2 is "é".
  play({{0.4, 1, TouchPhase::Moved, cell(2)}});
  EXPECT_TRUE(touchView->menuView()->peripheralsInView()[2]->labelHighlighted());
  EXPECT_FALSE(touchView->menuView()->peripheralsInView()[0]->labelHighlighted());
  play({{0.5, 1, TouchPhase::Ended, cell(2)}});
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel", "precise é"}));
  EXPECT_EQ(receiver->fades, (std::vector<bool>{true, false}));
  EXPECT_FALSE(touchView->menuView());
  EXPECT_FALSE(touchView->selectedView());
  // Neither the menu nor a balloon may stay behind in the touch view.
  EXPECT_TRUE(touchView->subviews().empty());
  expectTapsWork(1, "after a choice");
}

TEST_F(KeyboardTouchViewMenusTest, AChoiceMadeBeforeTheNextLayoutPassTypesIt) {
  hold("e");
  ASSERT_TRUE(touchView->menuView());
  // No frame has passed since the menu opened: its cells must already stand where they show.
  const Point target = cellAsPlaced(3);
  // Index 3 is "ê". A wrong character here would mean that the cells were moved only by a later
  // layout.
  play({{0.4, 1, TouchPhase::Moved, target}, {0.5, 1, TouchPhase::Ended, target}});
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel", "precise ê"}));
}

// Cell 0 holds the key's own character, so the choice is reported as a normal tap with its
// location in the touch view's coordinates, not as a "precise" character.
TEST_F(KeyboardTouchViewMenusTest, LiftingOnTheKeysOwnCharacterIsATapAtTheLiftPoint) {
  hold("e");
  const Point lift = cell(0);
  play({{0.4, 1, TouchPhase::Moved, lift}, {0.5, 1, TouchPhase::Ended, lift}});
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel", KeyboardTouchEventType::Tap(local(lift)).description()}));
}

enum class Ending { Choice, LiftAway, SecondFinger, NoKeyLeft };

struct EndingCase {
  const char* name;
  Ending ending;
  Strings events;  // after the held touch's swipe cancel
};

// The cases run one after another on the same touch view, so anything an ending leaves behind
// would also show in the next case. Each case starts 2 seconds after the previous one, well after
// the last tap of expectTapsWork at t + 0.85.
TEST_F(KeyboardTouchViewMenusTest, KeyboardTakesTouchesAgainAfterEveryWayTheMenuCanEnd) {
  const EndingCase cases[] = {
      {"a choice", Ending::Choice, {"precise è"}},
      {"a lift away from every cell", Ending::LiftAway, {}},
      {"a second finger, then both lift", Ending::SecondFinger, {"swipeCancel"}},
      {"a lift while no key is left to search", Ending::NoKeyLeft, {}},
  };
  double t = 0;
  for (const EndingCase& c : cases) {
    clock.runTo(t);
    receiver->events.clear();
    receiver->fades.clear();
    hold("e", t);
    ASSERT_TRUE(touchView->menuView()) << c.name;
    // Keeps the x of the first cell and goes 150 points further down, so that the lift chooses
    // nothing.
    const Point away{cell(0).x, cell(0).y + 150};
    switch (c.ending) {
      case Ending::Choice:
        play({{t + 0.4, 1, TouchPhase::Moved, cell(1)}, {t + 0.5, 1, TouchPhase::Ended, cell(1)}});
        break;
      case Ending::LiftAway:
        play({{t + 0.4, 1, TouchPhase::Moved, away}, {t + 0.5, 1, TouchPhase::Ended, away}});
        break;
      case Ending::SecondFinger:
        // The extra "swipeCancel" expected in this case comes on top of the one from the long
        // press. The two lifts that follow must add nothing.
        play({{t + 0.4, 2, TouchPhase::Began, at("m")}});
        EXPECT_FALSE(touchView->menuView()) << "closed at once";
        EXPECT_TRUE(touchView->activeTouches().empty()) << "the second finger is not recorded";
        play({{t + 0.5, 1, TouchPhase::Ended, at("e")}, {t + 0.6, 2, TouchPhase::Ended, at("m")}});
        break;
      case Ending::NoKeyLeft:
        // The keys are taken away while the menu is open, so the lift finds none to search. They
        // are put back afterwards because the closing tap needs "a".
        touchView->setKeysForTouches({});
        play({{t + 0.4, 1, TouchPhase::Moved, cell(1)}, {t + 0.5, 1, TouchPhase::Ended, cell(1)}});
        touchView->setKeysForTouches(keyViews);
        break;
    }
    Strings expected{"swipeCancel"};
    expected.insert(expected.end(), c.events.begin(), c.events.end());
    EXPECT_EQ(receiver->events, expected) << c.name;
    // Comparing the whole list also catches a second brightening, which a check of the last value
    // alone would miss.
    EXPECT_EQ(receiver->fades, (std::vector<bool>{true, false})) << c.name << ": dimmed once, bright once";
    EXPECT_FALSE(touchView->menuView()) << c.name;
    EXPECT_FALSE(touchView->peripheralMenuMode()) << c.name;
    expectTapsWork(t + 0.8, c.name);
    t += 2;
  }
}

// "p" opens to the left and "q" to the right, and for "p" the balloon and the menu agree on the
// side.
TEST_F(KeyboardTouchViewMenusTest, MenusAndBalloonsOpenTowardsTheMiddle) {
  play({{0, 1, TouchPhase::Began, at("p")}});
  ASSERT_TRUE(touchView->popupView());
  EXPECT_EQ(touchView->popupView()->menuPosition(), Position::TopLeft);
  clock.runTo(0.3);
  ASSERT_TRUE(touchView->menuView());
  EXPECT_EQ(touchView->menuView()->menuPosition(), Position::TopLeft);
  EXPECT_EQ(cellGlyphs(), (Strings{"p"})) << "a key without alternatives offers itself";
  play({{0.4, 1, TouchPhase::Ended, at("p")}});
  play({{1, 1, TouchPhase::Began, at("q")}});
  EXPECT_EQ(touchView->popupView()->menuPosition(), Position::TopRight);
}

TEST_F(KeyboardTouchViewMenusTest, UpperCaseMenusFollowTheShiftStateAndTheSetting) {
  touchView->setShouldAppearUpperCase(true);
  hold("e");
  EXPECT_EQ(cellGlyphs(), (Strings{"e", "È", "É", "Ê", "Ë", "Ē", "Ė", "Ę"})) << "the key's text, then upper case";
  // Lifts 100 points below the key to end the first menu before the second one is opened.
  play({{0.4, 1, TouchPhase::Ended, at("e", 0, 100)}});

  touchView->setShouldAppearUpperCase(false);
  // The shift state is off again, so the upper case in the second menu can come only from the
  // setting. Either one is enough, and in both menus the first cell keeps the key's text as it is.
  OrvalaSharedSettingsManager().setDisplayUppercase(true);
  hold("n", 1);
  EXPECT_EQ(cellGlyphs(), (Strings{"n", "Ñ", "Ń"}));
}

TEST_F(KeyboardTouchViewMenusTest, KeyWithoutKeyItemOpensNoMenu) {
  keys["g"]->setKeyItem(std::nullopt);
  // With "g" as the only key, the search cannot fall back on a neighbour that does have a key
  // item.
  touchView->setKeysForTouches({keys["g"]});
  hold("g");
  EXPECT_FALSE(touchView->menuView());
  EXPECT_FALSE(touchView->peripheralMenuMode());
  EXPECT_TRUE(receiver->fades.empty());
  play({{0.5, 1, TouchPhase::Ended, at("g")}});
  // No dimming took place, so the lift must not send a brightening either.
  EXPECT_TRUE(receiver->fades.empty());
  touchView->setKeysForTouches(keyViews);
  expectTapsWork(1, "after a key without key item");
}

TEST_F(KeyboardTouchViewMenusTest, InOneDimensionalModeAHeldKeyIsAnOrdinaryTap) {
  // The receiver answers for the mode. Since no long press takes the touch over, the lift gives a
  // tap with no "swipeCancel" before it.
  receiver->twoD = false;
  hold("e");
  EXPECT_FALSE(touchView->menuView());
  play({{0.5, 1, TouchPhase::Ended, at("e")}});
  EXPECT_EQ(receiver->events, (Strings{KeyboardTouchEventType::Tap(local(at("e"))).description()}));
}

TEST_F(KeyboardTouchViewMenusTest, BalloonGoesWhenTheFingerLeavesItsKeyOrAnotherLands) {
  // Moving 30 points sideways is enough to leave the key, and the balloon goes while the finger is
  // still down.
  play({{0, 1, TouchPhase::Began, at("d")}, {0.02, 1, TouchPhase::Moved, at("d", 30)}});
  EXPECT_FALSE(touchView->popupView()) << "the finger left the key";
  play({{0.04, 1, TouchPhase::Ended, at("d", 30)}, {0.1, 2, TouchPhase::Began, at("f")}});
  // The copy keeps the old balloon alive after the touch view drops it, so that its missing
  // superview can be checked.
  const auto first = touchView->popupView();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->peripheralsInView().front()->glyph(), "f");
  play({{0.12, 3, TouchPhase::Began, at("j")}});
  EXPECT_FALSE(first->superview()) << "the old balloon is gone";
  ASSERT_TRUE(touchView->popupView());
  EXPECT_EQ(touchView->popupView()->peripheralsInView().front()->glyph(), "j");
  // One subview means that the new balloon replaced the old one and was not added beside it.
  EXPECT_EQ(touchView->subviews().size(), 1u);
}

}  // namespace
}  // namespace orvala
