/*
 * Drives the shared Application through launch, background, foreground and termination, and checks
 * its state, its log messages and which URLs it opens. The delegate and the notification observers
 * write to one event list, so a test can compare their order. Notifications arrive once the main
 * queue runs, which is why tests mostly read the list through take(). The application, run loop
 * and notification center are shared objects, so the fixture undoes its changes after each test.
 * Time is virtual, so waiting for a timer takes no real time.
 */
#include "Platform/ui/app/Application.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/NotificationCenter.h"

namespace platform {
namespace {

// Records delegate calls and the lifecycle notifications, in the order they reach it.
class RecordingDelegate : public ApplicationDelegate {
 public:
  // Keeps a reference to the caller's list, which must outlive the delegate. Sharing the list with
  // the observers is what makes the order comparable.
  explicit RecordingDelegate(std::vector<std::string>& events) : events_(events) {}
  bool application(Application&, const LaunchOptions&) override {
    events_.push_back("delegate:didFinishLaunching");
    return true;
  }
  void applicationWillResignActive(Application&) override { events_.push_back("delegate:willResignActive"); }
  void applicationDidEnterBackground(Application&) override { events_.push_back("delegate:didEnterBackground"); }
  void applicationWillEnterForeground(Application&) override { events_.push_back("delegate:willEnterForeground"); }
  void applicationDidBecomeActive(Application&) override { events_.push_back("delegate:didBecomeActive"); }
  void applicationWillTerminate(Application&) override { events_.push_back("delegate:willTerminate"); }

 private:
  std::vector<std::string>& events_;
};

// Gives each test an application that isn't running, an empty run loop and an observer for each
// lifecycle notification.
class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    Application::sharedApplication().reset();
    for (const char* name : {ApplicationDidFinishLaunchingNotification, ApplicationDidBecomeActiveNotification,
                             ApplicationWillResignActiveNotification, ApplicationDidEnterBackgroundNotification,
                             ApplicationWillEnterForegroundNotification, ApplicationWillTerminateNotification}) {
      // The callback captures the fixture, so the tokens are kept and the observers removed in
      // TearDown. Left in place, they would write to a destroyed fixture when a later test posts.
      tokens.push_back(NotificationCenter::defaultCenter().addObserver(
          name, &app(), [this](const Notification& n) { events.push_back("note:" + n.name); }));
    }
  }
  void TearDown() override {
    for (auto token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    Application::sharedApplication().reset();
    RunLoop::main().reset();
  }
  static Application& app() { return Application::sharedApplication(); }
  // Runs the main queue, then hands back and clears what was recorded.
  std::vector<std::string> take() {
    // Queued notifications must run before the copy is taken, or they would be missing here and
    // turn up in the next step.
    RunLoop::main().drain();
    auto out = events;
    events.clear();
    return out;
  }

  // Installed when the fixture is constructed, so it is in place before SetUp touches the run
  // loop.
  ScopedClock clock{std::make_shared<VirtualClock>()};
  std::vector<NotificationObserverToken> tokens;
  std::vector<std::string> events;
};

TEST_F(ApplicationTest, LifecycleCallsTheDelegateThenPostsEachStep) {
  // The steps build on each other: each starts in the state that the one before left behind.
  struct Step {
    std::function<void()> run;
    ApplicationState state;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {[&] { app().launch(std::make_shared<RecordingDelegate>(events)); },
       ApplicationState::Active,
       {"delegate:didFinishLaunching", "delegate:didBecomeActive", "note:ApplicationDidFinishLaunchingNotification",
        "note:ApplicationDidBecomeActiveNotification"}},
      {[&] { app().enterBackground(); },
       ApplicationState::Background,
       {"delegate:willResignActive", "delegate:didEnterBackground", "note:ApplicationWillResignActiveNotification",
        "note:ApplicationDidEnterBackgroundNotification"}},
      {[&] { app().enterForeground(); },
       ApplicationState::Active,
       {"delegate:willEnterForeground", "delegate:didBecomeActive", "note:ApplicationWillEnterForegroundNotification",
        "note:ApplicationDidBecomeActiveNotification"}},
      {[&] { app().terminate(); },
       ApplicationState::NotRunning,
       {"delegate:willTerminate", "note:ApplicationWillTerminateNotification"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].run();
    // The state is checked before take() drains the queue, so it must have changed during the call
    // itself and not with the notifications.
    EXPECT_EQ(app().applicationState(), steps[i].state) << "step " << i;
    // In the expected lists the delegate calls of a step come first and its notifications follow,
    // even where one step makes two delegate calls.
    EXPECT_EQ(take(), steps[i].expected) << "step " << i;
  }
}

TEST_F(ApplicationTest, StepsThatDoNotApplyAreLoggedAndChangeNothing) {
  LogCapture log;
  app().enterForeground();  // not running yet
  EXPECT_EQ(app().applicationState(), ApplicationState::NotRunning);
  app().launch(std::make_shared<RecordingDelegate>(events));
  // Discards the events of the successful launch, so the next take() can hold only what the
  // refused calls cause.
  take();
  app().enterForeground();  // already in the foreground
  // The second delegate writes to the same list, so any call made to it would show up below.
  app().launch(std::make_shared<RecordingDelegate>(events));
  EXPECT_EQ(take(), std::vector<std::string>{});
  EXPECT_EQ(app().applicationState(), ApplicationState::Active);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "cannot enter the foreground"));
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "already running"));
}

