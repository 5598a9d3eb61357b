// The app from launch: the start-up decision on each appearance and each return to the
// foreground, the activation check, the autocorrection switch and the screens it opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Orvala/Shell/AppDelegate.h"
#include "Orvala/Shell/SetupEnableViewController.h"
#include "Orvala/Shell/TutorialViewController.h"
#include "Orvala/Shell/support/ShellTestSupport.h"
#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/NavigationController.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using platform::AlertView;
using platform::Application;

// Fixture for the tests of the running app. delegate_ is empty until a test assigns it from
// launch(), and presented() goes through it without a check, so it may be called only after that.
// alertShown() and isFirstOpen() read shared state and work without it.
class MainScreen : public testing::ShellTest {
 protected:
  // Searches the list of visible alerts rather than asking the main screen, so it also finds one
  // that the delegate's activation check raised. The title alone decides the match; it says
  // nothing about how many are up.
  bool alertShown() const {
    for (const auto& alert : AlertView::visibleAlertViews()) {
      if (alert->title() == kFullAccessAlertTitle) return true;
    }
    return false;
  }
  std::shared_ptr<platform::ViewController> presented() {
    return delegate_->mainViewController()->presentedViewController();
  }
  // Settles after each half of the trip, so that work started by going to the background is done
  // before the return begins.
  void returnToForeground() {
    Application::sharedApplication().enterBackground();
    settle();
    Application::sharedApplication().enterForeground();
    settle();
  }
  // The proof file, left by a keyboard process of its own.
  void keyboardOpenedInAnotherProcess() {
    // The root is handed over in the environment, so the helper writes into the same container
    // that this test's app reads. ASSERT_EQ leaves just this function on failure; the calling test
    // carries on.
    const std::string command =
        "ORVALA_ROOT='" + root().string() + "' '" + ORVALA_SHELL_KEYBOARD_HELPER + "' write-proof";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  bool isFirstOpen() { return OrvalaSharedSettingsManager().isFirstOpen(); }

  std::shared_ptr<AppDelegate> delegate_;
};

// The guide comes before both the tutorial and the alert. Showing it does not count as the first
// open, so the flag stays true and the tutorial is still due once the keyboard has been added.
TEST_F(MainScreen, FirstLaunchWithoutTheKeyboardShowsTheGuideAndNoAlert) {
  setKeyboardAdded(false);
  delegate_ = launch();
  EXPECT_TRUE(std::dynamic_pointer_cast<SetupEnableViewController>(presented()));
  EXPECT_FALSE(alertShown()) << "the tutorial has not been seen yet";
  EXPECT_TRUE(isFirstOpen());
  EXPECT_EQ(OrvalaSharedSettingsManager().firstInstalledBuild(), "42");
  EXPECT_TRUE(Application::sharedApplication().isStatusBarHidden());
  EXPECT_EQ(delegate_->window()->rootViewController(), delegate_->mainViewController());
  EXPECT_TRUE(delegate_->window()->isKeyWindow());

  // Back with the keyboard still missing: the same guide, nothing new.
  const auto guide = presented();
  returnToForeground();
  // Compares the objects, not their types: a guide that was closed and presented anew would fail
  // here.
  EXPECT_EQ(presented(), guide);
  EXPECT_FALSE(alertShown());
}

TEST_F(MainScreen, FirstLaunchWithTheKeyboardShowsTheFirstTimeTutorialAtOnce) {
  setKeyboardAdded(true);
  // Launches without the fixture's helper so that the test itself decides how far the run loop
  // turns. delegate_ stays empty, which is why presented() is not used below and the delegate is
  // fetched back from the application.
  Application::sharedApplication().launch(std::make_shared<AppDelegate>());
  auto* delegate = static_cast<AppDelegate*>(Application::sharedApplication().delegate());
  platform::RunLoop::main().drain();  // no animation: shown on the next turn
  auto tutorial =
      std::dynamic_pointer_cast<TutorialViewController>(delegate->mainViewController()->presentedViewController());
  ASSERT_TRUE(tutorial);
  EXPECT_TRUE(tutorial->isFirstTime());
  EXPECT_TRUE(tutorial->isVisible());
  // The flag falls as the tutorial is shown, unlike in the launch that ends at the guide.
  EXPECT_FALSE(isFirstOpen());
  EXPECT_FALSE(alertShown()) << "the activation check sees the tutorial presented";
}

TEST_F(MainScreen, ANeverOpenedKeyboardAsksForFullAccessOnEveryAppearanceAndActivation) {
  // With the flag cleared no tutorial is due, and with no proof file the keyboard counts as never
  // opened. That leaves the full-access alert as the one thing to show.
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  delegate_ = launch();
  ASSERT_TRUE(alertShown());
  // Counts visible alerts of any title, so a second one raised by the activation check would make
  // this 2.
  EXPECT_EQ(AlertView::visibleAlertViews().size(), 1u) << "the decision and the activation check share one alert";
  const auto alert = delegate_->mainViewController()->fullAccessAlertView();
  EXPECT_EQ(alert->message(), fullAccessAlertMessage());
  EXPECT_EQ(alert->numberOfButtons(), 1);
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "OK");
  alert->clickButtonAtIndex(0);
  EXPECT_FALSE(alertShown());

