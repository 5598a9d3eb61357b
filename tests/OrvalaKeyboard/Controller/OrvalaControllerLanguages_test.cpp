// Switching languages, the wait for each load, a language that fails to load, and the check of the
// enabled languages against the packs on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/SharedDisambiguator.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"

namespace fs = std::filesystem;

namespace orvala {
namespace {

using testing::engine;
using testing::languageOfLoad;

class OrvalaControllerLanguagesTest : public testing::ControllerTest {
 protected:
  // English and French enabled, English current, its load finished.
  std::shared_ptr<OrvalaController> makeBilingual() {
    installEnabledPack("fr", "French");
    OrvalaSharedSettingsManager().setEnabledLanguages({"en", "fr"});
    auto controller = makeController();
    engine()->finishLoad();
    drain();
    keyboardView().calls.clear();
    return controller;
  }
  std::string lastLoad() const { return languageOfLoad(engine()->loads.back()); }
};

TEST_F(OrvalaControllerLanguagesTest, SwitchingToTheNextLanguageAndBackReloadsTheSameEngineAndWaitsForEachLoad) {
  auto controller = makeBilingual();
  auto textEngine = controller->textEngine();

  controller->advanceToNextLanguage();
  EXPECT_EQ(engine()->loads.size(), 2u);
  EXPECT_EQ(lastLoad(), "fr");
  EXPECT_EQ(controller->languageModel()->identifier, "fr");
  EXPECT_EQ(globalLocale().identifier(), "fr");
  EXPECT_EQ(OrvalaSharedSettingsManager().lastKeyboardLanguage(), "fr");
  EXPECT_EQ(keyboardView().calls, (std::vector<std::string>{"language fr", "wait", "update keyboard"}));
  EXPECT_EQ(controller->textEngine(), textEngine);  // the same text engine and engine object
  EXPECT_EQ(controller->disambiguator(), engine());
  EXPECT_TRUE(keyboardView().waiting);
  clock->advance(3);
  drain();
  EXPECT_TRUE(keyboardView().waiting);  // only the engine ends the wait
  engine()->finishLoad();
  drain();
  EXPECT_FALSE(keyboardView().waiting);

  controller->advanceToNextLanguage();
  EXPECT_EQ(lastLoad(), "en");
  EXPECT_EQ(OrvalaSharedSettingsManager().lastKeyboardLanguage(), "en");
  EXPECT_EQ(globalLocale().identifier(), "en");
  // The layout of the current mode goes with every load.
  EXPECT_EQ(engine()->loads.back().layout->layoutName(), engine()->loads.front().layout->layoutName());
}

TEST_F(OrvalaControllerLanguagesTest, ALanguageSwitchIsRecordedAndStartsANewUsageSession) {
  auto controller = makeBilingual();
  startUsageSession();
  controller->advanceToLanguage("fr");
  EXPECT_EQ(usageEvents(), std::vector<std::string>{"fr"});
  EXPECT_EQ(usageSessions(), 2);
  // Nothing loads, and nothing is recorded, for a language that is already the last one.
  controller->advanceToLanguage("fr");
  EXPECT_EQ(usageEvents(), std::vector<std::string>{"fr"});
  EXPECT_EQ(usageSessions(), 2);
}

TEST_F(OrvalaControllerLanguagesTest, WithOneLanguageOrTheLastLanguageNothingLoads) {
  auto controller = makeController();
  controller->advanceToNextLanguage();
  controller->advanceToLanguage("fr");
  EXPECT_EQ(engine()->loads.size(), 1u);
  EXPECT_EQ(controller->languageModel()->identifier, "en");

  // Two languages, and the one asked for is the one stored as the last: nothing happens.
  TearDown();
  SetUp();
  auto bilingual = makeBilingual();
  OrvalaSharedSettingsManager().setLastKeyboardLanguage("fr");
  bilingual->advanceToLanguage("fr");
  EXPECT_EQ(engine()->loads.size(), 1u);
  EXPECT_EQ(bilingual->languageModel()->identifier, "en");
  // The group still moves on: to "fr", the last language (nothing loads), then to "en".
  bilingual->advanceToNextLanguage();
  EXPECT_EQ(engine()->loads.size(), 1u);
  bilingual->advanceToNextLanguage();
  EXPECT_EQ(engine()->loads.size(), 2u);
  EXPECT_EQ(lastLoad(), "en");
}

TEST_F(OrvalaControllerLanguagesTest, ABrokenPackFailsVisiblyAndFallsBackToEnglishForThisAppearanceOnly) {
  auto controller = makeBilingual();
  platform::LogCapture log;
  controller->advanceToLanguage("fr");
  engine()->finishLoad({3, "cannot open reference.db"});
  drain();
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "\"fr\" failed to load (3): cannot open reference.db"));
  EXPECT_TRUE(keyboardView().told("notice Français could not be loaded for 4"));
  // English loads in its place, and the keyboard waits for it.
  EXPECT_EQ(lastLoad(), "en");
  EXPECT_EQ(controller->loadedLanguage(), "en");
  EXPECT_EQ(controller->languageModel()->identifier, "en");
  EXPECT_EQ(globalLocale().identifier(), "en");
  EXPECT_TRUE(keyboardView().waiting);
  engine()->finishLoad();
  drain();
  EXPECT_FALSE(keyboardView().waiting);
  // The user's choices are kept for the next appearance.
  EXPECT_EQ(OrvalaSharedSettingsManager().lastKeyboardLanguage(), "fr");
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (std::vector<std::string>{"en", "fr"}));
  EXPECT_EQ(controller->enabledLanguageIdentifiers(), (std::vector<std::string>{"en", "fr"}));
}

