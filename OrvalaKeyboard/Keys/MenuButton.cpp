#include "OrvalaKeyboard/Keys/MenuButton.h"

#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Foundation/ViewHierarchy.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {
namespace {

constexpr double kMenuFadeDuration = 0.1;

}  // namespace

platform::Float MenuButton::rawValue(MenuGestureRecognitionDistance distance) {
  return distance == MenuGestureRecognitionDistance::Long ? 25 : 0;
}

std::optional<MenuButton::MenuGestureRecognitionDistance> MenuButton::recognitionDistanceFromRawValue(
    platform::Float raw) {
  if (raw == 0) return MenuGestureRecognitionDistance::Default;
  if (raw == 25) return MenuGestureRecognitionDistance::Long;
  return std::nullopt;
}

MenuButton::MenuButton(KeyboardControlType type) : KeyboardButton(std::move(type)) { buttonSetup(); }

MenuButton::MenuButton(platform::Rect frame) : KeyboardButton(frame) { buttonSetup(); }

void MenuButton::buttonSetup() {
  longPressGestureRecognizer_ = std::make_shared<platform::LongPressGestureRecognizer>();
  longPressGestureRecognizer_->addTarget(this, "_longPressTriggered:", [this](platform::GestureRecognizer& recognizer) {
    _longPressTriggered(static_cast<platform::LongPressGestureRecognizer*>(&recognizer));
  });
  longPressGestureRecognizer_->setMinimumPressDuration(minimumPressDuration_);
  // The button keeps its touch (and with it the quick-tap action) unless a long press opens a menu.
  longPressGestureRecognizer_->setCancelsTouchesInView(false);
  addGestureRecognizer(longPressGestureRecognizer_);
}

void MenuButton::setSelectionCallback(SelectionCallback callback) {
  selectionCallback_ = callback ? std::move(callback) : [](const std::optional<std::string>&) {};
}

void MenuButton::setInitialIndex(std::function<int()> initialIndex) {
  initialIndex_ = initialIndex ? std::move(initialIndex) : [] { return 0; };
}

void MenuButton::setMinimumPressDuration(double seconds) {
  minimumPressDuration_ = seconds;
  longPressGestureRecognizer_->setMinimumPressDuration(seconds);
}

void MenuButton::touchesBegan(const platform::TouchSet& touches, const platform::Event* event) {
  longPressGestureRecognizer_->setCancelsTouchesInView(false);
  playAltSoundForEachTouch(touches);
  if (menuRefresher_) {
    isWaitingForMenuRefresh_ = true;
    menuItems_.reset();
    const auto refresher = menuRefresher_;  // it may replace itself
    refresher();
  }
  KeyboardButton::touchesBegan(touches, event);
}

void MenuButton::_longPressTriggered(platform::LongPressGestureRecognizer* recognizer) {
  if (recognizer == nullptr) return;
  const platform::Point location = recognizer->locationInView(this);
  switch (recognizer->state()) {
    case platform::GestureRecognizerState::Began:
      longPressBegan(*recognizer, location);
      break;
    case platform::GestureRecognizerState::Changed:
      longPressChanged(location);
      break;
    case platform::GestureRecognizerState::Ended:
      longPressEnded(location);
      break;
    default:
      hideMenu();
      _hasMovedMinimumDistance = false;
      resetPress();
      break;
  }
}

void MenuButton::longPressBegan(platform::LongPressGestureRecognizer& recognizer, platform::Point location) {
  // The menu is a subview of the button and reaches beyond it.
  if (auto parent = superview()) parent->bringSubviewToFront(this);
  firstPoint_ = location;
  if (recognitionDistance_ == MenuGestureRecognitionDistance::Default) _hasMovedMinimumDistance = true;
  if (isWaitingForMenuRefresh_) {
    shouldShowMenu_ = true;
    return;
  }
  recognizer.setCancelsTouchesInView(true);
  if (!menuItems_) {
    hideMenu();
    const auto callback = selectionCallback_;
    callback(std::nullopt);
    return;
  }
  showMenu();
  if (recognitionDistance_ == MenuGestureRecognitionDistance::Default) touchHandler(location);
}

void MenuButton::longPressChanged(platform::Point location) {
  if (recognitionDistance_ == MenuGestureRecognitionDistance::Default) {
    _hasMovedMinimumDistance = true;
  } else if (distanceBetween(firstPoint_, location) > rawValue(recognitionDistance_)) {
    _hasMovedMinimumDistance = true;
  }
  if (_hasMovedMinimumDistance) touchHandler(location);
}

void MenuButton::longPressEnded(platform::Point location) {
  if (_hasMovedMinimumDistance) {
    touchHandler(location);
    menuSelectionEvent(location);
  } else {
    hideMenu();
    const auto callback = selectionCallback_;
    callback(std::nullopt);
  }
  _hasMovedMinimumDistance = false;
  resetPress();
}

void MenuButton::resetPress() {
  firstPoint_ = platform::Point{};
  isWaitingForMenuRefresh_ = false;
  shouldShowMenu_ = false;
}

void MenuButton::touchHandler(platform::Point point) {
  if (!menuView_) return;
  menuView_->touchHandler(menuView_->convertPointFromView(point, this));
}

void MenuButton::menuSelectionEvent(platform::Point point) {
  if (!menuView_) return;
  const std::shared_ptr<MenuView> menu = menuView_;
  hideMenu();
  const std::optional<std::string> entry = menu->peripheralAtPoint(menu->convertPointFromView(point, this));
  if (!entry) return;
  const auto callback = selectionCallback_;
  callback(entry);
}

void MenuButton::updateMenuItems(std::optional<std::vector<std::string>> items) {
  if (!isWaitingForMenuRefresh_) return;
  longPressGestureRecognizer_->setCancelsTouchesInView(true);
  menuItems_ = std::move(items);
  isWaitingForMenuRefresh_ = false;
  if (shouldShowMenu_) showMenu();
}

void MenuButton::showMenu() {
  if (!menuItems_) return;
  std::vector<std::string> glyphs = *menuItems_;
  if (maxMenuLength_ > 0 && static_cast<std::size_t>(maxMenuLength_) < glyphs.size()) glyphs.resize(maxMenuLength_);
  platform::View* root = rootView(*this);
  const MenuView::MenuPosition position = MenuView::positionForFrame(convertRectToView(bounds(), root), root->bounds());
  menuView_ = MenuView::make(bounds(), std::move(glyphs), position, initialIndex_());
  addSubview(menuView_);
  menuView_->fitWithin(convertRectFromView(root->bounds(), root));
  // Place the cells now: the finger may choose before the next frame lays the tree out.
  menuView_->layoutIfNeeded();
}

void MenuButton::hideMenu() {
  if (!menuView_) return;
  std::shared_ptr<MenuView> menu = std::move(menuView_);
  menuView_.reset();
  // The fading menu is kept by the button (as its subview), not by its own animation's
  // completion, which the menu's layer holds.
  std::weak_ptr<MenuView> fading = menu;
  platform::ViewAnimation::animateWithDuration(
      kMenuFadeDuration, [&menu] { menu->setAlpha(0); },
      [fading](bool) {
        if (const auto gone = fading.lock()) gone->removeFromSuperview();
      });
}

}  // namespace orvala
