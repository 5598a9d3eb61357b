#pragma once
// The keyboard controller as the keyboard view sees it, for the view's tests: the keyboards of
// the bundled definitions (English QWERTY unless a test sets another language and layout), layout values for the width
// and orientation a test sets, the page, mode, shift state and keyboard type a test sets, and the host's height written
// into a KeyboardHostTree. It records the calls the view makes of it.

#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/KeyboardView/support/KeyboardHostTree.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/TextEngine/KeyboardLayout.h"

namespace orvala {
class KeyboardViewController;
}

namespace orvala::testing {

class StandInKeyboardManager : public OrvalaKeyboard, public KeyboardHostManager, public KeyboardLayout {
 public:
  StandInKeyboardManager(KeyboardHostTree& host, KeyboardMode mode,
                         ContainerPosition oneHandedSide = ContainerPosition::None);
  // Detaches the view, as the keyboard controller does when it goes.
  ~StandInKeyboardManager() override;
  StandInKeyboardManager(const StandInKeyboardManager&) = delete;
  StandInKeyboardManager& operator=(const StandInKeyboardManager&) = delete;

  // The view told of refreshes (updateKeyboard), held weakly.
  void setView(const std::shared_ptr<KeyboardViewController>& view) { view_ = view; }
  // The layout values for a device width (its orientation follows from the width) and mode.
  void setWidth(platform::Float width);
  void setMode(KeyboardMode mode);
  void setOneHandedSide(ContainerPosition side);
  // The page shown; its keyboard is shown from the next refresh.
  void setCharacterSet(KeyboardDisplayCharacterSet set) {
    characterSet_ = set;
    rebuildValues();
  }
  void setEnabledLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
  // The keyboards of that language and layout, shown from the next refresh.
  void setLanguage(const std::string& code, const std::string& layout);
  void setKeyboardType(platform::KeyboardType type) { keyboardType_ = type; }
  // No keyboard at all (before a language is set up).
  void clearKeyboard() { keyboard_ = nullptr; }
  void setShiftState(ShiftState state) { shiftState_ = state; }

  // KeyboardLayoutDataSource
  std::shared_ptr<KeyboardLayoutModel> keyboard() const override { return keyboard_; }
  LayoutValueCollection keyboardLayoutValues() const override { return values_; }
  std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() override;
  void keyboardUpdatedLayout(const KeyboardLayoutMap&) override {}
  // OrvalaKeyboard
  void advanceToNextInputMode() override { calls.push_back("advanceToNextInputMode"); }
  platform::KeyboardType keyboardType() const override { return keyboardType_; }
  std::vector<std::string> enabledLanguageIdentifiers() const override { return languages_; }
  ShiftState currentShiftState() const override { return shiftState_; }
  KeyboardDisplayCharacterSet currentKeyboardDisplayCharacterSet() const override { return characterSet_; }
  KeyboardMode keyboardMode() const override { return mode_; }
  void keyboardNeedsRefresh() override;
  bool oneHandedMode() const override { return side_ != ContainerPosition::None; }
  void setOneHandedMode(bool on) override;
  void advanceToNextLanguage() override { calls.push_back("advanceToNextLanguage"); }
  void advanceToLanguage(const std::string& identifier) override { calls.push_back("advanceToLanguage " + identifier); }
  void toggleKeyboardMode() override {
    setMode(mode_ == KeyboardMode::Mode1d ? KeyboardMode::Mode2d : KeyboardMode::Mode1d);
  }
  void advanceToNextPrimaryKeyboardCharacterSet() override { calls.push_back("nextPrimary"); }
  void advanceToNextSecondaryKeyboardCharacterSet() override { calls.push_back("nextSecondary"); }
  void showEmojiKeyboard() override { calls.push_back("showEmojiKeyboard"); }
  // KeyboardHostManager
  void resizeHeight(platform::Float height, std::optional<double> animationDuration = std::nullopt) override;
  platform::Float inputViewHeight() const override { return host_.inputView->frame().size.height; }
  void setInputViewHeight(platform::Float height) override { host_.setInputViewHeight(height); }
  bool transitionInProgress() const override { return transitionInProgress_; }
  void setTransitionInProgress(bool inProgress) override { transitionInProgress_ = inProgress; }
  std::shared_ptr<platform::View> containerView() const override { return host_.container; }

  // KeyboardLayout (for a real text engine)
  bool in2DMode() const override { return mode_ == KeyboardMode::Mode2d; }
  KeyboardDisplayCharacterSet displayCharacterSet() const override { return characterSet_; }
  std::optional<platform::Point> pointFromGlyph(const std::string& character) const override;
  // The model the keyboards come from.
  const std::shared_ptr<LanguageModel>& language() const { return language_; }

  std::vector<std::string> calls;

 private:
  void rebuildValues();

  KeyboardHostTree& host_;
  std::shared_ptr<LanguageModel> language_;
  KeyboardMode mode_;
  ContainerPosition side_;
  platform::Float width_;
  KeyboardDisplayCharacterSet characterSet_ = KeyboardDisplayCharacterSet::Letters;
  std::vector<std::string> languages_{"en"};
  platform::KeyboardType keyboardType_ = platform::KeyboardType::Default;
  std::shared_ptr<KeyboardLayoutModel> keyboard_;
  LayoutValueCollection values_;
  bool transitionInProgress_ = false;
  ShiftState shiftState_ = ShiftState::normal;
  std::weak_ptr<KeyboardViewController> view_;
};

// The portrait and landscape screen widths of the device classes.
platform::Float screenWidth(KeyboardDisplayDevice device, SimpleInterfaceOrientation orientation);

}  // namespace orvala::testing
