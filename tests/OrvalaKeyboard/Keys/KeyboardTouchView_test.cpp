// Fingers on the key area, played through the window on the virtual clock: what the receiver
// hears, which key lights up, and when.
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Keys/support/TouchViewFixture.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Screen.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;
using Strings = std::vector<std::string>;

// Each test plays touches at window coordinates and then compares the texts in receiver->events
// with an exact list, so an extra event fails a test just as a lost one does.
class KeyboardTouchViewTest : public testing::TouchViewTest {
 protected:
  // The touch view reports points in its own coordinates while the tests place fingers in the
  // window's, so the point goes through local() before it is turned into the text the receiver is
  // expected to hold.
  std::string tapAt(Point windowPoint) const { return KeyboardTouchEventType::Tap(local(windowPoint)).description(); }
};

TEST_F(KeyboardTouchViewTest, QuickTapHighlightsTheKeyWithItsBalloonAndTypesTheTouchDownPoint) {
  play({{0, 1, TouchPhase::Began, at("e")}});
  EXPECT_EQ(highlightedKeys(), (Strings{"e"}));
  ASSERT_TRUE(touchView->popupView());
  EXPECT_EQ(touchView->popupView()->superview().get(), touchView.get());
  EXPECT_EQ(touchView->popupView()->peripheralsInView().front()->glyph(), "e");
  EXPECT_EQ(touchView->popupView()->menuPosition(), MenuView::MenuPosition::TopRight);
  // Touching down only lights the key. Nothing is sent yet, because the finger may still turn into
  // a swipe or be overtaken by another finger.
  EXPECT_TRUE(receiver->events.empty());

  // The finger lifts a little away from where it landed, which tells the two points apart: the
  // expected tap carries the landing point.
  play({{0.1, 1, TouchPhase::Ended, at("e", 3, 4)}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("e"))}));
  EXPECT_TRUE(highlightedKeys().empty());
  EXPECT_FALSE(touchView->popupView());
  EXPECT_TRUE(touchView->subviews().empty());
  EXPECT_TRUE(touchView->activeTouches().empty());
}

struct TravelCase {
  const char* name;
  const char* key;
  // Offset from the landing point to the last point, with positive x to the right and positive y
  // downwards.
  Point travel;
  // Events sent between touch-down and lift. An empty list means that the moves must stay silent.
  Strings duringMove;
  Strings atLift;  // a tap is written "tap"
};

// Both limits are inclusive: travel equal to a limit still ends as a tap, and half a point more
// changes the outcome. Past the vertical tolerance the lift gives noEvent. Past the swipe travel a
// swipe is sent during the move, and the lift then gives swipeCancel instead of a tap.
TEST_F(KeyboardTouchViewTest, EachEventTypeAtAndAcrossItsThreshold) {
  const double beyond = kTouchSwipeTravel + 0.5;
  const TravelCase cases[] = {
      {"down by the tap tolerance", "e", {0, kTouchTapVerticalTolerance}, {}, {"tap"}},
      {"down past the tap tolerance", "e", {0, kTouchTapVerticalTolerance + 0.5}, {}, {"noEvent"}},
      {"up past the tap tolerance", "z", {0, -kTouchTapVerticalTolerance - 0.5}, {}, {"noEvent"}},
      {"right by the swipe travel", "e", {kTouchSwipeTravel, 0}, {}, {"tap"}},
      {"left by the swipe travel", "o", {-kTouchSwipeTravel, 0}, {}, {"tap"}},
      {"right past the swipe travel", "e", {beyond, 0}, {"swipeRight"}, {"swipeCancel"}},
      {"left past the swipe travel", "o", {-beyond, 0}, {"swipeLeft"}, {"swipeCancel"}},
      {"sideways and down a little", "e", {40, 10}, {}, {"tap"}},
  };
  // Step times are absolute on one clock shared by all rows, so each row starts a second after the
  // previous one and its last step, at t + 0.08, is long past by then.
  double t = 0;
  for (const TravelCase& c : cases) {
    receiver->events.clear();
    const Point start = at(c.key);
    const Point end{start.x + c.travel.x, start.y + c.travel.y};
    // The first move goes half way, which for the swipe rows is still under the limit, so the
    // swipe comes from the second move. The third repeats the same point to show that a swipe
    // under way is not announced again.
    play({{t, 1, TouchPhase::Began, start},
          {t + 0.02, 1, TouchPhase::Moved, {start.x + c.travel.x / 2, start.y + c.travel.y / 2}},
          {t + 0.04, 1, TouchPhase::Moved, end},
          {t + 0.06, 1, TouchPhase::Moved, end}});
    EXPECT_EQ(receiver->events, c.duringMove) << c.name << ": later moves send nothing more";
    receiver->events.clear();
    play({{t + 0.08, 1, TouchPhase::Ended, end}});
    // The row is const and its tap depends on the key's position, so a copy is filled in here. The
    // tap is expected at start, not at end, even when the finger has travelled the full tolerance.
    Strings lift = c.atLift;
    for (auto& e : lift) {
      if (e == "tap") e = tapAt(start);
    }
    EXPECT_EQ(receiver->events, lift) << c.name;
    EXPECT_TRUE(touchView->activeTouches().empty()) << c.name;
    EXPECT_TRUE(highlightedKeys().empty()) << c.name;
    t += 1;
  }
}

