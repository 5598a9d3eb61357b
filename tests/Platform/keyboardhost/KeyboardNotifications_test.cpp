// The window's keyboard notifications with the host showing a real plug-in for a focused field:
// each carries the keyboard's frame before and after, will- then did-, when the keyboard comes,
// moves with a turned screen, and goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/keyboardhost/KeyboardHost.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/controls/TextField.h"

namespace platform {
namespace {

struct Heard {
  std::string name;
  std::optional<KeyboardNotificationInfo> info;
};

std::string describe(const std::vector<Heard>& heard) {
  std::string out;
  for (const Heard& h : heard) {
    out += h.name;
    if (h.info) {
      for (const Rect& r : {h.info->frameBegin, h.info->frameEnd}) {
        out += " (" + std::to_string(r.origin.x) + "," + std::to_string(r.origin.y) + " " +
               std::to_string(r.size.width) + "x" + std::to_string(r.size.height) + ")";
      }
    }
    out += "\n";
  }
  return out;
}

class KeyboardNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    setPlatformRoot(root.path());
    for (const char* name : {KeyboardWillShowNotification, KeyboardDidShowNotification, KeyboardWillHideNotification,
                             KeyboardDidHideNotification}) {
      tokens.push_back(NotificationCenter::defaultCenter().addObserver(name, nullptr, [this](const Notification& n) {
        heard.push_back({n.name, keyboardNotificationInfo(n)});
      }));
    }
  }
  void TearDown() override {
    for (auto token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    setPlatformRoot({});
    RunLoop::main().reset();
  }
  // What was posted since the last call.
  std::vector<Heard> delivered() {
    RunLoop::main().drain();
    return std::exchange(heard, {});
  }
  static std::vector<Heard> pair(const char* will, const char* did, Rect begin, Rect end) {
    return {{will, KeyboardNotificationInfo{begin, end}}, {did, KeyboardNotificationInfo{begin, end}}};
  }

  TemporaryDirectory root{"keyboard-notifications"};
  std::vector<NotificationObserverToken> tokens;
  std::vector<Heard> heard;
};

bool operator==(const Heard& a, const Heard& b) {
  return a.name == b.name && a.info.has_value() == b.info.has_value() &&
         (!a.info || (a.info->frameBegin == b.info->frameBegin && a.info->frameEnd == b.info->frameEnd));
}

TEST_F(KeyboardNotifications, CarryTheKeyboardsFrameWhenItShowsTurnsWithTheScreenAndHides) {
  KeyboardHost host(Rect(0, 0, 375, 667));
  ASSERT_TRUE(host.loadPlugin(ORVALA_FIXTURE_PLUGIN, "FixtureKeyboardViewController").isOk());
  host.followFirstResponder();
  auto first = std::make_shared<TextField>(Rect(10, 80, 200, 30));
  auto second = std::make_shared<TextField>(Rect(10, 120, 200, 30));
  host.window()->addSubview(first);
  host.window()->addSubview(second);
  host.window()->makeKeyAndVisible();

  // The fixture keyboard is 260 high, pinned to the bottom; it rises from just below the screen.
  ASSERT_TRUE(first->becomeFirstResponder());
  EXPECT_EQ(host.window()->keyboardFrame(), Rect(0, 407, 375, 260));
  std::vector<Heard> got = delivered();
  EXPECT_EQ(got, pair(KeyboardWillShowNotification, KeyboardDidShowNotification, Rect(0, 667, 375, 260),
                      Rect(0, 407, 375, 260)))
      << describe(got);

  // A pass that moves nothing posts nothing, nor does focus handed to another field.
  host.window()->setNeedsLayout();
  host.window()->layoutIfNeeded();
  ASSERT_TRUE(second->becomeFirstResponder());
  got = delivered();
  EXPECT_TRUE(got.empty()) << describe(got);

  // The screen turns: the keyboard, as wide as the screen, is up again in its new frame.
  host.window()->setFrame(Rect(0, 0, 667, 375));
  host.window()->layoutIfNeeded();
  got = delivered();
  EXPECT_EQ(got, pair(KeyboardWillShowNotification, KeyboardDidShowNotification, Rect(0, 407, 375, 260),
                      Rect(0, 115, 667, 260)))
      << describe(got);

  // Focus leaves the fields: the keyboard goes down below the screen's edge.
  ASSERT_TRUE(second->resignFirstResponder());
  EXPECT_EQ(host.window()->keyboardFrame(), std::nullopt);
  got = delivered();
  EXPECT_EQ(got, pair(KeyboardWillHideNotification, KeyboardDidHideNotification, Rect(0, 115, 667, 260),
                      Rect(0, 375, 667, 260)))
      << describe(got);
  host.unloadPlugin();
}

TEST(KeyboardNotificationsWithoutHost, AFieldFocusedWithNoKeyboardViewHasAKeyboardOfNoHeight) {
  RunLoop::main().reset();
  std::vector<Heard> heard;
  const auto token = NotificationCenter::defaultCenter().addObserver(
      KeyboardWillShowNotification, nullptr, [&](const Notification& n) {
        heard.push_back({n.name, keyboardNotificationInfo(n)});
      });
  auto window = std::make_shared<Window>(Rect(0, 0, 320, 480));
  auto field = std::make_shared<TextField>(Rect(10, 80, 200, 30));
  window->addSubview(field);
  ASSERT_TRUE(field->becomeFirstResponder());
  RunLoop::main().drain();
  ASSERT_EQ(heard.size(), 1U);
  EXPECT_EQ(heard[0].info->frameEnd, Rect(0, 480, 320, 0));
  // Another notification carries no keyboard frame.
  EXPECT_EQ(keyboardNotificationInfo(Notification{"Other", nullptr, {}}), std::nullopt);
  NotificationCenter::defaultCenter().removeObserver(token);
  RunLoop::main().reset();
}

}  // namespace
}  // namespace platform
