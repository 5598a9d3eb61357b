/*
 * Pushes, pops, presents and performs segues on a virtual clock, then checks what the controllers
 * were told and what the navigation bar shows. Probe controllers write their lifecycle events into
 * the fixture's one log; take() turns the main run loop and hands back the events gathered since
 * the last call. show() hosts a controller in a window, which the appearance events and frame
 * checks depend on. The storyboard tests share one small definition, used whole in one test and
 * spoiled in one spot per case in the other.
 */
#include "Platform/ui/controllers/NavigationController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/Storyboard.h"
#include "Platform/ui/support/ProbeViewController.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

using testing::EventLog;
using testing::ProbeViewController;

class NavigationTest : public ::testing::Test {
 protected:
  // The run loop, the hardware model and the storyboard registry are static state shared by the
  // whole process, so they are reset on both sides of a test. The model decides the screen size:
  // the frame checks below count on 375 by 667 points.
  void SetUp() override {
    RunLoop::main().reset();
    Device::setHardwareModelIdentifier("iPhone7,2");
    Storyboard::removeAllStoryboards();
  }
  void TearDown() override {
    Storyboard::removeAllStoryboards();
    RunLoop::main().reset();
    Device::setHardwareModelIdentifier(std::nullopt);
  }
  // The name serves as both log prefix and title, so the "second" in an expected event and in a
  // title check is the same controller.
  std::shared_ptr<ProbeViewController> probe(const std::string& name) {
    auto controller = std::make_shared<ProbeViewController>(log, name);
    controller->setTitle(name);
    return controller;
  }
  // Zero seconds drains what is already queued; a positive value runs the loop that long, so an
  // animated transition can end. The log is copied and then cleared in place because the probes go
  // on writing to this same object, and each expectation sees just the events since the previous
  // take().
  EventLog take(double seconds = 0) {
    if (seconds > 0) {
      RunLoop::main().runFor(seconds);
    } else {
      RunLoop::main().drain();
    }
    auto out = log;
    log.clear();
    return out;
  }
  // The take() discards the events of the first appearance, so the next expectation starts from an
  // empty log. Callers keep the returned window in a local for the rest of the test, as this
  // function holds on to no reference.
  std::shared_ptr<Window> show(const std::shared_ptr<ViewController>& root) {
    auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
    window->setRootViewController(root);
    take();
    return window;
  }

  // Members are built before SetUp and destroyed after TearDown, so the virtual clock is in place
  // during both run loop resets.
  ScopedClock clock{std::make_shared<VirtualClock>()};
  EventLog log;
};