TEST_F(ApplicationTest, OpensOnlyURLsWhoseSchemeSomethingHandlesAndRecordsEveryRequest) {
  LogCapture log;
  struct Case {
    std::string url;
    bool canOpen;
  };
  // Schemes are matched without regard to case. A text with no scheme, with nothing before the
  // colon or with a scheme that starts with a digit is refused, and so is an app scheme that
  // nobody has registered.
  const std::vector<Case> before = {
      {"https://example.org/intent/follow?screen_name=x", true},
      {"HTTP://example.org", true},
      {ApplicationOpenSettingsURLString, true},
      {"twitter://user?screen_name=x", false},
      {"not a url", false},
      {"", false},
      {"://nothing", false},
      {"1http://x", false},
  };
  for (const auto& c : before) EXPECT_EQ(app().canOpenURL(c.url), c.canOpen) << c.url;

  // Registered with a capital and asked for in lower case: the name is matched without regard to
  // case here too, and the lower-case call below removes the same entry.
  app().setCanOpenURLScheme("Twitter", true);
  EXPECT_TRUE(app().canOpenURL("twitter://user?screen_name=x"));
  EXPECT_TRUE(app().openURL("twitter://user?screen_name=x"));
  app().setCanOpenURLScheme("twitter", false);
  EXPECT_FALSE(app().openURL("twitter://user?screen_name=x"));
  EXPECT_FALSE(app().openURL("not a url"));

  // The three records are the three openURL calls, refused ones included; canOpenURL leaves no
  // record. The assertion also guards the indexing below.
  ASSERT_EQ(app().openedURLs().size(), 3u);
  EXPECT_TRUE(app().openedURLs()[0].opened);
  EXPECT_FALSE(app().openedURLs()[1].opened);
  EXPECT_EQ(app().openedURLs()[2].url, "not a url");
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "cannot open URL \"not a url\""));
}

TEST_F(ApplicationTest, ApplicationMainRunsTheLoopUntilTerminated) {
  // Schedules its own end during launch, because applicationMain doesn't return until the
  // application terminates.
  struct QuitsSoon : RecordingDelegate {
    using RecordingDelegate::RecordingDelegate;
    bool application(Application& a, const LaunchOptions& o) override {
      // Capturing the application by reference works because it is the shared object, which is
      // still there when the timer fires.
      RunLoop::main().asyncAfter(5.0, [&a] { a.terminate(); });
      return RecordingDelegate::application(a, o);
    }
  };
  const double start = systemUptime();
  EXPECT_EQ(applicationMain([&] { return std::make_shared<QuitsSoon>(events); }), 0);
  // The virtual clock jumps to the timer, so exactly 5 s pass.
  EXPECT_DOUBLE_EQ(systemUptime() - start, 5.0);
  // Reads the list without take(): the loop itself must have delivered this last notification
  // before it returned.
  EXPECT_EQ(events.back(), "note:ApplicationWillTerminateNotification");
}

}  // namespace
}  // namespace platform
