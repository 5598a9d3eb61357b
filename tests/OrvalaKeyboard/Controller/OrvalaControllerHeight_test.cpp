// The keyboard's height: written to the host's constraint at once, or during a transition kept
// and applied by a display link every fourth frame, on the virtual clock.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/DisplayLink.h"

namespace orvala {
namespace {

constexpr double kFrame = 1.0 / platform::DisplayLink::kFramesPerSecond;

class OrvalaControllerHeightTest : public testing::ControllerTest {
 protected:
  void SetUp() override {
    testing::ControllerTest::SetUp();
    controller = makeController();
  }
  void TearDown() override {
    controller.reset();
    testing::ControllerTest::TearDown();
  }
  platform::Float constant() const { return host->constraint->constant(); }
  // Runs the main run loop until `uptime`.
  static void runUntil(double uptime) { platform::RunLoop::main().runUntilDate(uptime); }

  std::shared_ptr<OrvalaController> controller;
};

TEST_F(OrvalaControllerHeightTest, OutsideATransitionAHeightGoesStraightToTheConstraint) {
  EXPECT_EQ(SYSTEM_STANDARD_KEYBOARD_HEIGHT, 219);
  EXPECT_EQ(controller->inputViewHeight(), 219);
  controller->resizeHeight(300, 0.25);
  EXPECT_EQ(constant(), 300);  // at once, whatever the duration
  controller->setInputViewHeight(280);
  EXPECT_EQ(controller->inputViewHeight(), 280);
  EXPECT_EQ(controller->containerView(), host->container);
}

TEST_F(OrvalaControllerHeightTest, DuringATransitionOnlyTheLastHeightIsAppliedAtTheNextFourthFrame) {
  controller->setTransitionInProgress(true);
  auto link = controller->displayLink();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->frameInterval(), 4);
  controller->setInputViewHeight(250);
  controller->setInputViewHeight(260);
  controller->setInputViewHeight(270);
  EXPECT_EQ(constant(), SYSTEM_STANDARD_KEYBOARD_HEIGHT);
  EXPECT_EQ(controller->heightForNextDisplayTick(), 270);
  runUntil(platform::systemUptime() + 4 * kFrame);
  EXPECT_EQ(constant(), 270);

  // The next tick comes four frames after the last one, not before.
  const double lastTick = link->timestamp();
  controller->setInputViewHeight(290);
  runUntil(lastTick + 3.5 * kFrame);
  EXPECT_EQ(constant(), 270);
  runUntil(lastTick + 4 * kFrame);
  EXPECT_EQ(constant(), 290);
  EXPECT_DOUBLE_EQ(link->timestamp(), lastTick + 4 * kFrame);
}

TEST_F(OrvalaControllerHeightTest, ResizingToTheCurrentHeightDuringATransitionLeavesThePendingOne) {
  controller->setTransitionInProgress(true);
  controller->setInputViewHeight(240);
  controller->resizeHeight(SYSTEM_STANDARD_KEYBOARD_HEIGHT);
  EXPECT_EQ(controller->heightForNextDisplayTick(), 240);
  runUntil(platform::systemUptime() + 4 * kFrame);
  EXPECT_EQ(constant(), 240);
  // A tick whose kept height is the constant's leaves a hand-set constant alone only while they
  // differ: the kept height wins at the next tick.
  host->constraint->setConstant(100);
  runUntil(platform::systemUptime() + 4 * kFrame);
  EXPECT_EQ(constant(), 240);
}

TEST_F(OrvalaControllerHeightTest, StartingTwiceLeavesOneLinkAndEndingStopsTheTicksAtOnce) {
  controller->setTransitionInProgress(true);
  auto first = controller->displayLink();
  controller->setTransitionInProgress(true);
  auto second = controller->displayLink();
  EXPECT_FALSE(first->isValid());
  EXPECT_TRUE(second->isValid());
  EXPECT_NE(first, second);

  controller->setInputViewHeight(230);
  controller->setTransitionInProgress(false);
  EXPECT_FALSE(second->isValid());
  EXPECT_EQ(controller->displayLink(), second);  // invalidated, kept until replaced
  runUntil(platform::systemUptime() + 1);
  EXPECT_EQ(constant(), SYSTEM_STANDARD_KEYBOARD_HEIGHT);  // the kept height is not applied
  EXPECT_EQ(controller->heightForNextDisplayTick(), 230);
  controller->setInputViewHeight(310);
  EXPECT_EQ(constant(), 310);
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);
}

TEST_F(OrvalaControllerHeightTest, WithoutAHostNothingIsWrittenOrRead) {
  controller->setTransitionInProgress(true);
  controller->setInputViewHeight(250);
  auto constraint = host->constraint;
  host.reset();
  runUntil(platform::systemUptime() + 4 * kFrame);
  EXPECT_EQ(constraint->constant(), SYSTEM_STANDARD_KEYBOARD_HEIGHT);
  EXPECT_EQ(controller->inputViewHeight(), 0);
  EXPECT_EQ(controller->containerView(), nullptr);
  controller->setTransitionInProgress(false);
  controller->resizeHeight(300);
}

}  // namespace
}  // namespace orvala