// The cases share one navigation controller and build on each other, so their order matters. The
// stack goes from first, to first and second, to first and third, and back to first alone.
TEST_F(NavigationTest, PushAndPopTellTheControllersThatLeaveAndArrive) {
  auto first = probe("first");
  auto second = probe("second");
  auto third = probe("third");
  auto navigation = std::make_shared<NavigationController>(first);
  // The constructor adopts the root at once, but no loadView is logged: the view waits until the
  // controller is shown.
  EXPECT_EQ(take(), (EventLog{"first.willMoveToParent", "first.didMoveToParent"}));
  auto window = show(navigation);
  EXPECT_TRUE(first->isVisible());

  // One step: act changes the stack, runFor is passed to take(), expected is the exact event
  // order, and top is the title of the controller on top afterwards.
  struct Case {
    std::string name;
    std::function<void()> act;
    double runFor;
    EventLog expected;
    std::string top;
  };
  const std::vector<Case> cases = {
      {"push animated",
       [&] { navigation->pushViewController(second, true); },
       ViewController::kTransitionDuration,
       {"second.willMoveToParent", "second.loadView", "second.viewDidLoad", "first.viewWillDisappear",
        "second.viewWillAppear(animated)", "first.viewDidDisappear", "second.viewDidAppear", "second.didMoveToParent"},
       "second"},
      {"a push during a transition ends the running one first",
       [&] {
         // No loop turn comes between the two calls, so the animated pop is still running when the
         // push arrives. The expected events show the pop finishing, up to first.viewDidAppear,
         // before third.willMoveToParent.
         navigation->popViewControllerAnimated(true);
         navigation->pushViewController(third, false);
       },
       0,
       {"second.willMoveToParent(none)", "second.didMoveToParent(none)", "second.viewWillDisappear",
        "first.viewWillAppear(animated)", "second.viewDidDisappear", "first.viewDidAppear", "third.willMoveToParent",
        "third.loadView", "third.viewDidLoad", "first.viewWillDisappear", "third.viewWillAppear",
        "first.viewDidDisappear", "third.viewDidAppear", "third.didMoveToParent"},
       "third"},
      {"pop to root",
       [&] {
         // The stack becomes first, third, second, and take() drops the events of this push so
         // that the expected list holds the pop alone.
         navigation->pushViewController(second, false);
         take();
         // The removed controllers come back in stack order, third before second, while their
         // parent events run from the top down. Only second gets disappearance events, since third
         // was already covered by it.
         EXPECT_EQ(navigation->popToRootViewControllerAnimated(false),
                   (std::vector<std::shared_ptr<ViewController>>{third, second}));
       },
       0,
       {"second.willMoveToParent(none)", "second.didMoveToParent(none)", "third.willMoveToParent(none)",
        "third.didMoveToParent(none)", "second.viewWillDisappear", "first.viewWillAppear", "second.viewDidDisappear",
        "first.viewDidAppear"},
       "first"},
      {"popping the root does nothing",
       [&] { EXPECT_EQ(navigation->popViewControllerAnimated(true), nullptr); },
       1,
       {},
       "first"},
  };
  for (const auto& c : cases) {
    c.act();
    EXPECT_EQ(take(c.runFor), c.expected) << c.name;
    EXPECT_EQ(navigation->topViewController()->title(), c.top) << c.name;
    // Besides being on top of the stack, the controller must have its view inside the navigation
    // view and filling the content area after each kind of transition, including the interrupted
    // one.
    EXPECT_EQ(navigation->topViewController()->view()->superview(), navigation->view()) << c.name;
    EXPECT_EQ(navigation->topViewController()->view()->frame(), navigation->contentFrame()) << c.name;
  }
  EXPECT_EQ(navigation->contentFrame(), Rect(0, NavigationBar::height, 375, 667 - NavigationBar::height));
  EXPECT_EQ(first->navigationController(), navigation.get());

  // The root is already on the stack, so pushing it again is refused with a log line and the stack
  // keeps its single entry. The capture has to exist before the push to catch that line.
  LogCapture capture;
  navigation->pushViewController(first, false);
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "already shown elsewhere"));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationTest, TheBarShowsTheTopItemAndItsButtonsAct) {
  auto first = probe("Languages");
  auto navigation = std::make_shared<NavigationController>(first);
  int shared = 0;
  int dismissed = 0;
  first->navigationItem().setRightBarButtonItem(
      std::make_shared<BarButtonItem>("Share", [&](BarButtonItem&) { ++shared; }));
  first->navigationItem().setLeftBarButtonItem(
      std::make_shared<BarButtonItem>("Done", [&](BarButtonItem&) { ++dismissed; }));
  auto window = show(navigation);
  // One reference serves for the whole test: the bar belongs to the navigation controller and
  // changes its content as the stack changes.
  auto& bar = navigation->navigationBar();
  EXPECT_EQ(bar.titleText(), "Languages");
  EXPECT_EQ(bar.leftText(), "Done");
  EXPECT_EQ(bar.rightText(), "Share");
  bar.rightControl()->sendActionsForControlEvents(ControlEventTouchUpInside);
  bar.leftControl()->sendActionsForControlEvents(ControlEventTouchUpInside);
  // The item is disabled after the bar has built its control, so the control must follow the item.
  // The right button is hit twice, but the second hit is not counted and shared stays 1.
  first->navigationItem().rightBarButtonItem()->setEnabled(false);
  bar.rightControl()->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(shared, 1);
  EXPECT_EQ(dismissed, 1);

  // A controller below gives a back button with its title; tapping it pops.
  auto second = probe("English");
  navigation->pushViewController(second, false);
  take();
  EXPECT_EQ(bar.titleText(), "English");
  EXPECT_EQ(bar.leftText(), "Languages");
  EXPECT_EQ(bar.rightText(), "");
  // A new title reaches the bar at once, with no run loop turn in between.
  second->setTitle("British English");
  EXPECT_EQ(bar.titleText(), "British English");
  bar.leftControl()->sendActionsForControlEvents(ControlEventTouchUpInside);
  // One virtual second gives the pop started by the back button time to end.
  take(1);
  EXPECT_EQ(navigation->topViewController(), first);

  auto untitled = std::make_shared<ViewController>();
  // The back button normally carries the title of the controller below; with that title empty it
  // falls back to "Back".
  first->setTitle("");
  navigation->pushViewController(untitled, false);
  EXPECT_EQ(bar.leftText(), "Back");
  // The flag is set while the controller is on top, then the pop and second push make the bar take
  // up the item afresh. The left control is then absent altogether, not merely hidden.
  untitled->navigationItem().setHidesBackButton(true);
  navigation->popViewControllerAnimated(false);
  navigation->pushViewController(untitled, false);
  EXPECT_EQ(bar.leftControl(), nullptr);

  navigation->setNavigationBarHidden(true, false);
  EXPECT_EQ(navigation->contentFrame(), Rect(0, 0, 375, 667));
}

