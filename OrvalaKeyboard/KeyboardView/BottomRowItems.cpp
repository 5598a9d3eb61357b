/*
 * Picks the bottom row's control types from two layout flags and the host field's keyboard type.
 * The flags are tested first, so a hidden or short row ignores both the keyboard type and the
 * next-keyboard choice.
 */
#include "OrvalaKeyboard/KeyboardView/BottomRowItems.h"

namespace orvala {

namespace {
constexpr int kTwitterKeyboardType = 9;
constexpr int kWebSearchKeyboardType = 10;
}  // namespace

bool showNextKeyboardButton(std::size_t enabledLanguageCount, bool isOnlyKeyboard, bool emojiPredictionEnabled) {
  // One enabled language on the only keyboard still shows the key while emoji prediction is off.
  return !(enabledLanguageCount == 1 && isOnlyKeyboard && emojiPredictionEnabled);
}

std::vector<KeyboardControlType> bottomRowItems(const LayoutValueCollection& values,
                                                platform::KeyboardType keyboardType, bool showNextKeyboard) {
  using T = KeyboardControlType;
  if (!values.bottomButtonsVisible) return {};
  if (!values.showExtraBottomButtons) return {T::ModeToggle(), T::Spacebar(), T::ReturnKey()};
  std::vector<T> items;
  // Switching on the integer lets the raw values 9 and 10 be cases beside the named enumerators.
  switch (static_cast<int>(keyboardType)) {
    case static_cast<int>(platform::KeyboardType::URL):
    case kWebSearchKeyboardType:
      items = {T::ModeToggle(), T::Spacebar(), T::URLMenu(), T::ReturnKey()};
      break;
    case static_cast<int>(platform::KeyboardType::EmailAddress):
      items = {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::ReturnKey()};
      break;
    case kTwitterKeyboardType:
      items = {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::TextInput("#"), T::ReturnKey()};
      break;
    case static_cast<int>(platform::KeyboardType::AsciiCapable):
    case static_cast<int>(platform::KeyboardType::NumbersAndPunctuation):
    case static_cast<int>(platform::KeyboardType::NumberPad):
    case static_cast<int>(platform::KeyboardType::PhonePad):
    case static_cast<int>(platform::KeyboardType::DecimalPad):
      items = {T::ModeToggle(), T::Spacebar(), T::ReturnKey()};
      break;
    default:
      items = {T::ModeToggle(), T::Spacebar(), T::Punctuation(), T::ReturnKey()};
      break;
  }
  // Position 1 relies on each case above putting the mode toggle first: a URL field then gets mode
  // toggle, next keyboard, space bar, URL menu, return.
  if (showNextKeyboard) items.insert(items.begin() + 1, T::NextKeyboard());
  return items;
}

}  // namespace orvala
