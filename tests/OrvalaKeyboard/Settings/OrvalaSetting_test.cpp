#include <gtest/gtest.h>

#include <set>
#include <string>

#include "OrvalaKeyboard/Settings/OrvalaSetting.h"
#include "Platform/ui/Device.h"

namespace orvala {
namespace {

using S = OrvalaSetting;

TEST(OrvalaSetting, KeysRoundTripAndAreExact) {
  std::set<std::string> keys;
  for (std::size_t i = 0; i < orvalaSettingCount; ++i) {
    const OrvalaSetting setting = allOrvalaSettings()[i];
    EXPECT_EQ(hashValue(setting), i);
    EXPECT_EQ(orvalaSettingFromRawValue(rawValue(setting)), setting) << rawValue(setting);
    keys.insert(rawValue(setting));
  }
  EXPECT_EQ(keys.size(), orvalaSettingCount) << "two settings share a key";

  EXPECT_EQ(orvalaSettingFromRawValue("autocorrect"), S::Autocorrect);
  EXPECT_EQ(orvalaSettingFromRawValue("preferredKeyboardModeKey"), S::SavedMode);
  EXPECT_EQ(orvalaSettingFromRawValue("com.feldane.enabledLanguages"), S::EnabledLanguages);
  EXPECT_EQ(orvalaSettingFromRawValue("smartSpace"), S::SmartSpace);
  EXPECT_EQ(orvalaSettingFromRawValue("Autocorrect"), std::nullopt);
  EXPECT_EQ(orvalaSettingFromRawValue("smartspace"), std::nullopt);
  EXPECT_EQ(orvalaSettingFromRawValue(""), std::nullopt);
  // KELVIN SIGN is canonically a "K".
  EXPECT_EQ(orvalaSettingFromRawValue("preferred\u212AeyboardModeKey"), S::SavedMode);
}

TEST(OrvalaSetting, DefaultsHaveTheirTypes) {
  struct Row {
    OrvalaSetting setting;
    std::optional<SettingValue> expected;
  };
  const Row rows[] = {
      {S::Autocorrect, true},
      {S::Autocaps, true},
      {S::Autospace, true},
      {S::DoublespacePunctuation, true},
      {S::Sounds, true},
      {S::FirstInstalled, std::nullopt},
      {S::LastOpenedBuild, std::nullopt},
      {S::PanSensitivity, 20.0},
      {S::IsFirstOpen, true},
      {S::ShowDebugScores, false},
      {S::SavedMode, std::string("Mode2d")},
      {S::LastReportDispatch, 0.0},
      {S::TotalTaps, std::int64_t{0}},
      {S::SavedLanguage, std::string("en")},
      {S::EnabledLanguages, std::nullopt},
      {S::EmojiSelectedCategory, std::int64_t{1}},
      {S::Theme, std::string("default")},
      {S::ThemePack, std::nullopt},
      {S::MixpanelDistinctID, std::nullopt},
      {S::UsageData, true},
      {S::TypingData, false},
      {S::DisplayUppercase, false},
      {S::EmojiPrediction, true},
      {S::ShowSpacebar, true},
      {S::PrefersOneHanded, false},
      {S::IsRightHanded, true},
      {S::SmartSpace, true},
  };
  for (const Row& row : rows) {
    // The variant's index tells a double 0.0 from an integer 0.
    EXPECT_EQ(defaultValue(row.setting), row.expected) << rawValue(row.setting);
  }
}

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
    EXPECT_EQ(hasTitle, localizedDescription(setting).has_value()) << rawValue(setting);
    described += hasTitle;
  }
  EXPECT_EQ(described, 14);
  for (OrvalaSetting setting : {S::IsFirstOpen, S::SavedMode, S::Theme, S::PrefersOneHanded, S::IsRightHanded}) {
    EXPECT_EQ(localizedTitle(setting), std::nullopt) << rawValue(setting);
  }
  EXPECT_EQ(localizedTitle(S::Autocorrect), "Sloppy Typing");
  EXPECT_EQ(localizedDescription(S::SmartSpace), "Intelligently split words when you miss the spacebar");
  EXPECT_EQ(localizedDescription(S::Sounds), "Neep help? Post your issue/ideas at " + supportPageAddress());
  EXPECT_TRUE(supportPageAddress().ends_with("/support"));
}

TEST(OrvalaSetting, OnlyTheFourKeyboardSettingsLiveInTheExtensionStore) {
  const std::set<OrvalaSetting> extension = {S::SavedMode, S::EmojiSelectedCategory, S::PrefersOneHanded,
                                             S::IsRightHanded};
  for (OrvalaSetting setting : allOrvalaSettings()) {
    EXPECT_EQ(SettingPath(setting),
              extension.count(setting) ? OrvalaSettingLocation::Extension : OrvalaSettingLocation::Shared)
        << rawValue(setting);
  }
  EXPECT_EQ(hashValue(OrvalaSettingLocation::Container), 2u);
}

}  // namespace
}  // namespace orvala
