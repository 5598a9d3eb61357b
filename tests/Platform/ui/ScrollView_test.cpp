/*
 * Checks scrolling at two levels: the pure functions that compute dragged offsets, page targets
 * and easing, then a real scroll view in a window, driven by scripted touches on a test clock. A
 * scene owns the clock, window and scroll view and acts as delegate, writing callbacks to a
 * journal. Tests play touches, read the offset at release, then run the clock on and read where it
 * settled. Script times are absolute on that clock, so they have to rise within a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::TouchClock;
using testing::TouchStep;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;

TEST(ScrollPhysics, DraggingPastAnEdgeAndWhereAReleaseSettles) {
  // The offsets that 500 points of content allow in a 100-point view: 500 − 100 = 400.
  const scroll::Range range{0, 400};
  EXPECT_EQ(scroll::draggedOffset(150, range, true), 150);
  // Past an edge the content follows at half the finger's distance: −40 becomes −20, and 460,
  // which is 60 too far, becomes 400 + 30. Without bouncing it stops at the edge.
  EXPECT_EQ(scroll::draggedOffset(-40, range, true), -20);
  EXPECT_EQ(scroll::draggedOffset(-40, range, false), 0);
  EXPECT_EQ(scroll::draggedOffset(460, range, true), 430);
  struct Case {
    const char* name;
    Float offset, start, velocity, expected;
  };
  // Pages are 100 wide. The target is counted from the page where the drag started, not from the
  // release offset: at 60 with a flick, rounding to page one and then adding the flick would give
  // 200, but the answer is 100. Results stay inside the range, so a flick on from 400 remains at
  // 400.
  const std::vector<Case> pages = {
      {"a slow drag short of half a page goes back", 40, 0, 100, 0},
      {"a slow drag past half a page goes on", 60, 0, 100, 100},
      {"a flick turns one page however short", 20, 0, 400, 100},
      {"a drag past half a page and a flick turn one page, not two", 60, 0, 400, 100},
      {"a flick back from page two", 190, 200, -400, 100},
      {"a flick past the last page stays on it", 410, 400, 900, 400},
      {"a flick before the first page stays on it", -30, 0, -900, 0},
  };
  for (const Case& row : pages) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(scroll::pagingTarget(row.offset, row.start, row.velocity, 100, range), row.expected);
  }
  // Free deceleration: about half the release speed in points, and never past the range.
  EXPECT_NEAR(scroll::decelerationTarget(100, 200, range), 199.8, 1e-9);
  // Half of 5000 would carry the offset far beyond 400, so the target is held at the range's end.
  EXPECT_EQ(scroll::decelerationTarget(300, 5000, range), 400);
  // Half of the duration gives 1 − 0.5³ = 0.875, an ease-out that covers most of the distance
  // early.
  EXPECT_NEAR(scroll::settleProgress(0.15, 0.3), 0.875, 1e-12);
  // A time beyond the duration reports complete progress, not more than 1.
  EXPECT_EQ(scroll::decelerationProgress(2, 1), 1);
}

// A 100 × 100 scroll view over five pages of content, journaling its delegate callbacks.
struct Scene : ScrollViewDelegate {
  TouchClock clock;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 300, 300));
  std::shared_ptr<ScrollView> scroll = std::make_shared<ScrollView>(Rect(0, 0, 100, 100));
  std::vector<std::string> journal;
  Scene() {
    window->addSubview(scroll);
    scroll->setContentSize({500, 100});
    scroll->setDelegate(this);
  }
  // The scroll view was given this object as its delegate, so the link is cut before the journal
  // is destroyed.
  ~Scene() override { scroll->setDelegate(nullptr); }
  // Drops a line equal to the one before it. Scrolling reports once per movement, so without this
  // the journal would depend on how many frames ran; a run of "scroll" becomes a single entry, and
  // a later run after another callback gets its own.
  void note(const std::string& line) {
    if (journal.empty() || journal.back() != line) journal.push_back(line);
  }
  void scrollViewDidScroll(ScrollView&) override { note("scroll"); }
  void scrollViewWillBeginDragging(ScrollView&) override { note("willBeginDragging"); }
  // The target is the offset where the view means to come to rest. Both numbers are cut to whole
  // points to keep the journal text stable.
  void scrollViewWillEndDragging(ScrollView&, Point v, Point* target) override {
    note("willEndDragging v=" + std::to_string(static_cast<int>(v.x)) + " to " +
         std::to_string(static_cast<int>(target->x)));
  }
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
    note(std::string("didEndDragging ") + (decelerate ? "decelerating" : "still"));
  }
  void scrollViewWillBeginDecelerating(ScrollView&) override { note("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ScrollView& s) override {
    note("didEndDecelerating at " + std::to_string(static_cast<int>(s.contentOffset().x)));
  }
  void scrollViewDidEndScrollingAnimation(ScrollView& s) override {
    note("didEndScrollingAnimation at " + std::to_string(static_cast<int>(s.contentOffset().x)));
  }
  // A slow drag from x=90 to x=90−distance over one second, then a pause and a lift.
  void slowDrag(Float distance, double start = 0) {
    std::vector<TouchStep> steps{{start, 1, Began, {90, 50}}};
    // A distance of 60 moves the finger 6 points every 0.1 s, from 84 down to 30. A negative
    // distance drags to the right, towards offsets below zero.
    for (int i = 1; i <= 10; ++i) steps.push_back({start + i * 0.1, 1, Moved, {90 - distance * i / 10, 50}});
    // The lift comes 0.3 s after the last move, so the release does not count as a flick and
    // distance alone picks the page.
    steps.push_back({start + 1.3, 1, Ended, {90 - distance, 50}});
    clock.play(*window, steps);
  }
};

TEST(ScrollView, APagedDragSettlesOnAPage) {
  struct Case {
    const char* name;
    bool bounces;
    Float distance;
    Float atRelease;
    Float settled;
  };
  // At release the offset equals the distance dragged, except before the first page: −40 shows as
  // −20 when bouncing and as 0 when not.
  const std::vector<Case> cases = {
      {"past half a page", true, 60, 60, 100},
      {"short of half a page", true, 40, 40, 0},
      {"before the first page, bouncing", true, -40, -20, 0},
      {"before the first page, without bounces", false, -40, 0, 0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    s.scroll->setPagingEnabled(true);
    s.scroll->setBounces(row.bounces);
    s.slowDrag(row.distance);
    // Playing the script stops the clock at the lift, at 1.3 s, so this reads the offset before
    // any settling.
    EXPECT_EQ(s.scroll->contentOffset().x, row.atRelease);
    EXPECT_FALSE(s.scroll->isDragging());
    // Leaves 0.7 s for the settling animation to finish.
    s.clock.runTo(2);
    EXPECT_EQ(s.scroll->contentOffset(), (Point{row.settled, 0}));
    EXPECT_FALSE(s.scroll->isDecelerating());
  }
}

TEST(ScrollView, DelegateCallbacksOfAFlickAcrossAPage) {
  Scene s;
  s.scroll->setPagingEnabled(true);
  // 30 points left in 50 ms: a flick.
  s.clock.play(*s.window, {{0, 1, Began, {90, 50}},
                           {0.02, 1, Moved, {78, 50}},
                           {0.035, 1, Moved, {69, 50}},
                           {0.05, 1, Moved, {60, 50}},
                           {0.05, 1, Ended, {60, 50}}});
  // Thirty points is short of half a page, so going on to page one below is due to the speed: 30
  // points in 0.05 s is 600 points a second.
  EXPECT_EQ(s.scroll->contentOffset().x, 30);
  EXPECT_TRUE(s.scroll->isDecelerating());
  // Half of the 0.3 s settling time after the lift at 0.05 s.
  s.clock.runTo(0.05 + 0.15);
  // Eased out: seven eighths of the way at half the time (within one frame).
  EXPECT_NEAR(s.scroll->contentOffset().x, 30 + 70 * 0.875, 4);
  s.clock.runTo(1);
  // Velocity is given in the direction of the content offset, so a finger moving left yields +600.
  // The two "scroll" entries are the drag and the settling, each collapsed to one.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"willBeginDragging", "scroll", "willEndDragging v=600 to 100",
                                                 "didEndDragging decelerating", "willBeginDecelerating", "scroll",
                                                 "didEndDecelerating at 100"}));
}

TEST(ScrollView, SetContentOffsetAnimatedOrAtOnce) {
  Scene s;
  s.scroll->setContentOffset({200, 0}, true);
  s.clock.runTo(0.15);
  // Halfway through, the eased offset is 200 × 0.875 = 175; the tolerance allows for the clock
  // moving in frames.
  EXPECT_NEAR(s.scroll->contentOffset().x, 175, 8);
  s.clock.runTo(0.5);
  EXPECT_EQ(s.scroll->contentOffset().x, 200);
  EXPECT_EQ(s.journal.back(), "didEndScrollingAnimation at 200");
  // Cleared so that the next check sees just what the immediate move reports: one scroll and no
  // end of animation.
  s.journal.clear();
  s.scroll->setContentOffset({50, 0});
  EXPECT_EQ(s.journal, std::vector<std::string>{"scroll"});
  LogCapture log;
  // Neither a NaN offset nor a negative size is taken over: the offset stays 50 and the size 500 ×
  // 100.
  s.scroll->setContentOffset({NAN, 0});
  s.scroll->setContentSize({-1, 5});
  EXPECT_EQ(s.scroll->contentOffset().x, 50);
  EXPECT_EQ(s.scroll->contentSize(), (Size{500, 100}));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "ScrollView: content offset must be numbers"));
}

TEST(ScrollView, InsetsWidenTheRangeAndDisabledScrollingHoldsStill) {
  Scene s;
  // The second number is the left inset and the fourth the right. The left one lowers the minimum
  // to −20, the right one raises the maximum to 500 − 100 + 30 = 430.
  s.scroll->setContentInset({0, 20, 0, 30});
  EXPECT_EQ(s.scroll->horizontalRange().min, -20);
  EXPECT_EQ(s.scroll->horizontalRange().max, 430);
  EXPECT_EQ(s.scroll->verticalRange().max, 0);  // content as tall as the view: no vertical travel
  s.scroll->setScrollEnabled(false);
  s.slowDrag(60);
  s.clock.runTo(3);
  EXPECT_EQ(s.scroll->contentOffset(), (Point{0, 0}));
}

TEST(ScrollView, ContentTouchesAreDelayedOrCancelledByADrag) {
  struct Case {
    const char* name;
    bool delays;
    bool canCancel;
    std::vector<TouchStep> script;
    std::vector<ControlEvents> expected;
    Float offset;
  };
  const std::vector<TouchStep> tap = {{0, 1, Began, {50, 50}}, {0.05, 1, Ended, {50, 50}}};
  // The finger starts moving at 0.05 s, before a delayed touch has been handed to the button, and
  // then rests 0.4 s before lifting. It travels from 50 to 20, hence the offset of 30.
  const std::vector<TouchStep> quickDrag = {
      {0, 1, Began, {50, 50}}, {0.05, 1, Moved, {30, 50}}, {0.1, 1, Moved, {20, 50}}, {0.5, 1, Ended, {20, 50}}};
  // The same path, but the first move waits until 0.3 s, when the delayed touch has already
  // reached the button.
  const std::vector<TouchStep> lateDrag = {
      {0, 1, Began, {50, 50}}, {0.3, 1, Moved, {30, 50}}, {0.4, 1, Moved, {20, 50}}, {0.9, 1, Ended, {20, 50}}};
  // When the button may keep its touch, both moves reach it as drags inside, since x = 30 and x =
  // 20 still lie within its 10 to 90, and the lift counts as a press.
  const std::vector<Case> cases = {
      {"a quick tap reaches the button when delayed",
       true,
       true,
       tap,
       {ControlEventTouchDown, ControlEventTouchUpInside},
       0},
      {"a quick drag never reaches it", true, true, quickDrag, {}, 30},
      {"a drag after the delay cancels it", true, true, lateDrag, {ControlEventTouchDown, ControlEventTouchCancel}, 30},
      {"undelayed, a drag cancels it", false, true, quickDrag, {ControlEventTouchDown, ControlEventTouchCancel}, 30},
      {"a drag that may not cancel it does not scroll",
       false,
       false,
       quickDrag,
       {ControlEventTouchDown, ControlEventTouchDragInside, ControlEventTouchDragInside, ControlEventTouchUpInside},
       0},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    auto button = std::make_shared<Control>(Rect(10, 10, 80, 80));
    s.scroll->addSubview(button);
    s.scroll->setDelaysContentTouches(row.delays);
    s.scroll->setCanCancelContentTouches(row.canCancel);
    std::vector<ControlEvents> events;
    button->addTarget(
        this, "e", [&](Control&, ControlEvents e) { events.push_back(e); }, ControlEventAllTouchEvents);
    s.clock.play(*s.window, row.script);
    EXPECT_EQ(events, row.expected);
    s.clock.runTo(3);  // the fingers rested before lifting: nothing moves on
    EXPECT_EQ(s.scroll->contentOffset().x, row.offset);
  }
}

}  // namespace
}  // namespace platform
