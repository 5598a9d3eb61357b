#pragma once
// A strip of control buttons beside the keys: it holds a list of control items, asks its
// control generator for one button per item, gives every button its preferred style and its
// action receiver, and keeps the current layout values for its subclasses, which place the
// buttons (the bottom row, BottomButtonsContainerView.h; the side panels,
// SideButtonContainerView.h). The base class places nothing.
//
// Calling order: construct; set the receiver and the generator; configureSubviews (which makes
// the buttons); then on every layout of the keyboard layoutWithLayoutValues or updateItems. A
// container that configured its subviews before it had a generator has no buttons until
// configureSubviews runs again.
//
// Ownership: the container owns its buttons (in `buttons` and as subviews) and holds the
// generator and the receiver weakly. The generator may keep a button of its own and hand it to
// another strip, which takes it out of this one; `buttons` still lists it until the next
// configureSubviews.
//
// Main thread only. Setters request no layout unless said.

#include <memory>
#include <optional>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewTypes.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "Platform/ui/views/View.h"

namespace orvala {

class KeyboardControlGenerator;

class ButtonContainer : public platform::View {
 public:
  using ContainerPosition = orvala::ContainerPosition;

  // A strip at `position` with its class's default items and no buttons yet.
  explicit ButtonContainer(ContainerPosition position);

  ContainerPosition position() const { return position_; }

  std::shared_ptr<KeyboardControlGenerator> controlGenerator() const { return controlGenerator_.lock(); }
  void setControlGenerator(std::weak_ptr<KeyboardControlGenerator> generator) {
    controlGenerator_ = std::move(generator);
  }
  std::shared_ptr<KeyboardActionReceiver> receiver() const { return receiver_.lock(); }
  void setReceiver(std::weak_ptr<KeyboardActionReceiver> receiver) { receiver_ = std::move(receiver); }

  // Absent until the first layout call.
  const std::optional<LayoutValueCollection>& layoutValues() const { return layoutValues_; }
  const std::vector<KeyboardControlType>& items() const { return items_; }
  // The list a new container of this class starts with (may depend on the position).
  virtual std::vector<KeyboardControlType> defaultItems() const { return {}; }
  // The style every button of the strip gets.
  virtual KeyboardButton::ButtonStyle preferredButtonStyle() const { return KeyboardButton::ButtonStyle::Default; }
  const std::vector<std::shared_ptr<KeyboardButton>>& buttons() const { return buttons_; }

  // Takes every subview off, makes the buttons of the items anew when the generator is still
  // alive (else puts the previous buttons back), then styles, targets and adds each in order.
  virtual void configureSubviews();
  // Stores the values and requests a layout pass.
  void layoutWithLayoutValues(const LayoutValueCollection& values);
  // Stores the values; rebuilds the buttons only when the list differs from the current one;
  // always requests a layout pass.
  void updateItems(std::vector<KeyboardControlType> items, const LayoutValueCollection& values);
  // Empties the item list and takes the buttons off screen (`buttons` keeps them); no layout.
  void clearItems();

  // A button's width by type in the current layout values (0 while there are none): return,
  // mode, delete and shift their own widths; next-keyboard, punctuation, URL menu and text
  // input the extra width; the space bar and the others 0 (the bottom row stretches the space
  // bar).
  platform::Float widthForButtonType(const KeyboardControlType& type) const;

 protected:
  // For constructors: the most derived class's default items.
  void resetItemsToDefaults() { items_ = defaultItems(); }

 private:
  const ContainerPosition position_;
  std::weak_ptr<KeyboardControlGenerator> controlGenerator_;
  std::weak_ptr<KeyboardActionReceiver> receiver_;
  std::optional<LayoutValueCollection> layoutValues_;
  std::vector<KeyboardControlType> items_;
  std::vector<std::shared_ptr<KeyboardButton>> buttons_;
};

}  // namespace orvala
