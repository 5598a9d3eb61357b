// The keyboard settings and privacy screens, opened from the main screen as the user does, their
// rows tapped through the window, and what they stored read back by a keyboard process.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Orvala/Shell/OtherSettingsViewController.h"
#include "Orvala/Shell/PrivacySettingsViewController.h"
#include "Orvala/Shell/SettingsCells.h"
#include "Orvala/Shell/support/ShellTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/controllers/NavigationController.h"

namespace orvala {
namespace {

using platform::IndexPath;

// Scrolls the table so that the row of `section` is on screen.
void showRow(platform::TableView& table, int section) {
  // The row rectangle is in the table's content coordinates, so its y can be used directly as a
  // scroll offset below.
  const platform::Rect row = table.rectForRowAtIndexPath({section, 0});
  const platform::scroll::Range range = table.verticalRange();
  // Leaves the row 120 points under the top edge where the scroll range allows it. A row at y 50
  // asks for -70 and gets range.min when that is larger, so the first and last rows do not push
  // the table past its ends.
  table.setContentOffset({0, std::clamp<platform::Float>(row.origin.y - 120, range.min, range.max)});
  // The callers ask for the cell right after this, so the table has to lay out its rows for the
  // new offset first.
  table.layoutIfNeeded();
}

// Tests get a screen from open(), tap rows by section, and compare two views of the result: the
// switch in the row and the text printed by a separate keyboard process.
class SettingsScreens : public testing::ShellTest {
 protected:
  // The app launched past onboarding, with the screen of `open` presented over the main screen.
  template <class Screen>
  std::shared_ptr<Screen> open(void (MainViewController::*action)(const void*)) {
    // Stored before launch(), because a first opening presents the tutorial over the main screen,
    // where this function expects its own screen.
    OrvalaSharedSettingsManager().setIsFirstOpen(false);
    writeProofFile();
    // Kept in the fixture so that a test can go back to the main screen after open() has returned.
    delegate_ = launch();
    auto main = delegate_->mainViewController();
    ((*main).*action)(nullptr);
    settle();
    // The screen comes inside a navigation controller. The check is an EXPECT because ASSERT
    // returns without a value, which a function with a result does not allow; the caller gets null
    // and asserts on that.
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(main->presentedViewController());
    EXPECT_TRUE(navigation);
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
  }

  static std::vector<std::string> rowTitles(SettingsTableViewController& screen) {
    std::vector<std::string> titles;
    auto& table = *screen.tableView();
    for (int s = 0; s < table.numberOfSections(); ++s) {
      // Each setting has a section of its own with a single row, which is why the helpers here
      // name a row by its section alone.
      EXPECT_EQ(table.numberOfRowsInSection(s), 1);
      showRow(table, s);
      auto raw = table.cellForRowAtIndexPath({s, 0});
      auto cell = std::dynamic_pointer_cast<ToggleSwitchCell>(raw);
      // A missing cell or one of another type gives "?", so the list keeps one entry per section
      // and its indexes still match the sections.
      titles.push_back(cell ? cell->labelTitle()->text() + (cell->toggleSwitch()->isOn() ? " on" : " off") : "?");
    }
    return titles;
  }

  void tapRow(SettingsTableViewController& screen, int section) {
    auto& table = *screen.tableView();
    showRow(table, section);
    auto cell = table.cellForRowAtIndexPath({section, 0});
    // On failure this leaves only tapRow(), not the test that called it.
    ASSERT_TRUE(cell) << "row " << section << " on screen";
    // On the switch itself: it takes no touch, so the row is what is tapped.
    auto toggle = std::dynamic_pointer_cast<ToggleSwitchCell>(cell)->toggleSwitch();
    // tap() runs the loop for half a second afterwards, so the row's action has been handled when
    // this returns.
    tap(*toggle);
  }

