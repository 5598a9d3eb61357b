/*
 * Drives view controllers through loading, layout, appearance, presentation, containment and
 * rotation, and checks the exact order of the callbacks. Probe controllers write each callback
 * into the fixture's log; a test acts, then calls take to run the main loop and fetch what was
 * logged since the last time. Callbacks that end a transition come from the main loop, so they
 * show up only once take or runFor has let it run. Time is virtual, which makes the moment a
 * transition ends exact.
 */
#include "Platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/support/ProbeViewController.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

using testing::EventLog;
using testing::ProbeViewController;

// The run loop, device and screen are global to the process, so they are put into a known state
// before each test and put back after it. The portrait frames of 375 by 667 expected below depend
// on the device model and orientation set here.
class ViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops what an earlier test may have left in the main loop, so that it cannot run inside this
    // one.
    RunLoop::main().reset();
    Device::setHardwareModelIdentifier("iPhone7,2");
    Screen::mainScreen().setOrientation(InterfaceOrientation::Portrait);
  }
  void TearDown() override {
    RunLoop::main().reset();
    Screen::mainScreen().setOrientation(InterfaceOrientation::Portrait);
    // nullopt takes the override away again.
    Device::setHardwareModelIdentifier(std::nullopt);
  }

  // Every probe of a test shares one log, which is what makes the order between controllers
  // visible.
  std::shared_ptr<ProbeViewController> probe(const std::string& name) {
    return std::make_shared<ProbeViewController>(log, name);
  }
  // The events since the last call, after running the main loop for `seconds` (0: drain).
  EventLog take(double seconds = 0) {
    // Draining lets through what is due now, such as the did callbacks of a change that is not
    // animated. An animated transition ends only when time moves on, so it needs a positive number
    // of seconds.
    if (seconds > 0) {
      RunLoop::main().runFor(seconds);
    } else {
      RunLoop::main().drain();
    }
    auto out = log;
    // Clearing the log makes each call report only new events. A test that skips a take finds the
    // older events at the front of its next one.
    log.clear();
    return out;
  }
  // A window showing `root`, with the callbacks of getting there taken away.
  std::shared_ptr<Window> windowWith(const std::shared_ptr<ViewController>& root) {
    auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // The root view's loading and first appearance are logged by now and would otherwise open the
    // next expected list.
    take();
    return window;
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  // Takes the clock declared just above, so the two must stay in this order.
  ScopedClock scoped{clock};
  EventLog log;
};

TEST_F(ViewControllerTest, TheViewLoadsOnceOnFirstUse) {
  auto a = probe("a");
  // Asking whether the view is loaded must not load it, or the event list below would be no proof
  // of first use.
  EXPECT_FALSE(a->isViewLoaded());
  const auto& view = a->view();
  a->view();
  EXPECT_TRUE(a->isViewLoaded());
  EXPECT_EQ(view->viewController(), a.get());
  EXPECT_EQ(take(), (EventLog{"a.loadView", "a.viewDidLoad"}));

  // The base loadView: a scene's view when a loader is set, else a screen-sized plain view.
  auto plain = std::make_shared<ViewController>();
  // No window is involved: the size comes from the screen of the device chosen in SetUp.
  EXPECT_EQ(plain->view()->frame(), Rect(0, 0, 375, 667));
  auto fromScene = std::make_shared<ViewController>();
  auto sceneView = std::make_shared<View>(Rect(0, 0, 10, 20));
  fromScene->setViewLoader([&](ViewController&) { return sceneView; });
  EXPECT_EQ(fromScene->view(), sceneView);
  // A view from a loader is tied to its controller just as the default one is, so unhandled events
  // can move on to it.
  EXPECT_EQ(sceneView->nextResponder(), fromScene.get());
}

TEST_F(ViewControllerTest, LayoutPassesOfTheRootViewRunTheHooksAroundTheViewsOwnLayout) {
  auto a = probe("a");
  auto window = windowWith(a);
  a->view()->setNeedsLayout();
  window->layoutIfNeeded();
  // A new controller starts out marked for a constraint update, so its first pass includes
  // updateViewConstraints although nobody asked for it. The pass clears the mark.
  EXPECT_EQ(take(), (EventLog{"a.updateViewConstraints", "a.viewWillLayoutSubviews", "a.view.layoutSubviews",
                              "a.viewDidLayoutSubviews"}));

  a->view()->setNeedsLayout();
  window->layoutIfNeeded();
  EXPECT_EQ(take(), (EventLog{"a.viewWillLayoutSubviews", "a.view.layoutSubviews", "a.viewDidLayoutSubviews"}))
      << "constraints are updated only while marked";

  // Marking the constraints is enough to bring about a whole layout pass; setNeedsLayout is not
  // called here.
  a->setNeedsUpdateConstraints();
  window->layoutIfNeeded();
  EXPECT_EQ(take(), (EventLog{"a.updateViewConstraints", "a.viewWillLayoutSubviews", "a.view.layoutSubviews",
                              "a.viewDidLayoutSubviews"}));

  window->layoutIfNeeded();
  EXPECT_EQ(take(), EventLog{}) << "nothing marked, nothing runs";
}

