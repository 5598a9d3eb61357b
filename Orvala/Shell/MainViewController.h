#pragma once
// The main screen, the hub from which every other screen of the app opens, and its start-up
// decision, taken each time it appears and each time the app returns to the foreground, first
// match wins:
//   1. the keyboard is not among the system's active keyboards -> the setup guide (animated);
//   2. the app is opened for the first time -> the tutorial in its first-time form (at once);
//   3. the keyboard has never been opened (no proof file) -> the full-access alert.
// What it knows of the keyboard it reads afresh at each decision: the system's list of keyboards
// and the proof file that the keyboard writes into the shared container.
//
// The first-time tutorial is asked for only while nothing is presented over the main screen
// (a guide still closing on a return to the foreground, say): the main screen appears again once
// that screen has gone and decides anew. The first-open flag is cleared only once the tutorial
// has really been shown, so a refused presentation cannot lose it.
//
// The one full-access alert object is shown whenever it is wanted; asking while it is on screen
// shows nothing more (the platform keeps one visible alert once).
//
// The screens the main screen opens are storyboards (AppStoryboards.h); one that is not in the
// build is logged and nothing opens. Main thread only.

#include <memory>

#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Switch.h"

namespace orvala {

// The full-access alert's title and message.
inline constexpr const char* kFullAccessAlertTitle = "Turn On Full Access To Customize Orvala";
const std::string& fullAccessAlertMessage();

class MainViewController : public platform::ViewController, public platform::AlertViewDelegate {
 public:
  MainViewController();

  std::shared_ptr<platform::Switch> sloppySwitch() const { return sloppySwitch_.lock(); }
  void setSloppySwitch(const std::shared_ptr<platform::Switch>& toggle) { sloppySwitch_ = toggle; }
  const std::shared_ptr<platform::AlertView>& fullAccessAlertView() const { return fullAccessAlertView_; }

  // The storyboard's views: the title, the autocorrection switch and the buttons.
  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;

  void considerLaunchingAlertsAndStuff();
  // The activation check: the alert when the tutorial has been seen, nothing is presented over
  // the main screen and the keyboard has never been opened.
  void triggerStartingAlert();

  void toggleSwitch(platform::Switch* sender);
  void launchThemesAction(const void* sender);
  void launchTutorialAction(const void* sender);
  void launchLanguagesAction(const void* sender);
  void launchSettingsAction(const void* sender);
  void twitterFollowAction(const void* sender);
  void launchPrivacyAction(const void* sender);

 private:
  // Presents the initial navigation controller of the storyboard `name`, animated.
  void presentStoryboard(const char* name);
  std::shared_ptr<platform::Button> makeRowButton(const std::string& title,
                                                  void (MainViewController::*action)(const void*));

  std::weak_ptr<platform::Switch> sloppySwitch_;
  std::shared_ptr<platform::AlertView> fullAccessAlertView_ = std::make_shared<platform::AlertView>();
  bool observesForeground_ = false;
  // Views of the layout, placed by viewDidLayoutSubviews.
  std::shared_ptr<platform::View> header_;
  std::shared_ptr<platform::View> switchRow_;
  std::vector<std::shared_ptr<platform::Button>> rowButtons_;
  std::vector<std::shared_ptr<platform::View>> hairlines_;
};

// The maker's profile in the network's app, and the web follow page.
std::string makerProfileAppURL();
std::string makerFollowWebURL();

}  // namespace orvala
