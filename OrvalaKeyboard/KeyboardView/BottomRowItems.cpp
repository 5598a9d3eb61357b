#include "OrvalaKeyboard/KeyboardView/BottomRowItems.h"

#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"

namespace orvala {

namespace {
constexpr int kTwitterKeyboardType = 9;
constexpr int kWebSearchKeyboardType = 10;
}  // namespace

bool showNextKeyboardButton(std::size_t enabledLanguageCount, bool isOnlyKeyboard, bool emojiPredictionEnabled) {
  return !(enabledLanguageCount == 1 && isOnlyKeyboard && emojiPredictionEnabled);
}

bool readIsOnlyKeyboard() {
  const auto defaults = platform::UserDefaults::standard();
  if (!defaults) return false;
  const auto keyboards = defaults->arrayForKey(platform::kSystemKeyboardsKey);
  return keyboards && keyboards->size() == 1;
}

std::vector<KeyboardControlType> bottomRowItems(const LayoutValueCollection& values,
                                                platform::KeyboardType keyboardType, bool showNextKeyboard) {
  using T = KeyboardControlType;
  if (!values.bottomButtonsVisible) return {};
  if (!values.showExtraBottomButtons) return {T::ModeToggle(), T::Spacebar(), T::ReturnKey()};
  std::vector<T> items;
  switch (static_cast<int>(keyboardType)) {
    case static_cast<int>(platform::KeyboardType::url):
    case kWebSearchKeyboardType:
      items = {T::ModeToggle(), T::Spacebar(), T::URLMenu(), T::ReturnKey()};
      break;
    case static_cast<int>(platform::KeyboardType::emailAddress):
      items = {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::ReturnKey()};
      break;
    case kTwitterKeyboardType:
      items = {T::ModeToggle(), T::Spacebar(), T::TextInput("@"), T::TextInput("#"), T::ReturnKey()};
      break;
    case static_cast<int>(platform::KeyboardType::asciiCapable):
    case static_cast<int>(platform::KeyboardType::numbersAndPunctuation):
    case static_cast<int>(platform::KeyboardType::numberPad):
    case static_cast<int>(platform::KeyboardType::phonePad):
    case static_cast<int>(platform::KeyboardType::decimalPad):
      items = {T::ModeToggle(), T::Spacebar(), T::ReturnKey()};
      break;
    default:
      items = {T::ModeToggle(), T::Spacebar(), T::Punctuation(), T::ReturnKey()};
      break;
  }
  if (showNextKeyboard) items.insert(items.begin() + 1, T::NextKeyboard());
  return items;
}

}  // namespace orvala