TEST_F(ViewControllerTest, AppearanceCallbacksInOrder) {
  struct Case {
    std::string name;
    std::function<void()> act;
    // An animated row needs the length of the transition, or its did callbacks would turn up in
    // the next row.
    double runFor;  // seconds of the main loop after the act (0: drain)
    EventLog expected;
  };
  auto root = probe("root");
  auto child = probe("child");
  auto modal = probe("modal");
  auto overlay = probe("overlay");
  // With this style the presenter stays visible behind the overlay, so it gets no disappearance
  // callbacks.
  overlay->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
  auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
  // The child is added before the window exists, so no appearance callbacks are due yet. The take
  // below removes the loading and containment events, leaving the first row with appearance alone.
  root->addChildViewController(child);
  root->view()->addSubview(child->view());
  child->didMoveToParentViewController(root.get());
  take();

  // The rows form one story and each starts from the state the last one left: the child is removed
  // and put back, and modal must be presented before it can be dismissed. They cannot be reordered
  // or run singly. Within a row, all will callbacks come before the first did, the side that
  // leaves before the side that arrives, and a parent before its child.
  const std::vector<Case> cases = {
      {"window attach: parent before child",
       [&] { window->setRootViewController(root); },
       0,
       {"root.viewWillAppear", "child.viewWillAppear", "root.viewDidAppear", "child.viewDidAppear"}},
      {"child view removed",
       [&] { child->view()->removeFromSuperview(); },
       0,
       {"child.viewWillDisappear", "child.viewDidDisappear"}},
      {"child view added to a shown parent",
       [&] { root->view()->addSubview(child->view()); },
       0,
       {"child.viewWillAppear", "child.viewDidAppear"}},
      {"present, not animated: did steps on the next turn",
       [&] { root->presentViewController(modal, false); },
       0,
       {"modal.loadView", "modal.viewDidLoad", "root.viewWillDisappear", "child.viewWillDisappear",
        "modal.viewWillAppear", "root.viewDidDisappear", "child.viewDidDisappear", "modal.viewDidAppear"}},
      {"dismiss animated, asked by the presented one",
       [&] { modal->dismissViewControllerAnimated(true); },
       ViewController::kTransitionDuration,
       {"modal.viewWillDisappear", "root.viewWillAppear(animated)", "child.viewWillAppear(animated)",
        "modal.viewDidDisappear", "root.viewDidAppear", "child.viewDidAppear"}},
      {"over-full-screen presentation leaves the presenter alone",
       [&] { root->presentViewController(overlay, false); },
       0,
       {"overlay.loadView", "overlay.viewDidLoad", "overlay.viewWillAppear", "overlay.viewDidAppear"}},
      {"and its dismissal",
       [&] { root->dismissViewControllerAnimated(false); },
       0,
       {"overlay.viewWillDisappear", "overlay.viewDidDisappear"}},
      {"window root replaced",
       [&] { window->setRootViewController(nullptr); },
       0,
       {"root.viewWillDisappear", "child.viewWillDisappear", "root.viewDidDisappear", "child.viewDidDisappear"}},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(take(c.runFor), c.expected) << c.name;
  }
}