TEST_F(KeyboardTouchViewTest, RollingTapsAreTypedInTheOrderTheFingersLanded) {
  std::vector<Strings> litAtEvent;
  // Records which keys are lit at the very moment an event arrives, which a check after play()
  // could not show. The single empty list expected below means that q was already dark and w not
  // yet lit when q was typed.
  receiver->onEvent = [&](const KeyboardTouchEventType&) { litAtEvent.push_back(highlightedKeys()); };
  play({{0, 1, TouchPhase::Began, at("q")}, {0.05, 2, TouchPhase::Began, at("w", 2, 1)}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("q"))})) << "the first finger is typed as the second lands";
  EXPECT_EQ(litAtEvent, (std::vector<Strings>{{}})) << "before the second key lights up";
  EXPECT_EQ(highlightedKeys(), (Strings{"w"}));
  // The first finger was already typed when the second landed, so its own lift must not type q
  // again and gives only swipeCancel. The second finger is typed at its landing point, offset by
  // (2, 1), although it lifts at the plain key point.
  play({{0.08, 1, TouchPhase::Ended, at("q")}, {0.12, 2, TouchPhase::Ended, at("w")}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("q")), "swipeCancel", tapAt(at("w", 2, 1))}));
  EXPECT_TRUE(touchView->activeTouches().empty());
}

TEST_F(KeyboardTouchViewTest, SlidingToAnotherKeyStillTypesTheFirstPoint) {
  play({{0, 1, TouchPhase::Began, at("e")}, {0.03, 1, TouchPhase::Moved, at("e", 10)}});
  EXPECT_EQ(highlightedKeys(), (Strings{"e"}));
  // Crossing onto another key ends the highlight for good, but the touch stays a tap candidate
  // with its first point, so the lift over r still types e.
  play({{0.06, 1, TouchPhase::Moved, at("r", 0)}});
  EXPECT_TRUE(highlightedKeys().empty()) << "the first key goes dark and the new one stays dark";
  EXPECT_FALSE(touchView->popupView());
  play({{0.09, 1, TouchPhase::Ended, at("r")}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("e"))}));
}

// A lift outside sends nothing and leaves the touch in activeTouches. The next touch-down flushes
// it, so the letter is typed late rather than lost, and before the new key lights up its own
// balloon.
TEST_F(KeyboardTouchViewTest, FingerLiftedOutsideIsTypedWhenTheNextOneLands) {
  play({{0, 1, TouchPhase::Began, at("w")}, {0.03, 1, TouchPhase::Moved, {at("w").x, 190}}});
  EXPECT_TRUE(highlightedKeys().empty());
  play({{0.06, 1, TouchPhase::Ended, {at("w").x, 190}}});
  EXPECT_TRUE(receiver->events.empty()) << "nothing at a lift outside";
  EXPECT_EQ(touchView->activeTouches().size(), 1u);
  play({{0.5, 2, TouchPhase::Began, at("a")}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("w"))}));
  EXPECT_EQ(highlightedKeys(), (Strings{"a"}));
}

TEST_F(KeyboardTouchViewTest, SwipeLiftedTogetherWithAFingerOutsideStillStopsDeletion) {
  // The window delivers one finger per call; the lift of both comes in one call here, as a
  // platform may deliver it.
  play({{0, 1, TouchPhase::Began, at("o")}});
  const auto swiping = touchView->activeTouches().front().first;
  play({{0.03, 1, TouchPhase::Moved, at("o", -60)}});
  ASSERT_EQ(receiver->events, (Strings{"swipeLeft"}));
  play({{0.1, 2, TouchPhase::Began, at("a")}});
  // The front entry is now taken to be the second finger, so the swiping one must have left that
  // place when the second landed.
  const auto outside = touchView->activeTouches().front().first;
  play({{0.13, 2, TouchPhase::Moved, {at("a").x, 190}}});
  receiver->events.clear();

  // The finger outside is listed first on purpose of the check: handling it sends nothing, and the
  // view must still go on to the swiping finger and send its swipeCancel.
  touchView->touchesEnded({outside, swiping}, nullptr);
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel"}));
  EXPECT_EQ(touchView->activeTouches().size(), 1u) << "the finger outside waits for the next touch";
  // The window lets go of both fingers too.
  play({{0.2, 2, TouchPhase::Ended, {at("a").x, 190}}, {0.2, 1, TouchPhase::Ended, at("o", -60)}});
}

