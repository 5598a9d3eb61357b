/*
 * Drives the app through its lifecycle and decides which URLs open. Each step calls the delegate
 * at once, while the notification posted after it reaches observers later, through the main queue.
 * URL requests are reduced to a lower-case scheme, looked up in the table of openable schemes,
 * recorded, and passed to a handler if one is set. applicationMain() ties this together by
 * launching the shared object and running the main loop until the state returns to not running.
 */
#include "Platform/ui/app/Application.h"

#include <cctype>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/NotificationCenter.h"

namespace platform {

namespace {

// Allocated once and never destroyed, so the set stays usable while other statics are torn down at
// exit. The constructor and reset() both copy it, so changes to an application's table do not
// reach the defaults.
const std::set<std::string>& defaultOpenableSchemes() {
  static const auto* schemes = new std::set<std::string>{"http", "https", "app-settings"};
  return *schemes;
}

// The scheme in lower case, or empty when `url` does not start with one (RFC 3986: a letter,
// then letters, digits, '+', '-' or '.', then ':').
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    // The first character must be a letter: "app-settings:" gives "app-settings", while "1app:"
    // fails at index 0 and yields an empty scheme.
    const bool allowed = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!allowed) return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  for (const char c : url) {
    if (static_cast<unsigned char>(c) <= ' ') return {};  // spaces and control characters are no URL
  }
  return scheme;
}

const char* stateName(ApplicationState state) {
  switch (state) {
    case ApplicationState::NotRunning:
      return "not running";
    case ApplicationState::Active:
      return "active";
    case ApplicationState::Inactive:
      return "inactive";
    case ApplicationState::Background:
      return "in the background";
  }
  // Reached only by a value outside the enumerators. Having no default case lets compilers warn
  // when a new state is not handled.
  return "?";
}

}  // namespace

// Returns true so that a delegate without its own version does not get a launch failure logged.
bool ApplicationDelegate::application(Application&, const LaunchOptions&) { return true; }
void ApplicationDelegate::applicationWillResignActive(Application&) {}
void ApplicationDelegate::applicationDidEnterBackground(Application&) {}
void ApplicationDelegate::applicationWillEnterForeground(Application&) {}
void ApplicationDelegate::applicationDidBecomeActive(Application&) {}
void ApplicationDelegate::applicationWillTerminate(Application&) {}

Application& Application::sharedApplication() {
  static auto* application = new Application();
  return *application;
}

Application::Application() : openableSchemes_(defaultOpenableSchemes()) {}

// Delivery is asynchronous, so an observer may find a later state than the one announced: after
// launch() returns, did-finish-launching observers still wait and will usually read Active.
void Application::post(const char* name) { NotificationCenter::defaultCenter().post(name, this); }

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const LaunchOptions& options) {
  if (state_ != ApplicationState::NotRunning) {
    systemLog("Application: launch ignored, the application is already running");
    return;
  }
  delegate_ = std::move(delegate);
  // Set before the delegate is called, so the delegate sees Inactive during launching and a nested
  // launch() is refused.
  state_ = ApplicationState::Inactive;
  if (delegate_ && !delegate_->application(*this, options)) {
    systemLog("Application: the delegate reported that launching failed");
  }
  post(ApplicationDidFinishLaunchingNotification);
  becomeActive();
}

void Application::becomeActive() {
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(ApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
  if (state_ != ApplicationState::Active && state_ != ApplicationState::Inactive) {
    systemLog(std::string("Application: cannot enter the background while ") + stateName(state_));
    return;
  }
  // Leaving Active takes two steps, each with its own callback and notification. From Inactive the
  // resign step is skipped, since the app is not active.
  if (state_ == ApplicationState::Active) {
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->applicationWillResignActive(*this);
    post(ApplicationWillResignActiveNotification);
  }
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) {
    systemLog(std::string("Application: cannot enter the foreground while ") + stateName(state_));
    return;
  }
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  post(ApplicationWillEnterForegroundNotification);
  becomeActive();
}

void Application::terminate() {
  if (state_ == ApplicationState::NotRunning) return;
  if (delegate_) delegate_->applicationWillTerminate(*this);
  post(ApplicationWillTerminateNotification);
  // Changed last, so the delegate still reads the state the app was in when it is told of the end.
  // This change is also what lets the loop in applicationMain() stop.
  state_ = ApplicationState::NotRunning;
}

bool Application::canOpenURL(const std::string& url) const {
  const auto scheme = schemeOf(url);
  // An empty scheme means the text was no URL; it is refused before the lookup, whatever the table
  // holds.
  return !scheme.empty() && openableSchemes_.contains(scheme);
}

bool Application::openURL(const std::string& url) {
  const bool opened = canOpenURL(url);
  if (!opened) systemLog("Application: cannot open URL \"" + url + "\"");
  // Refused requests are recorded too, and the entry is added before any handler can run.
  openedURLs_.push_back(OpenedURL{url, opened});
  if (opened) {
    // The handler and URL are copied into the queued call, so replacing the handler or calling
    // reset() before the next turn does not affect it. A handler alone does not make a scheme
    // openable; the table must allow it as well.
    if (const auto handler = urlHandlers_.find(schemeOf(url)); handler != urlHandlers_.end())
      RunLoop::main().async([handler = handler->second, url] { handler(url); });
  }
  return opened;
}

// The key is lowered to match what schemeOf() returns, so "Maps" and "maps" share one handler.
// Pass the scheme without its colon, because schemeOf() leaves the colon out.
void Application::setURLHandler(const std::string& scheme, URLHandler handler) {
  std::string lower;
  for (const char c : scheme) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (handler) {
    urlHandlers_[lower] = std::move(handler);
  } else {
    urlHandlers_.erase(lower);
  }
}

// Lowered for the same reason as in setURLHandler(). The default schemes can be removed here too,
// until reset() restores them.
void Application::setCanOpenURLScheme(const std::string& scheme, bool canOpen) {
  std::string lower;
  for (const char c : scheme) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (canOpen) {
    openableSchemes_.insert(lower);
  } else {
    openableSchemes_.erase(lower);
  }
}

void Application::setStatusBarHidden(bool hidden, bool /*animated*/) { statusBarHidden_ = hidden; }

// Changes the state directly: the delegate gets no callback and no notification is posted.
void Application::reset() {
  state_ = ApplicationState::NotRunning;
  delegate_.reset();
  openableSchemes_ = defaultOpenableSchemes();
  openedURLs_.clear();
  urlHandlers_.clear();
  statusBarHidden_ = false;
}

int applicationMain(const std::function<std::shared_ptr<ApplicationDelegate>()>& makeDelegate) {
  auto& application = Application::sharedApplication();
  application.launch(makeDelegate ? makeDelegate() : nullptr);
  auto& loop = RunLoop::main();
  // Runs the loop again if runUntil() returns while the app is still running, so its time limit
  // does not end the program.
  while (application.applicationState() != ApplicationState::NotRunning) {
    loop.runUntil([&] { return application.applicationState() == ApplicationState::NotRunning; }, 3600.0);
  }
  loop.drain();  // deliver the will-terminate notification
  return 0;
}

}  // namespace platform