  // What a keyboard process reads from the shared suite now.
  static std::string keyboardReads() {
    // The variables are set for the child alone. The root is this test's temporary directory, so
    // both processes look at the same files, and the model equals the one SetUp() chooses because
    // the one-handed default depends on it. The quotes keep a path with spaces in one piece.
    const std::string command = "ORVALA_ROOT='" + root().string() + "' ORVALA_DEVICE_MODEL='iPhone7,2' '" +
                                ORVALA_SHELL_KEYBOARD_HELPER + "' settings";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[256];
      while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
      // Gives the helper's exit status, which is zero only if it ran and recognised the command.
      // The output has been read to its end by then.
      EXPECT_EQ(pclose(pipe), 0);
    }
    return out;
  }

  std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(SettingsScreens, SectionsFollowTheDeviceRule) {
  struct Case {
    const char* model;
    bool oneHandedRow;
  };
  // The row appears for models from iPhone7,1 to iPhone9,3 in this table; the older and newer
  // phones, the iPad and the simulator's x86_64 go without it.
  for (const Case& c : std::vector<Case>{{"iPhone7,1", true},
                                         {"iPhone7,2", true},
                                         {"iPhone8,4", true},
                                         {"iPhone9,3", true},
                                         {"iPhone6,1", false},
                                         {"iPhone10,1", false},
                                         {"iPad4,1", false},
                                         {"x86_64", false}}) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(showsOneHandedButtonSetting(std::string(c.model)), c.oneHandedRow);
  }
  // A device that cannot name its model is treated like one without the row.
  EXPECT_FALSE(showsOneHandedButtonSetting(std::nullopt));

  // Replaces the iPhone7,2 of SetUp(), and must come before open(), which launches the app and
  // builds the screen.
  platform::Device::setHardwareModelIdentifier("iPad4,1");
  auto screen = open<OtherSettingsViewController>(&MainViewController::launchSettingsAction);
  ASSERT_TRUE(screen);
  // One section fewer than on a phone with the one-handed row. That row would be section 5, so the
  // space bar moves up from 6 to 5, and the footer below has to move with it.
  EXPECT_EQ(screen->tableView()->numberOfSections(), 8);
  EXPECT_EQ(screen->orderedSliderSettings().size(), 0u);
  EXPECT_EQ(screen->titleForFooterInSection(*screen->tableView(), 5),
            "Show space bar in mini mode (more "
            "functionality is coming soon for people who prefer no space bar)");
}

TEST_F(SettingsScreens, FirstOpeningShowsTheDefaultsInOrderWithTheirFooters) {
  // The one model whose one-handed default is on, so the sixth title below differs from the
  // iPhone7,2 case.
  platform::Device::setHardwareModelIdentifier("iPhone7,1");
  auto screen = open<OtherSettingsViewController>(&MainViewController::launchSettingsAction);
  ASSERT_TRUE(screen);
  EXPECT_EQ(rowTitles(*screen),
            (std::vector<std::string>{"Sloppy Typing on", "Auto-Capitalization on", "Double-Space for Punctuation on",
                                      "Uppercase Keys off", "Emoji Prediction on", "One-Handed Mode on",
                                      "Show Space Bar on", "Keyboard Sounds on", "Smart Spacing on"}));
  auto& table = *screen->tableView();
  EXPECT_EQ(screen->titleForFooterInSection(table, 0), "Turn instant autocorrect on/off");
  EXPECT_EQ(screen->titleForFooterInSection(table, 7),
            "Need help? Post your issue/ideas at https://orvala.example/support");
  EXPECT_FALSE(screen->canEditRowAtIndexPath(table, {0, 0}));
  // The nine sections end at index 8; an index past them yields no footer.
  EXPECT_FALSE(screen->titleForFooterInSection(table, 9));
}

TEST_F(SettingsScreens, EveryRowTapIsStoredAtOnceAndAKeyboardProcessReadsIt) {
  auto screen = open<OtherSettingsViewController>(&MainViewController::launchSettingsAction);
  ASSERT_TRUE(screen);
  // iPhone7,2: the one-handed row is shown, and off (its default is on for iPhone7,1 only).
  EXPECT_EQ(rowTitles(*screen)[5], "One-Handed Mode off");
  // One tap on each row turns every default into its opposite.
  for (int s = 0; s < 9; ++s) tapRow(*screen, s);
  // The last two lines belong to the privacy screen, so they still show their defaults, on and
  // off, while the nine above are inverted.
  EXPECT_EQ(keyboardReads(),
            "autocorrect=off\nautocaps=off\ndoublespacepunctuation=off\ndisplayuppercase=on\n"
            "com.feldane.emojiPrediction=off\nonehandedbutton=on\nshowspacebar=off\nsounds=off\nsmartSpace=off\n"
            "usagedata=on\ntypingdata=off\n");
  tapRow(*screen, 3);  // a second tap stores the other state again
  EXPECT_NE(keyboardReads().find("displayuppercase=off"), std::string::npos);

  // Closed and opened again: the stored states.
  screen->backButtonAction(nullptr);
  settle();
  EXPECT_FALSE(delegate_->mainViewController()->presentedViewController());
  delegate_->mainViewController()->launchSettingsAction(nullptr);
  settle();
  auto again = std::dynamic_pointer_cast<OtherSettingsViewController>(
      std::dynamic_pointer_cast<platform::NavigationController>(
          delegate_->mainViewController()->presentedViewController())
          ->topViewController());
  ASSERT_TRUE(again);
  // The old screen is still held by `screen`, so a new one cannot reuse its address. Its switches
  // are therefore filled from the store, not carried over.
  EXPECT_NE(again, screen);
  // Row 0 was tapped once, from on to off; row 3 twice, from off to on and back to off.
  EXPECT_EQ(rowTitles(*again)[0], "Sloppy Typing off");
  EXPECT_EQ(rowTitles(*again)[3], "Uppercase Keys off");
}

TEST_F(SettingsScreens, AWriteThatIsNotKeptShowsTheStoredValueAgain) {
  auto screen = open<OtherSettingsViewController>(&MainViewController::launchSettingsAction);
  ASSERT_TRUE(screen);
  screen->settingsManager().setSharedDefaults(nullptr);  // as when the suite cannot be opened
  // Has to exist before the tap, whose message it is to catch.
  platform::LogCapture log;
  tapRow(*screen, 0);
  // Asked for again after the tap, so that the cell now in the table is the one checked.
  auto cell = std::dynamic_pointer_cast<ToggleSwitchCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
  EXPECT_TRUE(cell->toggleSwitch()->isOn()) << "the default, which is what the keyboard will read";
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "could not store autocorrect"));
  // The helper opens the suite for itself, so losing it in this process does not affect the
  // reading; nothing was written, and the default comes back.
  EXPECT_NE(keyboardReads().find("autocorrect=on"), std::string::npos);
}