TEST_F(OrvalaControllerLanguagesTest, ChoosingALanguageThatFailedRetriesItsLoad) {
  auto controller = makeBilingual();
  controller->advanceToLanguage("fr");
  engine()->finishLoad({3, "cannot open reference.db"});
  drain();
  engine()->finishLoad();  // English, in its place
  drain();
  ASSERT_EQ(controller->loadedLanguage(), "en");
  const auto loads = engine()->loads.size();

  // Chosen again in the globe menu: loaded again, and its failure told again.
  controller->advanceToLanguage("fr");
  EXPECT_EQ(engine()->loads.size(), loads + 1);
  EXPECT_EQ(lastLoad(), "fr");
  engine()->finishLoad({3, "cannot open reference.db"});
  drain();
  EXPECT_EQ(keyboardView().countOf("notice Français could not be loaded for 4"), 2);
  engine()->finishLoad();
  drain();

  // This time it loads; once it has, choosing it again is the usual nothing.
  controller->advanceToLanguage("fr");
  engine()->finishLoad();
  drain();
  EXPECT_EQ(controller->loadedLanguage(), "fr");
  const auto loaded = engine()->loads.size();
  controller->advanceToLanguage("fr");
  EXPECT_EQ(engine()->loads.size(), loaded);
}

TEST_F(OrvalaControllerLanguagesTest, AFailedLoadAtStartUpFallsBackAndAFailedEnglishStopsTheWait) {
  installEnabledPack("fr", "French");
  OrvalaSharedSettingsManager().setEnabledLanguages({"en", "fr"});
  OrvalaSharedSettingsManager().setLastKeyboardLanguage("fr");
  auto controller = makeController();
  EXPECT_EQ(lastLoad(), "fr");
  engine()->finishLoad({5, "damaged"});
  drain();
  EXPECT_EQ(lastLoad(), "en");
  EXPECT_TRUE(keyboardView().waiting);

  // English fails too: nothing is left to load; the keyboard stops waiting and says so.
  engine()->finishLoad({5, "damaged"});
  drain();
  EXPECT_EQ(engine()->loads.size(), 2u);
  EXPECT_FALSE(keyboardView().waiting);
  EXPECT_TRUE(keyboardView().told("notice English could not be loaded for 4"));
}

