// The letter keyboard's controller: start-up in its order, the wait for the engine, the languages
// and mode it starts with, the keyboard's appearance and disappearance, and the emoji hand-over.
#include "OrvalaKeyboard/Controller/OrvalaController.h"

#include <gtest/gtest.h>

#include <variant>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Controller/SharedDisambiguator.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/DisplayLink.h"
#include "Platform/ui/controllers/Storyboard.h"

namespace fs = std::filesystem;

namespace orvala {
namespace {

using testing::engine;
using testing::journal;

class OrvalaControllerTest : public testing::ControllerTest {};

// An environment variable set for the scope, restored (or removed) at its end.
class ScopedEnvironment {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the callers here
  // pass string literals.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer getenv returns may no longer
    // be good once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  // A variable that was unset before is removed, not set to an empty value, since getenv tells the
  // two apart.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, perhaps over a value set in between.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  // Empty means the variable did not exist; a variable that existed with an empty value is held as
  // an empty string.
  std::optional<std::string> old_;
};

TEST_F(OrvalaControllerTest, StartUpRunsInItsOrderAndTheEngineCompletesLaterOnTheMainQueue) {
  // An older version's data, and a witness of what had happened when the engine was asked.
  fs::create_directories(platform::libraryDirectory() / "Orvala" / "en");
  // The version file lies beside the language directory here, while the provider below looks for
  // it as main.ver inside the caches' "en" directory. Finding it there shows that the migration
  // has both moved and renamed it.
  ASSERT_TRUE(
      platform::FileManager::defaultManager().writeFile(platform::libraryDirectory() / "Orvala" / "en.ver", "1"));
  setSharedDisambiguatorProvider(
      [](std::optional<std::string> reference, std::optional<std::string> mutableDir,
         std::shared_ptr<wordloom::DisambiguatorLayout> layout,
         wordloom::CompletionHandler completion) -> std::shared_ptr<wordloom::Disambiguator> {
        const auto moved = platform::cachesDirectory() / "OrvalaMutable" / "en" / "main.ver";
        journal().push_back(std::string("migrated ") + (fs::exists(moved) ? "yes" : "no"));
        journal().push_back("last opened " + OrvalaSharedSettingsManager().lastOpenedBuild().value_or("none"));
        journal().push_back("locale " + globalLocale().identifier());
        engine()->reloadWithReferenceDir(reference, mutableDir, layout, completion);
        return engine();
      });
  // Mode1d is chosen because it differs from the Mode2d fallback, so the mode checks below fail if
  // the saved value is not read before the layout is built.
  OrvalaExtensionSettingsManager().setLastKeyboardMode("Mode1d");

  auto controller = makeController();
  // The whole journal is compared, so a missing, extra or reordered step fails: migration, last
  // opened build and locale come before the engine load, and the view is made after it.
  EXPECT_EQ(journal(), (std::vector<std::string>{"migrated yes", std::string("last opened ") + testing::kTestBuild,
                                                 "locale en", "engine load en", "keyboard view made"}));
  // The engine load is for the saved mode's layout, from the bundle's English and the caches.
  ASSERT_EQ(engine()->loads.size(), 1u);
  EXPECT_EQ(engine()->loads[0].mutableDir, (platform::cachesDirectory() / "OrvalaMutable" / "en").string());
  EXPECT_EQ(controller->keyboardMode(), KeyboardMode::Mode1d);
  EXPECT_EQ(controller->keyboardLayoutValues().mode(), KeyboardMode::Mode1d);
  EXPECT_EQ(controller->disambiguator(), engine());

  // Wired before it was shown, then told to wait.
  auto& view = keyboardView();
  // The controller is both the view's keyboard manager and its host manager; each cast picks the
  // base class that the view's pointer refers to.
  EXPECT_EQ(view.keyboardManager, static_cast<OrvalaKeyboard*>(controller.get()));
  EXPECT_EQ(view.hostManager, static_cast<KeyboardHostManager*>(controller.get()));
  EXPECT_EQ(view.inputReceiver.lock(), controller->textEngine());
  EXPECT_EQ(view.textManipulator, controller->richProxy());
  EXPECT_EQ(controller->textEngine()->layout(), controller);
  EXPECT_EQ(controller->textEngine()->candidates()->receiver().get(), &view);
  ASSERT_EQ(host->displayed.size(), 1u);
  EXPECT_EQ(host->displayed[0].get(), &view);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"appearance forced", "wait"}));

  // The completion comes through the main queue, not before.
  engine()->finishLoad();
  // finishLoad() alone must leave the view waiting; the completion runs when drain() works through
  // the main queue.
  EXPECT_TRUE(view.waiting);
  drain();
  EXPECT_FALSE(view.waiting);
  EXPECT_EQ(view.calls.back(), "load completed");
}

