#pragma once
// The letter keyboard's input controller. The host view controller makes one (`create`) each time
// it presents the letter keyboard, and it builds the whole keyboard there, in this order: the
// enabled languages and the saved mode from the settings, the layout values for the main screen,
// the theme, the data migrations, the record of the build opened last, usage analytics, the
// language (its model, the global locale, the process-wide engine object and a new TextEngine over
// the host's text), the keyboard view controller from the storyboard "Orvala", embedded in the
// host, and a wait for the engine's load, which ends on the main queue. The host field's traits
// are then applied to the text engine as at every field change.
//
// It owns the language model, the text engine, the rich text-document proxy and the keyboard view
// controller, which gets references to it (attached at embedding, detached in the destructor);
// the host, and every completion it hands out (engine answers, the lexicon, the display link),
// hold it weakly, since those can outlive it. `hostWillDisappear`
// reviews the learned words and lets the text engine go; the controller makes no new one.
//
// A language that fails to load is logged and shown on the space bar, and the keyboard falls back
// to English for this appearance (the settings keep the user's languages).
//
// The operations are in OrvalaController*.cpp by concern: start-up, embedding and shut-down;
// languages; modes and character sets; height; host text traits. Main thread only, except
// `keyboardLayoutValues` and `keyboardForNextModeChange`, which answer from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/Controller/KeyboardViewControllerInterface.h"
#include "OrvalaKeyboard/Controller/OrvalaInputController.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/CyclableGroup.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/TextEngine/KeyboardLayout.h"
#include "OrvalaKeyboard/TextEngine/RichTextDocumentProxy.h"
#include "OrvalaKeyboard/TextEngine/TextEngine.h"
#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/TextInputTraits.h"
#include "Platform/ui/layout/Geometry.h"
#include "Wordloom/Disambiguator.h"

namespace platform {
class DisplayLink;
}

