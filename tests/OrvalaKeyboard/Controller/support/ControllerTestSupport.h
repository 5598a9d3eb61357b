#pragma once
// Ground for the keyboard controller's tests:
// - an engine object that records each load it is asked for and completes it only when the test
//   says so (with success or a failure), installed as the process-wide engine;
// - a stand-in keyboard view controller, made by the storyboard "Orvala", that records what the
//   controller tells it;
// - a stand-in host (KeyboardHost) with a container view, a height constraint, a host text field
//   and a record of what was asked of it;
// - a fixture on the virtual clock with an empty platform root (container, shared suite, the
//   keyboard's own defaults, library and caches) and usage data off.
// One journal of lines ("engine load en", "keyboard view made", ...) records the order in which
// these parts were reached.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Controller/KeyboardViewControllerInterface.h"
#include "OrvalaKeyboard/Controller/OrvalaInputController.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/Clock.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/ui/views/View.h"
#include "Wordloom/Disambiguator.h"

namespace platform {
class DispatchQueue;
}

namespace orvala {
class OrvalaController;
class TextEngine;
class UsageDatabase;
}  // namespace orvala

namespace orvala::testing {

// The build the test bundle names.
inline constexpr const char* kTestBuild = "417";

// The order in which the parts of a start-up were reached.
std::vector<std::string>& journal();

struct EngineLoad {
  std::optional<std::string> referenceDir;
  std::optional<std::string> mutableDir;
  std::shared_ptr<wordloom::DisambiguatorLayout> layout;
  wordloom::CompletionHandler completion;
  bool completed = false;
};

class RecordingEngine : public wordloom::Disambiguator {
 public:
  void disambiguateWithInput(std::shared_ptr<wordloom::DisambiguatorInput> input, const std::string&,
                             double aspectRatio, bool, bool) override {
    requests.push_back(input);
    aspectRatios.push_back(aspectRatio);
  }
  void learn(const std::string& text, bool) override { learned.push_back(text); }
  void unlearn(const std::string&, bool) override {}
  void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                              std::shared_ptr<wordloom::DisambiguatorLayout> layout,
                              wordloom::CompletionHandler completion) override;
  void reloadWithReferenceDir(std::optional<std::string> referenceDir, std::optional<std::string> mutableDir,
                              std::shared_ptr<wordloom::DisambiguatorLayout> layout) override {
    reloadWithReferenceDir(std::move(referenceDir), std::move(mutableDir), std::move(layout), nullptr);
  }
  void predictEmojiFromInput(const std::string&, wordloom::EmojiCompletionHandler completion) override {
    if (completion) completion(nullptr);
  }
  std::shared_ptr<wordloom::DisambiguatorResults> predictNext(const std::string&) override { return nullptr; }
  void addRecentEmoji(const std::string&) override {}
  void forget(const std::string&) override {}
  bool is2d() const override { return true; }
  void enteringBackground() override {}
  void enteringForeground() override {}
  bool isLoaded() const override { return loaded; }
  std::shared_ptr<wordloom::DisambiguationDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<wordloom::DisambiguationDelegate> delegate) override { delegate_ = delegate; }

  // Ends the latest load (all loads it replaced end with it, as the engine does) on the main
  // queue; the test drains it.
  void finishLoad(wordloom::LoadResult result = {});

  bool loaded = false;
  std::vector<EngineLoad> loads;
  std::vector<std::shared_ptr<wordloom::DisambiguatorInput>> requests;
  std::vector<double> aspectRatios;
  std::vector<std::string> learned;

 private:
  std::weak_ptr<wordloom::DisambiguationDelegate> delegate_;
};

// The engine of the process for the current test (made at the first request, as the engine is).
std::shared_ptr<RecordingEngine> engine();

// The language a load's reference folder belongs to: "en" for the bundle's, else the pack's name.
std::string languageOfLoad(const EngineLoad& load);

class StandInKeyboardViewController : public KeyboardViewControllerInterface {
 public:
  StandInKeyboardViewController();
  void attachKeyboard(OrvalaKeyboard& manager, KeyboardHostManager& host) override {
    keyboardManager = &manager;
    hostManager = &host;
  }
  void detachKeyboard() override {
    keyboardManager = nullptr;
    hostManager = nullptr;
  }
  void setInputReceiver(std::weak_ptr<OrvalaInputReceiver> receiver) override { inputReceiver = receiver; }
  void setTextManipulator(std::shared_ptr<TextManipulator> manipulator) override { textManipulator = manipulator; }
  void setInteractiveTransitionCoordinator(std::shared_ptr<InteractiveTransitionCoordinator>) override {
    record("transition coordinator released");
  }
  void configureAppearanceProxy(bool force) override {
    record(std::string("appearance ") + (force ? "forced" : "once"));
  }
  void layoutBottomButtons() override { record("bottom buttons"); }
  void updateKeyboard(bool forceFullUpdate) override {
    record(std::string("update keyboard") + (forceFullUpdate ? " full" : ""));
  }
  void waitForCacheLoading(bool afterModeChange) override {
    waiting = true;
    record(std::string("wait") + (afterModeChange ? " after mode change" : ""));
  }
  void cacheLoadCompleted() override {
    waiting = false;
    record("load completed");
  }
  void keyboardManagerLanguageChanged(const std::string& identifier) override { record("language " + identifier); }
  void setShiftyTogglerTitleForCurrentMode(ShiftState state) override { record("toggler " + rawValue(state)); }
  void showNotification(const std::string& text, double duration) override {
    record("notice " + text + " for " + std::to_string(static_cast<int>(duration)));
  }
  void shiftStateChanged(const std::string& raw) override { record("shift " + raw); }
  void updateCandidates(Candidates&) override {}