// Start-up starts the usage session, with the build's own client, only while usage data is on.
TEST_F(OrvalaControllerTest, StartUpStartsTheUsageSessionOnlyWhileUsageDataIsOn) {
  // No project token: the build's client sends nothing, wherever it points.
  const ScopedEnvironment noToken("ORVALA_ANALYTICS_TOKEN", "");
  const ScopedEnvironment loopback("ORVALA_ANALYTICS_ENDPOINT", "http://127.0.0.1:1");
  // Each round empties the analytics queue and then the main queue. The second round catches work
  // that the first round's main-queue blocks may have put back on the analytics queue.
  const auto settle = [this] {
    for (int i = 0; i < 2; ++i) {
      ANALYTICS_QUEUE()->waitUntilIdle();
      drain();
    }
  };
  auto off = makeController();
  settle();
  EXPECT_EQ(mixpanelSession(), nullptr);
  // The first controller is let go before the setting changes, so the session found later can only
  // come from the second one's start-up.
  off.reset();

  OrvalaSharedSettingsManager().setUsageData(true);
  auto on = makeController();
  settle();
  const auto session = mixpanelSession();
  ASSERT_NE(session, nullptr);
  auto rows = session->database()->query("SELECT COUNT(*) AS n FROM Session");
  // COUNT(*) gives one row even for an empty table, so once the query has succeeded front() has a
  // row to return.
  ASSERT_TRUE(rows.isOk());
  EXPECT_EQ(std::get<std::int64_t>(rows.value().front().at("n")), 1);
  // The session is shared beyond this test, so it is cleared here. The last settle() lets queued
  // work finish while the two environment variables are still in force.
  setMixpanelSession(nullptr);
  settle();
}

TEST_F(OrvalaControllerTest, ACompletionAfterTheControllerIsGoneDoesNothingButIsLogged) {
  auto controller = makeController();
  // A weak pointer watches the view without keeping it alive. Its owners are then released one by
  // one: the controller, the list of made views and the host's displayed list.
  std::weak_ptr<testing::StandInKeyboardViewController> view = testing::madeKeyboardViewControllers().back();
  controller.reset();
  testing::madeKeyboardViewControllers().clear();
  host->displayed.clear();
  EXPECT_TRUE(view.expired());
  // The capture has to exist before the load finishes, or the message would be missed.
  platform::LogCapture log;
  engine()->finishLoad();
  drain();  // nothing left to tell
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog,
                           "the engine's load of \"en\" answered after the keyboard controller had gone"))
      << ::testing::PrintToString(log.lines(platform::LogChannel::SystemLog));
}

// The keyboard view may outlive its controller for a moment (the host lets it go afterwards): the
// references it was given end with the controller.
TEST_F(OrvalaControllerTest, TheKeyboardViewIsDetachedWhenTheControllerGoes) {
  auto controller = makeController();
  // The reference stays good after the controller is reset, because the list of made views and the
  // host still own the view.
  auto& view = keyboardView();
  ASSERT_NE(view.keyboardManager, nullptr);
  controller.reset();
  EXPECT_EQ(view.keyboardManager, nullptr) << "it would point at a controller that is gone";
  EXPECT_EQ(view.hostManager, nullptr);
}

// One start-up: what is stored and installed beforehand, and what must come out. An empty list or
// string means that the loop skips that setter.
struct InitialLanguagesCase {
  std::vector<std::string> stored;
  std::vector<std::string> packs;
  std::string lastLanguage;
  std::vector<std::string> expectedLanguages;
  std::string expectedCurrent;
  bool expectNotice;
};

