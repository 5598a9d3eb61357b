#pragma once
// The key view's tests: a data source standing in for the keyboard controller (a language's
// keyboards, or hand-made ones, in a mode and on a page chosen by the test), and running the key
// view's background work to its end.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/ControllerProtocols.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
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

// A hand-made 2-D letter keyboard, one row per text, one key per letter.
inline std::shared_ptr<KeyboardLayoutModel> gridModel(const std::string& name, const std::vector<std::string>& rows) {
  std::vector<std::vector<KeyboardItem>> items;
  for (const std::string& letters : rows) {
    auto& row = items.emplace_back();
    for (char c : letters) row.push_back(KeyboardItem::glyph(std::string(1, c), std::nullopt, std::nullopt));
  }
  return std::make_shared<KeyboardLayoutModel>("en", KeyboardDisplayCharacterSet::Letters, KeyboardMode::Mode2d,
                                               KeyboardDef{name, std::move(items), KeyboardMode::Mode2d});
}

// Until the key view's background work and what it handed to the main queue have run.
inline void finishKeyViewWork() {
  for (int i = 0; i < 3; ++i) {
    platform::DispatchQueue::global().waitUntilIdle();
    platform::DispatchQueue::main().waitUntilIdle();
  }
}

// A work queue that keeps what it is given until the test runs it, on the test's thread, in the
// order the test chooses.
class HeldQueue final : public platform::DispatchQueue {
 public:
  void async(Block block) override { blocks_.push_back(std::move(block)); }
  void asyncAfter(double, Block block) override { async(std::move(block)); }
  void sync(Block block) override { block(); }
  void waitUntilIdle() override {}
  const std::string& label() const override { return label_; }

  std::size_t count() const { return blocks_.size(); }
  // Runs what is held, the block given last first.
  void runNewestFirst() {
    while (!blocks_.empty()) {
      Block block = std::move(blocks_.back());
      blocks_.pop_back();
      block();
    }
  }

 private:
  std::vector<Block> blocks_;
  std::string label_ = "held";
};

// A key view of 375 x 174 points over the English keyboards (2-D letters on an iPhone 6 in
// portrait to start with) through a stand-in data source.
class KeyViewFixture : public LanguagesTest {
 protected:
  void SetUp() override {
    LanguagesTest::SetUp();
    OrvalaSharedSettingsManager().setShowSpacebar(true);
    english_ = KeyboardDataLoader().loadLanguageModel("en", std::string("qwerty"));
    source_ = std::make_shared<StandInLayoutDataSource>(english_);
    view_->setFrame(platform::Rect(0, 0, 375, 174));
    view_->setDataSource(source_.get());
  }
  void TearDown() override {
    finishKeyViewWork();
    LanguagesTest::TearDown();
  }

  // A layout pass, and the background work it started run to its end.
  void layOut() {
    view_->layoutIfNeeded();
    finishKeyViewWork();
  }

  std::shared_ptr<LanguageModel> english_;
  std::shared_ptr<StandInLayoutDataSource> source_;
  std::shared_ptr<FlexibleKeyboardView> view_ = FlexibleKeyboardView::make();
};

}  // namespace orvala::testing
