/*
 * Finds keys, controls, balloon cells and bar items in the keyboard that the host has loaded, and
 * turns them into window points for a finger. Lookups walk from the host's controller down to the
 * letter view or the emoji board by casts, and a failed cast comes out as null or an empty result.
 * No result is stored, so a lookup after a page change sees the new page, and a view or point
 * taken earlier may be stale. The host is held by reference and must outlive this object.
 */
#include "tools/orvala-sim/src/PhoneViews.h"

#include <algorithm>
#include <functional>

#include "OrvalaKeyboard/Candidates/CandidateViewController.h"
#include "OrvalaKeyboard/Candidates/EmojiViewController.h"
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/OrvalaViewController.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/Characters.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/lists/CollectionView.h"

namespace orvalasim {
namespace {

using platform::Point;
using platform::Rect;
using platform::View;

// The first view of the tree under `root`, front to back, that `wanted` accepts.
std::shared_ptr<View> findFrontmost(const std::shared_ptr<View>& root,
                                    const std::function<bool(const std::shared_ptr<View>&)>& wanted) {
  // Later subviews lie in front of earlier ones, hence the reverse walk, and a parent is tried
  // after its children because it lies behind them. Hidden branches are walked too, so the
  // callers' predicates check visibility themselves.
  if (!root) return nullptr;
  const auto& subviews = root->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (auto found = findFrontmost(*it, wanted)) return found;
  }
  return wanted(root) ? root : nullptr;
}

}  // namespace

std::shared_ptr<orvala::OrvalaViewController> PhoneViews::principal() const {
  return std::dynamic_pointer_cast<orvala::OrvalaViewController>(host_.keyboardController());
}

std::shared_ptr<orvala::OrvalaController> PhoneViews::controller() const {
  auto keyboard = principal();
  // This and emojiBoard() cast the same child controller to different types, so the board on show
  // decides which of them answers.
  return keyboard ? std::dynamic_pointer_cast<orvala::OrvalaController>(keyboard->keyboardController()) : nullptr;
}

std::shared_ptr<orvala::KeyboardViewController> PhoneViews::keyboardView() const {
  auto letters = controller();
  return letters ? std::dynamic_pointer_cast<orvala::KeyboardViewController>(letters->keyboardViewController())
                 : nullptr;
}

std::shared_ptr<orvala::EmojiViewController> PhoneViews::emojiBoard() const {
  auto keyboard = principal();
  return keyboard ? std::dynamic_pointer_cast<orvala::EmojiViewController>(keyboard->keyboardController()) : nullptr;
}

std::shared_ptr<orvala::CandidateViewController> PhoneViews::candidateBar() const {
  // With a letter view present its bar is the answer even if null; the emoji board is not tried
  // then.
  if (auto view = keyboardView()) return view->candidatesViewController();
  if (auto board = emojiBoard()) return board->candidatesViewController();
  return nullptr;
}

bool PhoneViews::isVisible(const View& view) const {
  const auto& window = host_.window();
  if (view.window() != window.get()) return false;
  // One hidden or nearly transparent ancestor hides the view. Each alpha is compared on its own,
  // not multiplied: 0.1 inside 0.1 still counts as visible.
  for (const View* v = &view; v; v = v->superview().get()) {
    if (v->isHidden() || v->alpha() <= 0.01) return false;
  }
  const Rect b = view.bounds();
  if (b.size.width <= 0 || b.size.height <= 0) return false;
  const Point centre = centreOf(view);
  const Rect screen = window->bounds();
  // The left and top edges count as on screen, the right and bottom ones do not: on a screen 390
  // wide, x = 0 passes and x = 390 fails.
  return centre.x >= screen.minX() && centre.x < screen.maxX() && centre.y >= screen.minY() && centre.y < screen.maxY();
}

Point PhoneViews::centreOf(const View& view) const {
  const Rect b = view.bounds();
  // The bounds origin is added because it need not be zero: an origin x of 40 and a width of 100
  // give a centre at x = 90.
  return view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr);
}

std::shared_ptr<View> PhoneViews::control(orvala::KeyboardControlType::Kind kind) const {
  auto keyboard = principal();
  if (!keyboard || !keyboard->isViewLoaded()) return nullptr;
  return findFrontmost(keyboard->view(), [&](const std::shared_ptr<View>& v) {
    auto* button = dynamic_cast<orvala::KeyboardButton*>(v.get());
    return button && button->controlType().kind() == kind && isVisible(*v);
  });
}

std::shared_ptr<View> PhoneViews::buttonTitled(const std::string& title) const {
  auto keyboard = principal();
  if (!keyboard || !keyboard->isViewLoaded()) return nullptr;
  return findFrontmost(keyboard->view(), [&](const std::shared_ptr<View>& v) {
    auto* button = dynamic_cast<platform::Button*>(v.get());
    return button && button->titleForState(platform::ControlStateNormal) == title && isVisible(*v);
  });
}