TEST_F(OrvalaControllerTest, EnabledLanguagesComeFromTheSettingsElseTheDiskElseEnglish) {
  // In the second row nothing is stored, so the "fr" pack on disk joins English. In the fourth,
  // the last language "de" is not among the enabled ones, so the keyboard starts in "en". The view
  // is told its language in the three rows with two languages, not in the row with one.
  const InitialLanguagesCase cases[] = {
      {{}, {}, "", {"en"}, "en", false},
      {{}, {"fr"}, "", {"en", "fr"}, "en", true},
      {{"en", "fr"}, {}, "fr", {"en", "fr"}, "fr", true},
      {{"en", "fr"}, {}, "de", {"en", "fr"}, "en", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expectedCurrent + " " + std::to_string(c.stored.size()) + " " + std::to_string(c.packs.size()));
    // The fixture is torn down and set up by hand so that settings and packs from one row don't
    // reach the next. This has to come before the row's own data is installed.
    TearDown();
    SetUp();
    for (const auto& pack : c.packs) installEnabledPack(pack, pack);
    if (!c.stored.empty()) OrvalaSharedSettingsManager().setEnabledLanguages(c.stored);
    if (!c.lastLanguage.empty()) OrvalaSharedSettingsManager().setLastKeyboardLanguage(c.lastLanguage);

    auto controller = makeController();
    EXPECT_EQ(controller->enabledLanguageIdentifiers(), c.expectedLanguages);
    EXPECT_EQ(controller->languageModel()->identifier, c.expectedCurrent);
    // The resolved list is also written back: the second row stored nothing, yet the settings now
    // give "en" and "fr".
    EXPECT_EQ(OrvalaSharedSettingsManager().enabledLanguages(), c.expectedLanguages);
    EXPECT_EQ(keyboardView().told("language " + c.expectedCurrent), c.expectNotice);
    // Starting in a language stores nothing as the last one.
    EXPECT_EQ(OrvalaSharedSettingsManager().lastKeyboardLanguage(), c.lastLanguage.empty() ? "en" : c.lastLanguage);
  }
}

TEST_F(OrvalaControllerTest, TheSavedModeIsUsedWhenItIsOneOfTheTwoElseTwoDimensional) {
  // The saved text has to match exactly: "1D" is not taken for Mode1d and falls back to Mode2d.
  const std::pair<const char*, KeyboardMode> cases[] = {{"Mode1d", KeyboardMode::Mode1d},
                                                        {"Mode2d", KeyboardMode::Mode2d},
                                                        {"1D", KeyboardMode::Mode2d},
                                                        {"", KeyboardMode::Mode2d}};
  for (const auto& [saved, mode] : cases) {
    SCOPED_TRACE(saved);
    OrvalaExtensionSettingsManager().setLastKeyboardMode(saved);
    auto controller = makeController();
    EXPECT_EQ(controller->preferredKeyboardMode(), mode);
    EXPECT_EQ(controller->keyboardMode(), mode);
    EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), KeyboardDisplayCharacterSet::Letters);
  }
}

TEST_F(OrvalaControllerTest, HostDidAppearSizesTheKeyboardHandsOverTheLexiconAndShiftsAnEmptySentence) {
  host->field->setTextInputTraits(testing::makeTraits(platform::TextAutocapitalizationType::Sentences));
  host->lexicon.entries = {{"omw", "On my way!"}};
  auto controller = makeController();
  // Start-up alone does not shift, even for an empty field that capitalises sentences; the shift
  // is worked out in hostDidAppear().
  EXPECT_EQ(controller->currentShiftState(), ShiftState::normal);

  controller->hostDidAppear();
  // 2-D portrait on the 4.7-inch screen.
  EXPECT_EQ(host->constraint->constant(), 262);
  EXPECT_EQ(controller->currentShiftState(), ShiftState::autoShift);
  EXPECT_TRUE(keyboardView().told("shift AutoShift"));
  drain();
  ASSERT_TRUE(controller->textEngine()->state().lexiconManager);
  EXPECT_EQ(controller->textEngine()->state().lexiconManager->lookup("omw"), "On my way!");

  // Again with nothing changed: nothing is written.
  host->constraint->setConstant(262);
  controller->hostDidAppear();
  // The lexicon is asked for at each appearance, so two calls make two requests.
  EXPECT_EQ(host->lexiconRequests, 2);
  EXPECT_EQ(host->constraint->constant(), 262);
}