TEST_F(ViewControllerTest, AnimatedPresentationEndsAfterTheTransitionThenRunsTheCompletion) {
  auto root = probe("root");
  auto window = windowWith(root);
  auto modal = probe("modal");
  // systemUptime follows the virtual clock, so the difference taken in the completion is the
  // transition's length and not the time the test took.
  const double start = systemUptime();
  double completedAt = -1;
  root->presentViewController(modal, true, [&] {
    log.push_back("completion");
    completedAt = systemUptime() - start;
  });
  // The links between the two controllers are set before the loop runs, so code that asks right
  // after presenting already gets the new answer.
  EXPECT_EQ(root->presentedViewController(), modal) << "presented at once";
  EXPECT_EQ(modal->presentingViewController(), root);
  EXPECT_TRUE(modal->isInTransition());
  EXPECT_EQ(take(), (EventLog{"modal.loadView", "modal.viewDidLoad", "root.viewWillDisappear",
                              "modal.viewWillAppear(animated)"}));
  // The presented view is placed directly in the window, beside the presenter's view and not
  // inside it.
  EXPECT_EQ(modal->view()->superview().get(), window.get());
  EXPECT_EQ(modal->view()->frame(), window->bounds());

  // Stops 0.01 seconds short of the end. The take that follows runs 0.02 seconds, which passes the
  // end by 0.01, so the did callbacks and the completion must fall within that step.
  RunLoop::main().runFor(ViewController::kTransitionDuration - 0.01);
  EXPECT_EQ(take(), EventLog{}) << "still in transition";
  EXPECT_EQ(take(0.02), (EventLog{"root.viewDidDisappear", "modal.viewDidAppear", "completion"}));
  EXPECT_NEAR(completedAt, ViewController::kTransitionDuration, 1e-9);
  EXPECT_EQ(root->view()->window(), nullptr) << "a full-screen presentation takes the presenter's view out";

  bool dismissed = false;
  // Asked of the presenter this time, which dismisses what it presents. The presenter's view has
  // to return to the window, and both links have to be cleared.
  root->dismissViewControllerAnimated(false, [&] { dismissed = true; });
  take();
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(modal->presentingViewController(), nullptr);
  EXPECT_EQ(root->view()->superview().get(), window.get());
  EXPECT_EQ(modal->view()->superview(), nullptr);
}

TEST_F(ViewControllerTest, PresentationsThatCannotBeShownAreRefusedAndLogged) {
  auto root = probe("root");
  auto window = windowWith(root);
  auto first = probe("first");
  auto second = probe("second");
  auto child = probe("child");
  root->addChildViewController(child);
  // It has no window to present in, which the last two rows rely on. The fourth row also shows
  // that being presented already is reported ahead of having no window.
  auto loose = probe("loose");  // never in a window
  take();

  struct Case {
    std::string name;
    std::function<void()> act;
    std::string logged;
  };
  bool secondCompleted = false;
  // The first row starts an animated presentation that the next rows need to find still running,
  // so the main loop must not run between them.
  const std::vector<Case> cases = {
      {"a second present while the first is in progress",
       [&] {
         root->presentViewController(first, true);
         root->presentViewController(second, true, [&] { secondCompleted = true; });
       },
       "Attempt to present testing::ProbeViewController on testing::ProbeViewController which is already presenting"},
      {"present from a child goes through its parent, which is presenting",
       [&] { child->presentViewController(second, false); }, "which is already presenting"},
      {"the presented one presents while its presentation runs", [&] { first->presentViewController(second, false); },
       "while a presentation or dismissal is in progress"},
      {"a controller that is already presented", [&] { loose->presentViewController(first, false); },
       "while it is already shown elsewhere"},
      {"from a view outside any window", [&] { loose->presentViewController(second, false); },
       "whose view is not in a window"},
  };
  for (const auto& c : cases) {
    // A new capture for each row, so that a message from an earlier row cannot satisfy a later
    // check.
    LogCapture capture;
    c.act();
    EXPECT_TRUE(capture.contains(LogChannel::SystemLog, c.logged)) << c.name;
  }
  // Long enough for the presentation to finish, and for a refused one to show itself if it had
  // only been put off.
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(root->presentedViewController(), first) << "the first presentation stands";
  EXPECT_FALSE(secondCompleted);
  // A refusal comes before the view is loaded, so a controller that was turned down is unchanged
  // and can be presented later, as it is at the end.
  EXPECT_FALSE(second->isViewLoaded());

  // Once the first is shown, a dismissal asked twice while it runs is refused the second time.
  LogCapture capture;
  // The first call starts the dismissal and the second arrives while it runs. Only the first takes
  // effect, and the message comes from the second.
  root->dismissViewControllerAnimated(true);
  root->dismissViewControllerAnimated(true);
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "Attempt to dismiss"));
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // And then a new presentation is accepted.
  root->presentViewController(second, false);
  take();
  EXPECT_EQ(root->presentedViewController(), second);
}

