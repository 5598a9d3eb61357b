/*
 * Holds the state that strips of control buttons share: items say what is wanted,
 * configureSubviews turns them into buttons through the generator, and the stored layout values
 * wait for the layout pass that a subclass carries out. Changing the items through updateItems
 * rebuilds the buttons, while new values alone only request layout.
 */
#include "OrvalaKeyboard/KeyboardView/ButtonContainer.h"

#include "OrvalaKeyboard/KeyboardView/KeyboardControlGenerator.h"

namespace orvala {

ButtonContainer::ButtonContainer(ContainerPosition position) : platform::View(platform::Rect{}), position_(position) {
  // During base construction the virtual defaultItems resolves to this class's own empty list, so
  // a subclass with defaults has to call resetItemsToDefaults in its own constructor.
  resetItemsToDefaults();
}

void ButtonContainer::configureSubviews() {
  // The loop walks a copy because removing a subview changes the view's own list.
  const std::vector<std::shared_ptr<platform::View>> current = subviews();
  for (const auto& subview : current) subview->removeFromSuperview();
  if (auto generator = controlGenerator()) {
    std::vector<std::shared_ptr<KeyboardButton>> made;
    made.reserve(items_.size());
    for (const auto& item : items_) {
      // An item for which the generator returns null is dropped, so buttons_ can be shorter than
      // items_ and must not be matched to it by index.
      if (auto button = generator->controlForControlType(item)) made.push_back(std::move(button));
    }
    buttons_ = std::move(made);
  }
  for (const auto& button : buttons_) {
    if (!button) continue;
    button->setStyle(preferredButtonStyle());
    button->setReceiver(receiver_);
    addSubview(button);
  }
}

void ButtonContainer::layoutWithLayoutValues(const LayoutValueCollection& values) {
  layoutValues_ = values;
  setNeedsLayout();
}

void ButtonContainer::updateItems(std::vector<KeyboardControlType> items, const LayoutValueCollection& values) {
  layoutValues_ = values;
  if (items != items_) {
    items_ = std::move(items);
    configureSubviews();
  }
  setNeedsLayout();
}

void ButtonContainer::clearItems() {
  // With the list empty, a later updateItems with a non-empty list counts as a change and builds
  // the buttons again.
  items_.clear();
  for (const auto& button : buttons_) {
    if (button) button->removeFromSuperview();
  }
}

platform::Float ButtonContainer::widthForButtonType(const KeyboardControlType& type) const {
  if (!layoutValues_) return 0;
  const LayoutValueCollection& v = *layoutValues_;
  using Kind = KeyboardControlType::Kind;
  switch (type.kind()) {
    case Kind::ReturnKey:
      return v.returnButtonWidth;
    case Kind::ModeToggle:
      return v.modeButtonWidth;
    case Kind::Delete:
      return v.deleteButtonWidth;
    case Kind::Shift:
      return v.shiftButtonWidth;
    case Kind::NextKeyboard:
    case Kind::Punctuation:
    case Kind::URLMenu:
    case Kind::TextInput:
      return v.extraButtonWidth;
    case Kind::None:
    case Kind::Spacebar:
    case Kind::SplitSpacebar:
    case Kind::Emoji:
    case Kind::ModeToggleNoDrag:
    case Kind::ShiftToggle:
      return 0;
  }
  return 0;
}

}  // namespace orvala
