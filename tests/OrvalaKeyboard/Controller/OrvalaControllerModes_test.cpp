// The keyboard on screen: 1-D and 2-D letters with the engine reloaded for each, the character
// sets, one-handed use, the layout values for each width, and the text engine's view of the layout.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/views/View.h"
#include "Wordloom/DisambiguatorLayout.h"

namespace orvala {
namespace {

using Set = KeyboardDisplayCharacterSet;
using testing::engine;

// Each test builds its own controller, because the mode, the hand and the screen's orientation
// have to be in place before makeController() for the new keyboard to start with them.
class OrvalaControllerModesTest : public testing::ControllerTest {
 protected:
  // The main screen is shared by the whole process, so a test that turned it to landscape would
  // change the starting orientation of the tests after it.
  void TearDown() override {
    platform::Screen::mainScreen().setOrientation(platform::InterfaceOrientation::Portrait);
    testing::ControllerTest::TearDown();
  }
  // Gives a settled keyboard: the first load is complete and the recorded view calls are cleared.
  // The engine's list of loads is not cleared, so a test that causes no reload still counts 1 and
  // the first reload makes it 2.
  std::shared_ptr<OrvalaController> makeLoaded() {
    auto controller = makeController();
    engine()->finishLoad();
    drain();
    keyboardView().calls.clear();
    return controller;
  }
  // Only the view's frame changes here. The tests then call keyboardNeedsRefresh(), or change
  // something else, before they read layout values for the new width.
  void setViewWidth(platform::Float width) { keyboardView().view()->setFrame(platform::Rect(0, 0, width, 260)); }
};

// A toggle changes four things together: the keyboard on screen, the layout values, the stored
// mode and the engine's layout. The second controller then shows that the stored mode alone is
// enough to start in 1-D.
TEST_F(OrvalaControllerModesTest, TogglingModesReloadsTheEngineStoresTheModeAndANewKeyboardStartsInIt) {
  auto controller = makeLoaded();
  ASSERT_EQ(controller->keyboardMode(), KeyboardMode::Mode2d);
  EXPECT_TRUE(controller->in2DMode());
  EXPECT_TRUE(engine()->loads.back().layout->is2D());

  controller->toggleKeyboardMode();
  EXPECT_EQ(controller->keyboardMode(), KeyboardMode::Mode1d);
  EXPECT_FALSE(controller->in2DMode());
  EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), Set::Letters);
  EXPECT_EQ(controller->keyboardLayoutValues().mode(), KeyboardMode::Mode1d);
  EXPECT_EQ(controller->preferredKeyboardMode(), KeyboardMode::Mode1d);
  EXPECT_EQ(OrvalaExtensionSettingsManager().lastKeyboardMode(), "Mode1d");
  // Stops here without a second load, since back() would then return the first load and the next
  // check would describe the wrong one.
  ASSERT_EQ(engine()->loads.size(), 2u);
  EXPECT_FALSE(engine()->loads.back().layout->is2D());
  // It waits (the notice only after a longer load) until the reload completes; it does not redraw.
  EXPECT_EQ(keyboardView().calls, std::vector<std::string>{"wait after mode change"});
  engine()->finishLoad();
  drain();
  EXPECT_FALSE(keyboardView().waiting);
  // The other mode's letters are ready for the next toggle.
  EXPECT_EQ(controller->keyboardForNextModeChange()->keyboardMode(), KeyboardMode::Mode2d);

  // The next keyboard (as in a new process) starts in 1-D.
  auto next = makeController();
  EXPECT_EQ(next->keyboardMode(), KeyboardMode::Mode1d);
  EXPECT_FALSE(engine()->loads.back().layout->is2D());

  // The load of this second keyboard has not finished. The mode on screen and the stored mode
  // change at once all the same, without waiting for the engine.
  next->toggleKeyboardMode();
  EXPECT_EQ(next->keyboardMode(), KeyboardMode::Mode2d);
  EXPECT_EQ(OrvalaExtensionSettingsManager().lastKeyboardMode(), "Mode2d");
}

TEST_F(OrvalaControllerModesTest, AModeChangeIsRecordedAndStartsANewUsageSession) {
  auto controller = makeLoaded();
  startUsageSession();
  controller->toggleKeyboardMode();
  EXPECT_EQ(usageEvents(), std::vector<std::string>{"Mode1d"});
  EXPECT_EQ(usageSessions(), 2);
  // Mode1d is already preferred, so this call adds neither an event nor a session. The toggle
  // after it accounts for the whole step from one event to two and from session 2 to session 3.
  controller->changePreferredMode(KeyboardMode::Mode1d);
  controller->toggleKeyboardMode();
  EXPECT_EQ(usageEvents(), (std::vector<std::string>{"Mode1d", "Mode2d"}));
  EXPECT_EQ(usageSessions(), 3);
  // Leaving for the emoji board starts one too.
  controller->showEmojiKeyboard();
  EXPECT_EQ(usageSessions(), 4);
}