TEST_F(ViewControllerTest, DismissingAStackTellsOnlyTheFrontAndThePresenter) {
  auto root = probe("root");
  auto window = windowWith(root);
  auto middle = probe("middle");
  auto front = probe("front");
  root->presentViewController(middle, false);
  take();
  middle->presentViewController(front, false);
  take();
  EXPECT_EQ(front->presentingViewController(), middle);

  // A presented controller without a presentation of its own dismisses itself; the middle one
  // presents, so asking it dismisses what it presents.
  middle->dismissViewControllerAnimated(false);
  // middle is both presented and presenting. Its own presentation goes first, so front leaves and
  // middle comes back.
  EXPECT_EQ(take(), (EventLog{"front.viewWillDisappear", "middle.viewWillAppear", "front.viewDidDisappear",
                              "middle.viewDidAppear"}));
  middle->presentViewController(front, false);
  take();
  root->dismissViewControllerAnimated(false);
  // Dismissing from the bottom takes both controllers away at once. middle was covered by front
  // and is not shown on the way, so it hears nothing.
  EXPECT_EQ(take(), (EventLog{"front.viewWillDisappear", "root.viewWillAppear", "front.viewDidDisappear",
                              "root.viewDidAppear"}));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(middle->presentedViewController(), nullptr);
  // Just the root's view is left, so the view of middle was taken out as well, even though it got
  // no callback.
  EXPECT_EQ(window->subviews().size(), 1u);

  root->dismissViewControllerAnimated(false);  // nothing presented: nothing happens
  EXPECT_EQ(take(), EventLog{});
}

TEST_F(ViewControllerTest, ChildContainmentCallsAndLinks) {
  auto parent = probe("parent");
  auto child = probe("child");
  auto other = probe("other");
  parent->addChildViewController(child);
  EXPECT_EQ(child->parentViewController(), parent.get());
  parent->addChildViewController(child);  // already its child: nothing
  other->addChildViewController(child);   // moves it
  // Adding calls willMoveToParent by itself but leaves didMoveToParent to the caller. Taking a
  // child away does the reverse, so the move logs didMoveToParent(none) for the old parent and
  // then willMoveToParent for the new one. The repeated add logs nothing.
  EXPECT_EQ(take(), (EventLog{"child.willMoveToParent", "child.didMoveToParent(none)", "child.willMoveToParent"}));
  EXPECT_TRUE(parent->childViewControllers().empty());
  ASSERT_EQ(other->childViewControllers().size(), 1u);

  // The caller has to announce the removal, since removeFromParentViewController sends only the
  // did half.
  child->willMoveToParentViewController(nullptr);
  child->removeFromParentViewController();
  EXPECT_EQ(child->parentViewController(), nullptr);
  EXPECT_TRUE(other->childViewControllers().empty());
  EXPECT_EQ(take(), (EventLog{"child.willMoveToParent(none)", "child.didMoveToParent(none)"}));

  LogCapture capture;
  // A controller cannot be its own child. The next add is valid and makes parent the ancestor that
  // the third call then tries to put below its own child.
  child->addChildViewController(child);
  parent->addChildViewController(child);
  child->addChildViewController(parent);  // its own ancestor
  // The refused calls leave the valid link as it was and create no cycle.
  EXPECT_EQ(child->parentViewController(), parent.get());
  EXPECT_EQ(parent->parentViewController(), nullptr);
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "own ancestor"));
}

