#include "OrvalaKeyboard/Languages/KeyboardMode.h"

namespace orvala {

std::string key(KeyboardMode mode) { return mode == KeyboardMode::Mode1d ? "Mode1d" : "Mode2d"; }

std::string description(KeyboardMode mode) { return mode == KeyboardMode::Mode1d ? "1D" : "2D"; }

KeyboardMode toggle(KeyboardMode mode) {
  return mode == KeyboardMode::Mode1d ? KeyboardMode::Mode2d : KeyboardMode::Mode1d;
}

std::optional<KeyboardMode> keyboardModefromKey(std::string_view key) {
  if (key == "Mode1d") return KeyboardMode::Mode1d;
  if (key == "Mode2d") return KeyboardMode::Mode2d;
  return std::nullopt;
}

std::string rawValue(KeyboardDisplayCharacterSet set) {
  switch (set) {
    case KeyboardDisplayCharacterSet::Numbers:
      return "numbers";
    case KeyboardDisplayCharacterSet::Letters:
      return "letters";
    case KeyboardDisplayCharacterSet::Specials:
      return "specials";
  }
  return "letters";
}

std::optional<KeyboardDisplayCharacterSet> keyboardDisplayCharacterSetFromRawValue(std::string_view raw) {
  if (raw == "numbers") return KeyboardDisplayCharacterSet::Numbers;
  if (raw == "letters") return KeyboardDisplayCharacterSet::Letters;
  if (raw == "specials") return KeyboardDisplayCharacterSet::Specials;
  return std::nullopt;
}

std::string description(KeyboardDisplayCharacterSet set) { return "KeyboardDisplayCharacterSet." + rawValue(set); }

std::string titleForPrimaryToggleKey(KeyboardDisplayCharacterSet set) {
  return set == KeyboardDisplayCharacterSet::Letters ? "123" : "ABC";
}

std::string titleForSecondaryToggleKey(KeyboardDisplayCharacterSet set) {
  return set == KeyboardDisplayCharacterSet::Numbers ? "#+=" : "123";
}

bool secondaryKeyIsToggle(KeyboardDisplayCharacterSet set) { return set != KeyboardDisplayCharacterSet::Letters; }

KeyboardDisplayCharacterSet nextPrimaryDisplayState(KeyboardDisplayCharacterSet set) {
  return set == KeyboardDisplayCharacterSet::Letters ? KeyboardDisplayCharacterSet::Numbers
                                                     : KeyboardDisplayCharacterSet::Letters;
}

KeyboardDisplayCharacterSet nextSecondaryDisplayState(KeyboardDisplayCharacterSet set) {
  return set == KeyboardDisplayCharacterSet::Numbers ? KeyboardDisplayCharacterSet::Specials
                                                     : KeyboardDisplayCharacterSet::Numbers;
}

}  // namespace orvala
