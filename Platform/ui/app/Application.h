#pragma once
// The application object: the app's lifecycle (launch, active, background) told to its
// delegate and posted as notifications, the URLs it is asked to open, and the status bar.
//
// Main thread only. The application owns its delegate from launch to the end of the process.
//
// Lifecycle, each step calling the delegate first and then posting its notification on the
// default centre (NotificationCenter.h) with the application as sender:
//   launch()           did finish launching, then did become active
//   enterBackground()  will resign active (when active), then did enter background
//   enterForeground()  will enter foreground, then did become active
//   terminate()        will terminate; applicationMain() then returns
// A step asked for in a state where it does not apply (entering the foreground when not in the
// background, launching twice) is logged and does nothing.
//
// Opening URLs: there is no other app here, so what the system could open is a table:
// "http", "https" (the web browser) and the settings URL are openable; other schemes only after
// setCanOpenURLScheme(scheme, true), as if an app that handles them were installed. Every
// openURL() is recorded with its outcome for tests and the simulator to read; a scheme given a
// handler (setURLHandler) is also acted on.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

inline constexpr char ApplicationDidFinishLaunchingNotification[] = "ApplicationDidFinishLaunchingNotification";
inline constexpr char ApplicationDidBecomeActiveNotification[] = "ApplicationDidBecomeActiveNotification";
inline constexpr char ApplicationWillResignActiveNotification[] = "ApplicationWillResignActiveNotification";
inline constexpr char ApplicationDidEnterBackgroundNotification[] = "ApplicationDidEnterBackgroundNotification";
inline constexpr char ApplicationWillEnterForegroundNotification[] = "ApplicationWillEnterForegroundNotification";
inline constexpr char ApplicationWillTerminateNotification[] = "ApplicationWillTerminateNotification";

// The URL that opens this app's page of the system Settings app.
inline constexpr char ApplicationOpenSettingsURLString[] = "app-settings:";
inline constexpr char ApplicationSettingsURLScheme[] = "app-settings";

enum class ApplicationState { NotRunning, Active, Inactive, Background };

using LaunchOptions = std::map<std::string, std::string>;

class Application;

// What the app is told about its lifecycle. Every operation has an empty default.
class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;
  // Did finish launching; false is logged (the app runs on regardless).
  virtual bool application(Application& application, const LaunchOptions& didFinishLaunchingWithOptions);
  virtual void applicationWillResignActive(Application& application);
  virtual void applicationDidEnterBackground(Application& application);
  virtual void applicationWillEnterForeground(Application& application);
  virtual void applicationDidBecomeActive(Application& application);
  virtual void applicationWillTerminate(Application& application);
};

struct OpenedURL {
  std::string url;
  bool opened;  // false: not a URL, or nothing here opens its scheme
};

class Application {
 public:
  static Application& sharedApplication();

  // Lifecycle (see above).
  void launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options = {});
  void enterBackground();
  void enterForeground();
  void terminate();
  ApplicationState applicationState() const { return state_; }
  ApplicationDelegate* delegate() const { return delegate_.get(); }

  // True when `url` is a URL (a scheme, then ':') whose scheme something here opens.
  bool canOpenURL(const std::string& url) const;
  // Opens `url` when canOpenURL() holds; records the request either way; returns the outcome.
  bool openURL(const std::string& url);
  void setCanOpenURLScheme(const std::string& scheme, bool canOpen);
  // What stands in for the app that opens `scheme` (the system's settings, say): once openURL()
  // has opened such a URL, the handler is called with it on the next turn of the main loop, as
  // the other app comes up after the request has returned. An empty handler removes it.
  using URLHandler = std::function<void(const std::string& url)>;
  void setURLHandler(const std::string& scheme, URLHandler handler);
  const std::vector<OpenedURL>& openedURLs() const { return openedURLs_; }

  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden, bool animated);

  // Back to a process that has not launched: no delegate, the URL table, its handlers and the
  // record emptied, the status bar shown (test set-up).
  void reset();

 private:
  Application();
  void becomeActive();
  void post(const char* name);

  ApplicationState state_ = ApplicationState::NotRunning;
  std::shared_ptr<ApplicationDelegate> delegate_;
  std::set<std::string> openableSchemes_;
  std::vector<OpenedURL> openedURLs_;
  std::map<std::string, URLHandler> urlHandlers_;
  bool statusBarHidden_ = false;
};

// The program's main loop: launches the shared application with the delegate that `makeDelegate`
// makes (no launch options), runs the main run loop until terminate(), and returns 0.
int applicationMain(const std::function<std::shared_ptr<ApplicationDelegate>()>& makeDelegate);

}  // namespace platform