TEST_F(KeyboardTouchViewTest, InOneDimensionalModeNothingLightsUpAndTapsStillArrive) {
  receiver->twoD = false;
  play({{0, 1, TouchPhase::Began, at("g")}});
  EXPECT_TRUE(highlightedKeys().empty());
  EXPECT_FALSE(touchView->popupView());
  play({{0.4, 1, TouchPhase::Ended, at("g")}});
  EXPECT_FALSE(touchView->menuView()) << "held past the long press, no menu";
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("g"))}));
}

TEST_F(KeyboardTouchViewTest, WithoutReceiverEventsAreDroppedAndLoggedAndBookkeepingGoesOn) {
  play({{0, 1, TouchPhase::Began, at("g")}});
  EXPECT_EQ(highlightedKeys(), (Strings{"g"}));
  // Dropping the fixture's pointer is enough to make the receiver go away, so the view must not
  // keep it alive itself. The touch is already active at this point.
  receiver.reset();
  // Set up before the lift, as that is when the event is dropped and logged.
  platform::LogCapture log;
  play({{0.05, 1, TouchPhase::Ended, at("g")}});
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "a touch event dropped: its receiver is not set or gone"));
  EXPECT_TRUE(touchView->activeTouches().empty());
  EXPECT_TRUE(highlightedKeys().empty());
}

TEST_F(KeyboardTouchViewTest, TouchAwayFromEveryKeyIsStillATap) {
  // With no keys there is nothing to light up, but the tap depends only on the touch point, so the
  // receiver still gets it.
  touchView->setKeysForTouches({});
  play({{0, 1, TouchPhase::Began, at("g")}, {0.05, 1, TouchPhase::Ended, at("g")}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("g"))}));
}

TEST_F(KeyboardTouchViewTest, CancelledTouchesSendSwipeCancelThenCompleteTheOthers) {
  play({{0, 1, TouchPhase::Began, at("g")}});
  // This touch is made by hand and never began in the view. Cancelling it must still send
  // swipeCancel first, and then complete the finger held on g as a tap.
  auto other = std::make_shared<platform::Touch>(9, window.get(), touchView, at("h"), 1, 1);
  touchView->touchesCancelled({other}, nullptr);
  EXPECT_EQ(receiver->events, (Strings{"swipeCancel", tapAt(at("g"))}));
  EXPECT_TRUE(touchView->activeTouches().empty());
  EXPECT_TRUE(highlightedKeys().empty());
}

TEST_F(KeyboardTouchViewTest, TouchesOnTheBalloonBelongToTheTouchView) {
  play({{0, 1, TouchPhase::Began, at("s")}});
  ASSERT_TRUE(touchView->popupView());
  const platform::Rect balloon = touchView->popupView()->frame();
  // The balloon's frame is in the touch view's coordinates, so the key area's origin is added to
  // reach window coordinates.
  const Point overBalloon{kArea.origin.x + balloon.origin.x + 10, kArea.origin.y + balloon.origin.y + 10};
  EXPECT_EQ(window->hitTest(overBalloon), touchView);
  play({{0.05, 2, TouchPhase::Began, overBalloon}, {0.1, 2, TouchPhase::Ended, overBalloon}});
  EXPECT_EQ(receiver->events, (Strings{tapAt(at("s")), tapAt(overBalloon)}));
}

// A view centred exactly on the middle counts as right, so the two sides never overlap. The view
// has no superview, and its centre is compared with half the screen's width.
TEST(LeftHemisphere, IsStrictlyLeftOfTheScreensMiddle) {
  const double middle = platform::Screen::mainScreen().bounds().size.width / 2;
  auto view = std::make_shared<platform::View>(platform::Rect(0, 0, 10, 10));
  view->setCenter({middle - 0.1, 5});
  EXPECT_TRUE(leftHemisphere(*view));
  view->setCenter({middle, 5});
  EXPECT_FALSE(leftHemisphere(*view));
}

}  // namespace
}  // namespace orvala