// The screen is turned before the controller exists, so the landscape values must come from
// start-up and not from a later refresh. The height of 206 is the 2-D landscape height that the
// table of heights below also expects for a width of 667.
TEST_F(OrvalaControllerModesTest, AWideMainScreenStartsInLandscape) {
  platform::Screen::mainScreen().setOrientation(platform::InterfaceOrientation::LandscapeRight);
  auto controller = makeController();
  EXPECT_EQ(controller->keyboardLayoutValues().orientation(), SimpleInterfaceOrientation::Landscape);
  EXPECT_EQ(controller->keyboardLayoutValues().device(), KeyboardDisplayDevice::iPhone6);  // 667 wide
  EXPECT_EQ(controller->keyboardLayoutValues().totalHeight(), 206);
}

// An empty call list means that the view was told neither to wait nor to redraw, so the early way
// out covers the screen as well as the engine.
TEST_F(OrvalaControllerModesTest, TheSamePreferredModeChangesNothing) {
  auto controller = makeLoaded();
  controller->changePreferredMode(KeyboardMode::Mode2d);
  EXPECT_EQ(engine()->loads.size(), 1u);
  EXPECT_TRUE(keyboardView().calls.empty());
  EXPECT_EQ(OrvalaExtensionSettingsManager().lastKeyboardMode(), "Mode2d");
}

// The toggle works from the keyboard on screen, not from the preferred mode. The numbers are 2-D,
// so the toggle leads to the 1-D letters, and as 1-D was already preferred the engine keeps its
// layout.
TEST_F(OrvalaControllerModesTest, TogglingFromTheNumbersShowsTheLettersOfTheOtherMode) {
  OrvalaExtensionSettingsManager().setLastKeyboardMode("Mode1d");
  auto controller = makeLoaded();
  controller->advanceToNextPrimaryKeyboardCharacterSet();
  // The numbers are a 2-D keyboard whatever the letter mode.
  EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), Set::Numbers);
  EXPECT_EQ(controller->keyboardMode(), KeyboardMode::Mode2d);
  controller->toggleKeyboardMode();
  EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), Set::Letters);
  EXPECT_EQ(controller->keyboardMode(), KeyboardMode::Mode1d);
  EXPECT_EQ(engine()->loads.size(), 1u);  // the preferred mode is unchanged
}

// The primary key switches between letters and numbers, and the secondary key between numbers and
// specials. From the letters the secondary key also leads to the numbers, which is the fifth step.
TEST_F(OrvalaControllerModesTest, CharacterSetsCycleAndKeepTheEngineAndThePreferredMode) {
  auto controller = makeLoaded();
  struct Step {
    bool primary;
    Set expected;
  };
  const Step steps[] = {{true, Set::Numbers}, {false, Set::Specials}, {false, Set::Numbers},
                        {true, Set::Letters}, {false, Set::Numbers},  {true, Set::Letters}};
  for (const auto& step : steps) {
    if (step.primary) {
      controller->advanceToNextPrimaryKeyboardCharacterSet();
    } else {
      controller->advanceToNextSecondaryKeyboardCharacterSet();
    }
    EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), step.expected);
    EXPECT_EQ(controller->displayCharacterSet(), step.expected);
  }
  EXPECT_EQ(engine()->loads.size(), 1u);
  EXPECT_EQ(controller->preferredKeyboardMode(), KeyboardMode::Mode2d);
  // Six steps give six redraws, one for each change of set; makeLoaded() cleared the calls made
  // before them.
  EXPECT_EQ(keyboardView().countOf("update keyboard"), 6);
}

