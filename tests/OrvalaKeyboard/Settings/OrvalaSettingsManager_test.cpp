/*
 * Tests the managers that read and write settings in a store: one for the shared store, one for
 * the extension's, and the plain base class without any. A write goes through a typed setter or
 * setSetting to a property-list value under the setting's key; a read takes that value, converted
 * where possible, or else the default. Many checks write through one manager and read through
 * another made on the spot, which proves that the value reached the store and was not just kept in
 * the object. The tests count on stores that are empty at the start, and on the bundle path and
 * hardware model being put back after each test.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/PropertyList.h"
#include "Platform/support/TempRoot.h"
#include "Platform/ui/app/Device.h"

namespace orvala {
namespace {

using platform::PlistValue;
using S = OrvalaSetting;

// Holds a new temporary root for each test, since the test framework builds a new fixture object
// every time.
class SettingsManagerTest : public ::testing::Test {
 protected:
  // A model for which OneHandedButton defaults to false, so the defaults do not depend on the
  // machine running the tests.
  void SetUp() override { platform::Device::setHardwareModelIdentifier("iPhone7,2"); }
  // Both values are process-wide statics and would otherwise stay set for the next test. This runs
  // before root_ is destroyed, so the bundle path no longer points into the root by then.
  void TearDown() override {
    platform::Device::setHardwareModelIdentifier(std::nullopt);
    platform::Bundle::setMainBundlePath({});
  }

  // A main bundle whose Info.plist names `version`.
  void useBundleVersion(const std::string& version) {
    // Each version has its own folder, so going from "100" to "101" switches the main bundle and
    // does not rewrite a plist that was already in use.
    const auto bundle = root_.path() / ("bundle-" + version);
    std::filesystem::create_directories(bundle);
    // A failed ASSERT leaves just this helper, not the calling test; the main bundle path then
    // stays as it was.
    ASSERT_TRUE(
        platform::writePropertyList(bundle / "Info.plist", platform::PlistDictionary{{"CFBundleVersion", version}}));
    platform::Bundle::setMainBundlePath(bundle);
  }

  // Gives the raw stored value, with neither default nor conversion, so a test can see the exact
  // type written. nullopt means that nothing is stored under the key.
  std::optional<PlistValue> sharedStored(const std::string& key) {
    return OrvalaSharedSettingsManager().sharedDefaults()->objectForKey(key);
  }

  platform::testing::TempRoot root_;
};

TEST_F(SettingsManagerTest, FreshStoresReadTheDefaults) {
  OrvalaSharedSettingsManager shared;
  ASSERT_NE(shared.sharedDefaults(), nullptr);
  EXPECT_TRUE(shared.autocorrectEnabled());
  EXPECT_TRUE(shared.autocapsEnabled());
  EXPECT_TRUE(shared.autospaceEnabled());
  EXPECT_TRUE(shared.doublespacePunctuationEnabled());
  EXPECT_TRUE(shared.soundEnabled());
  EXPECT_TRUE(shared.isFirstOpen());
  EXPECT_TRUE(shared.usageData());
  EXPECT_TRUE(shared.emojiPredictionEnabled());
  EXPECT_TRUE(shared.showSpacebar());
  EXPECT_TRUE(shared.smartSpace());
  EXPECT_FALSE(shared.typingData());
  EXPECT_FALSE(shared.showDebugScores());
  EXPECT_FALSE(shared.displayUppercase());
  // False because of the model chosen in SetUp; the end of this test changes the model and gets
  // true.
  EXPECT_FALSE(shared.oneHandedButton());
  EXPECT_EQ(shared.theme(), "default");
  EXPECT_EQ(shared.lastKeyboardLanguage(), "en");
  EXPECT_EQ(shared.totalTaps(), 0);
  EXPECT_EQ(shared.lastReportDispatch(), 0.0);
  EXPECT_EQ(shared.panGestureSensitivity(), 20.0f);
  // This setting has no default, yet its property gives an empty list, unlike the four below,
  // which give nullopt.
  EXPECT_TRUE(shared.enabledLanguages().empty());
  EXPECT_EQ(shared.themePack(), std::nullopt);
  EXPECT_EQ(shared.mixpanelID(), std::nullopt);
  EXPECT_EQ(shared.firstInstalledBuild(), std::nullopt);
  EXPECT_EQ(shared.lastOpenedBuild(), std::nullopt);
  // The typed reads do not convert between number types: no default is a Float.
  EXPECT_EQ(shared.floatForSetting(S::PanSensitivity), std::nullopt);
  EXPECT_EQ(shared.doubleForSetting(S::PanSensitivity), 20.0);

  OrvalaExtensionSettingsManager extension;
  EXPECT_EQ(extension.lastKeyboardMode(), "Mode2d");
  EXPECT_EQ(extension.emojiSelectedCategory(), 1);
  EXPECT_FALSE(extension.prefersOneHanded());
  EXPECT_TRUE(extension.isRightHanded());

  // Nothing is stored for the button, so the next read works out the default again from the new
  // model.
  platform::Device::setHardwareModelIdentifier("iPhone7,1");
  EXPECT_TRUE(OrvalaSharedSettingsManager().oneHandedButton());
}

TEST_F(SettingsManagerTest, EverySettingRoundTripsInItsOwnStore) {
  OrvalaSharedSettingsManager shared;
  OrvalaExtensionSettingsManager extension;
  auto sharedStore = shared.sharedDefaults();
  auto extensionStore = extension.extensionDefaults();
  ASSERT_NE(sharedStore, nullptr);
  ASSERT_NE(extensionStore, nullptr);
  // The check further down that the other store lacks the key would mean nothing if both managers
  // opened the same file.
  ASSERT_NE(sharedStore->filePath(), extensionStore->filePath());

  // Write each setting a value unlike its default through a fresh manager of its own store, then
  // check a fresh manager reads it back and the other store holds nothing under the key.
  for (OrvalaSetting setting : allOrvalaSettings()) {
    const bool inExtension = SettingPath(setting) == OrvalaSettingLocation::Extension;
    // Two separate managers of the same store, so that the value read back must have passed
    // through the store.
    std::unique_ptr<OrvalaSettingsManager> writer, reader;
    if (inExtension) {
      writer = std::make_unique<OrvalaExtensionSettingsManager>();
      reader = std::make_unique<OrvalaExtensionSettingsManager>();
    } else {
      writer = std::make_unique<OrvalaSharedSettingsManager>();
      reader = std::make_unique<OrvalaSharedSettingsManager>();
    }
    SCOPED_TRACE(rawValue(setting));
    const auto original = defaultValue(setting);
    // A setting without a default has no type to go by, so it is tried as a string, as are those
    // whose default is a string.
    if (!original || std::holds_alternative<std::string>(*original)) {
      writer->setSetting(setting, "value of " + rawValue(setting));
      EXPECT_EQ(reader->stringForSetting(setting), "value of " + rawValue(setting));
    } else if (const bool* flag = std::get_if<bool>(&*original)) {
      // The negated default differs from what an empty store would give, so the read cannot pass
      // by falling back.
      writer->setSetting(setting, !*flag);
      EXPECT_EQ(reader->boolForSetting(setting), !*flag);
    } else if (std::holds_alternative<std::int64_t>(*original)) {
      // 2^40 does not fit in 32 bits; cut down to 32 bits it would read back as 0.
      writer->setSetting(setting, std::int64_t{1} << 40);
      EXPECT_EQ(reader->integerForSetting(setting), std::int64_t{1} << 40);
    } else {
      // What is left here are the settings whose default is a double: the pan sensitivity and the
      // time of the last report.
      writer->setSetting(setting, 1234.5);
      EXPECT_EQ(reader->doubleForSetting(setting), 1234.5);
    }
    auto& own = inExtension ? extensionStore : sharedStore;
    auto& other = inExtension ? sharedStore : extensionStore;
    // These store objects were fetched before the loop, so this also shows that an open store sees
    // writes made through later managers.
    EXPECT_TRUE(own->objectForKey(rawValue(setting)).has_value());
    EXPECT_FALSE(other->dictionaryRepresentation().contains(rawValue(setting)));
  }
}

TEST_F(SettingsManagerTest, PropertiesStoreUnderTheirKeysWithTheirTypes) {
  OrvalaSharedSettingsManager shared;
  shared.setAutocorrectEnabled(false);
  shared.setTotalTaps(7);
  shared.setLastReportDispatch(1.5e9);
  // 12.5 is exact both as a float and as a double, so the comparisons below can ask for equality.
  // The value is stored as a double.
  shared.setPanGestureSensitivity(12.5f);
  shared.setTheme("Dark");
  EXPECT_EQ(sharedStored("autocorrect"), PlistValue(false));
  EXPECT_EQ(sharedStored("totaltaps"), PlistValue(std::int64_t{7}));
  EXPECT_EQ(sharedStored("lastreportdispatch"), PlistValue(1.5e9));
  EXPECT_EQ(sharedStored("pansensitivity"), PlistValue(12.5));
  EXPECT_EQ(sharedStored("theme"), PlistValue("Dark"));
  EXPECT_EQ(OrvalaSharedSettingsManager().panGestureSensitivity(), 12.5f);
  // A stored double is converted for a Float read, unlike the default: with an empty store the
  // same call gives nullopt although the default is 20.0.
  EXPECT_EQ(OrvalaSharedSettingsManager().floatForSetting(S::PanSensitivity), 12.5f);

  OrvalaExtensionSettingsManager extension;
  extension.setLastKeyboardMode("Mode1d");
  extension.setEmojiSelectedCategory(4);
  extension.setIsRightHanded(false);
  OrvalaExtensionSettingsManager again;
  EXPECT_EQ(again.lastKeyboardMode(), "Mode1d");
  EXPECT_EQ(again.emojiSelectedCategory(), 4);
  EXPECT_FALSE(again.isRightHanded());
  EXPECT_EQ(again.extensionDefaults()->objectForKey("preferredKeyboardModeKey"), PlistValue("Mode1d"));
}

// The list is stored as one string with commas between the names, so what is read back depends on
// how that string splits.
TEST_F(SettingsManagerTest, EnabledLanguagesJoinAndSplitAtCommas) {
  OrvalaSharedSettingsManager shared;
  shared.setEnabledLanguages({"en", "fr"});
  EXPECT_EQ(sharedStored("com.feldane.enabledLanguages"), PlistValue("en,fr"));
  EXPECT_EQ(shared.enabledLanguages(), (std::vector<std::string>{"en", "fr"}));

  // Empty pieces are dropped: ",en,,fr," splits into "", "en", "", "fr" and "", of which two
  // remain.
  shared.setSetting(S::EnabledLanguages, ",en,,fr,");
  EXPECT_EQ(shared.enabledLanguages(), (std::vector<std::string>{"en", "fr"}));
  // Spaces are part of a name and are not trimmed.
  shared.setSetting(S::EnabledLanguages, " en , fr");
  EXPECT_EQ(shared.enabledLanguages(), (std::vector<std::string>{" en ", " fr"}));

  // A comma inside a name is not escaped, so one name goes in and two come out. Callers must pass
  // names without commas.
  shared.setEnabledLanguages({"en,de"});
  EXPECT_EQ(shared.enabledLanguages(), (std::vector<std::string>{"en", "de"}));
  // An empty list is stored as an empty string; the key is not removed.
  shared.setEnabledLanguages({});
  EXPECT_EQ(sharedStored("com.feldane.enabledLanguages"), PlistValue(""));
  EXPECT_TRUE(shared.enabledLanguages().empty());
}

// nullopt means "leave it alone" for these setters, not "clear it". To clear a value, the key has
// to be removed from the store itself.
TEST_F(SettingsManagerTest, AssigningNothingKeepsTheStoredValue) {
  OrvalaSharedSettingsManager shared;
  shared.setThemePack("ocean");
  shared.setMixpanelID("id-1");
  shared.setPanGestureSensitivity(30.0f);
  shared.setThemePack(std::nullopt);
  shared.setMixpanelID(std::nullopt);
  shared.setPanGestureSensitivity(std::nullopt);
  OrvalaSharedSettingsManager again;
  EXPECT_EQ(again.themePack(), "ocean");
  EXPECT_EQ(again.mixpanelID(), "id-1");
  EXPECT_EQ(again.panGestureSensitivity(), 30.0f);
}

TEST_F(SettingsManagerTest, StoredValuesOfAnotherKindConvertOrFallBack) {
  OrvalaSharedSettingsManager shared;
  auto store = shared.sharedDefaults();
  // Written straight to the store, past the typed setters, to put a value of the wrong kind under
  // the key.
  ASSERT_TRUE(store->setObject("theme", PlistValue(std::int64_t{42})));
  EXPECT_EQ(shared.theme(), "42");
  // An integer can become text but an array cannot, so here the read falls back to the default.
  ASSERT_TRUE(store->setObject("theme", PlistValue(platform::PlistArray{})));
  EXPECT_EQ(shared.theme(), "default");
  // A bool read behaves differently from a string read: an array gives false, not this setting's
  // default of true.
  ASSERT_TRUE(store->setObject("autocorrect", PlistValue(platform::PlistArray{})));
  EXPECT_FALSE(shared.autocorrectEnabled());
  ASSERT_TRUE(store->setObject("totaltaps", PlistValue("junk")));
  EXPECT_EQ(shared.totalTaps(), 0);
  // The default is true, so false shows that the stored integer 0 was converted and not ignored.
  ASSERT_TRUE(store->setObject("usagedata", PlistValue(std::int64_t{0})));
  EXPECT_FALSE(shared.usageData());
}

TEST_F(SettingsManagerTest, BuildVersionsRecordFirstAndLast) {
  useBundleVersion("100");
  OrvalaSharedSettingsManager().updateFirstInstalledBuild();
  OrvalaSharedSettingsManager().updateLastOpenedBuild();
  useBundleVersion("101");
  // The first build is written once: with "100" stored, this call changes nothing, while the next
  // one replaces the last opened build.
  OrvalaSharedSettingsManager().updateFirstInstalledBuild();
  OrvalaSharedSettingsManager().updateLastOpenedBuild();
  OrvalaSharedSettingsManager shared;
  EXPECT_EQ(shared.firstInstalledBuild(), "100");
  EXPECT_EQ(shared.lastOpenedBuild(), "101");

  // A bundle without a version records nothing.
  platform::Bundle::setMainBundlePath(root_.path() / "no-bundle");
  // No folder exists at that path, so there is no version to read and the stored "101" must
  // survive.
  OrvalaSharedSettingsManager().updateLastOpenedBuild();
  EXPECT_EQ(OrvalaSharedSettingsManager().lastOpenedBuild(), "101");
}

TEST_F(SettingsManagerTest, IncrementTotalTapsCountsEveryIncrement) {
  OrvalaSharedSettingsManager().incrementTotalTaps(3);
  EXPECT_EQ(sharedStored("totaltaps"), PlistValue(std::int64_t{3}));

  // Four threads add 25 each to the 3 above, giving 103. Each step uses a manager of its own, so
  // the read, add and write must be protected across managers; a lost update would leave a smaller
  // total.
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 25; ++i) OrvalaSharedSettingsManager().incrementTotalTaps(1);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(OrvalaSharedSettingsManager().totalTaps(), 103);

  // Adding 5 to the maximum less 1 would overflow a signed integer; the count stops at the maximum
  // instead of wrapping to a negative number.
  OrvalaSharedSettingsManager().setTotalTaps(std::numeric_limits<std::int64_t>::max() - 1);
  OrvalaSharedSettingsManager().incrementTotalTaps(5);
  EXPECT_EQ(OrvalaSharedSettingsManager().totalTaps(), std::numeric_limits<std::int64_t>::max());
}

TEST_F(SettingsManagerTest, ManagerWithoutStoreReadsDefaultsAndDropsWrites) {
  // The base class has no store: reads give the defaults and writes report an error.
  OrvalaSettingsManager plain;
  EXPECT_EQ(plain.defaults(), nullptr);
  // setSetting returns a result that carries a message and, as the next check shows, counts as
  // false when the write failed.
  EXPECT_EQ(plain.setSetting(S::Autocorrect, false).message(), "no settings store for " + rawValue(S::Autocorrect));
  EXPECT_FALSE(plain.setSetting(S::Theme, "Dark"));
  EXPECT_TRUE(plain.boolForSetting(S::Autocorrect));
  EXPECT_FALSE(plain.boolForSetting(S::Theme));  // a String default is not a Bool
  EXPECT_EQ(plain.stringForSetting(S::Theme), "default");
  EXPECT_EQ(plain.integerForSetting(S::TotalTaps), 0);
  // The default is the double 20.0, and defaults are not converted between number types, so there
  // is no integer to give.
  EXPECT_EQ(plain.integerForSetting(S::PanSensitivity), std::nullopt);
  EXPECT_EQ(plain.doubleForSetting(S::LastReportDispatch), 0.0);

  OrvalaSharedSettingsManager noSuite;
  // Takes the store away from this manager alone. The void setter below then drops its write
  // silently, and the last check shows that the real store was not touched.
  noSuite.setSharedDefaults(nullptr);
  noSuite.setAutocorrectEnabled(false);
  EXPECT_TRUE(noSuite.autocorrectEnabled());
  EXPECT_TRUE(OrvalaSharedSettingsManager().autocorrectEnabled());
}

// The shared suite is one file that every process opens: a child process sees the parent's
// writes without any notification, and the parent sees the child's.
TEST_F(SettingsManagerTest, AnotherProcessSeesSharedSettings) {
  OrvalaSharedSettingsManager parent;
  parent.setAutocorrectEnabled(false);
  parent.setTheme("Dark");
  EXPECT_TRUE(parent.smartSpace());  // opens the store before the child writes

  // The child starts with a copy of the parent's memory, including its open store, so the writes
  // the two exchange from here on have to go through the file.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OrvalaSharedSettingsManager inChild;
    const bool sawParent = !inChild.autocorrectEnabled() && inChild.theme() == "Dark";
    inChild.setSmartSpace(false);
    inChild.setEnabledLanguages({"en", "de"});
    inChild.incrementTotalTaps(2);
    // _exit ends the child at once: the fixture's teardown and destructors do not run a second
    // time there, and the rest of the tests are not repeated. The exit code carries the child's
    // finding, since a failed expectation in the child would not reach the parent's results.
    _exit(sawParent ? 0 : 1);
  }
  int status = 0;
  // Waiting also orders the writes: the reads below start after the child has finished.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended normally, so this comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child did not see the parent's writes";

  // Asked of the manager that had already read true before the fork, so a value cached at that
  // time would show up here.
  EXPECT_FALSE(parent.smartSpace());
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (std::vector<std::string>{"en", "de"}));
  // The parent counted no taps, so the 2 comes from the child.
  EXPECT_EQ(OrvalaSharedSettingsManager().totalTaps(), 2);
}

}  // namespace
}  // namespace orvala
