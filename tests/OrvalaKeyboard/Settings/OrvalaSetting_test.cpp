/*
 * Pins down the table of settings: the order of the list, the stored keys, the defaults, the store
 * each setting belongs to and the texts shown for it. The first test goes from setting to key and
 * back, the second compares the whole table row by row, and the others look at single rules across
 * all settings. One default depends on the hardware model, which is process-wide state, so a test
 * that sets a model clears it again at its end. Keys are compared as literals because they name
 * values already stored on disk.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OrvalaKeyboard/Settings/OrvalaSetting.h"
#include "Platform/ui/app/Device.h"

namespace orvala {
namespace {

using S = OrvalaSetting;

// Walks the list by index and not by value, so that position, hash value and key are checked
// against each other in one pass.
TEST(OrvalaSetting, KeysRoundTripAndAreExact) {
  std::set<std::string> keys;
  for (std::size_t i = 0; i < kOrvalaSettingCount; ++i) {
    const OrvalaSetting setting = allOrvalaSettings()[i];
    // The hash value is the setting's index in the list, so inserting or moving an entry in one
    // place but not the other fails here.
    EXPECT_EQ(hashValue(setting), i);
    EXPECT_EQ(orvalaSettingFromRawValue(rawValue(setting)), setting) << rawValue(setting);
    keys.insert(rawValue(setting));
  }
  // The set drops duplicates: if two settings had the same key it would hold one entry fewer than
  // the count.
  EXPECT_EQ(keys.size(), kOrvalaSettingCount) << "two settings share a key";

  EXPECT_EQ(orvalaSettingFromRawValue("autocorrect"), S::Autocorrect);
  EXPECT_EQ(orvalaSettingFromRawValue("preferredKeyboardModeKey"), S::SavedMode);
  EXPECT_EQ(orvalaSettingFromRawValue("com.feldane.enabledLanguages"), S::EnabledLanguages);
  EXPECT_EQ(orvalaSettingFromRawValue("smartSpace"), S::SmartSpace);
  // The lookup is case-sensitive: "autocorrect" is found above but "Autocorrect" is not, and an
  // unknown key gives nullopt, not a fallback setting.
  EXPECT_EQ(orvalaSettingFromRawValue("Autocorrect"), std::nullopt);
  EXPECT_EQ(orvalaSettingFromRawValue("smartspace"), std::nullopt);
  EXPECT_EQ(orvalaSettingFromRawValue(""), std::nullopt);
  // KELVIN SIGN is canonically a "K".
  EXPECT_EQ(orvalaSettingFromRawValue("preferred\u212AeyboardModeKey"), S::SavedMode);
}

// The table as stored on disk and shown in the app: a renamed key or a changed text is a fault.
TEST(OrvalaSetting, TheTableAsWritten) {
  using L = OrvalaSettingLocation;
  // One expected line of the table. An `expected` of nullopt means that the setting has no default
  // at all, which differs from a default of false, 0 or 0.0.
  struct Row {
    OrvalaSetting setting;
    const char* key;
    std::optional<SettingValue> expected;
    L location;
    const char* title;  // nullptr: no title and no description
    const char* description;
  };
  // Kept in a named string because the Sounds row stores its c_str(): the string must outlive
  // `rows`, and a temporary would leave that pointer dangling.
  const std::string sounds = "Need help? Post your issue/ideas at " + supportPageAddress();
  // The rows stand in the order of allOrvalaSettings(), since the loop below pairs them by index.
  // A new setting needs its row at the same position.
  const Row rows[] = {
      {S::Autocorrect, "autocorrect", true, L::Shared, "Sloppy Typing", "Turn instant autocorrect on/off"},
      {S::Autocaps, "autocaps", true, L::Shared, "Auto-Capitalization", "Capitalize after punctuation"},
      {S::Autospace, "autospace", true, L::Shared, "Auto-Spacing", "Add a space after a punctuation mark is inserted"},
      {S::DoublespacePunctuation, "doublespacepunctuation", true, L::Shared, "Double-Space for Punctuation",
       "Two consecutive spaces will type a period"},
      {S::Sounds, "sounds", true, L::Shared, "Keyboard Sounds", sounds.c_str()},
      {S::FirstInstalled, "firstinstalled", std::nullopt, L::Shared, nullptr, nullptr},
      {S::LastOpenedBuild, "lastopenedbuild", std::nullopt, L::Shared, nullptr, nullptr},
      {S::PanSensitivity, "pansensitivity", 20.0, L::Shared, "Mode Switch Sensitivity",
       "This controls the sensitivity of the pan gesture controlling the switch between keyboard sizes"},
      {S::IsFirstOpen, "isfirstopen", true, L::Shared, nullptr, nullptr},
      {S::ShowDebugScores, "showdebugscores", false, L::Shared, "Show Debug Scores", "Show debug scores in candidates"},
      {S::SavedMode, "preferredKeyboardModeKey", std::string("Mode2d"), L::Extension, nullptr, nullptr},
      {S::LastReportDispatch, "lastreportdispatch", 0.0, L::Shared, nullptr, nullptr},
      {S::TotalTaps, "totaltaps", std::int64_t{0}, L::Shared, nullptr, nullptr},
      {S::SavedLanguage, "preferredKeyboardLanguageKey", std::string("en"), L::Shared, nullptr, nullptr},
      {S::EnabledLanguages, "com.feldane.enabledLanguages", std::nullopt, L::Shared, nullptr, nullptr},
      {S::EmojiSelectedCategory, "emojiSelectedCategory", std::int64_t{1}, L::Extension, nullptr, nullptr},
      {S::Theme, "theme", std::string("default"), L::Shared, nullptr, nullptr},
      {S::ThemePack, "themePack", std::nullopt, L::Shared, nullptr, nullptr},
      {S::MixpanelDistinctID, "mixpanelDistinctId", std::nullopt, L::Shared, nullptr, nullptr},
      {S::UsageData, "usagedata", true, L::Shared, "Share anonymous usage data",
       "Choosing to share statistics about which features you use (not the words you type) helps us understand how "
       "we can improve Orvala"},
      {S::TypingData, "typingdata", false, L::Shared, "Share anonymous typing data",
       "Choosing to share data about your word usage helps us improve our language models and make predictions more "
       "relevant to all users"},
      {S::DisplayUppercase, "displayuppercase", false, L::Shared, "Uppercase Keys",
       "Disable to show lowercase letters on keys"},
      {S::EmojiPrediction, "com.feldane.emojiPrediction", true, L::Shared, "Emoji Prediction",
       "Show emoji predictions"},
      {S::ShowSpacebar, "showspacebar", true, L::Shared, "Show Space Bar",
       "Show space bar in mini mode (more functionality is coming soon for people who prefer no space bar)"},
      // The default on a machine that is not the one phone model (see the test below).
      {S::OneHandedButton, "onehandedbutton", false, L::Shared, "One-Handed Mode",
       "Enable one-handed mode button on keyboard"},
      {S::PrefersOneHanded, "prefersOneHanded", false, L::Extension, nullptr, nullptr},
      {S::IsRightHanded, "isRightHanded", true, L::Extension, nullptr, nullptr},
      {S::SmartSpace, "smartSpace", true, L::Shared, "Smart Spacing",
       "Intelligently split words when you miss the spacebar"},
  };
  // Must be an ASSERT: the loop indexes `rows` up to kOrvalaSettingCount, so with fewer rows it
  // would read past the end of the array.
  ASSERT_EQ(std::size(rows), kOrvalaSettingCount);
  // Fixes the model so that the default of OneHandedButton is the false of its row whatever
  // machine runs the test.
  platform::Device::setHardwareModelIdentifier("x86_64");
  for (std::size_t i = 0; i < kOrvalaSettingCount; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(allOrvalaSettings()[i], row.setting);
    EXPECT_EQ(rawValue(row.setting), row.key);
    // The variant's index tells a double 0.0 from an integer 0.
    EXPECT_EQ(defaultValue(row.setting), row.expected);
    EXPECT_EQ(SettingPath(row.setting), row.location);
    // A std::string cannot be built from a null pointer, so nullptr is turned into nullopt before
    // the comparison.
    EXPECT_EQ(localizedTitle(row.setting), row.title ? std::optional<std::string>(row.title) : std::nullopt);
    EXPECT_EQ(localizedDescription(row.setting),
              row.description ? std::optional<std::string>(row.description) : std::nullopt);
  }
  // The model is static state of Device, so it is cleared here to keep it out of later tests in
  // the same process.
  platform::Device::setHardwareModelIdentifier(std::nullopt);
}

// The rows show how the model is matched: "iPhone7,1" may stand anywhere in the identifier, so
// "xiPhone7,10" counts, while "iphone7,1" fails on its case and "iPhone7,2" on its last digit. No
// model gives false.
TEST(OrvalaSetting, OneHandedButtonDefaultFollowsTheHardwareModel) {
  struct Row {
    std::optional<std::string> model;
    bool expected;
  };
  const Row rows[] = {
      {"iPhone7,1", true},  {"iPhone7,2", false},  {"iPad4,1", false}, {"xiPhone7,10", true},
      {"iphone7,1", false}, {std::nullopt, false}, {"x86_64", false},
  };
  for (const Row& row : rows) {
    platform::Device::setHardwareModelIdentifier(row.model);
    // The default is worked out at each call: within one process the answer changes as the loop
    // changes the model.
    EXPECT_EQ(defaultValue(S::OneHandedButton), std::optional<SettingValue>(row.expected))
        << row.model.value_or("(none)");
  }
  platform::Device::setHardwareModelIdentifier(std::nullopt);
  EXPECT_FALSE(oneHandedButtonDefaultForModel(std::nullopt));
}

TEST(OrvalaSetting, FourteenSettingsHaveTitlesAndDescriptions) {
  int described = 0;
  for (OrvalaSetting setting : allOrvalaSettings()) {
    const bool hasTitle = localizedTitle(setting).has_value();
    // A title and a description come together or not at all.
    EXPECT_EQ(hasTitle, localizedDescription(setting).has_value()) << rawValue(setting);
    // The bool adds 1 for a setting with texts and 0 for one without, so the sum is the number of
    // settings shown with texts.
    described += hasTitle;
  }
  EXPECT_EQ(described, 14);
  for (OrvalaSetting setting : {S::IsFirstOpen, S::SavedMode, S::Theme, S::PrefersOneHanded, S::IsRightHanded}) {
    EXPECT_EQ(localizedTitle(setting), std::nullopt) << rawValue(setting);
  }
  EXPECT_EQ(localizedTitle(S::Autocorrect), "Sloppy Typing");
  EXPECT_EQ(localizedDescription(S::SmartSpace), "Intelligently split words when you miss the spacebar");
  EXPECT_EQ(localizedDescription(S::Sounds), "Need help? Post your issue/ideas at " + supportPageAddress());
  EXPECT_TRUE(supportPageAddress().ends_with("/support"));
}

// Compares each setting with the set below, so a setting moved to the other store fails even if
// its key stays the same. Moving one would leave values already saved in the old store unread.
TEST(OrvalaSetting, OnlyTheFourKeyboardSettingsLiveInTheExtensionStore) {
  const std::set<OrvalaSetting> extension = {S::SavedMode, S::EmojiSelectedCategory, S::PrefersOneHanded,
                                             S::IsRightHanded};
  for (OrvalaSetting setting : allOrvalaSettings()) {
    EXPECT_EQ(SettingPath(setting),
              extension.count(setting) ? OrvalaSettingLocation::Extension : OrvalaSettingLocation::Shared)
        << rawValue(setting);
  }
  // Container is a third location that no setting uses, as the loop above shows; its hash value is
  // still fixed.
  EXPECT_EQ(hashValue(OrvalaSettingLocation::Container), 2u);
}

}  // namespace
}  // namespace orvala
