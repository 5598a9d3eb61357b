/*
 * Plays timed touch scripts through a window and checks what the gesture recognisers report and
 * what the touched view or control still gets to see. Scene puts both into one journal, so the
 * expected lists also fix the order between a gesture's action and the view's touches. Time
 * matters as much as position: steps carry seconds, and running the clock on lets waiting gestures
 * begin or give up without a further touch. Later steps in one Scene continue on the same clock,
 * so their times have to increase.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/touch/LongPressGestureRecognizer.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"
#include "Platform/ui/touch/SwipeGestureRecognizer.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"
#include "Platform/ui/touch/TouchRouter.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::Journal;
using testing::JournalView;
using testing::TouchClock;
using testing::TouchStep;
using State = GestureRecognizerState;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;

// A window with one journaling view (0, 0, 200, 200) that handles its touches.
struct Scene {
  TouchClock clock;
  Journal journal;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 300, 300));
  std::shared_ptr<JournalView> view = std::make_shared<JournalView>(journal, "view", Rect(0, 0, 200, 200));
  Scene() { window->addSubview(view); }
  // Attaches `g` and journals "<name> <state>" for each action.
  template <class G>
  std::shared_ptr<G> attach(std::shared_ptr<G> g, const std::string& name, View* to = nullptr) {
    // Registered with this Scene as target and the name as action. The state is read during the
    // call, so each line shows the state the action was told about.
    g->addTarget(this, name, [this, name](GestureRecognizer& r) {
      journal.push_back(name + " " + gestureRecognizerStateName(r.state()));
    });
    (to ? to : view.get())->addGestureRecognizer(g);
    return g;
  }
  // The journal lines written from `time` on while the script plays.
  void play(const std::vector<TouchStep>& steps) { clock.play(*window, steps); }
};

// A press that never moves, so only its length decides between a tap and a long press.
std::vector<TouchStep> pressFor(double seconds, Point at = {50, 50}) {
  return {{0, 1, Began, at}, {seconds, 1, Ended, at}};
}

TEST(GestureRecognizer, ATapAndALongPressOnOneView) {
  struct Case {
    const char* name;
    std::vector<TouchStep> script;
    double runTo;
    Journal expected;
  };
  const std::vector<Case> cases = {
      // A recognised tap takes the touch: the view sees it cancelled, not ended.
      {"a quick tap", pressFor(0.1), 1, {"view began f1 all=1", "tap ended", "view cancelled f1 all=1"}},
      {"a hold: the long press begins, the tap fails and the view's touch is cancelled",
       pressFor(0.7),
       1,
       {"view began f1 all=1", "long began", "view cancelled f1 all=1", "long ended"}},
      {"a hold that wanders away fails both",
       {{0, 1, Began, {50, 50}}, {0.2, 1, Moved, {70, 50}}, {0.7, 1, Ended, {70, 50}}},
       1,
       {"view began f1 all=1", "view moved f1 all=1", "view ended f1 all=1"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    auto tap = s.attach(std::make_shared<TapGestureRecognizer>(), "tap");
    auto longPress = s.attach(std::make_shared<LongPressGestureRecognizer>(), "long");
    s.play(row.script);
    // Runs past the end of the script, so that anything still waiting on time has happened before
    // the journal is compared.
    s.clock.runTo(row.runTo);
    EXPECT_EQ(s.journal, row.expected);
    // Recognised or failed, a recogniser must be back at Possible once the touch is over, or it
    // could not take the next one.
    EXPECT_EQ(tap->state(), State::Possible);
    EXPECT_EQ(longPress->state(), State::Possible);
  }
}

TEST(GestureRecognizer, ALongPressThatBeginsCancelsItsControlsTracking) {
  Scene s;
  auto control = std::make_shared<Control>(Rect(0, 0, 100, 100));
  s.window->addSubview(control);
  std::vector<ControlEvents> events;
  control->addTarget(
      this, "e", [&](Control&, ControlEvents e) { events.push_back(e); }, ControlEventAllEvents);
  auto press = std::make_shared<LongPressGestureRecognizer>();
  press->setMinimumPressDuration(0.25);
  s.attach(press, "long", control.get());
  // The press begins at 0.25, between the two moves. The first, of 2 points, still reaches the
  // control as a drag inside. The second is 30 points away but comes after the beginning, so it
  // changes the gesture, and the control has already been told of the cancel.
  s.play({{0, 1, Began, {50, 50}}, {0.2, 1, Moved, {52, 50}}, {0.3, 1, Moved, {80, 50}}, {0.4, 1, Ended, {80, 50}}});
  EXPECT_EQ(events,
            (std::vector<ControlEvents>{ControlEventTouchDown, ControlEventTouchDragInside, ControlEventTouchCancel}));
  EXPECT_EQ(s.journal, (Journal{"long began", "long changed", "long ended"}));
  EXPECT_FALSE(control->isHighlighted());

  // Without cancelsTouchesInView the control keeps tracking beside the gesture.
  events.clear();
  s.journal.clear();
  press->setCancelsTouchesInView(false);
  s.play({{1, 1, Began, {50, 50}}, {1.5, 1, Ended, {50, 50}}});
  EXPECT_EQ(events, (std::vector<ControlEvents>{ControlEventTouchDown, ControlEventTouchUpInside}));
  EXPECT_EQ(s.journal, (Journal{"long began", "long ended"}));

  // An action that turns cancelsTouchesInView on as the press begins still cancels this press.
  events.clear();
  // The setting is still off from the step above when the press begins. The cancel expected below
  // shows that it is looked at after the actions have run, not before.
  press->addTarget(this, "take", [](GestureRecognizer& g) {
    if (g.state() == State::Began) g.setCancelsTouchesInView(true);
  });
  s.play({{2, 1, Began, {50, 50}}, {2.5, 1, Ended, {50, 50}}});
  EXPECT_EQ(events, (std::vector<ControlEvents>{ControlEventTouchDown, ControlEventTouchCancel}));
}

TEST(GestureRecognizer, APanThatTurnsCancellingOnWhileItRunsCancelsTheViewsTouchThen) {
  // As the keyboard's mode pan does: no cancelling while the pan starts, cancelling once the
  // finger has gone far enough. The view must not see the touch end (it would read it as a tap).
  Scene s;
  auto pan = std::make_shared<PanGestureRecognizer>();
  pan->setCancelsTouchesInView(false);
  s.attach(pan, "pan");
  pan->addTarget(this, "far", [](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    // The translation counts from the touch down at y = 20. The moves to 60 and 80 give 40 and 60:
    // exactly 40 is not past the limit, so the view still gets that move, and at 60 its touch is
    // cancelled.
    if (g.state() == State::Changed) p.setCancelsTouchesInView(p.translationInView(nullptr).y > 40);
  });
  s.play({{0, 1, Began, {50, 20}},
          {0.05, 1, Moved, {50, 40}},
          {0.1, 1, Moved, {50, 60}},
          {0.15, 1, Moved, {50, 80}},
          {0.2, 1, Moved, {50, 100}},
          {0.25, 1, Ended, {50, 100}}});
  // Within each step the pan's action comes before the view's line, which is why a setting changed
  // in the action already applies to the same move. After the cancel the view hears nothing more,
  // not even the lift.
  const Journal expected = {"view began f1 all=1",
                            "pan began",
                            "view moved f1 all=1",
                            "pan changed",
                            "view moved f1 all=1",
                            "pan changed",
                            "view cancelled f1 all=1",
                            "pan changed",
                            "pan ended"};
  EXPECT_EQ(s.journal, expected);
}

TEST(GestureRecognizer, ASingleAndADoubleTapOnOneView) {
  const std::vector<TouchStep> once = {{0, 1, Began, {50, 50}}, {0.1, 1, Ended, {50, 50}}};
  const std::vector<TouchStep> twice = {
      {0, 1, Began, {50, 50}}, {0.1, 1, Ended, {50, 50}}, {0.3, 1, Began, {52, 50}}, {0.4, 1, Ended, {52, 50}}};
  struct Case {
    const char* name;
    bool singleWaits;  // single->requireGestureRecognizerToFail(double)
    std::vector<TouchStep> script;
    Journal expected;
  };
  // The finger lifts at 0.10 and the single tap is reported at 0.45, so the double tap gives up
  // 0.35 s after the lift. By then the view's touch has ended normally and there is nothing left
  // to cancel.
  const std::vector<Case> cases = {
      {"waiting, one tap: recognised once the second tap is overdue",
       true,
       once,
       {"view began f1 all=1", "view ended f1 all=1", "single ended at 0.45"}},
      {"waiting, two quick taps: only the double tap",
       true,
       twice,
       {"view began f1 all=1", "view ended f1 all=1", "view began f1 all=1", "double ended at 0.40",
        "view cancelled f1 all=1"}},
      // Without a dependency the single tap takes each tap at once and the double tap, which it
      // may not stop, still counts the second.
      {"not waiting, one tap: the single tap at once",
       false,
       once,
       {"view began f1 all=1", "single ended at 0.10", "view cancelled f1 all=1"}},
      {"not waiting, two quick taps: the single tap twice and the double tap",
       false,
       twice,
       {"view began f1 all=1", "single ended at 0.10", "view cancelled f1 all=1", "view began f1 all=1",
        "single ended at 0.40", "view cancelled f1 all=1", "double ended at 0.40"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    auto single = std::make_shared<TapGestureRecognizer>();
    auto doubled = std::make_shared<TapGestureRecognizer>();
    doubled->setNumberOfTapsRequired(2);
    // Makes the single tap hold back its result until the double tap has failed. If the double tap
    // succeeds, the single one never reports.
    if (row.singleWaits) single->requireGestureRecognizerToFail(doubled);
    for (auto [g, name] : {std::pair{single, "single"}, std::pair{doubled, "double"}}) {
      // The name is copied under the same name because a structured binding cannot be captured
      // directly in C++17.
      g->addTarget(this, "t", [&s, name = name](GestureRecognizer&) {
        char line[64];
        // Uptime is counted from the script's zero, so the journal shows times that can be
        // compared with the steps.
        std::snprintf(line, sizeof line, "%s ended at %.2f", name, systemUptime() - s.clock.uptimeAt(0));
        s.journal.push_back(line);
      });
      s.view->addGestureRecognizer(g);
    }
    s.play(row.script);
    // Long enough for the double tap's wait to run out even when the script ends after one tap.
    s.clock.runTo(2);
    EXPECT_EQ(s.journal, row.expected);
  }
}

// A delegate whose answers the test sets.
struct Flags {
  // These values are what the row named "defaults" runs with; each other row changes a single one.
  bool begin = true, receive = true, together = false, waitForOther = false;
};
struct Answers : GestureRecognizerDelegate {
  explicit Answers(Flags f) : f(f) {}
  Flags f;
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return f.begin; }
  bool shouldReceiveTouch(GestureRecognizer&, const Touch&) override { return f.receive; }
  bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return f.together; }
  bool shouldRequireFailureOf(GestureRecognizer&, GestureRecognizer&) override { return f.waitForOther; }
};

TEST(GestureRecognizer, TheDelegateDecides) {
  struct Case {
    const char* name;
    Flags answers;  // for the long press
    Journal expected;
  };
  const std::vector<Case> cases = {
      {"defaults: the long press wins and the pan fails",
       {},
       {"long began", "long changed", "long changed", "long changed", "long ended"}},
      {"it may not begin: the pan gets the drag", {.begin = false}, {"pan began", "pan changed", "pan ended"}},
      {"it receives no touch", {.receive = false}, {"pan began", "pan changed", "pan ended"}},
      {"both at once",
       {.together = true},
       {"long began", "long changed", "long changed", "pan began", "long changed", "pan changed", "long ended",
        "pan ended"}},
      {"it waits for the pan, which begins, so it fails",
       {.waitForOther = true},
       {"pan began", "pan changed", "pan ended"}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    Answers answers(row.answers);
    auto press = std::make_shared<LongPressGestureRecognizer>();
    // The drag goes 40 points from its start. With the limit this high, movement cannot make the
    // press fail, and the outcome rests on the delegate's answers.
    press->setAllowableMovement(1000);
    press->setDelegate(&answers);
    s.attach(press, "long");
    // The pan sits on the window, above the view that has the press, so the two compete for one
    // touch from different views.
    s.attach(std::make_shared<PanGestureRecognizer>(), "pan", s.window.get());
    // The press can begin before the first move, while the finger rests. The pan needs more than
    // the 2 points at 0.6 and starts with the 30 points at 0.7, so where it runs it reports began,
    // changed and ended at 0.7, 0.8 and 0.9.
    s.play({{0, 1, Began, {50, 50}},
            {0.6, 1, Moved, {52, 50}},
            {0.7, 1, Moved, {80, 50}},
            {0.8, 1, Moved, {90, 50}},
            {0.9, 1, Ended, {90, 50}}});
    Journal gestures;
    for (const auto& line : s.journal) {
      // Matches only at the start of the line. The view's own touches are beside the point here
      // and would differ from row to row.
      if (line.rfind("view", 0) != 0) gestures.push_back(line);
    }
    EXPECT_EQ(gestures, row.expected);
  }
}

TEST(GestureRecognizer, DisablingOrCancellingInCodeEndsARunningGesture) {
  for (bool disable : {true, false}) {
    SCOPED_TRACE(disable ? "disabled" : "cancelled by code");
    Scene s;
    auto press = s.attach(std::make_shared<LongPressGestureRecognizer>(), "long");
    s.play({{0, 1, Began, {50, 50}}});
    // No touch arrives in this span: the press has to begin from the passing of time alone.
    s.clock.runTo(0.6);
    ASSERT_EQ(press->state(), State::Began);
    if (disable) {
      press->setEnabled(false);
    } else {
      press->setState(State::Cancelled);
    }
    // The finger is still down after the gesture was ended. Its move and lift must add nothing to
    // the journal.
    s.play({{0.7, 1, Moved, {60, 50}}, {0.8, 1, Ended, {60, 50}}});
    EXPECT_EQ(s.journal, (Journal{"view began f1 all=1", "long began", "view cancelled f1 all=1", "long cancelled"}));
    // The lift is what matters here: after it even the disabled recogniser is ready again.
    EXPECT_EQ(press->state(), State::Possible);
    // Enabled again, it works on the next press.
    press->setEnabled(true);
    s.journal.clear();
    s.play({{1, 1, Began, {50, 50}}, {1.6, 1, Ended, {50, 50}}});
    EXPECT_EQ(s.journal, (Journal{"view began f1 all=1", "long began", "view cancelled f1 all=1", "long ended"}));
  }
}

TEST(GestureRecognizer, ACallbackMayRemoveItsOwnRecognizerOrAddAnother) {
  Scene s;
  auto tap = std::make_shared<TapGestureRecognizer>();
  // Watches the recogniser without keeping it alive, to show at the end that nothing else does.
  std::weak_ptr<TapGestureRecognizer> weakTap = tap;
  std::shared_ptr<TapGestureRecognizer> added;
  tap->addTarget(this, "remove", [&](GestureRecognizer& g) {
    s.journal.push_back("tap ended");
    // The view holds the last lasting reference by now, so this removes the recogniser from its
    // owner while its own actions are being called.
    g.view()->removeGestureRecognizer(&g);
    added = s.attach(std::make_shared<TapGestureRecognizer>(), "second");
  });
  // Registered second, so it runs after the removal. The remaining actions are still called, but
  // the recogniser has no view by then.
  tap->addTarget(this, "after", [&](GestureRecognizer& g) {
    s.journal.push_back(std::string("after removal, view ") + (g.view() ? "set" : "none"));
  });
  s.view->addGestureRecognizer(tap);
  // Leaves the view as owner; otherwise this variable would hide whether the removal lets go.
  tap.reset();
  s.play(pressFor(0.1));
  s.play({{0.5, 1, Began, {50, 50}}, {0.6, 1, Ended, {50, 50}}});
  // With its recogniser gone, the first touch is not cancelled and the view sees it end. The added
  // recogniser takes no part in the touch during which it was attached and reports from the second
  // press on.
  EXPECT_EQ(s.journal, (Journal{"view began f1 all=1", "tap ended", "after removal, view none", "view ended f1 all=1",
                                "view began f1 all=1", "second ended", "view cancelled f1 all=1"}));
  EXPECT_TRUE(weakTap.expired());
  // Only the added recogniser is left.
  EXPECT_EQ(s.view->gestureRecognizers().size(), 1u);
}

TEST(GestureRecognizer, APansTranslationAndVelocity) {
  Scene s;
  auto pan = std::make_shared<PanGestureRecognizer>();
  std::vector<std::string> seen;
  pan->addTarget(this, "p", [&](GestureRecognizer& g) {
    auto& p = static_cast<PanGestureRecognizer&>(g);
    const Point t = p.translationInView(s.view.get());
    const Point v = p.velocityInView(s.view.get());
    const Point at = p.locationInView(s.view.get());
    char line[128];
    // The velocity is rounded because it is worked out from time differences, which are seldom
    // exact.
    std::snprintf(line, sizeof line, "%s t=%g,%g v=%g,%g at=%g,%g", gestureRecognizerStateName(p.state()), t.x, t.y,
                  std::round(v.x), std::round(v.y), at.x, at.y);
    seen.push_back(line);
    // Moves the origin to the current point, so the next step of 6 and 1 reads as 6,1 and not
    // 36,6. The velocity stays at 600,100, as it does not depend on that origin.
    if (p.state() == State::Changed && t.x >= 30) p.setTranslation({0, 0}, s.view.get());
  });
  s.view->addGestureRecognizer(pan);
  // 6 points right and 1 down every 10 ms (600 and 100 points per second), then a lift.
  s.play({{0.00, 1, Began, {50, 50}},
          {0.01, 1, Moved, {56, 51}},
          {0.02, 1, Moved, {62, 52}},
          {0.03, 1, Moved, {68, 53}},
          {0.04, 1, Moved, {74, 54}},
          {0.05, 1, Moved, {80, 55}},
          {0.06, 1, Moved, {86, 56}},
          {0.07, 1, Ended, {86, 56}}});
  // The first move, about 6 points, is too short to start the pan; the second brings it to 12 and
  // does. The translation at the beginning includes the way covered until then, and the lift
  // without movement keeps the last velocity.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "began t=12,2 v=600,100 at=62,52",
                      "changed t=18,3 v=600,100 at=68,53",
                      "changed t=24,4 v=600,100 at=74,54",
                      "changed t=30,5 v=600,100 at=80,55",  // translation set back to zero here
                      "changed t=6,1 v=600,100 at=86,56",
                      "ended t=6,1 v=600,100 at=86,56",
                  }));
}

TEST(GestureRecognizer, SwipesByDirection) {
  struct Case {
    const char* name;
    SwipeGestureRecognizerDirection allowed;
    Point to;
    // When the move arrives. The whole distance is covered in one step, so this is also the time
    // the swipe took.
    double at;
    bool recognised;
  };
  // The touch starts at (50, 50). The accepted swipes go 60 right with 10 down, and 70 down with
  // 10 right, so a slight slant is tolerated. The rejected ones go the wrong way, cover only 49
  // points, or take 0.6 s for 100 points.
  const std::vector<Case> cases = {
      {"right, allowed", SwipeGestureRecognizerDirectionRight, {110, 60}, 0.2, true},
      {"left when only right is allowed", SwipeGestureRecognizerDirectionRight, {0, 60}, 0.2, false},
      {"down among several",
       SwipeGestureRecognizerDirectionDown | SwipeGestureRecognizerDirectionLeft,
       {60, 120},
       0.2,
       true},
      {"too short", SwipeGestureRecognizerDirectionRight, {99, 50}, 0.2, false},
      {"too slow", SwipeGestureRecognizerDirectionRight, {150, 50}, 0.6, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Scene s;
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->setDirection(row.allowed);
    s.attach(swipe, "swipe");
    s.play({{0, 1, Began, {50, 50}}, {row.at, 1, Moved, row.to}, {row.at + 0.05, 1, Ended, row.to}});
    // Looks for one line, because the journal also holds what the view saw of its touches.
    const bool recognised = std::find(s.journal.begin(), s.journal.end(), "swipe ended") != s.journal.end();
    EXPECT_EQ(recognised, row.recognised);
  }
}

TEST(GestureRecognizer, TransitionsThatAreNotAllowedAreLogged) {
  Scene s;
  // In place before the forbidden step, so that the message it causes is captured.
  LogCapture log;
  auto tap = s.attach(std::make_shared<TapGestureRecognizer>(), "tap");
  tap->setState(State::Changed);
  // The refused state leaves the old one standing, and the empty journal at the end shows that no
  // action was called for it.
  EXPECT_EQ(tap->state(), State::Possible);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "state changed is not allowed from possible"));
  tap->setNumberOfTapsRequired(0);
  // A count below one is raised to one, as a tap of no taps could never be recognised.
  EXPECT_EQ(tap->numberOfTapsRequired(), 1);
  EXPECT_TRUE(s.journal.empty());
}

// A finger still down when the window goes must not keep the view tree alive (a touch and its
// recognisers hold each other until the touch ends).
TEST(GestureRecognizer, AWindowClosedUnderAFingerLetsItsViewsGo) {
  // Declared outside the block, so that they can be asked after the Scene and its strong
  // references are gone.
  std::weak_ptr<View> view;
  std::weak_ptr<GestureRecognizer> recognizer;
  {
    Scene s;
    recognizer = s.attach(std::make_shared<PanGestureRecognizer>(), "pan");
    view = s.view;
    // The script stops without a lift, which is what keeps the touch and the pan tied to each
    // other.
    s.play({{0, 1, Began, {50, 50}}, {0.1, 1, Moved, {90, 50}}});
    // Without a touch still active, the views would go in the ordinary way and the checks below
    // would prove nothing.
    ASSERT_EQ(s.window->touchRouter()->activeTouchCount(), 1u);
  }
  EXPECT_TRUE(view.expired());
  EXPECT_TRUE(recognizer.expired());
}

}  // namespace
}  // namespace platform
