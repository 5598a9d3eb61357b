#pragma once
// Where things are on the phone's screen: the keyboard's objects as the plug-in made them (its
// principal controller, the letter keyboard's controller and view controller, the emoji board),
// and the on-screen points a finger touches to reach a key, a control or a cell of the bar. Only
// what a person can see counts: views in the window, not hidden, not transparent, whose centre
// lies on the screen. Main thread only; nothing here changes the views, but for barItem, which
// scrolls the bar as a person would.

#include <memory>
#include <optional>
#include <string>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "Platform/keyboardhost/KeyboardHost.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/views/View.h"

namespace orvala {
class CandidateViewController;
class EmojiViewController;
class KeyboardViewController;
class OrvalaController;
class OrvalaViewController;
}  // namespace orvala

namespace orvalasim {

class PhoneViews {
 public:
  explicit PhoneViews(const platform::KeyboardHost& host) : host_(host) {}

  std::shared_ptr<orvala::OrvalaViewController> principal() const;
  // The letter keyboard's controller and view controller; null while the emoji board is up.
  std::shared_ptr<orvala::OrvalaController> controller() const;
  std::shared_ptr<orvala::KeyboardViewController> keyboardView() const;
  std::shared_ptr<orvala::EmojiViewController> emojiBoard() const;
  // The bar shown now: the letter keyboard's, or the emoji board's.
  std::shared_ptr<orvala::CandidateViewController> candidateBar() const;

  // Whether a person sees `view`: in the window, it and its superviews shown and not
  // transparent, its centre on the screen.
  bool isVisible(const platform::View& view) const;
  // The centre of `view` in the window's coordinates.
  platform::Point centreOf(const platform::View& view) const;

  // The visible control button of kind `kind` in the keyboard (the first found, front to back).
  std::shared_ptr<platform::View> control(orvala::KeyboardControlType::Kind kind) const;
  // The visible button of the keyboard titled `title` (the emoji board's "ABC", say).
  std::shared_ptr<platform::View> buttonTitled(const std::string& title) const;
  // The visible key that types `character` as it is: a key of the key view whose character it is
  // (either case), or a control that enters it.
  std::shared_ptr<platform::View> keyTyping(const std::string& character) const;
  // The visible letter key whose long-press balloon offers `character` (either case): the e key
  // for "é"; none when no key does.
  std::shared_ptr<platform::View> keyOfferingInBalloon(const std::string& character) const;
  // The centre, in the window's coordinates, of the cell of the open balloon that shows
  // `character` (either case); none without an open balloon or such a cell.
  std::optional<platform::Point> balloonCell(const std::string& character) const;
  // Where a finger lands for `pointInLayout` (the unit square of the letter layout), by the key
  // view's own denormaliser; none without a key view.
  std::optional<platform::Point> screenPointOf(platform::Point pointInLayout) const;
  // The key area's frame in the window's coordinates (empty without a key view).
  platform::Rect keyArea() const;
  // The centre of item `item` of the bar (0 the first shown), scrolling the bar so that it is in
  // view first as a person's swipe would; none when the bar has no such item.
  std::optional<platform::Point> barItem(int item) const;

 private:
  const platform::KeyboardHost& host_;
};

}  // namespace orvalasim