TEST_F(OrvalaControllerLanguagesTest, OnlyTheNewestLoadActsOnAFailure) {
  auto controller = makeBilingual();
  controller->advanceToLanguage("fr");
  controller->advanceToLanguage("en");
  // Both completions receive the newest load's failure; English is not loaded a second time.
  engine()->finishLoad({2, "gone"});
  drain();
  EXPECT_EQ(engine()->loads.size(), 3u);
  EXPECT_EQ(keyboardView().countOf("notice English could not be loaded for 4"), 1);
  EXPECT_FALSE(keyboardView().waiting);
}

TEST_F(OrvalaControllerLanguagesTest, TheDiskCheckAdoptsPacksTheAppInstalledInTheDisksOrder) {
  OrvalaSharedSettingsManager().setEnabledLanguages({"en"});
  auto controller = makeController();
  platform::DispatchQueue::global(platform::QualityOfService::Background).waitUntilIdle();
  platform::LogCapture log;
  // Another process installs two packs while this keyboard runs; the check started at this
  // keyboard's start has seen none of them.
  drain();
  EXPECT_FALSE(log.contains(platform::LogChannel::SystemLog, "languages out of sync"));

  installEnabledPack("sv", "Swedish");
  installEnabledPack("de", "German");
  const auto onDisk = read_enabled_languages_from_disk();
  ASSERT_EQ(onDisk.size(), 3u);
  ASSERT_EQ(onDisk[0], "en");
  auto next = makeController();
  drain();
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "languages out of sync: "));
  // Stored as the disk gives them (English first, then the folders), not sorted.
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), onDisk);
  // The running keyboard keeps its languages; the next one starts with the stored list.
  EXPECT_EQ(next->enabledLanguageIdentifiers(), (std::vector<std::string>{"en"}));
  auto third = makeController();
  EXPECT_EQ(third->enabledLanguageIdentifiers(), onDisk);
}

TEST_F(OrvalaControllerLanguagesTest, TheSameLanguagesInAnotherOrderAreInSync) {
  installEnabledPack("fr", "French");
  OrvalaSharedSettingsManager().setEnabledLanguages({"fr", "en"});
  platform::LogCapture log;
  auto controller = makeController();
  drain();
  EXPECT_FALSE(log.contains(platform::LogChannel::SystemLog, "languages out of sync"));
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (std::vector<std::string>{"fr", "en"}));
}

TEST_F(OrvalaControllerLanguagesTest, ARemovedPackIsDroppedFromTheStoredList) {
  installEnabledPack("fr", "French");
  OrvalaSharedSettingsManager().setEnabledLanguages({"en", "fr"});
  fs::remove_all(languagePacksDirectory() / "fr");
  platform::LogCapture log;
  auto controller = makeController();
  drain();
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "languages out of sync: [\"en\"], [\"en\", \"fr\"]"));
  EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), (std::vector<std::string>{"en"}));
  EXPECT_EQ(controller->enabledLanguageIdentifiers(), (std::vector<std::string>{"en", "fr"}));
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

// The real engine object: a pack without its data fails to load, and English takes its place.
TEST_F(OrvalaControllerLanguagesTest, WithTheRealEngineAPackWithoutDataFallsBackToTheBundlesEnglish) {
  if (testing::builtEnglishData().empty()) GTEST_SKIP() << "no English data in the bundle (scripts/setup.sh builds it)";
  setSharedDisambiguatorProvider(nullptr);
  installEnabledPack("fr", "French");  // its "info.json", and none of the engine's files
  OrvalaSharedSettingsManager().setEnabledLanguages({"en", "fr"});
  OrvalaSharedSettingsManager().setLastKeyboardLanguage("fr");
  platform::LogCapture log;
  auto controller = makeController();
  ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return !keyboardView().waiting; }, 120.0, 120.0));
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "the language \"fr\" failed to load"));
  EXPECT_TRUE(keyboardView().told("notice Français could not be loaded for 4"));
  EXPECT_EQ(controller->loadedLanguage(), "en");
  EXPECT_TRUE(controller->disambiguator()->isLoaded());
  EXPECT_EQ(OrvalaSharedSettingsManager().lastKeyboardLanguage(), "fr");
}

}  // namespace
}  // namespace orvala
