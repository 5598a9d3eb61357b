// OrvalaController: the keyboard on screen (letter mode, character set, one-handed side) and the
// layout values that follow from it.
#include <cmath>

#include "OrvalaKeyboard/Analytics/MixpanelSession.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Geometry/KeyboardDisplayDevice.h"
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/views/View.h"

namespace orvala {

// The lock covers only the copying of the pointer. The caller's copy keeps the model alive even if
// setKeyboard replaces it meanwhile. The mutex is not recursive, so neither this getter nor
// keyboardMode, which calls it, may be used while layoutMutex_ is held.
std::shared_ptr<KeyboardLayoutModel> OrvalaController::keyboard() const {
  platform::MutexLock lock(layoutMutex_);
  return keyboard_;
}

// Returned by value, so a background reader gets one complete set of values and not a mix of old
// and new.
LayoutValueCollection OrvalaController::keyboardLayoutValues() const {
  platform::MutexLock lock(layoutMutex_);
  return keyboardLayoutValues_;
}

std::shared_ptr<KeyboardLayoutModel> OrvalaController::keyboardForNextModeChange() {
  platform::MutexLock lock(layoutMutex_);
  return nextModeKeyboard_;
}

void OrvalaController::setKeyboard(std::shared_ptr<KeyboardLayoutModel> keyboard) {
  // The other mode's letters are found here, on the main thread, so that the key view's
  // background reads never touch the language model.
  std::shared_ptr<KeyboardLayoutModel> next;
  // Without a keyboard or a model there is no next keyboard, and toggleKeyboardMode then does
  // nothing. setLanguageModel stores the new model first, so this lookup uses the new language.
  if (keyboard && languageModel_)
    next = languageModel_->keyboard(toggle(keyboard->keyboardMode()), KeyboardDisplayCharacterSet::Letters);
  // Taken after the lookup to keep the lock short. Both pointers change under one lock, so the
  // next keyboard always belongs to the current one.
  platform::MutexLock lock(layoutMutex_);
  keyboard_ = std::move(keyboard);
  nextModeKeyboard_ = std::move(next);
}

void OrvalaController::setKeyboardLayoutValues(LayoutValueCollection values) {
  platform::MutexLock lock(layoutMutex_);
  keyboardLayoutValues_ = std::move(values);
}

// The mode on screen, which can differ from the preferred one until the keyboard is rebuilt. The
// preferred mode answers only while no keyboard is set.
KeyboardMode OrvalaController::keyboardMode() const {
  auto current = keyboard();
  return current ? current->keyboardMode() : preferredKeyboardMode_;
}

KeyboardDisplayCharacterSet OrvalaController::currentKeyboardDisplayCharacterSet() const {
  auto current = keyboard();
  return current ? current->layoutIdentifier() : KeyboardDisplayCharacterSet::Letters;
}

void OrvalaController::toggleKeyboardMode() {
  auto next = keyboardForNextModeChange();
  if (!next) return;
  // The stored next keyboard always shows letters, so toggling from another character set also
  // returns to letters. This call also looks up the following keyboard, so a second toggle leads
  // back.
  setKeyboard(next);
  setKeyboardLayoutValues(keyboardLayoutValues().nextLayout());
  changePreferredMode(next->keyboardMode());
  if (auto session = mixpanelSession()) session->newSession();
}

void OrvalaController::changePreferredMode(KeyboardMode mode) {
  // Compared before the assignment below; an unchanged mode costs no engine reload and no settings
  // write.
  if (mode == preferredKeyboardMode_) return;
  if (auto session = mixpanelSession()) {
    session->newEvent(mode == KeyboardMode::Mode1d ? EventType::ToggleMode1D : EventType::ToggleMode2D, key(mode),
                      false, false);
  }
  preferredKeyboardMode_ = mode;
  // The wait starts before the reload is requested, because that load's completion is what ends
  // it.
  if (keyboardViewController_) keyboardViewController_->waitForCacheLoading(true);
  if (disambiguator_ && languageModel_) {
    // The layout is taken from the mode argument and not from keyboardMode(), since the keyboard
    // on screen may still be in the old mode. loadCompletion also raises the load count, so a
    // failure of an earlier load is ignored.
    disambiguator_->reloadWithReferenceDir(
        languageModel_->referenceDirectoryPath(), languageModel_->mutableDirectoryPath(),
        languageModel_->disambiguatorLayoutForMode(mode), loadCompletion(languageModel_->identifier));
  }
  OrvalaExtensionSettingsManager().setLastKeyboardMode(key(preferredKeyboardMode_));
}

void OrvalaController::advanceToNextPrimaryKeyboardCharacterSet() {
  updateKeyboardDef(nextPrimaryDisplayState(currentKeyboardDisplayCharacterSet()));
}

void OrvalaController::advanceToNextSecondaryKeyboardCharacterSet() {
  updateKeyboardDef(nextSecondaryDisplayState(currentKeyboardDisplayCharacterSet()));
}

void OrvalaController::keyboardNeedsRefresh() { updateKeyboardDef(); }

void OrvalaController::updateKeyboardDef(std::optional<KeyboardDisplayCharacterSet> displayCharacters) {
  if (!languageModel_) return;
  // Zero means no view controller or a view without a width yet; the screen's width is used
  // instead.
  platform::Float width = keyboardViewController_ ? keyboardViewController_->view()->frame().size.width : 0;
  const auto characterSet = displayCharacters.value_or(currentKeyboardDisplayCharacterSet());
  if (width == 0) width = platform::Screen::mainScreen().bounds().size.width;
  // The old mode and side must be read before the two setters below overwrite them, or the
  // comparison would find no change.
  const auto oldMode = keyboardMode();
  const auto oldPosition = keyboardLayoutValues().oneHandedContainerPosition;
  setKeyboard(languageModel_->keyboard(preferredKeyboardMode_, characterSet));
  const auto newMode = keyboardMode();
  LayoutValueCollection values(keyboardDisplayDeviceForViewWidth(width), orientationFromWidth(width), newMode,
                               panelPositionForOneHandedMode());
  // Moving from letters to another character set keeps mode and side, so this is false. Turning on
  // one-handed mode takes the side from None to Left or Right, so it is true.
  const bool fullUpdate = newMode != oldMode || values.oneHandedContainerPosition != oldPosition;
  setKeyboardLayoutValues(std::move(values));
  // Comes last, so that the keyboard and layout values are already in place if the view reads them
  // back while updating.
  if (keyboardViewController_) keyboardViewController_->updateKeyboard(fullUpdate);
}

// The panel goes on the side away from the preferred hand: right-handed gives Left, otherwise
// Right.
ContainerPosition OrvalaController::panelPositionForOneHandedMode() const {
  if (!oneHandedMode_) return ContainerPosition::None;
  return OrvalaExtensionSettingsManager().isRightHanded() ? ContainerPosition::Left : ContainerPosition::Right;
}

SimpleInterfaceOrientation OrvalaController::orientationFromWidth(platform::Float width) const {
  // Listed widths decide by exact match: 375 is Portrait and 667 is Landscape. Any other width,
  // such as 500, falls through to the interface orientation, or the screen's when there is no view
  // controller.
  for (platform::Float portrait : {320, 375, 414, 768})
    if (width == portrait) return SimpleInterfaceOrientation::Portrait;
  for (platform::Float landscape : {480, 568, 667, 736, 1024})
    if (width == landscape) return SimpleInterfaceOrientation::Landscape;
  const auto orientation = keyboardViewController_ ? keyboardViewController_->interfaceOrientation()
                                                   : platform::Screen::mainScreen().orientation();
  return platform::interfaceOrientationIsPortrait(orientation) ? SimpleInterfaceOrientation::Portrait
                                                               : SimpleInterfaceOrientation::Landscape;
}

void OrvalaController::setOneHandedMode(bool on) {
  // Set before the rebuild, which reads it through panelPositionForOneHandedMode. The saved value
  // is what the next controller starts with.
  oneHandedMode_ = on;
  updateKeyboardDef();
  OrvalaExtensionSettingsManager().setPrefersOneHanded(on);
}

void OrvalaController::keyboardUpdatedLayout(const KeyboardLayoutMap& layoutMap) {
  if (!textEngine_) return;
  const auto size = layoutMap.size();
  // A key map not laid out yet has no shape to report.
  if (!(size.width > 0 && size.height > 0) || !std::isfinite(size.width / size.height)) return;
  // The ratio is width over height, so a key map of 320 by 160 stores 2.0. The test above keeps
  // zero, negative and NaN sizes, and ratios that are not finite, out of the engine.
  textEngine_->aspectRatio = size.width / size.height;
}

bool OrvalaController::in2DMode() const { return keyboardMode() == KeyboardMode::Mode2d; }

KeyboardDisplayCharacterSet OrvalaController::displayCharacterSet() const {
  return currentKeyboardDisplayCharacterSet();
}

std::optional<platform::Point> OrvalaController::pointFromGlyph(const std::string& character) const {
  if (!languageModel_) return std::nullopt;
  // Looked up in the mode on screen, so the same character can have another position after a mode
  // change. A character the model has no point for gives an empty result.
  auto point = languageModel_->pointFromGlyph(character, keyboardMode());
  if (!point) return std::nullopt;
  return platform::Point{point->first, point->second};
}

}  // namespace orvala