TEST_F(OrvalaControllerTest, AFieldWithTextBeforeTheCursorDoesNotStartShifted) {
  // The field capitalises sentences as in the test before, but "hello " leaves the cursor in
  // mid-sentence, so no capital is due.
  host->field =
      testing::fieldWithTraits(testing::makeTraits(platform::TextAutocapitalizationType::Sentences), "hello ");
  auto controller = makeController();
  controller->hostDidAppear();
  EXPECT_EQ(controller->currentShiftState(), ShiftState::normal);
}

TEST_F(OrvalaControllerTest, HostWillDisappearLetsTheTextEngineGoAndALateLexiconIsIgnored) {
  host->lexicon.entries = {{"omw", "On my way!"}};
  auto controller = makeController();
  controller->hostDidAppear();
  controller->setTransitionInProgress(true);
  // The link is held here so that it can still be asked whether it is valid after the controller
  // has dropped it.
  auto link = controller->displayLink();
  // Held weakly, so its expiry shows that nothing else kept the text engine alive.
  std::weak_ptr<TextEngine> engineObject = controller->textEngine();

  controller->hostWillDisappear();
  EXPECT_EQ(controller->textEngine(), nullptr);
  EXPECT_TRUE(engineObject.expired());
  EXPECT_EQ(controller->displayLink(), nullptr);
  EXPECT_FALSE(link->isValid());
  EXPECT_TRUE(keyboardView().told("transition coordinator released"));
  drain();  // the lexicon arrives for no text engine
  // The one request was made by hostDidAppear() and was still unanswered when the keyboard
  // disappeared.
  EXPECT_EQ(host->lexiconRequests, 1);
  EXPECT_EQ(controller->textEngine(), nullptr);
  // What needs the text engine does nothing now.
  EXPECT_EQ(controller->currentShiftState(), ShiftState::normal);
  controller->textDidChange(nullptr);
  controller->selectionDidChange(nullptr);
  // A second disappearance finds the text engine already gone and must get by without it.
  controller->hostWillDisappear();
}

TEST_F(OrvalaControllerTest, ShowEmojiKeyboardHandsTheTextEngineToTheHost) {
  auto controller = makeController();
  auto textEngine = controller->textEngine();
  controller->showEmojiKeyboard();
  // The host gets the same object, not a new text engine.
  EXPECT_EQ(host->sharedEngine, textEngine);
  EXPECT_EQ(host->presented, std::vector<OrvalaInputControllerType>{OrvalaInputControllerType::OrvalaEmojiBoard});
}

TEST_F(OrvalaControllerTest, NextInputModeGoesToTheHost) {
  auto controller = makeController();
  controller->advanceToNextInputMode();
  EXPECT_EQ(host->nextInputModeRequests, 1);
  host.reset();
  controller->advanceToNextInputMode();  // a host that is gone is not asked
}

TEST_F(OrvalaControllerTest, WithoutAKeyboardStoryboardTheControllerStillRunsAndSaysWhy) {
  platform::Storyboard::removeAllStoryboards();
  // The capture starts before the controller is made, because the reason is logged during
  // start-up.
  platform::LogCapture log;
  auto controller = makeController();
  EXPECT_EQ(controller->keyboardViewController(), nullptr);
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "gives no keyboard view controller"));
  // The load completes with no view to tell, and the character set can still move from letters to
  // numbers.
  engine()->finishLoad();
  drain();
  controller->advanceToNextPrimaryKeyboardCharacterSet();
  EXPECT_EQ(controller->currentKeyboardDisplayCharacterSet(), KeyboardDisplayCharacterSet::Numbers);
}

}  // namespace
}  // namespace orvala
