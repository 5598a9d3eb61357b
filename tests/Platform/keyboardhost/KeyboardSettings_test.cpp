// The system's keyboard settings: the list and its full-access grants as stored, the keyboard
// host starting a keyboard with its grant, and the settings screens opened from the settings
// URL over an app, through which the user adds a keyboard and allows it full access.
#include "Platform/keyboardhost/KeyboardSettings.h"

#include <gtest/gtest.h>

#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/KeyboardHost.h"
#include "Platform/keyboardhost/SystemKeyboards.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/controls/Switch.h"
#include "Platform/ui/lists/TableView.h"

namespace platform {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kOurs = "com.example.Keys";
constexpr const char* kTheirs = "com.example.OtherKeys";
constexpr const char* kPhones = "en_US@sw=QWERTY";

class KeyboardSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    Application::sharedApplication().reset();
    setPlatformRoot(root.path());
  }
  void TearDown() override {
    if (window_) window_->setRootViewController(nullptr);
    window_.reset();
    RunLoop::main().runFor(0.5);
    Application::sharedApplication().reset();
    setSharedContainersWritable(true);
    setPlatformRoot({});
    RunLoop::main().reset();
  }
  // Whether the keyboard is listed as the phone's settings and every process read it.
  static bool listed(const std::string& id) {
    const Strings list = systemKeyboards();
    return std::find(list.begin(), list.end(), id) != list.end();
  }

  TemporaryDirectory root{"keyboard-settings"};
  LogCapture log;
  std::shared_ptr<Window> window_;
};

TEST_F(KeyboardSettingsTest, AGrantHoldsOnlyForAnAddedKeyboardAndGoesWithItsRemoval) {
  // Not added yet: refused, and nothing is granted for later.
  EXPECT_FALSE(setSystemKeyboardFullAccess(kOurs, true));
  ASSERT_TRUE(addSystemKeyboard(kOurs));
  EXPECT_FALSE(systemKeyboardHasFullAccess(kOurs));

  ASSERT_TRUE(addSystemKeyboard(kTheirs));
  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, true));
  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, true));  // twice is once
  EXPECT_TRUE(systemKeyboardHasFullAccess(kOurs));
  EXPECT_FALSE(systemKeyboardHasFullAccess(kTheirs));
  EXPECT_EQ(UserDefaults::globalDomain()->arrayForKey(kFullAccessKeyboardsKey)->size(), 1u);

  // Removed and added again: it starts without full access.
  ASSERT_TRUE(removeSystemKeyboard(kOurs));
  EXPECT_FALSE(systemKeyboardHasFullAccess(kOurs));
  ASSERT_TRUE(addSystemKeyboard(kOurs));
  EXPECT_FALSE(systemKeyboardHasFullAccess(kOurs));
  EXPECT_EQ(systemKeyboards(), (Strings{kTheirs, kOurs}));

  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, true));
  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, false));
  EXPECT_FALSE(systemKeyboardHasFullAccess(kOurs));
  EXPECT_TRUE(setSystemKeyboardFullAccess(kTheirs, false));  // withdrawing nothing is fine
}

TEST_F(KeyboardSettingsTest, TheHostShowsAKeyboardWithItsStoredGrant) {
  ASSERT_TRUE(addSystemKeyboard(kOurs));
  KeyboardHost host(Rect(0, 0, 375, 667));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, "FixtureKeyboardViewController").isOk());
  auto field = std::make_shared<HostTextField>("hello");

  // Without an identifier the switch stays as set.
  host.setFullAccess(false);
  ASSERT_TRUE(host.showKeyboard(field).isOk());
  EXPECT_FALSE(host.keyboardController()->hasFullAccess());

  host.setKeyboardIdentifier(kOurs);
  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, true));
  ASSERT_TRUE(host.showKeyboard(field).isOk());
  EXPECT_TRUE(host.keyboardController()->hasFullAccess());
  // Withdrawn in the settings: the next showing has none.
  ASSERT_TRUE(setSystemKeyboardFullAccess(kOurs, false));
  ASSERT_TRUE(host.showKeyboard(field).isOk());
  EXPECT_FALSE(host.keyboardController()->hasFullAccess());
  EXPECT_FALSE(host.fullAccess());
}

// Row titles of a settings screen's table.
Strings rows(ViewController& screen) {
  auto* table = dynamic_cast<TableView*>(screen.view().get());
  Strings titles;
  if (!table) return titles;
  table->layoutIfNeeded();
  for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
    if (auto cell = table->cellForRowAtIndexPath({0, row})) titles.push_back(cell->textLabel()->text());
  return titles;
}

