/*
 * Overrides the device model and idiom, then reads the shared screen's size, scale and bounds to
 * check the values derived from them. One test walks a list of models; the other turns a single
 * model through the orientations. The overrides and the orientation outlive a test, so the fixture
 * resets them after each one.
 */
#include "Platform/ui/app/Screen.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/ui/app/Device.h"

namespace platform {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Device::setHardwareModelIdentifier(std::nullopt);
    // Without these resets a model or a landscape orientation set here would carry over into
    // whichever test runs next in the process.
    Device::setUserInterfaceIdiom(std::nullopt);
    Screen::mainScreen().setOrientation(InterfaceOrientation::Portrait);
  }
};

TEST_F(ScreenTest, SizeAndScaleByModel) {
  struct Case {
    std::string model;
    UserInterfaceIdiom idiom;
    Size size;
    Float scale;
  };
  // The number after the comma counts: iPhone7,2 is 375 × 667 at scale 2, iPhone7,1 is 414 × 736
  // at 3. Malformed identifiers such as "iPhone," take the idiom's default, just as unlisted ones
  // do.
  const std::vector<Case> cases = {
      {"iPhone4,1", UserInterfaceIdiom::Phone, {320, 480}, 2},
      {"iPhone6,2", UserInterfaceIdiom::Phone, {320, 568}, 2},
      {"iPhone8,4", UserInterfaceIdiom::Phone, {320, 568}, 2},
      {"iPhone7,2", UserInterfaceIdiom::Phone, {375, 667}, 2},
      {"iPhone9,3", UserInterfaceIdiom::Phone, {375, 667}, 2},
      {"iPhone7,1", UserInterfaceIdiom::Phone, {414, 736}, 3},
      {"iPhone9,4", UserInterfaceIdiom::Phone, {414, 736}, 3},
      {"iPod7,1", UserInterfaceIdiom::Phone, {320, 568}, 2},
      {"iPad4,1", UserInterfaceIdiom::Pad, {768, 1024}, 2},
      {"iPad2,1", UserInterfaceIdiom::Pad, {768, 1024}, 1},
      // Not in the table: the idiom decides.
      {"x86_64", UserInterfaceIdiom::Phone, {375, 667}, 2},
      {"x86_64", UserInterfaceIdiom::Pad, {768, 1024}, 2},
      {"iPhone99,9", UserInterfaceIdiom::Phone, {375, 667}, 2},
      {"iPhone,", UserInterfaceIdiom::Phone, {375, 667}, 2},
      {"iPhone7,x", UserInterfaceIdiom::Phone, {375, 667}, 2},
  };
  for (const auto& c : cases) {
    Device::setHardwareModelIdentifier(c.model);
    Device::setUserInterfaceIdiom(c.idiom);
    EXPECT_EQ(Screen::mainScreen().portraitSize(), c.size) << c.model;
    EXPECT_EQ(Screen::mainScreen().scale(), c.scale) << c.model;
  }
}

TEST_F(ScreenTest, BoundsFollowTheOrientation) {
  Device::setHardwareModelIdentifier("iPhone7,2");
  auto& screen = Screen::mainScreen();
  struct Case {
    InterfaceOrientation orientation;
    Rect bounds;
  };
  // Row order matters, since each row starts from the orientation the last one left. Unknown
  // follows a landscape row, so wrongly treating it as portrait would give 375 × 667 and fail.
  const std::vector<Case> cases = {
      {InterfaceOrientation::LandscapeLeft, Rect(0, 0, 667, 375)},
      {InterfaceOrientation::PortraitUpsideDown, Rect(0, 0, 375, 667)},
      {InterfaceOrientation::LandscapeRight, Rect(0, 0, 667, 375)},
      {InterfaceOrientation::Unknown, Rect(0, 0, 667, 375)},  // ignored: stays landscape
      {InterfaceOrientation::Portrait, Rect(0, 0, 375, 667)},
  };
  for (const auto& c : cases) {
    screen.setOrientation(c.orientation);
    EXPECT_EQ(screen.bounds(), c.bounds) << int(c.orientation);
  }
  EXPECT_EQ(InterfaceOrientationMaskPortrait, 2u);
  EXPECT_TRUE(interfaceOrientationIsPortrait(InterfaceOrientation::PortraitUpsideDown));
  EXPECT_FALSE(interfaceOrientationIsPortrait(InterfaceOrientation::LandscapeLeft));
}

}  // namespace
}  // namespace platform