  returnToForeground();
  EXPECT_TRUE(alertShown());
  // Clicks the object fetched before the return. That dismisses the alert now on screen because
  // the main screen brings up its one alert view again; a fresh one would still be visible at the
  // last check.
  alert->clickButtonAtIndex(0);

  // Once the keyboard has been opened (by its own process), never again.
  keyboardOpenedInAnotherProcess();
  // The app is not relaunched: the proof file written meanwhile must be noticed on the return
  // itself.
  returnToForeground();
  EXPECT_FALSE(alertShown());
  EXPECT_FALSE(presented());
}

TEST_F(MainScreen, WithNoListOfKeyboardsTheKeyboardCountsAsAdded) {
  // With the first open done and the proof file written, neither tutorial nor alert is due. The
  // guide is the one thing left that could appear, so an empty screen shows that a missing list is
  // read as "added".
  removeKeyboardList();
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  EXPECT_FALSE(presented());
  EXPECT_FALSE(alertShown());
}

TEST_F(MainScreen, TheFirstTimeTutorialFollowsTheGuideThatClosesOnReturn) {
  setKeyboardAdded(false);
  delegate_ = launch();
  ASSERT_TRUE(std::dynamic_pointer_cast<SetupEnableViewController>(presented()));

  // The user adds the keyboard and comes back: the main screen hears of the return first, while
  // the guide is still up; the guide then closes itself, and the tutorial follows it. The main
  // screen waits for that rather than trying a presentation the platform would refuse.
  platform::LogCapture log;
  // Set before the trip to the background, so the list already names the keyboard when the return
  // is announced.
  setKeyboardAdded(true);
  Application::sharedApplication().enterBackground();
  settle();
  Application::sharedApplication().enterForeground();
  // A single drain instead of settle() stops at the moment when the main screen has heard of the
  // return but the guide is not yet gone. Settling here would skip past the state that the next
  // line checks.
  platform::RunLoop::main().drain();
  EXPECT_TRUE(isFirstOpen()) << "not cleared for a tutorial that could not be shown";
  settle();
  auto tutorial = std::dynamic_pointer_cast<TutorialViewController>(presented());
  ASSERT_TRUE(tutorial) << "the first-time tutorial is not lost";
  EXPECT_TRUE(tutorial->isFirstTime());
  EXPECT_FALSE(isFirstOpen());
  // The capture began before the return, so a presentation tried too early and refused would have
  // left its message here.
  EXPECT_FALSE(log.contains(platform::LogChannel::SystemLog, "Attempt to present"));
  EXPECT_EQ(
      platform::NotificationCenter::defaultCenter().observerCount(platform::ApplicationWillEnterForegroundNotification),
      1u)
      << "the guide is gone with its registration; the main screen holds one";
}

TEST_F(MainScreen, ActivationWhileAScreenIsUpShowsNoAlert) {
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  delegate_ = launch();
  // Launch has raised the alert, since there is no proof file. It must be dismissed first, or the
  // checks below would find this one and not a new one.
  delegate_->mainViewController()->fullAccessAlertView()->clickButtonAtIndex(0);
  delegate_->mainViewController()->launchSettingsAction(nullptr);
  settle();
  ASSERT_TRUE(std::dynamic_pointer_cast<platform::NavigationController>(presented()));
  // Tries both ways to the alert, first through the delegate and then directly on the main screen.
  // The proof file is still missing, so it is the presented settings screen that holds the alert
  // back.
  delegate_->applicationDidBecomeActive(Application::sharedApplication());
  EXPECT_FALSE(alertShown());
  delegate_->mainViewController()->triggerStartingAlert();
  EXPECT_FALSE(alertShown());
}

