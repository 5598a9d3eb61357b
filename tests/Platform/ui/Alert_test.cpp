/*
 * Drives the two kinds of alert as a user would, by sending touch-up events to the buttons of
 * their panels, and checks what is on screen and who is told when. The controller kind is
 * presented over a view controller and runs its action after it has closed, so its test moves a
 * virtual clock forward. The view kind tells its delegate during the tap and is gone straight
 * after. The fixture resets the state that tests share: shown alerts, the main run loop and the
 * device model.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/AlertController.h"
#include "Platform/ui/controllers/AlertPanelView.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/support/ProbeViewController.h"
#include "Platform/ui/views/Window.h"

namespace platform {
namespace {

using testing::EventLog;
using testing::ProbeViewController;

class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    Device::setHardwareModelIdentifier("iPhone7,2");
  }
  void TearDown() override {
    // Shown alerts are kept alive by the platform and would reach into the next test. They go
    // first, so that the run loop reset comes after whatever closing them queues.
    AlertView::dismissAll();
    RunLoop::main().reset();
    Device::setHardwareModelIdentifier(std::nullopt);
  }

  // As a member it is in place before SetUp and until after TearDown, so both run on virtual time.
  ScopedClock clock{std::make_shared<VirtualClock>()};
  EventLog log;
};

TEST_F(AlertTest, AnAlertControllerShowsOverItsPresenterAndRunsTheTappedActionAfterClosing) {
  auto screen = std::make_shared<ProbeViewController>(log, "screen");
  auto window = std::make_shared<Window>(Screen::mainScreen().bounds());
  window->setRootViewController(screen);
  auto alert = AlertController::alertControllerWithTitle(
      "Language Downloader", "You can only download one language at a time", AlertControllerStyle::Alert);
  std::vector<std::string> ran;
  // Notes, at the moment it runs, whether the presenter still has something presented; that is how
  // the order of closing and running is proved.
  alert->addAction(AlertAction::actionWithTitle("OK", AlertActionStyle::Default, [&](AlertAction& a) {
    ran.push_back(a.title() + (screen->presentedViewController() ? " while shown" : " after closing"));
  }));
  alert->addAction(AlertAction::actionWithTitle("Cancel", AlertActionStyle::Cancel));
  {
    // The capture ends with this block, around the one call that should log. The refused action is
    // not added, so the count below stays at 2.
    LogCapture capture;
    alert->addAction(AlertAction::actionWithTitle("Cancel again", AlertActionStyle::Cancel));
    EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "second Cancel action"));
  }
  ASSERT_EQ(alert->actions().size(), 2u);
  // Lets the events of the screen's first appearance arrive before the log is cleared; otherwise
  // they would be taken for effects of the alert.
  RunLoop::main().drain();
  log.clear();

  screen->presentViewController(alert, true);
  RunLoop::main().runFor(1);
  EXPECT_EQ(log, EventLog{}) << "the presenter stays on screen and is told nothing";
  EXPECT_EQ(screen->view()->window(), window.get());
  // The alert's view hangs directly in the window, and the presenter's view stays there too.
  EXPECT_EQ(alert->view()->superview().get(), window.get());
  auto& panel = alert->panel();
  EXPECT_EQ(panel.titleText(), "Language Downloader");
  EXPECT_EQ(panel.messageText(), "You can only download one language at a time");
  ASSERT_EQ(panel.buttons().size(), 2u);
  EXPECT_EQ(panel.buttons()[0]->currentTitle(), "OK");

  // A second alert while the first is shown is refused, as any presentation.
  LogCapture capture;
  screen->presentViewController(AlertController::alertControllerWithTitle("x", "y", AlertControllerStyle::Alert), true);
  EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "already presenting"));

  // The tap only starts the closing. Nothing has run until the clock moves on, which the next two
  // lines show.
  panel.buttons()[0]->sendActionsForControlEvents(ControlEventTouchUpInside);  // the user taps "OK"
  EXPECT_TRUE(ran.empty());
  RunLoop::main().runFor(1);
  EXPECT_EQ(ran, std::vector<std::string>{"OK after closing"});
  EXPECT_EQ(screen->presentedViewController(), nullptr);
  EXPECT_EQ(alert->view()->superview(), nullptr);
}

class RecordingDelegate : public AlertViewDelegate {
 public:
  void alertView(AlertView& alert, long index) override {
    // Gives lines such as OK@1, with a ! added if the alert is no longer visible at the time of
    // the call.
    clicks.push_back(alert.buttonTitleAtIndex(index) + "@" + std::to_string(index) + (alert.isVisible() ? "" : "!"));
  }
  std::vector<std::string> clicks;
};

TEST_F(AlertTest, AnAlertViewNumbersItsButtonsAndTellsItsDelegateOfATap) {
  auto delegate = std::make_shared<RecordingDelegate>();
  auto globe = std::make_shared<AlertView>("Now tap the Globe button on the keyboard itself", "If you don't see...",
                                           delegate, "Cancel");
  // The cancel button given to the constructor holds index 0, so the first one added gets 1.
  EXPECT_EQ(globe->addButtonWithTitle("OK"), 1);
  EXPECT_EQ(globe->cancelButtonIndex(), 0);
  EXPECT_EQ(globe->numberOfButtons(), 2);
  EXPECT_EQ(globe->buttonTitleAtIndex(5), "");

  globe->show();
  globe->show();  // already shown: still one
  ASSERT_EQ(AlertView::visibleAlertViews().size(), 1u);
  ASSERT_NE(globe->panel(), nullptr);
  ASSERT_EQ(globe->panel()->buttons().size(), 2u);
  EXPECT_EQ(globe->panel()->buttons()[1]->currentTitle(), "OK");
  EXPECT_EQ(globe->window()->bounds(), Screen::mainScreen().bounds());

  globe->clickButtonAtIndex(7);  // no such button
  EXPECT_TRUE(globe->isVisible());
  // The run loop is not turned here: the delegate hears of the tap and the alert closes before
  // this call returns.
  globe->panel()->buttons()[1]->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(delegate->clicks, std::vector<std::string>{"OK@1"}) << "told while still shown, then closed";
  EXPECT_FALSE(globe->isVisible());
  EXPECT_TRUE(AlertView::visibleAlertViews().empty());

  // The same alert shows again; closing it in code tells the delegate nothing.
  globe->show();
  // The click count stays at the 1 from the earlier tap.
  globe->dismissWithClickedButtonIndex(0, true);
  EXPECT_EQ(delegate->clicks.size(), 1u);

  // An alert kept only by the platform while shown, whose delegate is gone, still closes.
  std::weak_ptr<AlertView> weakAlert;
  {
    auto orphan = std::make_shared<AlertView>("t", "m", std::make_shared<RecordingDelegate>(), "OK");
    weakAlert = orphan;
    orphan->show();
  }
  // Has to stop the test on failure, as the next line dereferences the locked pointer. That
  // pointer is a temporary which holds the alert until its statement ends, so expiry can be
  // checked only on the line after.
  ASSERT_FALSE(weakAlert.expired());
  weakAlert.lock()->clickButtonAtIndex(0);
  EXPECT_TRUE(weakAlert.expired());

  AlertView empty;
  EXPECT_EQ(empty.numberOfButtons(), 0);
  // With no buttons there is no cancel button, and -1 says so.
  EXPECT_EQ(empty.cancelButtonIndex(), -1);
}

}  // namespace
}  // namespace platform