void tapRow(ViewController& screen, int row) {
  auto* table = dynamic_cast<TableView*>(screen.view().get());
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->tableDelegate());
  table->selectRowAtIndexPath({0, row}, false);
  table->tableDelegate()->didSelectRowAtIndexPath(*table, {0, row});
  RunLoop::main().runFor(1);
}

TEST_F(KeyboardSettingsTest, TheSettingsURLOpensTheScreensWhereTheUserAddsTheKeyboardAndAllowsFullAccess) {
  ASSERT_TRUE(addSystemKeyboard(kPhones));
  auto& application = Application::sharedApplication();
  application.launch(nullptr);
  window_ = std::make_shared<Window>(Rect(0, 0, 375, 667));
  auto app = std::make_shared<ViewController>();
  window_->setRootViewController(app);
  window_->makeKeyAndVisible();
  auto guide = std::make_shared<ViewController>();
  app->presentViewController(guide, false);
  const std::vector<InstalledKeyboard> installed{{kPhones, "English (US)", false}, {kOurs, "Keys", true}};
  application.setURLHandler("app-settings",
                            [&](const std::string&) { KeyboardSettings::open(*window_, installed, "Keys"); });
  int foregrounds = 0;
  NotificationCenter::defaultCenter().addObserver(app, ApplicationWillEnterForegroundNotification, nullptr,
                                                  [&](const Notification&) { ++foregrounds; });

  ASSERT_TRUE(application.openURL(ApplicationOpenSettingsURLString));
  EXPECT_FALSE(KeyboardSettings::current());  // after the request has returned
  RunLoop::main().runFor(0.5);
  const auto settings = KeyboardSettings::current();
  ASSERT_TRUE(settings);
  EXPECT_EQ(guide->presentedViewController(), settings);  // over the front controller
  EXPECT_EQ(application.applicationState(), ApplicationState::Background);

  auto keyboards = settings->topViewController();
  EXPECT_EQ(keyboards->title(), "Keyboards");
  EXPECT_EQ(rows(*keyboards), (Strings{"English (US)", KeyboardSettings::kAddNewKeyboardTitle}));
  tapRow(*keyboards, 1);
  auto add = settings->topViewController();
  ASSERT_NE(add, keyboards);
  EXPECT_EQ(rows(*add), Strings{"Keys"});  // the phone's own, already added, is not offered
  tapRow(*add, 0);
  EXPECT_EQ(settings->topViewController(), keyboards);
  EXPECT_EQ(systemKeyboards(), (Strings{kPhones, kOurs}));
  EXPECT_EQ(rows(*keyboards), (Strings{"English (US)", "Keys", KeyboardSettings::kAddNewKeyboardTitle}));

  tapRow(*keyboards, 0);  // the phone's own keyboard has no screen
  EXPECT_EQ(settings->topViewController(), keyboards);
  tapRow(*keyboards, 1);
  auto ours = settings->topViewController();
  ASSERT_NE(ours, keyboards);
  EXPECT_EQ(ours->title(), "Keys");
  EXPECT_EQ(rows(*ours), Strings{KeyboardSettings::kAllowFullAccessTitle});
  tapRow(*ours, 0);
  EXPECT_TRUE(systemKeyboardHasFullAccess(kOurs));
  auto* table = dynamic_cast<TableView*>(ours->view().get());
  auto toggle = std::dynamic_pointer_cast<Switch>(table->cellForRowAtIndexPath({0, 0})->accessoryView());
  ASSERT_TRUE(toggle);
  EXPECT_TRUE(toggle->isOn());
  toggle->toggleSendingValueChanged();
  EXPECT_FALSE(systemKeyboardHasFullAccess(kOurs));
  toggle->toggleSendingValueChanged();
  EXPECT_TRUE(systemKeyboardHasFullAccess(kOurs));

  // Back to the app: the settings go, and the app hears of its return once.
  EXPECT_EQ(foregrounds, 0);
  keyboards->navigationItem().leftBarButtonItem()->performAction();
  RunLoop::main().runFor(0.5);
  EXPECT_FALSE(KeyboardSettings::current());
  EXPECT_FALSE(guide->presentedViewController());
  EXPECT_EQ(application.applicationState(), ApplicationState::Active);
  EXPECT_EQ(foregrounds, 1);
  NotificationCenter::defaultCenter().removeObservers(app.get(), ApplicationWillEnterForegroundNotification);
}

}  // namespace
}  // namespace platform