namespace orvala {

// The height the host gives its input view before the keyboard sizes itself.
inline constexpr platform::Float SYSTEM_STANDARD_KEYBOARD_HEIGHT = 219;
// The storyboard whose initial view controller is the keyboard view controller.
inline constexpr const char* kKeyboardStoryboardName = "Orvala";
// How long the notice of a language that failed to load stays on the space bar.
inline constexpr double kLanguageLoadFailureNoticeDuration = 4.0;

class OrvalaController final : public OrvalaInputController,
                               public OrvalaKeyboard,
                               public KeyboardHostManager,
                               public KeyboardLayout,
                               public std::enable_shared_from_this<OrvalaController> {
 private:
  struct Passkey {};

 public:
  // Builds the letter keyboard for a live host (see above).
  static std::shared_ptr<OrvalaController> create(const std::shared_ptr<KeyboardHost>& host);
  OrvalaController(Passkey, const std::shared_ptr<KeyboardHost>& host);
  ~OrvalaController() override;
  OrvalaController(const OrvalaController&) = delete;
  OrvalaController& operator=(const OrvalaController&) = delete;

  // --- OrvalaInputController ---
  // Sizes the keyboard to its layout values and hands the host's lexicon to the text engine.
  void hostDidAppear() override;
  // Reviews the learned words, ends the analytics session, lets the text engine go, stops the
  // display link and releases the keyboard view's transition coordinator.
  void hostWillDisappear() override;
  // Makes the keyboard view controller from the storyboard, wires it and shows it in the host.
  void embedKeyboardViewController() override;
  std::shared_ptr<KeyboardHost> host() const override { return host_.lock(); }
  void setHost(std::weak_ptr<KeyboardHost> host) override { host_ = std::move(host); }
  // The platform's notifications: a text change re-reads the host's text and applies the field's
  // traits; a selection change re-reads the text; the other two do nothing.
  void textWillChange(platform::HostTextField*) override {}
  void textDidChange(platform::HostTextField* textInput) override;
  void selectionWillChange(platform::HostTextField*) override {}
  void selectionDidChange(platform::HostTextField* textInput) override;

  // --- KeyboardLayoutDataSource ---
  std::shared_ptr<KeyboardLayoutModel> keyboard() const override;
  LayoutValueCollection keyboardLayoutValues() const override;
  std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() override;
  void keyboardUpdatedLayout(const KeyboardLayoutMap& layoutMap) override;

  // --- OrvalaKeyboard ---
  void advanceToNextInputMode() override;
  platform::KeyboardType keyboardType() const override { return keyboardType_; }
  std::vector<std::string> enabledLanguageIdentifiers() const override { return enabledLanguages_.items(); }
  ShiftState currentShiftState() const override;
  KeyboardDisplayCharacterSet currentKeyboardDisplayCharacterSet() const override;
  KeyboardMode keyboardMode() const override;
  void keyboardNeedsRefresh() override;
  bool oneHandedMode() const override { return oneHandedMode_; }
  void setOneHandedMode(bool on) override;
  void advanceToNextLanguage() override;
  void advanceToLanguage(const std::string& identifier) override;
  void toggleKeyboardMode() override;
  void advanceToNextPrimaryKeyboardCharacterSet() override;
  void advanceToNextSecondaryKeyboardCharacterSet() override;
  void showEmojiKeyboard() override;

  // --- KeyboardHostManager ---
  void resizeHeight(platform::Float height, std::optional<double> animationDuration = std::nullopt) override;
  // Without a host: reads 0 and writes nothing.
  platform::Float inputViewHeight() const override;
  void setInputViewHeight(platform::Float height) override;
  bool transitionInProgress() const override { return transitionInProgress_; }
  void setTransitionInProgress(bool inProgress) override;
  std::shared_ptr<platform::View> containerView() const override;
  // The display link's tick: applies the pending height when it differs from the constraint's.
  void displayLinkDidUpdate(platform::DisplayLink& displayLink);

  // --- KeyboardLayout (the text engine's view of the layout) ---
  bool in2DMode() const override;
  KeyboardDisplayCharacterSet displayCharacterSet() const override;
  std::optional<platform::Point> pointFromGlyph(const std::string& character) const override;

  // --- Languages ---
  // Loads the language into the existing engine object and text engine; stores it as the last
  // language.
  void setLanguage(const std::string& identifier);

  // --- Modes and character sets ---
  // Records the user's letter mode and reloads the engine with that mode's layout.
  void changePreferredMode(KeyboardMode mode);
  // Rebuilds the keyboard (for `displayCharacters`, or the current set) and the layout values for
  // the keyboard view's width, and has the keyboard view update.
  void updateKeyboardDef(std::optional<KeyboardDisplayCharacterSet> displayCharacters = std::nullopt);
  ContainerPosition panelPositionForOneHandedMode() const;
  SimpleInterfaceOrientation orientationFromWidth(platform::Float width) const;

  // --- Inspection ---
  KeyboardMode preferredKeyboardMode() const { return preferredKeyboardMode_; }
  const std::shared_ptr<LanguageModel>& languageModel() const { return languageModel_; }
  const std::shared_ptr<TextEngine>& textEngine() const { return textEngine_; }
  const std::shared_ptr<RichTextDocumentProxy>& richProxy() const { return richProxy_; }
  const std::shared_ptr<wordloom::Disambiguator>& disambiguator() const { return disambiguator_; }
  const std::shared_ptr<KeyboardViewControllerInterface>& keyboardViewController() const {
    return keyboardViewController_;
  }
  const std::shared_ptr<platform::DisplayLink>& displayLink() const { return displayLink_; }
  platform::Float heightForNextDisplayTick() const { return _heightForNextDisplayTick; }
  // The language whose data the engine was last asked to load (English after a failed load).
  const std::string& loadedLanguage() const { return loadedLanguage_; }

 private:
  // Construction after the object exists (the parts that hand out weak references to it).
  void finishConstruction();
  void refreshPackageAnalytics();
  // The keyboard view controller from the storyboard "Orvala", or why there is none.
  static platform::Result<std::shared_ptr<KeyboardViewControllerInterface>> makeKeyboardViewController();
  void setupForInitialLanguage(const std::string& identifier);
  void checkEnabledLanguagesAgainstDisk();

  // Makes `model` the language model and its letters (for the preferred mode) the keyboard.
  void setLanguageModel(std::shared_ptr<LanguageModel> model);
  void setKeyboard(std::shared_ptr<KeyboardLayoutModel> keyboard);
  void setKeyboardLayoutValues(LayoutValueCollection values);
  void setKeyboardType(platform::KeyboardType type);
  void setDisplayLink(std::shared_ptr<platform::DisplayLink> link);
  // Asks the engine to load the language model's data with the layout of `mode`; the returned
  // completion ends the keyboard's wait, or falls back to English when the load failed.
  wordloom::CompletionHandler loadCompletion(const std::string& language);
  void engineLoadFinished(std::uint64_t generation, const std::string& language, const wordloom::LoadResult& result);
  void fallBackToEnglish();

  // The field's traits, as textDidChange applies them; `force` applies the keyboard type even
  // when it equals the stored one (the first appearance).
  void applyTextTraits(bool force);

  std::weak_ptr<KeyboardHost> host_;
  platform::KeyboardType keyboardType_ = platform::KeyboardType::Default;
  KeyboardDataLoader keyboardDataLoader_;
  CyclableGroup<std::string> enabledLanguages_{{"en"}};
  std::shared_ptr<LanguageModel> languageModel_;
  bool oneHandedMode_ = false;
  KeyboardMode preferredKeyboardMode_ = KeyboardMode::Mode2d;
  std::shared_ptr<RichTextDocumentProxy> richProxy_;
  std::shared_ptr<TextEngine> textEngine_;
  std::shared_ptr<wordloom::Disambiguator> disambiguator_;
  std::shared_ptr<KeyboardViewControllerInterface> keyboardViewController_;
  std::shared_ptr<platform::DisplayLink> displayLink_;
  platform::Float _heightForNextDisplayTick = 0;
  bool transitionInProgress_ = false;

  // The keyboard on screen, its layout values and the other mode's letters, which the key view
  // also reads from a background queue.
  mutable std::mutex layoutMutex_;
  std::shared_ptr<KeyboardLayoutModel> keyboard_;
  LayoutValueCollection keyboardLayoutValues_;
  std::shared_ptr<KeyboardLayoutModel> nextModeKeyboard_;

  // Counts the loads asked of the engine: only the latest one's result is acted on.
  std::uint64_t loadGeneration_ = 0;
  std::string loadedLanguage_;
  // The language whose last load failed and fell back to English, until it loads.
  std::optional<std::string> failedLanguage_;
};

}  // namespace orvala