// A screen of a storyboard that notes what its segue preparation sees.
class ListScreen : public ViewController {
 public:
  // Runs before the destination is shown. The title set here later turns up in the bar and on the
  // presented controller, which proves that the controller prepared is the one displayed.
  void prepareForSegue(StoryboardSegue& segue, const void* sender) override {
    seen = segue.identifier();
    sourceIsThis = segue.sourceViewController().get() == this;
    senderSeen = sender;
    segue.destinationViewController()->setTitle("prepared");
  }
  std::string seen;
  bool sourceIsThis = false;
  // Kept as a bare address and compared, never dereferenced, so the type of the sender does not
  // matter.
  const void* senderSeen = nullptr;
};

// Builds a new, valid definition on each call, so a caller may alter its copy. Both segues of
// "list" lead to "detail" and differ in kind: one shows, the other presents.
StoryboardDefinition languagesStoryboard() {
  StoryboardDefinition definition;
  definition.initialScene = "navigation";
  definition.scenes["navigation"].make = [](Storyboard& storyboard) {
    // The root is made through the storyboard instead of directly, so that the list gets its
    // storyboard and segues; without them performSegueWithIdentifier could not find "ShowDetail".
    return std::make_shared<NavigationController>(storyboard.instantiateViewControllerWithIdentifier("list"));
  };
  definition.scenes["list"] =
      SceneDefinition{[](Storyboard&) { return std::make_shared<ListScreen>(); },
                      {{"ShowDetail", "detail", SegueKind::Show}, {"ShowModal", "detail", SegueKind::Present}}};
  definition.scenes["detail"].make = [](Storyboard&) { return std::make_shared<ViewController>(); };
  return definition;
}

