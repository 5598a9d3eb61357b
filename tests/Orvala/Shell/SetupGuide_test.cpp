/*
 * Checks the guide that explains how to add the keyboard: its styled text, the moment it closes,
 * and its way into the system settings. The screen tests first arrange the system's keyboard list,
 * then launch the app and take the guide from whatever the main screen presents. Leaving and
 * re-entering the foreground is what makes the guide look at the list again, so the order of list
 * change and return decides each result.
 */
#include "Orvala/Shell/SetupEnableViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvala/Shell/AppStoryboards.h"
#include "Orvala/Shell/support/ShellTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"

namespace orvala {
namespace {

using platform::Application;

TEST(SetupGuide, InstructionsAreThirteenRunsWithThePlacesEmphasised) {
  const platform::AttributedString text = setupInstructionText();
  ASSERT_EQ(text.runs().size(), 13u);
  EXPECT_EQ(text.string(),
            "Welcome! First, let's add\nOrvala as a keyboard:\n\n1. Open the Settings app\n2. Tap General\n3. Tap "
            "Keyboard\n4. Tap Keyboards\n5. Tap Add New Keyboard...\n6. Tap Orvala");
  // Collected in text order, so the comparison below checks the sequence of the places as well as
  // their font.
  std::vector<std::string> emphasised;
  for (const auto& run : text.runs()) {
    // An ASSERT, since both optional attributes are dereferenced in the lines that follow.
    ASSERT_TRUE(run.attributes.font && run.attributes.foregroundColor);
    EXPECT_EQ(run.attributes.font->pointSize(), 20);
    EXPECT_EQ(*run.attributes.foregroundColor, platform::Color::fromRGBA(1, 1, 1, 1));
    if (run.attributes.font->fontName() == "HelveticaNeue-Medium") emphasised.push_back(run.text);
  }
  EXPECT_EQ(emphasised, (std::vector<std::string>{"Settings", "General", "Keyboard", "Keyboards", "Add New Keyboard...",
                                                  "Orvala"}));
}

class SetupGuideScreen : public testing::ShellTest {
 protected:
  // Null both when nothing is presented and when the presented screen is of another type.
  std::shared_ptr<SetupEnableViewController> guide() {
    return std::dynamic_pointer_cast<SetupEnableViewController>(
        delegate_->mainViewController()->presentedViewController());
  }
  // Settles after each step, so a closing animation started by the return is over when this ends.
  void returnToForeground() {
    Application::sharedApplication().enterBackground();
    settle();
    Application::sharedApplication().enterForeground();
    settle();
  }
  std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(SetupGuideScreen, ClosesOnAReturnWithTheKeyboardAddedAndNotBefore) {
  // Leaves a list that names another keyboard only, which is different from having no list at all.
  setKeyboardAdded(false);
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  auto shown = guide();
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->setupLabel());
  // Zero means no limit on lines, which the multi-line instructions need.
  EXPECT_EQ(shown->setupLabel()->numberOfLines(), 0);
  EXPECT_EQ(shown->setupLabel()->attributedText().runs().size(), 13u);

  // Neither a direct call nor a real return may close the guide while the list lacks the keyboard.
  shown->dismissSetupViewIfKeyboardEnabled();
  returnToForeground();
  EXPECT_EQ(guide(), shown) << "the keyboard is still missing";

  setKeyboardAdded(true);
  // Written out instead of calling returnToForeground(), whose last settle() would finish the
  // animation before it could be observed.
  Application::sharedApplication().enterBackground();
  settle();
  Application::sharedApplication().enterForeground();
  platform::RunLoop::main().drain();
  EXPECT_TRUE(shown->isInTransition()) << "sliding away, animated";
  settle();
  EXPECT_FALSE(guide());
  EXPECT_TRUE(delegate_->mainViewController()->isVisible());

  // Released with its registration: later returns call nothing on it.
  std::weak_ptr<SetupEnableViewController> old = shown;
  // Drops the test's own reference; expired() then fails if anything else still owns the screen.
  shown.reset();
  EXPECT_TRUE(old.expired());
  returnToForeground();
  EXPECT_FALSE(guide());
}

TEST_F(SetupGuideScreen, WithNoListOfKeyboardsTheNextReturnClosesIt) {
  setKeyboardAdded(false);
  OrvalaSharedSettingsManager().setIsFirstOpen(false);
  writeProofFile();
  delegate_ = launch();
  ASSERT_TRUE(guide());
  // With the list gone, the keyboard's absence cannot be established, and the guide gives way
  // instead of staying up.
  removeKeyboardList();
  returnToForeground();
  EXPECT_FALSE(guide());
}

TEST_F(SetupGuideScreen, OpeningSettingsPrintsAndOpensTheSettingsURL) {
  setKeyboardAdded(false);
  delegate_ = launch();
  auto shown = guide();
  ASSERT_TRUE(shown);
  // Starts listening before the call, because the URL is printed during it.
  platform::LogCapture log;
  shown->openSettings();
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, platform::ApplicationOpenSettingsURLString));
  const auto& opened = Application::sharedApplication().openedURLs();
  // SetUp() resets the application, so the single entry comes from this call.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].url, platform::ApplicationOpenSettingsURLString);
  EXPECT_TRUE(opened[0].opened);
}

}  // namespace
}  // namespace orvala
