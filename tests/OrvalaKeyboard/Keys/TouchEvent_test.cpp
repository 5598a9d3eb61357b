// The two classification rules of a finger's history, and its record-keeping.
#include "OrvalaKeyboard/Keys/TouchEvent.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

using Kind = KeyboardTouchEventType::Kind;
using platform::Point;

// Builds an event from bare positions, one second apart from time 10 on. setPoints replaces the
// placeholder point given to the constructor, so an empty list yields an event with no points at
// all.
TouchEvent eventThrough(std::vector<Point> points) {
  std::vector<TouchPoint> history;
  for (std::size_t i = 0; i < points.size(); ++i) history.emplace_back(points[i], 10.0 + i);
  TouchEvent event(TouchPoint{}, nullptr, nullptr);
  event.setPoints(history);
  return event;
}

struct TapCase {
  const char* name;
  std::vector<Point> points;
  Kind expected;
};

TEST(TouchEvent, TapOrNothingDependsOnlyOnVerticalTravelFromFirstToLastPoint) {
  // The half-point steps on either side of the tolerance pin the comparison as inclusive. In the
  // case that goes up and back, the finger travels 80 up and 40 down again, but only the net 40
  // between the first and last points counts.
  const TapCase cases[] = {
      {"one point", {{20, 30}}, Kind::Tap},
      {"lift in place", {{20, 30}, {20, 30}}, Kind::Tap},
      {"exactly the tolerance down", {{20, 30}, {20, 30 + kTouchTapVerticalTolerance}}, Kind::Tap},
      {"exactly the tolerance up", {{20, 80}, {20, 80 - kTouchTapVerticalTolerance}}, Kind::Tap},
      {"just past the tolerance down", {{20, 30}, {20, 30 + kTouchTapVerticalTolerance + 0.5}}, Kind::NoEvent},
      {"just past the tolerance up", {{20, 80}, {20, 80 - kTouchTapVerticalTolerance - 0.5}}, Kind::NoEvent},
      {"far up and back again", {{20, 100}, {20, 20}, {20, 60}}, Kind::Tap},
      {"sideways travel does not count", {{20, 30}, {60, 40}}, Kind::Tap},
      {"no point at all", {}, Kind::NoEvent},
  };
  for (const TapCase& c : cases) {
    const TouchEvent event = eventThrough(c.points);
    const KeyboardTouchEventType type = event.eventTypeForTap();
    EXPECT_EQ(type.kind, c.expected) << c.name;
    EXPECT_EQ(event.eventTypeForTap(true).kind, type.kind) << c.name << ": debug changes nothing";
    if (type.kind == Kind::Tap) {
      // A tap reports where the finger came down: the sideways case gives (20, 30) although the
      // finger lifts at (60, 40).
      EXPECT_EQ(type.point, c.points.front()) << c.name << ": the touch-down point";
    }
  }
}

struct SwipeCase {
  const char* name;
  // Horizontal distance from the first point to the last.
  double dx;
  Kind expected;
};

// The threshold itself does not count as right, and whatever is not right is left, including no
// travel.
TEST(TouchEvent, SwipeDirectionIsRightOnlyBeyondTheThreshold) {
  const SwipeCase cases[] = {
      {"exactly the threshold", kTouchSwipeRightTravel, Kind::SwipeLeft},
      {"just past the threshold", kTouchSwipeRightTravel + 0.5, Kind::SwipeRight},
      {"far left", -300, Kind::SwipeLeft},
      {"no travel", 0, Kind::SwipeLeft},
  };
  for (const SwipeCase& c : cases) {
    // The middle point goes 20 to the right in each case, even when the swipe ends far to the
    // left. A rule that looked at the first movement instead of first against last would fail
    // here.
    EXPECT_EQ(eventThrough({{100, 40}, {120, 45}, {100 + c.dx, 60}}).eventTypeForSwipe().kind, c.expected) << c.name;
  }
  EXPECT_EQ(eventThrough({{100, 40}}).eventTypeForSwipe().kind, Kind::SwipeLeft) << "a single point";
}

TEST(TouchEvent, RecordsTheTouchInItsOwnViewWithItsTimeStamp) {
  auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 320, 480));
  auto view = std::make_shared<platform::View>(platform::Rect(10, 200, 300, 200));
  window->addSubview(view);
  auto touch = std::make_shared<platform::Touch>(1, window.get(), view, Point{40, 230}, 1234.5, 1);
  // The key is a view apart from the one the touch belongs to. It is only remembered as the first
  // view; positions are still measured in the touch's own view.
  auto key = std::make_shared<platform::View>();

  TouchEvent event(touch, key);
  ASSERT_EQ(event.count(), 1u);
  // The window point (40, 230) less the view's origin (10, 200) gives (30, 30).
  EXPECT_EQ(event.first().point, (Point{30, 30}));
  // For this first point the field holds the touch's time stamp itself, not a difference from
  // another point.
  EXPECT_EQ(event.first().timeDelta, 1234.5);
  EXPECT_EQ(event.identifier(), touch);
  EXPECT_EQ(event.firstView(), key);

  event.add(*touch);
  ASSERT_EQ(event.count(), 2u) << "repeated positions are kept";
  std::size_t seen = 0;
  for (const TouchPoint& p : event) {
    // Iteration must give the points in the same order as indexing.
    EXPECT_EQ(p.point, event[seen].point);
    ++seen;
  }
  EXPECT_EQ(seen, 2u);
}

TEST(TouchEvent, MissingPointsAreZeroRatherThanUndefined) {
  TouchEvent event = eventThrough({{5, 6}});
  EXPECT_EQ(event[3].point, (Point{0, 0}));
  event.setPoints({});
  EXPECT_EQ(event.first().point, (Point{0, 0}));
  EXPECT_EQ(event.last().point, (Point{0, 0}));
  // With no points, first and last both read as (0, 0), so the travel is 0, which classifies as
  // left.
  EXPECT_EQ(event.eventTypeForSwipe().kind, Kind::SwipeLeft);
}

TEST(TouchEvent, Descriptions) {
  EXPECT_EQ(KeyboardTouchEventType::SwipeCancel().description(), "swipeCancel");
  EXPECT_EQ(KeyboardTouchEventType::SwipeLeft().description(), "swipeLeft");
  EXPECT_EQ(KeyboardTouchEventType::SwipeRight().description(), "swipeRight");
  EXPECT_EQ(KeyboardTouchEventType::NoEvent().description(), "noEvent");
  EXPECT_EQ(KeyboardTouchEventType::Precise("\xC3\xA9").description(), "precise \xC3\xA9");
  EXPECT_EQ(KeyboardTouchEventType::Tap({12.5, 3}).description(), "tap (12.5, 3)");
  // Only the first point's line begins with a space. The times 10 and 11 come from eventThrough.
  EXPECT_EQ(eventThrough({{1, 2}, {3, 4.25}}).description(),
            "Touch event with 2 touchPoints:\n (1, 2), delta time: 10\n(3, 4.25), delta time: 11\n");
}

}  // namespace
}  // namespace orvala
