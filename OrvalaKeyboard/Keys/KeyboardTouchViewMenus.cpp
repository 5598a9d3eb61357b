// The touch view's balloon over a touched key and its long-press menus of related characters.
#include "OrvalaKeyboard/Foundation/ViewHierarchy.h"
#include "OrvalaKeyboard/Geometry/FindNearestActiveGlyphView.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Characters.h"
#include "Platform/ui/app/Screen.h"

namespace orvala {

using platform::GestureRecognizerState;
using platform::Point;

namespace {

MenuView::MenuPosition sideFor(const platform::View& key) {
  return leftHemisphere(key) ? MenuView::MenuPosition::TopRight : MenuView::MenuPosition::TopLeft;
}

// Pop-ups stay on the keyboard: within the sides of the view tree's root, in `holder`'s
// coordinates.
void keepOnKeyboard(MenuView& menu, platform::View& holder) {
  platform::View* root = rootView(holder);
  menu.fitWithin(holder.convertRectFromView(root->bounds(), root));
}

}  // namespace

bool leftHemisphere(const platform::View& view) {
  return view.center().x < platform::Screen::mainScreen().bounds().size.width * 0.5;
}

bool KeyboardTouchView::shouldRecognizeSimultaneously(platform::GestureRecognizer&, platform::GestureRecognizer&) {
  return true;
}

bool KeyboardTouchView::shouldReceiveTouch(platform::GestureRecognizer&, const platform::Touch& touch) {
  return containsPoint(touch.locationInView(this)) && receiverIn2DMode();
}

void KeyboardTouchView::showBalloon(KeyboardKeyButton& key) {
  removePopup();
  popupView_ = MenuView::make(key.frame(), key.label()->text(), sideFor(key));
  addSubview(popupView_);
  keepOnKeyboard(*popupView_, *this);
}

void KeyboardTouchView::peripheralMenuTriggered(platform::GestureRecognizer* recognizer) {
  if (!recognizer) return;
  const GestureRecognizerState state = recognizer->state();
  const bool ending = state != GestureRecognizerState::Began && state != GestureRecognizerState::Changed;
  const Point point = recognizer->locationInView(this);
  auto nearest = nearestKey(point);
  if (!nearest) {
    // Without a key under the finger there is nothing to open or choose, but an open menu
    // still has to close, or every later touch-down would be taken for closing it.
    if (ending) closeMenu();
    return;
  }
  if (auto* control = dynamic_cast<platform::Control*>(nearest.get())) control->setHighlighted(false);
  auto key = std::dynamic_pointer_cast<KeyboardKeyButton>(nearest);
  switch (state) {
    case GestureRecognizerState::Began:
      openMenu(key);
      return;
    case GestureRecognizerState::Changed:
      if (menuView_) menuView_->touchHandler(menuView_->convertPointFromView(point, this));
      return;
    case GestureRecognizerState::Ended:
      chooseFromMenu(point, key.get());
      closeMenu();
      return;
    default:
      closeMenu();
      return;
  }
}

void KeyboardTouchView::openMenu(const std::shared_ptr<KeyboardKeyButton>& key) {
  // The nearest-key search has passed over keys that show nothing: a key here has an item.
  if (!key) return;
  peripheralMenuMode_ = true;
  selectedView_ = key;
  const bool upper = OrvalaSharedSettingsManager().displayUppercase() || shouldAppearUpperCase_;
  const KeyboardItem& item = key->keyItem()->glyphModel;
  std::vector<std::string> glyphs =
      upper ? item.uppercasePeripheralDisplayGlyphs() : item.lowercasePeripheralDisplayGlyphs();
  if (menuView_) {
    menuView_->updateCurrentMenu(glyphs, upper);
  } else {
    // The key's character as shown on the key comes first, over the key.
    glyphs.insert(glyphs.begin(), key->label()->text());
    menuView_ = MenuView::make(selectedView_->frame(), std::move(glyphs), sideFor(*key), 0);
    addSubview(menuView_);
    keepOnKeyboard(*menuView_, *this);
  }
  // Place the cells now: the finger may choose before the next frame lays the tree out.
  menuView_->layoutIfNeeded();
  if (auto receiver = touchReceiver()) receiver->handleKeyboardFadeEvent(true);
}

void KeyboardTouchView::chooseFromMenu(Point point, const KeyboardKeyButton* keyAtPoint) {
  if (!menuView_) return;
  const auto chosen = menuView_->peripheralAtPoint(menuView_->convertPointFromView(point, this));
  if (!chosen) return;
  const std::string label = keyAtPoint ? keyAtPoint->label()->text() : std::string();
  // The key's own character is typed as a tap, so that it reaches the word engine as one.
  if (!label.empty() && platform::canonicallyEqual(*chosen, label)) {
    send(KeyboardTouchEventType::Tap(point));
  } else {
    send(KeyboardTouchEventType::Precise(*chosen));
  }
}

void KeyboardTouchView::closeMenu() {
  const bool wasOpen = peripheralMenuMode_ || menuView_;
  peripheralMenuMode_ = false;
  if (menuView_) menuView_->removeFromSuperview();
  menuView_.reset();
  selectedView_.reset();
  if (!wasOpen) return;
  if (auto receiver = touchReceiver()) receiver->handleKeyboardFadeEvent(false);
}

}  // namespace orvala