std::shared_ptr<View> PhoneViews::keyTyping(const std::string& character) const {
  // Keys of the key view are tried first, then buttons that enter text. While the emoji board is
  // up there is no key view, so the second search alone runs.
  if (auto view = keyboardView(); view && view->flexibleKeyboardView()) {
    for (const auto& key : view->flexibleKeyboardView()->viewsForHitTesting()) {
      auto* button = dynamic_cast<orvala::KeyboardKeyButton*>(key.get());
      if (!button || !button->keyItem() || !isVisible(*key)) continue;
      // "a" and "A" give the same key, so the caller has to set the shift state itself. The match
      // is exact, without the canonical comparison used for balloons.
      if (button->keyItem()->lowercase() == character || button->keyItem()->uppercase() == character) return key;
    }
  }
  auto keyboard = principal();
  if (!keyboard || !keyboard->isViewLoaded()) return nullptr;
  return findFrontmost(keyboard->view(), [&](const std::shared_ptr<View>& v) {
    auto* button = dynamic_cast<orvala::KeyboardButton*>(v.get());
    return button && button->controlType().kind() == orvala::KeyboardControlType::Kind::TextInput &&
           button->controlType().text() == character && isVisible(*v);
  });
}

std::shared_ptr<View> PhoneViews::keyOfferingInBalloon(const std::string& character) const {
  auto view = keyboardView();
  if (!view || !view->flexibleKeyboardView()) return nullptr;
  const std::string lower = platform::lowercased(character);
  for (const auto& key : view->flexibleKeyboardView()->viewsForHitTesting()) {
    auto* button = dynamic_cast<orvala::KeyboardKeyButton*>(key.get());
    if (!button || !button->keyItem() || !isVisible(*key)) continue;
    for (const std::string& offered : button->keyItem()->glyphModel.lowercasePeripheralDisplayGlyphs()) {
      // Canonical equality lets a precomposed "é" match "e" followed by a combining accent;
      // lowercasing both sides lets "É" find it too.
      if (platform::canonicallyEqual(platform::lowercased(offered), lower)) return key;
    }
  }
  return nullptr;
}

std::optional<Point> PhoneViews::balloonCell(const std::string& character) const {
  auto view = keyboardView();
  if (!view || !view->keyboardTouchView()) return std::nullopt;
  // The menu exists while a balloon is open, so the long press has to come before this call.
  const auto& menu = view->keyboardTouchView()->menuView();
  if (!menu) return std::nullopt;
  const std::string lower = platform::lowercased(character);
  for (const auto& cell : menu->peripheralsInView()) {
    if (!platform::canonicallyEqual(platform::lowercased(cell->glyph()), lower)) continue;
    const Rect frame = cell->frame();
    return menu->convertPointToView({frame.minX() + frame.size.width / 2, frame.minY() + frame.size.height / 2},
                                    nullptr);
  }
  return std::nullopt;
}

std::optional<Point> PhoneViews::screenPointOf(Point pointInLayout) const {
  auto view = keyboardView();
  if (!view || !view->flexibleKeyboardView()) return std::nullopt;
  const auto& keys = view->flexibleKeyboardView();
  // The denormaliser yields a point in the key view's own coordinates, which still needs
  // converting to the window's. The input is not checked against the unit square.
  return keys->convertPointToView(keys->denormalize(pointInLayout), nullptr);
}

Rect PhoneViews::keyArea() const {
  auto view = keyboardView();
  if (!view || !view->flexibleKeyboardView()) return Rect();
  const auto& keys = view->flexibleKeyboardView();
  return keys->convertRectToView(keys->bounds(), nullptr);
}

std::optional<Point> PhoneViews::barItem(int item) const {
  auto bar = candidateBar();
  if (!bar || !bar->collectionView() || item < 0) return std::nullopt;
  const auto& strip = bar->collectionView();
  if (item >= strip->numberOfItemsInSection(0)) return std::nullopt;
  const auto attributes = strip->layoutAttributesForItemAtIndexPath({0, item});
  if (!attributes) return std::nullopt;
  const Rect cell = attributes->frame;
  const Rect shown = strip->bounds();
  // The bounds of a scrolling view move with its offset, so they can be compared directly with the
  // cell's frame in the content. A cell cut off at either side triggers the scroll.
  if (cell.minX() < shown.minX() || cell.maxX() > shown.maxX()) {
    // The floor of 0 keeps the clamp's range valid when the content is narrower than the bar. With
    // content 900 wide and 390 shown, the largest offset is 510: a cell starting at 600 asks for
    // 592 and gets 510, one starting at 4 asks for -4 and gets 0.
    const platform::Float widest = std::max<platform::Float>(0, strip->contentSize().width - shown.size.width);
    strip->setContentOffset({std::clamp<platform::Float>(cell.minX() - 8, 0, widest), strip->contentOffset().y});
  }
  // Converted after the scroll, since the same content point lands elsewhere in the window once
  // the offset changes.
  return strip->convertPointToView(attributes->center(), nullptr);
}

}  // namespace orvalasim
