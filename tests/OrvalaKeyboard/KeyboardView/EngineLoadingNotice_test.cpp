// The notice while the word engine loads: the globe key spins and, after 1.5 s, the space bar
// shows "Initializing…" until the load completes; a wait that starts before the keyboard's first
// layout (as at start-up) starts once the keys exist. On the virtual clock.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/KeyboardView/support/KeyboardFixture.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardViewTestSupport.h"
#include "OrvalaKeyboard/Menus/NotificationButton.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"

namespace orvala {
namespace {

using testing::KeyboardFixture;
using T = KeyboardControlType;

const std::string kInitializing = "Initializing\u2026";

class EngineLoadingNoticeTest : public testing::KeyboardViewTest {
 protected:
  void SetUp() override {
    testing::KeyboardViewTest::SetUp();
    platform::RunLoop::main().reset();
    OrvalaSharedSettingsManager().setShowSpacebar(true);
    // Other keyboards are installed: the bottom row has a globe key to spin.
    platform::UserDefaults::globalDomain()->removeObject(platform::kSystemKeyboardsKey);
  }
  void TearDown() override {
    platform::RunLoop::main().reset();
    testing::KeyboardViewTest::TearDown();
  }

  static std::shared_ptr<KeyboardButton> button(KeyboardFixture& k, const T& type) {
    for (const auto& b : k.controller->bottomButtonsContainerView()->buttons()) {
      if (b->controlType() == type) return b;
    }
    return nullptr;
  }
  static std::optional<std::string> spacebarText(KeyboardFixture& k) {
    auto spacebar = std::dynamic_pointer_cast<NotificationButton>(button(k, T::Spacebar()));
    return spacebar ? spacebar->labelText() : std::optional<std::string>("(no space bar)");
  }
  static bool globeSpins(KeyboardFixture& k) {
    auto globe = button(k, T::NextKeyboard());
    return globe && globe->imageView()->layer()->animationForKey("rotationAnimation") != nullptr;
  }
  void run(double seconds) { platform::RunLoop::main().runFor(seconds); }
  // The space bar that shows the notices.
  static bool showsNotices(KeyboardFixture& k) {
    return k.controller->controlManager()->notificationDisplay() != nullptr;
  }

  platform::ScopedClock clock_{std::make_shared<platform::VirtualClock>()};
};

TEST_F(EngineLoadingNoticeTest, SlowFirstLoadShowsTheNoticeAfterOneAndAHalfSecondsUntilItCompletes) {
  KeyboardFixture k(375, KeyboardMode::Mode2d, ContainerPosition::None, /*layoutNow=*/false);
  // Start-up: the wait arrives before any layout pass has made the space bar and the globe key.
  k.controller->waitForCacheLoading(false);
  EXPECT_TRUE(k.controller->isWaitingForCaches());
  k.layout();
  ASSERT_NE(button(k, T::Spacebar()), nullptr);
  EXPECT_TRUE(globeSpins(k)) << "at once, not after a mode change";
  ASSERT_TRUE(showsNotices(k));
  run(1.4);
  EXPECT_NE(spacebarText(k), kInitializing);
  run(0.6);
  EXPECT_EQ(spacebarText(k), kInitializing);
  k.controller->cacheLoadCompleted();
  EXPECT_FALSE(k.controller->isWaitingForCaches());
  EXPECT_FALSE(globeSpins(k));
  run(1);
  EXPECT_NE(spacebarText(k), kInitializing);
}

TEST_F(EngineLoadingNoticeTest, QuickLoadShowsNoNoticeAndAModeChangeSpinsOnlyAfterTwoAndAHalfSeconds) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  k.controller->waitForCacheLoading(false);
  run(1.0);
  k.controller->cacheLoadCompleted();
  run(3);
  EXPECT_NE(spacebarText(k), kInitializing) << "cancelled before it was due";

  // After a mode change the spin is added to begin 2.5 s later.
  k.controller->waitForCacheLoading(true);
  ASSERT_TRUE(globeSpins(k));
  auto globe = button(k, T::NextKeyboard());
  const auto spin = globe->imageView()->layer()->animationForKey("rotationAnimation");
  EXPECT_NEAR(spin->timing().beginTime - globe->imageView()->layer()->currentLocalTime(), 2.5, 0.01);
  run(2);
  k.controller->cacheLoadCompleted();
  run(1);
  EXPECT_FALSE(globeSpins(k));
  EXPECT_NE(spacebarText(k), kInitializing);
}

TEST_F(EngineLoadingNoticeTest, CompletionAloneStopsNothingAndOneCompletionEndsTwoWaits) {
  KeyboardFixture k(375, KeyboardMode::Mode2d);
  k.controller->cacheLoadCompleted();
  EXPECT_FALSE(k.controller->isWaitingForCaches());
  k.controller->waitForCacheLoading(false);
  k.controller->waitForCacheLoading(false);
  run(2);
  ASSERT_TRUE(showsNotices(k));
  EXPECT_EQ(spacebarText(k), kInitializing);
  k.controller->cacheLoadCompleted();
  run(1);
  EXPECT_NE(spacebarText(k), kInitializing);
  EXPECT_FALSE(globeSpins(k));
}

TEST_F(EngineLoadingNoticeTest, LoadThatCompletesBeforeTheFirstLayoutShowsNothing) {
  KeyboardFixture k(375, KeyboardMode::Mode2d, ContainerPosition::None, /*layoutNow=*/false);
  k.controller->waitForCacheLoading(false);
  k.controller->cacheLoadCompleted();
  k.layout();
  run(3);
  EXPECT_FALSE(globeSpins(k));
  EXPECT_NE(spacebarText(k), kInitializing);
}

}  // namespace
}  // namespace orvala
