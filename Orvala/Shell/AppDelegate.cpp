/*
 * Builds the window and its main screen at launch, then forwards each activation to that screen.
 * The storyboards must be registered before launch, since a missing main screen is a fatal error.
 */
#include "Orvala/Shell/AppDelegate.h"

#include "Orvala/Shell/AppStoryboards.h"
#include "OrvalaKeyboard/Foundation/Migration.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace orvala {

AppDelegate::AppDelegate(WindowFactory makeWindow) : makeWindow_(std::move(makeWindow)) {}

bool AppDelegate::application(platform::Application& application, const platform::LaunchOptions&) {
  const platform::Rect bounds = platform::Screen::mainScreen().bounds();
  // Without a factory the app gets a plain window of the screen's size.
  window_ = makeWindow_ ? makeWindow_(bounds) : std::make_shared<platform::Window>(bounds);
  auto storyboard = platform::Storyboard::storyboardWithName(kMainViewStoryboard);
  auto main = std::dynamic_pointer_cast<MainViewController>(storyboard ? storyboard->instantiateInitialViewController()
                                                                       : nullptr);
  if (!main) platform::fatalError("AppDelegate: the storyboard \"MainView\" does not start with the main screen");
  window_->setRootViewController(main);
  window_->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
  window_->makeKeyAndVisible();
  application.setStatusBarHidden(true, false);
  OrvalaSharedSettingsManager().updateFirstInstalledBuild();
  // Held weakly: the window's root controller reference is what keeps the screen alive.
  mainViewController_ = main;
  migrateMutableDataToCaches();
  return true;
}

void AppDelegate::applicationDidBecomeActive(platform::Application&) {
  // Does nothing when the main screen does not exist yet or is already gone.
  if (auto main = mainViewController_.lock()) main->triggerStartingAlert();
}

}  // namespace orvala
