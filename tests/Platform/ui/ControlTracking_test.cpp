/*
 * Plays scripted touches through a window and checks which events a Control sends, in what order,
 * and whether it is highlighted at that moment. Scene builds the window and control and journals
 * each event through a target registered for the whole mask. The last test uses a subclass of its
 * own to show where a value change falls among the touch events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controls/Control.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::TouchClock;
using testing::TouchStep;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Cancelled = TouchPhase::Cancelled;

// A 100 × 50 control at (100, 100) in a large window; its tracking area runs from (30, 30) to
// (270, 220) in window coordinates.
struct Scene {
  TouchClock clock;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 400, 400));
  std::shared_ptr<Control> control = std::make_shared<Control>(Rect(100, 100, 100, 50));
  std::vector<std::string> events;  // "<mask in hex> h<highlighted>"
  Scene() {
    window->addSubview(control);
    // The callback writes to this Scene through its captured pointer, so a Scene has to stay where
    // it was built.
    control->addTarget(
        this, "journal",
        [this](Control& c, ControlEvents e) {
          char line[32];
          // The highlight is read while the event is being sent. That fixes the order inside the
          // control: on leaving, the journal shows "0x20 h0", so the highlight is gone before the
          // exit is announced.
          std::snprintf(line, sizeof line, "0x%x h%d", e, c.isHighlighted() ? 1 : 0);
          events.push_back(line);
        },
        ControlEventAllEvents);
  }
};

TEST(ControlTracking, TouchesBecomeControlEventsInsideAndOutsideTheMargin) {
  struct Case {
    const char* name;
    std::vector<TouchStep> script;
    std::vector<std::string> expected;
  };
  // A move that crosses the margin sends two events, the crossing and then the drag: 0x20 and 0x8
  // on the way out, 0x10 and 0x4 on the way back. A quick second tap sends 0x3, both bits in a
  // single call.
  const std::vector<Case> cases = {
      {"a tap", {{0, 1, Began, {150, 120}}, {0.1, 1, Ended, {150, 120}}}, {"0x1 h1", "0x40 h0"}},
      {"a drag that stays within the margin",
       {{0, 1, Began, {150, 120}}, {0.1, 1, Moved, {269, 219}}, {0.2, 1, Ended, {31, 31}}},
       {"0x1 h1", "0x4 h1", "0x40 h0"}},
      {"out past the margin and back",
       {{0, 1, Began, {150, 120}},
        {0.1, 1, Moved, {270, 120}},  // the margin's far edge is outside
        {0.2, 1, Moved, {280, 120}},
        {0.3, 1, Moved, {150, 221}},
        {0.4, 1, Moved, {150, 130}},
        {0.5, 1, Ended, {150, 130}}},
       {"0x1 h1", "0x20 h0", "0x8 h0", "0x8 h0", "0x8 h0", "0x10 h1", "0x4 h1", "0x40 h0"}},
      {"lifted outside",
       {{0, 1, Began, {150, 120}}, {0.1, 1, Moved, {29, 120}}, {0.2, 1, Ended, {29, 120}}},
       {"0x1 h1", "0x20 h0", "0x8 h0", "0x80 h0"}},
      {"cancelled", {{0, 1, Began, {150, 120}}, {0.1, 1, Cancelled, {150, 120}}}, {"0x1 h1", "0x100 h0"}},
      {"a quick second tap repeats the touch down",
       {{0, 1, Began, {150, 120}},
        {0.1, 1, Ended, {150, 120}},
        {0.2, 1, Began, {152, 121}},
        {0.3, 1, Ended, {152, 121}}},
       {"0x1 h1", "0x40 h0", "0x3 h1", "0x40 h0"}},
      {"a second finger is not tracked",
       {{0, 1, Began, {150, 120}},
        {0.1, 2, Began, {110, 110}},
        {0.2, 2, Ended, {110, 110}},
        {0.3, 1, Ended, {150, 120}}},
       {"0x1 h1", "0x40 h0"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    // With multiple touch on, that setting alone cannot be what keeps the second finger out.
    s.control->setMultipleTouchEnabled(true);
    s.clock.play(*s.window, row.script);
    EXPECT_EQ(s.events, row.expected);
    // However the touch ended, neither tracking nor the highlight may outlast it.
    EXPECT_FALSE(s.control->isTracking());
    EXPECT_FALSE(s.control->isHighlighted());
  }
}

TEST(ControlTracking, ADisabledControlSendsNothing) {
  Scene s;
  s.control->setEnabled(false);
  s.clock.play(*s.window, {{0, 1, Began, {150, 120}}, {0.1, 1, Ended, {150, 120}}});
  EXPECT_TRUE(s.events.empty());
}

TEST(ControlTracking, TheValueChangedMaskIsSentBySubclasses) {
  // A switch-like control that flips on touch up inside.
  struct Toggle : Control {
    using Control::Control;
    bool on = false;
    void endTrackingWithTouch(const Touch* touch, const Event*) override {
      // The touch is a pointer and is checked before use; the flip then needs a lift within the
      // tracking area.
      if (touch && isInsideTrackingArea(touch->locationInView(this))) {
        on = !on;
        sendActionsForControlEvents(ControlEventValueChanged);
      }
    }
  };
  TouchClock clock;
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 200));
  auto toggle = std::make_shared<Toggle>(Rect(0, 0, 50, 30));
  window->addSubview(toggle);
  std::vector<ControlEvents> sent;
  toggle->addTarget(
      this, "t", [&](Control&, ControlEvents e) { sent.push_back(e); }, ControlEventAllEvents);
  clock.play(*window, {{0, 1, Began, {10, 10}}, {0.1, 1, Ended, {10, 10}}});
  EXPECT_TRUE(toggle->on);
  // The value change comes between touch down and touch up inside: the tracking hook runs before
  // the control sends 0x40.
  EXPECT_EQ(sent, (std::vector<ControlEvents>{0x1, 0x1000, 0x40}));
}

}  // namespace
}  // namespace platform