TEST_F(SettingsScreens, PrivacySwitchesAreSharedAndTheHelpPageOpens) {
  auto screen = open<PrivacySettingsViewController>(&MainViewController::launchPrivacyAction);
  ASSERT_TRUE(screen);
  auto& table = *screen->tableView();
  EXPECT_EQ(rowTitles(*screen),
            (std::vector<std::string>{"Share anonymous usage data on", "Share anonymous typing data off"}));
  EXPECT_EQ(screen->titleForFooterInSection(table, 1),
            "Choosing to share data about your word usage helps us improve our language models and make predictions "
            "more relevant to all users");

  tapRow(*screen, 0);
  EXPECT_EQ(rowTitles(*screen)[1], "Share anonymous typing data off") << "the other row is unchanged";
  // These lines are neighbours in the helper's output, so one search proves both the change and
  // that the other setting stayed as it was.
  EXPECT_NE(keyboardReads().find("usagedata=off\ntypingdata=off"), std::string::npos);

  auto& application = platform::Application::sharedApplication();
  // Compared again after the help page has opened, which must not change a setting.
  const std::string before = keyboardReads();
  screen->moreInfoButtonAction(nullptr);
  ASSERT_FALSE(application.openedURLs().empty());
  EXPECT_EQ(application.openedURLs().back().url, "https://orvala.example/fullaccess");
  EXPECT_EQ(keyboardReads(), before);
}

}  // namespace
}  // namespace orvala