TEST_F(OrvalaControllerModesTest, OrientationComesFromTheWidthElseFromTheInterface) {
  auto controller = makeLoaded();
  // A single threshold could not give this table: 768 is portrait although the narrower 480 is
  // landscape. The width 1000 matches no known screen, so its answer is the portrait interface's.
  const std::pair<platform::Float, SimpleInterfaceOrientation> widths[] = {
      {320, SimpleInterfaceOrientation::Portrait},   {375, SimpleInterfaceOrientation::Portrait},
      {414, SimpleInterfaceOrientation::Portrait},   {768, SimpleInterfaceOrientation::Portrait},
      {480, SimpleInterfaceOrientation::Landscape},  {568, SimpleInterfaceOrientation::Landscape},
      {667, SimpleInterfaceOrientation::Landscape},  {736, SimpleInterfaceOrientation::Landscape},
      {1024, SimpleInterfaceOrientation::Landscape}, {1000, SimpleInterfaceOrientation::Portrait},
  };
  for (const auto& [width, orientation] : widths)
    EXPECT_EQ(controller->orientationFromWidth(width), orientation) << width;
  // The width stays at 1000 and only the interface turns, so the changed answer can come from
  // nowhere else.
  platform::Screen::mainScreen().setOrientation(platform::InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(controller->orientationFromWidth(1000), SimpleInterfaceOrientation::Landscape);
}

// One row of the table: the total height expected for a view width and a letter mode, with the 1-D
// bottom row shown.
struct HeightCase {
  platform::Float width;
  KeyboardMode mode;
  platform::Float totalHeight;
};

TEST_F(OrvalaControllerModesTest, TheKeyboardTakesTheHeightOfEachDeviceAndOrientation) {
  // The 1-D heights in the table include the bottom row, so the setting is fixed here instead of
  // relying on its default.
  OrvalaSharedSettingsManager().setShowSpacebar(true);
  const HeightCase cases[] = {
      {320, KeyboardMode::Mode2d, 262},  {375, KeyboardMode::Mode2d, 262},  {414, KeyboardMode::Mode2d, 274},
      {768, KeyboardMode::Mode2d, 274},  {568, KeyboardMode::Mode2d, 206},  {667, KeyboardMode::Mode2d, 206},
      {736, KeyboardMode::Mode2d, 206},  {1024, KeyboardMode::Mode2d, 206}, {320, KeyboardMode::Mode1d, 152},
      {375, KeyboardMode::Mode1d, 162},  {414, KeyboardMode::Mode1d, 168},  {768, KeyboardMode::Mode1d, 168},
      {568, KeyboardMode::Mode1d, 110},  {667, KeyboardMode::Mode1d, 116},  {736, KeyboardMode::Mode1d, 116},
      {1024, KeyboardMode::Mode1d, 116},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " " + key(c.mode));
    // The mode is stored before the controller is made, so each case starts in its mode and needs
    // no toggle or second load.
    OrvalaExtensionSettingsManager().setLastKeyboardMode(key(c.mode));
    auto controller = makeLoaded();
    setViewWidth(c.width);
    controller->keyboardNeedsRefresh();
    EXPECT_EQ(controller->keyboardLayoutValues().totalHeight(), c.totalHeight);
    // The refresh has already computed the height. The host's constraint is checked only after
    // this call, which shows that the computed height is what the host receives.
    controller->hostDidAppear();
    EXPECT_EQ(host->constraint->constant(), c.totalHeight);
  }
  // Without the 1-D bottom row.
  OrvalaSharedSettingsManager().setShowSpacebar(false);
  // Same width and mode as the 162 case above, so the row accounts for the difference: 162 - 126 =
  // 36 points.
  OrvalaExtensionSettingsManager().setLastKeyboardMode("Mode1d");
  auto controller = makeLoaded();
  setViewWidth(375);
  controller->keyboardNeedsRefresh();
  EXPECT_EQ(controller->keyboardLayoutValues().totalHeight(), 126);
}

TEST_F(OrvalaControllerModesTest, AViewNotLaidOutTakesTheScreensWidth) {
  auto controller = makeLoaded();
  // Starting from 414 makes the fallback visible: if a zero width merely kept the old values, the
  // device would still be iPhone6Plus afterwards.
  setViewWidth(414);
  controller->keyboardNeedsRefresh();
  EXPECT_EQ(controller->keyboardLayoutValues().device(), KeyboardDisplayDevice::iPhone6Plus);
  setViewWidth(0);
  controller->keyboardNeedsRefresh();
  EXPECT_EQ(controller->keyboardLayoutValues().device(), KeyboardDisplayDevice::iPhone6);  // the 375-point screen
  EXPECT_EQ(controller->keyboardLayoutValues().orientation(), SimpleInterfaceOrientation::Portrait);
}

