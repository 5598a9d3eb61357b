#pragma once
// The key view's tests: a data source standing in for the keyboard controller (a language's
// keyboards, or hand-made ones, in a mode and on a page chosen by the test), and running the key
// view's background work to its end.
#include <memory>
#include <optional>

#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutDataSource.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/DispatchQueue.h"

namespace orvala::testing {

class StandInLayoutDataSource : public KeyboardLayoutDataSource {
 public:
  explicit StandInLayoutDataSource(std::shared_ptr<LanguageModel> language) : language_(std::move(language)) {}

  std::shared_ptr<KeyboardLayoutModel> keyboard() const override {
    if (keyboardOverride) return keyboardOverride;
    return language_ ? language_->keyboard(mode, characterSet) : nullptr;
  }
  LayoutValueCollection keyboardLayoutValues() const override {
    return LayoutValueCollection(device, orientation, mode);
  }
  std::shared_ptr<KeyboardLayoutModel> keyboardForNextModeChange() override {
    if (!nextModeAvailable) return nullptr;
    if (nextKeyboardOverride) return nextKeyboardOverride;
    return language_ ? language_->keyboard(toggle(mode), KeyboardDisplayCharacterSet::Letters) : nullptr;
  }
  void keyboardUpdatedLayout(const KeyboardLayoutMap&) override { ++updatedLayouts; }

  // What the controller does when a mode transition completes.
  void toggleKeyboardMode() {
    mode = toggle(mode);
    characterSet = KeyboardDisplayCharacterSet::Letters;
    std::swap(keyboardOverride, nextKeyboardOverride);
  }

  KeyboardMode mode = KeyboardMode::Mode2d;
  KeyboardDisplayCharacterSet characterSet = KeyboardDisplayCharacterSet::Letters;
  KeyboardDisplayDevice device = KeyboardDisplayDevice::iPhone6;
  SimpleInterfaceOrientation orientation = SimpleInterfaceOrientation::Portrait;
  // Hand-made keyboards in place of the language's (swapped by a mode toggle).
  std::shared_ptr<KeyboardLayoutModel> keyboardOverride;
  std::shared_ptr<KeyboardLayoutModel> nextKeyboardOverride;
  // False: the other mode's keyboard cannot be given (no next map is prepared).
  bool nextModeAvailable = true;
  int updatedLayouts = 0;

 private:
  std::shared_ptr<LanguageModel> language_;
};

// Until the key view's background work and what it handed to the main queue have run.
inline void finishKeyViewWork() {
  for (int i = 0; i < 3; ++i) {
    platform::DispatchQueue::global().waitUntilIdle();
    platform::DispatchQueue::main().waitUntilIdle();
  }
}

}  // namespace orvala::testing
