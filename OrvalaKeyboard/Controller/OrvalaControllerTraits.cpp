// OrvalaController: the platform's text notifications and the host field's text-input traits,
// which set the text engine's per-field switches and the keyboard type.
#include "OrvalaKeyboard/Controller/OrvalaController.h"

namespace orvala {

namespace {

using platform::KeyboardType;

bool isNumericKeyboardType(KeyboardType type) {
  return type == KeyboardType::NumbersAndPunctuation || type == KeyboardType::NumberPad ||
         type == KeyboardType::PhonePad || type == KeyboardType::DecimalPad;
}

bool isAddressKeyboardType(KeyboardType type) {
  return type == KeyboardType::URL || type == KeyboardType::EmailAddress;
}

}  // namespace

void OrvalaController::textDidChange(platform::HostTextField*) {
  if (!textEngine_) return;
  textEngine_->providedTextChanged();
  applyTextTraits(/*force=*/false);
}

void OrvalaController::selectionDidChange(platform::HostTextField*) {
  if (textEngine_) textEngine_->providedTextChanged();
}

void OrvalaController::setKeyboardType(KeyboardType type) {
  if (type == keyboardType_) return;
  keyboardType_ = type;
  if (keyboardViewController_) keyboardViewController_->layoutBottomButtons();
}

void OrvalaController::applyTextTraits(bool force) {
  auto host = host_.lock();
  if (!host || !textEngine_) return;
  auto proxy = host->providedTextDocumentProxy();
  if (!proxy) return;
  const auto traits = proxy->textInputTraits();

  if (traits.autocapitalizationType) {
    const auto type = *traits.autocapitalizationType;
    // Compared with the field's mode as stored, not with the one the user's setting combines it
    // into: with automatic capitals off that reads none, and caps lock would be sent again at
    // every change, undoing the user's own unlock.
    if (type == platform::TextAutocapitalizationType::AllCharacters &&
        textEngine_->storedAutoCapsMode() != platform::TextAutocapitalizationType::AllCharacters &&
        textEngine_->currentShiftState() != ShiftState::capsLock) {
      textEngine_->capsLock();
    }
    textEngine_->setAutoCapsMode(type);
  }

  if (traits.autocorrectionType) {
    const auto type = *traits.autocorrectionType;
    textEngine_->setDisambiguationEnabled(type == platform::TextAutocorrectionType::Default ||
                                          type == platform::TextAutocorrectionType::Yes);
  }

  if (traits.keyboardType && (force || *traits.keyboardType != keyboardType_)) {
    const auto type = *traits.keyboardType;
    setKeyboardType(type);
    if (isNumericKeyboardType(type)) {
      updateKeyboardDef(KeyboardDisplayCharacterSet::Numbers);
      if (keyboardViewController_) keyboardViewController_->setShiftyTogglerTitleForCurrentMode(currentShiftState());
      textEngine_->setAutoSpacingEnabled(false);
    } else if (isAddressKeyboardType(type)) {
      textEngine_->setAutoSpacingEnabled(false);
    } else {
      textEngine_->setAutoSpacingEnabled(true);
    }
  }

  if (traits.secureTextEntry) {
    const bool secure = *traits.secureTextEntry;
    textEngine_->learningEnabled = !secure;
    // What is typed into a secure field is neither corrected (where the mode lets correction be
    // switched off) nor learned.
    if (secure) {
      textEngine_->setDisambiguationEnabled(false);
    } else if (!traits.autocorrectionType) {
      // A field that is not secure and names no correction mode gets the default, under the
      // user's setting: correction switched off by a secure field before it must not stay off.
      textEngine_->setDisambiguationEnabled(true);
    }
  }
}

}  // namespace orvala