// The container takes the side away from the hand: left for a right-handed user, right for a
// left-handed one, and None when one-handed use is off.
TEST_F(OrvalaControllerModesTest, OneHandedModePutsTheContainerOnTheOtherSideOfTheHandAndIsStored) {
  OrvalaExtensionSettingsManager().setIsRightHanded(true);
  auto controller = makeLoaded();
  setViewWidth(375);
  controller->setOneHandedMode(true);
  EXPECT_TRUE(controller->oneHandedMode());
  EXPECT_TRUE(OrvalaExtensionSettingsManager().prefersOneHanded());
  EXPECT_EQ(controller->panelPositionForOneHandedMode(), ContainerPosition::Left);
  EXPECT_EQ(controller->keyboardLayoutValues().oneHandedContainerPosition, ContainerPosition::Left);
  EXPECT_EQ(keyboardView().calls.back(), "update keyboard full");

  // A character set of the same mode needs no full update; the letters of another mode do.
  controller->advanceToNextPrimaryKeyboardCharacterSet();
  EXPECT_EQ(keyboardView().calls.back(), "update keyboard");
  // Changing the stored hand does not move the container by itself; the refresh reads it. The mode
  // stays 2-D, so the full update here comes from the container changing sides.
  OrvalaExtensionSettingsManager().setIsRightHanded(false);
  controller->keyboardNeedsRefresh();
  EXPECT_EQ(keyboardView().calls.back(), "update keyboard full");
  EXPECT_EQ(controller->keyboardLayoutValues().oneHandedContainerPosition, ContainerPosition::Right);
  EXPECT_EQ(engine()->loads.size(), 1u);

  // Stored for the next keyboard, which starts one-handed.
  auto next = makeController();
  EXPECT_TRUE(next->oneHandedMode());
  next->setOneHandedMode(false);
  EXPECT_FALSE(OrvalaExtensionSettingsManager().prefersOneHanded());
  EXPECT_EQ(next->keyboardLayoutValues().oneHandedContainerPosition, ContainerPosition::None);
}

TEST_F(OrvalaControllerModesTest, TheKeyMapsShapeReachesTheTextEngine) {
  auto controller = makeLoaded();
  // The key view over this controller lays out its map, and a tap then asks the engine.
  auto keys = FlexibleKeyboardView::make();
  // The view gets a plain pointer to the controller. As `keys` is declared later it is destroyed
  // first, so the controller outlives it.
  keys->setDataSource(controller.get());
  keys->setFrame(platform::Rect(0, 0, 375, 174));
  keys->layoutIfNeeded();
  // The order matters: the background work has to end before drain(), or a result it posts to the
  // main queue could arrive after the checks.
  platform::DispatchQueue::global().waitUntilIdle();  // its next map
  drain();
  ASSERT_TRUE(keys->layoutMap());
  const platform::Size size = keys->layoutMap()->size();
  const double ratio = size.width / size.height;
  EXPECT_GT(ratio, 1.5) << "a 2-D map is much wider than high";
  // Clears earlier entries, so that the single ratio counted below belongs to this press.
  engine()->aspectRatios.clear();
  controller->textEngine()->press(0.1, 0.2, "q");
  ASSERT_EQ(engine()->aspectRatios.size(), 1u);
  EXPECT_DOUBLE_EQ(engine()->aspectRatios.back(), ratio);
  // A map with no area says nothing.
  KeyboardLayoutMap empty(*controller->keyboard(), 0, controller->keyboardLayoutValues());
  // The map has zero width, so its ratio would be useless to the engine. The controller keeps the
  // last good one, and the next press carries the same ratio as before.
  controller->keyboardUpdatedLayout(empty);
  controller->textEngine()->press(0.2, 0.2, "w");
  ASSERT_EQ(engine()->aspectRatios.size(), 2u);
  EXPECT_DOUBLE_EQ(engine()->aspectRatios.back(), ratio);
  // The text engine is gone after this call. The update that follows has no expectation of its
  // own: the test passes if it returns normally.
  controller->hostWillDisappear();
  controller->keyboardUpdatedLayout(*keys->layoutMap());  // no text engine: nothing
}

TEST_F(OrvalaControllerModesTest, GlyphPointsFollowTheModeOnScreen) {
  auto controller = makeLoaded();
  const auto inTwoD = controller->pointFromGlyph("q");
  // Both points are asserted before they are compared below, because dereferencing an empty
  // optional is undefined.
  ASSERT_TRUE(inTwoD);
  EXPECT_EQ(controller->pointFromGlyph("€"), std::nullopt);
  // The reload is never finished in this test, so the new position comes from the keyboard on
  // screen and does not depend on the engine's load.
  controller->toggleKeyboardMode();
  const auto inOneD = controller->pointFromGlyph("q");
  ASSERT_TRUE(inOneD);
  EXPECT_NE(*inOneD, *inTwoD);
  // The numbers page keeps 2-D positions for the text engine whatever the preferred mode.
  controller->advanceToNextPrimaryKeyboardCharacterSet();
  // 1-D is the preferred mode at this point, so a true answer can come only from the numbers page
  // on screen.
  EXPECT_TRUE(controller->in2DMode());
}

}  // namespace
}  // namespace orvala