  void record(const std::string& line) { calls.push_back(line); }
  // Whether a call was recorded (exactly this line).
  bool told(const std::string& line) const;
  int countOf(const std::string& line) const;

  OrvalaKeyboard* keyboardManager = nullptr;
  KeyboardHostManager* hostManager = nullptr;
  std::weak_ptr<OrvalaInputReceiver> inputReceiver;
  std::shared_ptr<TextManipulator> textManipulator;
  std::vector<std::string> calls;
  bool waiting = false;
};

// The stand-in keyboard view controllers the storyboard made, in order.
std::vector<std::shared_ptr<StandInKeyboardViewController>>& madeKeyboardViewControllers();

class StandInHost : public KeyboardHost, public std::enable_shared_from_this<StandInHost> {
 public:
  StandInHost();
  std::shared_ptr<platform::TextDocumentProxy> providedTextDocumentProxy() override { return field; }
  std::shared_ptr<platform::View> viewForEmbeddingKeyboard() override { return container; }
  std::shared_ptr<platform::LayoutConstraint> heightConstraint() override { return constraint; }
  std::shared_ptr<TextEngine> sharedTextEngine() override { return sharedEngine; }
  void setSharedTextEngine(std::shared_ptr<TextEngine> engine) override { sharedEngine = std::move(engine); }
  void displayContentController(std::shared_ptr<platform::ViewController> controller) override;
  void presentInputControllerWithType(OrvalaInputControllerType type) override;
  void advanceToNextInputMode() override { ++nextInputModeRequests; }
  void requestSupplementaryLexiconWithCompletion(std::function<void(const platform::Lexicon&)> completion) override;

  // Moves to another field with these traits: the keyboard is told as the host tells it.
  void focusField(std::shared_ptr<platform::HostTextField> newField, OrvalaInputController& controller);

  std::shared_ptr<platform::HostTextField> field = std::make_shared<platform::HostTextField>();
  std::shared_ptr<platform::View> container;
  std::shared_ptr<platform::LayoutConstraint> constraint;
  std::shared_ptr<TextEngine> sharedEngine;
  std::vector<std::shared_ptr<platform::ViewController>> displayed;
  std::vector<OrvalaInputControllerType> presented;
  int nextInputModeRequests = 0;
  int lexiconRequests = 0;
  platform::Lexicon lexicon;
};

// Traits with only the given ones answered.
platform::TextInputTraits makeTraits(std::optional<platform::TextAutocapitalizationType> autocapitalization,
                                     std::optional<platform::TextAutocorrectionType> autocorrection = std::nullopt,
                                     std::optional<platform::KeyboardType> keyboardType = std::nullopt,
                                     std::optional<bool> secure = std::nullopt);
// A field that declares these traits.
std::shared_ptr<platform::HostTextField> fieldWithTraits(platform::TextInputTraits traits,
                                                         const std::string& text = "");

class ControllerTest : public LanguagesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A letter keyboard over `host` (built as the host view controller builds it).
  std::shared_ptr<OrvalaController> makeController();
  // The stand-in the storyboard made for the latest controller.
  StandInKeyboardViewController& keyboardView() { return *madeKeyboardViewControllers().back(); }
  // Runs what the main queue holds (and what the background queue sent back to it).
  void drain();
  // A language pack that the disk reader lists (its "info.json" and an enabled preference).
  void installEnabledPack(const std::string& identifier, const std::string& name);

  // Starts a usage session that records into its own database on its own queue (nothing is due to
  // be reported), as the keyboard's would with usage data on.
  void startUsageSession();
  // The info of each event recorded so far, and the number of sessions, once the queue is idle.
  std::vector<std::string> usageEvents();
  std::int64_t usageSessions();

  std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
  std::optional<platform::ScopedClock> scopedClock;
  std::shared_ptr<StandInHost> host;

 private:
  std::optional<platform::TemporaryDirectory> usageFolder_;
  std::shared_ptr<platform::DispatchQueue> usageQueue_;
  std::shared_ptr<UsageDatabase> usageDatabase_;
};

}  // namespace orvala::testing
