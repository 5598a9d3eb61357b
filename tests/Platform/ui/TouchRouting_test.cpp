/*
 * Plays scripted finger events into a window and checks which responders hear of them, in what
 * order and with what details. TouchClock feeds the steps to the window, whose router picks a view
 * when a finger goes down and keeps sending that finger's later events there; views and
 * controllers append a line to a shared Journal, which is compared with the expected one. A
 * journal line names the view, the phase, the finger and the number of touches the event holds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/touch/TouchRouter.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::Journal;
using testing::JournalView;
using testing::TouchClock;
using testing::TouchStep;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Cancelled = TouchPhase::Cancelled;

// Two side-by-side views in a window: left (0..100) and right (100..200).
struct Scene {
  // journal comes before the views because members are initialised in the order they are declared,
  // and both views are built with it.
  TouchClock clock;
  Journal journal;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 200, 200));
  std::shared_ptr<JournalView> left = std::make_shared<JournalView>(journal, "left", Rect(0, 0, 100, 200));
  std::shared_ptr<JournalView> right = std::make_shared<JournalView>(journal, "right", Rect(100, 0, 100, 200));
  Scene() {
    window->addSubview(left);
    window->addSubview(right);
  }
};

TEST(TouchRouting, ATouchStaysWithTheViewItBeganOn) {
  struct Case {
    const char* name;
    // Each step gives the time in seconds, the finger, the phase and the point in the window.
    std::vector<TouchStep> script;
    Journal expected;
  };
  const std::vector<Case> cases = {
      {"a drag across to the other view",
       {{0, 1, Began, {50, 50}}, {0.1, 1, Moved, {150, 50}}, {0.2, 1, Ended, {150, 60}}},
       {"left began f1 all=1", "left moved f1 all=1", "left ended f1 all=1"}},
      {"a cancelled touch",
       {{0, 1, Began, {150, 50}}, {0.1, 1, Cancelled, {150, 50}}},
       {"right began f1 all=1", "right cancelled f1 all=1"}},
      {"a drag out of the window",
       {{0, 1, Began, {150, 50}}, {0.1, 1, Moved, {500, 50}}, {0.2, 1, Ended, {500, 50}}},
       {"right began f1 all=1", "right moved f1 all=1", "right ended f1 all=1"}},
      {"a touch outside the window reaches nobody", {{0, 1, Began, {500, 50}}, {0.1, 1, Ended, {50, 50}}}, {}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh scene for each row keeps the journal and the router's state from carrying over.
    Scene s;
    s.clock.play(*s.window, row.script);
    EXPECT_EQ(s.journal, row.expected);
    // Ended and cancelled touches must both be forgotten, and one that began outside the window
    // must not linger either.
    EXPECT_EQ(s.window->touchRouter()->activeTouchCount(), 0u);
  }
}

// The all= number counts the fingers down in the whole window, not just those the view is told of.
// With multiple touch off, the left view never hears of finger 2, yet finger 3 arrives on the
// right with all=3. A finger that is lifting still counts during its own ended event: finger 2
// ends with all=3, then finger 1 with all=2 and finger 3 with all=1.
TEST(TouchRouting, AViewWithoutMultipleTouchGetsOnlyItsFirstFinger) {
  for (bool multiple : {false, true}) {
    SCOPED_TRACE(multiple ? "multiple touch on" : "multiple touch off");
    Scene s;
    s.left->setMultipleTouchEnabled(multiple);
    s.clock.play(*s.window, {{0, 1, Began, {20, 50}},
                             {0.1, 2, Began, {60, 50}},
                             {0.2, 3, Began, {150, 50}},
                             {0.3, 2, Ended, {60, 50}},
                             {0.4, 1, Ended, {20, 50}},
                             {0.5, 3, Ended, {150, 50}}});
    // Built up in script order, with finger 2's two lines added only when the left view accepts
    // several touches.
    Journal expected = {"left began f1 all=1"};
    if (multiple) expected.push_back("left began f2 all=2");
    expected.push_back("right began f3 all=3");
    if (multiple) expected.push_back("left ended f2 all=3");
    expected.insert(expected.end(), {"left ended f1 all=2", "right ended f3 all=1"});
    EXPECT_EQ(s.journal, expected);
  }
}

TEST(TouchRouting, TouchesKnowWhereTheyAreAndHowOftenTheyTapped) {
  TouchClock clock;
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 200));
  struct Probe : View {
    using View::View;
    std::vector<std::string> seen;
    void touchesBegan(const TouchSet& t, const Event*) override { note("began", *t[0]); }
    void touchesMoved(const TouchSet& t, const Event*) override { note("moved", *t[0]); }
    // Ended touches are left out of the notes, so the expected list has four lines for seven
    // steps.
    void touchesEnded(const TouchSet&, const Event*) override {}
    void note(const char* what, const Touch& t) {
      // The probe's origin is at (50, 20), so the window point (60, 30) is (10, 10) in the view.
      // Passing nullptr gives window coordinates.
      const Point here = t.locationInView(this);
      const Point before = t.previousLocationInView(this);
      const Point inWindow = t.locationInView(nullptr);
      char line[160];
      // 1000 is subtracted so that the times read as in the script, where the first step is at 0.
      std::snprintf(line, sizeof line, "%s %g,%g from %g,%g window %g,%g taps %d at %.2f", what, here.x, here.y,
                    before.x, before.y, inWindow.x, inWindow.y, t.tapCount(), t.timestamp() - 1000);
      seen.push_back(line);
    }
  };
  auto probe = std::make_shared<Probe>(Rect(50, 20, 100, 100));
  window->addSubview(probe);
  // The second touch begins 0.2 seconds after the first ended and 5 points away on each axis, so
  // it counts as tap 2. The third begins 0.65 seconds after the second ended, and the count starts
  // again at 1.
  clock.play(*window, {{0, 1, Began, {60, 30}},
                       {0.05, 1, Moved, {70, 40}},
                       {0.1, 1, Ended, {70, 40}},
                       {0.3, 1, Began, {65, 35}},  // a quick second tap nearby
                       {0.35, 1, Ended, {65, 35}},
                       {1.0, 1, Began, {65, 35}},  // too late to count as a repeat
                       {1.1, 1, Ended, {65, 35}}});
  EXPECT_EQ(probe->seen, (std::vector<std::string>{
                             "began 10,10 from 10,10 window 60,30 taps 1 at 0.00",
                             "moved 20,20 from 10,10 window 70,40 taps 1 at 0.05",
                             "began 15,15 from 15,15 window 65,35 taps 2 at 0.30",
                             "began 15,15 from 15,15 window 65,35 taps 1 at 1.00",
                         }));
}

// A controller whose root view passes touches on; the controller journals what reaches it.
class JournalController : public ViewController {
 public:
  explicit JournalController(Journal& journal) : journal_(journal) {}
  // The final false makes the root view journal a touch and then pass it on, which lets it reach
  // this controller.
  void loadView() override { setView(std::make_shared<JournalView>(journal_, "root", Rect(0, 0, 200, 200), false)); }
  void touchesBegan(const TouchSet&, const Event*) override { journal_.push_back("controller began"); }
  void touchesEnded(const TouchSet&, const Event*) override { journal_.push_back("controller ended"); }

 private:
  // Held by reference, so the journal has to outlive the controller.
  Journal& journal_;
};

TEST(TouchRouting, UnhandledTouchesClimbTheResponderChainButAControlKeepsItsOwn) {
  TouchClock clock;
  Journal journal;
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 200));
  auto controller = std::make_shared<JournalController>(journal);
  window->setRootViewController(controller);
  auto passer = std::make_shared<JournalView>(journal, "passer", Rect(0, 0, 100, 100), false);
  auto control = std::make_shared<Control>(Rect(100, 0, 100, 100));
  controller->view()->addSubview(passer);
  controller->view()->addSubview(control);
  clock.play(*window, {{0, 1, Began, {50, 50}}, {0.1, 1, Ended, {50, 50}}});
  // Each phase climbs the full chain before the next one starts: the touched view, its superview,
  // then the controller that owns the root view.
  EXPECT_EQ(journal, (Journal{"passer began f1 all=1", "root began f1 all=1", "controller began",
                              "passer ended f1 all=1", "root ended f1 all=1", "controller ended"}));
  journal.clear();
  clock.play(*window, {{0.5, 2, Began, {150, 50}}, {0.6, 2, Ended, {150, 50}}});
  // The control sits in the same root view, so an empty journal shows that it passed neither phase
  // on.
  EXPECT_EQ(journal, Journal{});
}

TEST(TouchRouting, BadInputIsLoggedAndDropped) {
  Scene s;
  LogCapture log;
  s.clock.play(*s.window, {{0, 1, Began, {20, 20}},
                           {0.1, 1, Began, {30, 30}},  // the same finger again
                           {0.2, 7, Moved, {30, 30}},  // a finger that is not down
                           {0.3, 1, Moved, {NAN, 30}},
                           {0.4, 1, Ended, {20, 20}}});
  // The repeated began must neither restart the touch nor end it, and the move to NaN must not
  // drop it: the finger is still down at the last step, and its ended event arrives as usual.
  EXPECT_EQ(s.journal, (Journal{"left began f1 all=1", "left ended f1 all=1"}));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "finger 1 began while it is down"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "finger 7 is not down"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "not a number"));
}

}  // namespace
}  // namespace platform
