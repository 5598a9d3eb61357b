#pragma once
// The system's settings for keyboards, standing in for the phone's Settings app on this machine.
// Three screens in a navigation controller:
//   "Keyboards"            the keyboards in the system's list, then "Add New Keyboard..."; a
//                          keyboard of another maker opens its own screen
//   "Add New Keyboard"     the installed keyboards not in the list; a tap adds one and goes back
//   the keyboard's name    "Allow Full Access", a switch
// Each change is written at once to the system's list and its full-access grants
// (SystemKeyboards.h), the same state the apps and the keyboard host read.
//
// open() is what opening the settings URL does here: the app enters the background and the
// settings come up over the app's front controller in its window; the bar's "Back to <app>"
// button (returnToApp) takes them away and brings the app back to the foreground, which is when
// an app looks again at what the user changed. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/views/Window.h"

namespace platform {

struct InstalledKeyboard {
  std::string bundleIdentifier;
  std::string name;
  // Another maker's keyboard: it has a screen of its own with the full-access switch. The
  // phone's own keyboards have none.
  bool fromAnotherMaker = true;
};

class KeyboardSettings : public NavigationController {
 public:
  static constexpr const char* kAddNewKeyboardTitle = "Add New Keyboard...";
  static constexpr const char* kAllowFullAccessTitle = "Allow Full Access";

  // `installed`: the keyboards on this phone (those in the list but not here are shown by their
  // identifier); `appName`: the app the settings were opened from.
  KeyboardSettings(std::vector<InstalledKeyboard> installed, std::string appName);

  // Sends the application to the background and presents the settings over the front
  // controller of `window`: the one its root controller's chain presents last. The settings
  // presented, else nullptr (logged) when the window has no root controller or the
  // presentation is refused.
  static std::shared_ptr<KeyboardSettings> open(Window& window, std::vector<InstalledKeyboard> installed,
                                                std::string appName);
  // The settings open now, if any.
  static std::shared_ptr<KeyboardSettings> current();

  // Dismisses the settings, then the application enters the foreground.
  void returnToApp();

  const std::vector<InstalledKeyboard>& installed() const { return installed_; }
  const std::string& appName() const { return appName_; }
  // The name the list shows for `bundleIdentifier`.
  std::string nameOf(const std::string& bundleIdentifier) const;
  const InstalledKeyboard* installedKeyboard(const std::string& bundleIdentifier) const;

 private:
  std::vector<InstalledKeyboard> installed_;
  std::string appName_;
};

}  // namespace platform
