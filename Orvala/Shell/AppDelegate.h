#pragma once
// The app's delegate: at launch it makes the window, shows the "MainView" storyboard's main
// screen in it, hides the status bar, records the first-installed build and moves the engine's
// old learned data to the caches folder; each time the app becomes active it lets the main
// screen run its activation check. Main thread only.

#include <functional>
#include <memory>

#include "Orvala/Shell/MainViewController.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/views/Window.h"

namespace orvala {

class AppDelegate : public platform::ApplicationDelegate {
 public:
  // Makes the app's window for the screen's bounds (a plain window unless the program shares one
  // with the keyboard host).
  using WindowFactory = std::function<std::shared_ptr<platform::Window>(platform::Rect bounds)>;

  explicit AppDelegate(WindowFactory makeWindow = {});

  const std::shared_ptr<platform::Window>& window() const { return window_; }
  std::shared_ptr<MainViewController> mainViewController() const { return mainViewController_.lock(); }

  bool application(platform::Application& application, const platform::LaunchOptions& options) override;
  void applicationDidBecomeActive(platform::Application& application) override;

 private:
  WindowFactory makeWindow_;
  std::shared_ptr<platform::Window> window_;
  std::weak_ptr<MainViewController> mainViewController_;
};

}  // namespace orvala