TEST_F(MainScreen, TheSwitchStoresAutocorrectionAndRunsTheActivationCheck) {
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  // With the proof file in place the activation check finds nothing to ask for, so the first tap
  // changes the setting and raises no alert.
  writeProofFile();
  delegate_ = launch();
  auto main = delegate_->mainViewController();
  auto toggle = main->sloppySwitch();
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->isOn());
  tap(*toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(OrvalaSharedSettingsManager().autocorrectEnabled());
  EXPECT_FALSE(alertShown());

  // Taking the file away while the app runs makes the next check fail. The alert after the second
  // tap therefore shows that the switch triggers the check and that the file is looked up afresh.
  fs::remove(proof_file_url());
  tap(*toggle);
  EXPECT_TRUE(OrvalaSharedSettingsManager().autocorrectEnabled());
  EXPECT_TRUE(alertShown()) << "the check runs after the write";
}

TEST_F(MainScreen, TheTutorialButtonOpensTheOrdinaryFormAndLeavesTheFirstOpenFlag) {
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  ASSERT_FALSE(presented());
  // The flag was false for the launch, so that no tutorial came up by itself. It is raised again
  // here because a flag that is already false could not show whether the button's tutorial clears
  // it.
  OrvalaSharedSettingsManager().setIsFirstOpen(true);
  delegate_->mainViewController()->launchTutorialAction(nullptr);
  settle();
  auto tutorial = std::dynamic_pointer_cast<TutorialViewController>(presented());
  ASSERT_TRUE(tutorial);
  EXPECT_FALSE(tutorial->isFirstTime());
  EXPECT_TRUE(isFirstOpen());
}

TEST_F(MainScreen, FollowingTheMakerOpensTheAppProfileOrTheWebPage) {
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  auto& application = Application::sharedApplication();
  delegate_->mainViewController()->twitterFollowAction(nullptr);
  // The first call ran before the scheme could be opened and falls back to the web page; the
  // second finds the app. Opened URLs are kept in order, so index 0 is the web page and index 1
  // the app's profile.
  application.setCanOpenURLScheme("twitter", true);
  delegate_->mainViewController()->twitterFollowAction(nullptr);
  ASSERT_EQ(application.openedURLs().size(), 2u);
  EXPECT_EQ(application.openedURLs()[0].url, "https://twitter.com/intent/follow?screen_name=orvala");
  EXPECT_EQ(application.openedURLs()[1].url, "twitter://user?screen_name=orvala");
}

TEST_F(MainScreen, AScreenThatIsNotInTheBuildOpensNothing) {
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  // Removed after the launch, so the main screen is already up and just the screens opened from it
  // cannot be found.
  platform::Storyboard::removeAllStoryboards();
  delegate_->mainViewController()->launchThemesAction(nullptr);
  delegate_->mainViewController()->launchLanguagesAction(nullptr);
  settle();
  EXPECT_FALSE(presented());
}

TEST_F(MainScreen, LaunchMovesTheEnginesOldDataToTheCaches) {
  const fs::path old = platform::libraryDirectory() / "Orvala" / "en";
  const fs::path moved = platform::cachesDirectory() / "OrvalaMutable";
  // The root is the program's: an earlier run of this test left its moved copy there, and a
  // copy already moved keeps the old one where it is.
  fs::remove_all(old.parent_path());
  fs::remove_all(moved);
  fs::create_directories(old);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the launch looks for it.
  std::ofstream(old / "user.db") << "learned";
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  // The language folder keeps its name under the new parent: Orvala/en/user.db in the library
  // becomes OrvalaMutable/en/user.db in the caches. The next line shows that it was moved, not
  // copied.
  EXPECT_TRUE(fs::exists(moved / "en" / "user.db"));
  EXPECT_FALSE(fs::exists(old / "user.db"));
}

}  // namespace
}  // namespace orvala