TEST_F(ViewControllerTest, RotationAsksTheFrontControllerAndTellsThoseOnScreen) {
  auto root = probe("root");
  auto child = probe("child");
  root->addChildViewController(child);
  root->view()->addSubview(child->view());
  auto window = windowWith(root);
  auto& screen = Screen::mainScreen();

  root->autorotates = false;
  // Either answer alone is enough to refuse: first shouldAutorotate says no, then the orientation
  // mask lacks landscape. A refusal changes neither the screen nor the log.
  EXPECT_FALSE(rotateInterface(*window, InterfaceOrientation::LandscapeLeft));
  root->autorotates = true;
  root->orientations = InterfaceOrientationMaskPortrait;
  EXPECT_FALSE(rotateInterface(*window, InterfaceOrientation::LandscapeLeft));
  EXPECT_EQ(screen.orientation(), InterfaceOrientation::Portrait);
  EXPECT_EQ(take(), EventLog{});

  // A controller whose view a host put in the window (as a keyboard's) hears of it too.
  auto hosted = probe("hosted");
  // Only the view is added, without addChildViewController, so hosted is found through the view
  // tree and not through the list of children.
  root->view()->addSubview(hosted->view());
  take();
  root->orientations = InterfaceOrientationMaskAll;
  EXPECT_TRUE(rotateInterface(*window, InterfaceOrientation::LandscapeLeft));
  EXPECT_EQ(screen.orientation(), InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(root->interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
  // Width and height change places, from 375 by 667 to 667 by 375, and the root view follows
  // without a layout call from the test.
  EXPECT_EQ(window->bounds(), Rect(0, 0, 667, 375));
  EXPECT_EQ(root->view()->frame(), Rect(0, 0, 667, 375)) << "the root view resizes with the window";
  EXPECT_EQ(take(), (EventLog{"root.willAnimateRotation", "child.willAnimateRotation", "hosted.willAnimateRotation"}));
  hosted->view()->removeFromSuperview();

  // With a portrait-only controller presented, its answer decides.
  auto modal = probe("modal");
  modal->orientations = InterfaceOrientationMaskPortrait;
  root->presentViewController(modal, false);
  take();
  // root still allows all orientations, so this refusal comes from modal's mask. The turn back to
  // portrait is within that mask and goes ahead.
  EXPECT_FALSE(rotateInterface(*window, InterfaceOrientation::LandscapeRight));
  EXPECT_TRUE(rotateInterface(*window, InterfaceOrientation::Portrait));
  EXPECT_EQ(take(), EventLog{"modal.willAnimateRotation"}) << "the covered root is not on screen";
  // modal was presented while the window was in landscape, so this size shows that its view was
  // resized by the rotation.
  EXPECT_EQ(modal->view()->frame(), Rect(0, 0, 375, 667));
}

TEST_F(ViewControllerTest, DefaultAnswersForRotationAndTheStatusBar) {
  ViewController plain;
  EXPECT_TRUE(plain.shouldAutorotate());
  EXPECT_FALSE(plain.prefersStatusBarHidden());
  EXPECT_EQ(plain.supportedInterfaceOrientations(), InterfaceOrientationMaskAllButUpsideDown);
  // The default mask depends on the kind of device: upside down is left out on the phone that
  // SetUp chooses and allowed on a pad.
  Device::setUserInterfaceIdiom(UserInterfaceIdiom::Pad);
  EXPECT_EQ(plain.supportedInterfaceOrientations(), InterfaceOrientationMaskAll);
  // TearDown resets the model but not this setting, so it has to be cleared here or later tests
  // would run as a pad.
  Device::setUserInterfaceIdiom(std::nullopt);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A main screen that presents a guide from viewDidAppear whenever nothing is presented and a
// guide is wanted, as the app's start-up decision does.
class PresentsOnAppear : public testing::ProbeViewController {
 public:
  using ProbeViewController::ProbeViewController;
  // The base call comes first so that main.viewDidAppear is logged before any event of the new
  // presentation.
  void viewDidAppear(bool animated) override {
    ProbeViewController::viewDidAppear(animated);
    // next is emptied before presenting. viewDidAppear runs again after each dismissal, and a
    // value left in place would present the same controller again.
    if (next) presentViewController(std::exchange(next, nullptr), true);
  }
  // Null means that there is nothing to present. A test sets it before the appearance that should
  // act on it.
  std::shared_ptr<ViewController> next;
};

TEST_F(ViewControllerTest, AControllerMayPresentFromItsOwnAppearanceAtLaunchAndAfterADismissal) {
  auto main = std::make_shared<PresentsOnAppear>(log, "main");
  auto guide = probe("guide");
  auto tutorial = probe("tutorial");
  main->next = guide;
  auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
  window->setRootViewController(main);
  // One second covers both the first appearance and the animated presentation started from it. The
  // events are dropped, as only the state matters here.
  take(1);
  EXPECT_EQ(main->presentedViewController(), guide) << "presented from the first viewDidAppear";

  // Set before the dismissal, because main reads it as soon as its view is back.
  main->next = tutorial;
  guide->dismissViewControllerAnimated(true);
  // Two transitions run one after the other within this second. main.viewDidAppear ends the
  // dismissal, and the presentation begins inside that callback, so the dismissal must no longer
  // count as in progress by then or the new one would be refused.
  EXPECT_EQ(take(1),
            (EventLog{"guide.viewWillDisappear", "main.viewWillAppear(animated)", "guide.viewDidDisappear",
                      "main.viewDidAppear", "tutorial.loadView", "tutorial.viewDidLoad", "main.viewWillDisappear",
                      "tutorial.viewWillAppear(animated)", "main.viewDidDisappear", "tutorial.viewDidAppear"}));
  EXPECT_EQ(main->presentedViewController(), tutorial);
}

}  // namespace
}  // namespace platform