TEST_F(NavigationTest, StoryboardsMakeScenesAndPerformTheirSegues) {
  ASSERT_TRUE(Storyboard::registerStoryboard("LanguageDownloader", languagesStoryboard()));
  auto storyboard = Storyboard::storyboardWithName("LanguageDownloader");
  ASSERT_NE(storyboard, nullptr);
  auto initial = std::dynamic_pointer_cast<NavigationController>(storyboard->instantiateInitialViewController());
  ASSERT_NE(initial, nullptr);
  EXPECT_EQ(initial->sceneIdentifier(), "navigation");
  auto list = std::dynamic_pointer_cast<ListScreen>(initial->topViewController());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->storyboard(), storyboard);
  EXPECT_NE(storyboard->instantiateViewControllerWithIdentifier("list"), list) << "a new controller each time";
  auto window = show(initial);

  // Its address is what counts: the test checks that the same pointer arrives in prepareForSegue.
  const int sender = 0;
  list->performSegueWithIdentifier("ShowDetail", &sender);
  take();
  EXPECT_EQ(list->seen, "ShowDetail");
  EXPECT_TRUE(list->sourceIsThis);
  EXPECT_EQ(list->senderSeen, &sender);
  ASSERT_EQ(initial->viewControllers().size(), 2u) << "shown by pushing";
  EXPECT_EQ(initial->navigationBar().titleText(), "prepared");
  EXPECT_EQ(initial->topViewController()->sceneIdentifier(), "detail");

  // Brings the list back to the top, so the second segue starts from the same state as the first.
  initial->popViewControllerAnimated(false);
  list->performSegueWithIdentifier("ShowModal");
  take(1);
  ASSERT_NE(initial->presentedViewController(), nullptr) << "presented from the navigation controller";
  EXPECT_EQ(initial->presentedViewController()->title(), "prepared");
  // The list did not present by itself; it reports what its navigation controller presents.
  EXPECT_EQ(list->presentedViewController(), initial->presentedViewController());
  // The presented one dismisses itself, and the list's presenter is gone again.
  initial->presentedViewController()->dismissViewControllerAnimated(false);
  take();
  EXPECT_EQ(list->presentedViewController(), nullptr);

  // One capture covers the four failures that follow. Each of them returns normally, with null
  // where there is a result, instead of throwing.
  LogCapture capture;
  list->performSegueWithIdentifier("Nowhere");
  std::make_shared<ViewController>()->performSegueWithIdentifier("ShowDetail");
  EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("missing"), nullptr);
  EXPECT_EQ(Storyboard::storyboardWithName("Missing"), nullptr);
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "no segue \"Nowhere\""));
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "has no scene \"missing\""));
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "No storyboard named \"Missing\""));
}

TEST_F(NavigationTest, StoryboardDefinitionsThatCannotWorkAreRefused) {
  struct Case {
    std::string name;
    std::function<void(StoryboardDefinition&)> spoil;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"initial scene missing", [](StoryboardDefinition& d) { d.initialScene = "nope"; }, "initial scene \"nope\""},
      {"segue to nowhere",
       [](StoryboardDefinition& d) {
         // "list" already exists in the definition, so the index operator finds it and the extra
         // segue joins the two valid ones.
         d.scenes["list"].segues.push_back({"Lost", "nowhere"});
       },
       "segue \"Lost\" of scene \"list\" leads to no scene"},
      {"scene without factory", [](StoryboardDefinition& d) { d.scenes["empty"] = {}; },
       "scene \"empty\" has no factory"},
  };
  for (const auto& c : cases) {
    // A fresh definition per case means that one thing is wrong at a time, and a fresh capture
    // below keeps a message from an earlier case from satisfying this one.
    auto definition = languagesStoryboard();
    c.spoil(definition);
    LogCapture capture;
    EXPECT_FALSE(Storyboard::registerStoryboard("Broken", definition)) << c.name;
    EXPECT_TRUE(capture.contains(LogChannel::SystemLog, c.logged)) << c.name;
  }
  // A refused definition leaves nothing behind under its name. This capture stays open to the end
  // and also catches the message of the factory check below.
  LogCapture quiet;
  EXPECT_EQ(Storyboard::storyboardWithName("Broken"), nullptr);

  // A scene whose factory makes nothing gives nothing, logged.
  StoryboardDefinition nothing;
  nothing.initialScene = "main";
  // Registration accepts this scene because it has a factory; that the factory yields null shows
  // only when the scene is instantiated.
  nothing.scenes["main"].make = [](Storyboard&) { return nullptr; };
  ASSERT_TRUE(Storyboard::registerStoryboard("Nothing", nothing));
  EXPECT_EQ(Storyboard::storyboardWithName("Nothing")->instantiateInitialViewController(), nullptr);
  EXPECT_TRUE(quiet.contains(LogChannel::SystemLog, "made no view controller"));
}

}  // namespace
}  // namespace platform
