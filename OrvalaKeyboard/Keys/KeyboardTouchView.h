#pragma once
// The transparent view laid exactly over the key views that follows every finger on the key
// area. Each finger is recorded as a TouchEvent with the key view nearest to where it landed,
// that key is highlighted while the finger is down (2-D mode only), and the touch ends as
// exactly one KeyboardTouchEventType for the receiver: a tap at the touch-down point or no
// event when it lifts (or is overtaken by a newer touch, or cancelled), a swipe once it has
// travelled more than kTouchSwipeTravel sideways, a swipe cancel when a touch no longer
// tracked lifts and for every cancelled touch.
//
// In 2-D mode it also shows a balloon with the key's character over a touched key, and a long
// press (0.25 s) opens a menu of the key's related characters (MenuView); sliding onto one and
// lifting sends it as Precise (or as a Tap at the lift point when it is the key's own
// character). While a menu is open the receiver hears handleKeyboardFadeEvent(true), and a
// touch-down anywhere closes it without a choice. The long-press recogniser cancels the held
// touch in the view when it begins, so that press sends SwipeCancel and then only the choice.
//
// The key views' frames are read in their parent's coordinates: the touch view must coincide
// with that parent (same origin and size). Pop-ups handle no touches: every touch inside the
// view is the view's own, even one that lands on a balloon or a menu.
//
// Contract: main thread only; the receiver is held weakly and called synchronously from the
// touch handlers; events are dropped while there is none, and the bookkeeping goes on (keys are
// then not highlighted and no menu opens, as outside 2-D mode). Made with make().

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "OrvalaKeyboard/Keys/TouchEvent.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/touch/GestureRecognizer.h"
#include "Platform/ui/touch/LongPressGestureRecognizer.h"
#include "Platform/ui/views/View.h"

namespace orvala {

class KeyboardKeyButton;
class MenuView;

// Sideways travel from a finger's first point beyond which the move is a swipe.
inline constexpr platform::Float kTouchSwipeTravel = 50;
// How long a key is held before its menu opens.
inline constexpr double kPeripheralMenuPressDuration = 0.25;

// True when the view's centre (in its parent's coordinates) lies left of the middle of the main
// screen's width, strictly: balloons and menus of such keys open to the right.
bool leftHemisphere(const platform::View& view);

class KeyboardTouchReceiver {
 public:
  virtual ~KeyboardTouchReceiver() = default;
  // One classified event.
  virtual void handleKeyboardTouchEvent(const KeyboardTouchEventType& event) = 0;
  // True when a long-press menu opens, false when it closes.
  virtual void handleKeyboardFadeEvent(bool fade) = 0;
  // True while the keyboard shows its 2-D letter layout.
  virtual bool in2DMode() const = 0;
};

class KeyboardTouchView : public platform::View, public platform::GestureRecognizerDelegate {
 public:
  // A clear, multi-touch view with its long-press recogniser attached.
  static std::shared_ptr<KeyboardTouchView> make(platform::Rect frame);
  explicit KeyboardTouchView(platform::Rect frame);
  ~KeyboardTouchView() override;

  std::shared_ptr<KeyboardTouchReceiver> touchReceiver() const { return touchReceiver_.lock(); }
  void setTouchReceiver(std::weak_ptr<KeyboardTouchReceiver> receiver) { touchReceiver_ = std::move(receiver); }
  // The key views searched for the key nearest to a finger (every key view of the key area).
  const std::vector<std::shared_ptr<platform::View>>& keysForTouches() const { return keysForTouches_; }
  void setKeysForTouches(std::vector<std::shared_ptr<platform::View>> keys) { keysForTouches_ = std::move(keys); }
  // Whether the keys show upper case; a menu then shows its characters in upper case too.
  bool shouldAppearUpperCase() const { return shouldAppearUpperCase_; }
  void setShouldAppearUpperCase(bool upper) { shouldAppearUpperCase_ = upper; }

  // Whether `point` (own coordinates) lies in the bounds: minimum edges in, maximum edges out.
  bool containsPoint(platform::Point point) const;
  // Applies one control event to a key view: TouchDown and TouchDragEnter highlight it in 2-D
  // mode (with its balloon); TouchDragExit, TouchUpInside, TouchUpOutside and TouchCancel remove
  // the balloon and the highlight. Views that are not controls are left alone.
  void handleControl(platform::View* view, platform::ControlEvents controlEvent);
  // Ends the tracking of one recorded touch: its key gets `controlEvent`, the record goes.
  void consumeTouch(const std::shared_ptr<platform::Touch>& touch, platform::ControlEvents controlEvent);
  // Completes every recorded touch (tap or no event, from the points so far) and clears the
  // balloon.
  void emptyActiveTouches();

  void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;
  void touchesMoved(const platform::TouchSet& touches, const platform::Event* event) override;
  void touchesEnded(const platform::TouchSet& touches, const platform::Event* event) override;
  void touchesCancelled(const platform::TouchSet& touches, const platform::Event* event) override;
  // The view itself for every point inside it, over its balloon and menu too.
  std::shared_ptr<platform::View> hitTest(platform::Point point) override;

  // The long press's action: opens, follows, chooses from and closes the menu.
  void peripheralMenuTriggered(platform::GestureRecognizer* recognizer);
  // Recognises beside any other recogniser.
  bool shouldRecognizeSimultaneously(platform::GestureRecognizer&, platform::GestureRecognizer&) override;
  // Only touches inside the view, and only in 2-D mode.
  bool shouldReceiveTouch(platform::GestureRecognizer& recognizer, const platform::Touch& touch) override;

  // Inspection.
  const std::vector<std::pair<std::shared_ptr<platform::Touch>, std::shared_ptr<TouchEvent>>>& activeTouches() const {
    return activeTouches_;
  }
  const std::shared_ptr<platform::LongPressGestureRecognizer>& peripheralMenuLongPressGestureRecognizer() const {
    return peripheralMenuLongPressGestureRecognizer_;
  }
  const std::shared_ptr<KeyboardKeyButton>& selectedView() const { return selectedView_; }
  const std::shared_ptr<MenuView>& popupView() const { return popupView_; }
  const std::shared_ptr<MenuView>& menuView() const { return menuView_; }
  bool peripheralMenuMode() const { return peripheralMenuMode_; }

 private:
  void send(const KeyboardTouchEventType& event);
  bool receiverIn2DMode() const;
  std::shared_ptr<platform::View> nearestKey(platform::Point point) const;
  std::shared_ptr<TouchEvent> recordFor(const platform::Touch* touch) const;
  void removeRecord(const platform::Touch* touch);
  void removePopup();
  void showBalloon(KeyboardKeyButton& key);
  void openMenu(const std::shared_ptr<KeyboardKeyButton>& key);
  void chooseFromMenu(platform::Point point, const KeyboardKeyButton* keyAtPoint);
  void closeMenu();

  std::weak_ptr<KeyboardTouchReceiver> touchReceiver_;
  // In the order the touches were recorded.
  std::vector<std::pair<std::shared_ptr<platform::Touch>, std::shared_ptr<TouchEvent>>> activeTouches_;
  std::shared_ptr<platform::LongPressGestureRecognizer> peripheralMenuLongPressGestureRecognizer_;
  std::shared_ptr<KeyboardKeyButton> selectedView_;
  bool shouldAppearUpperCase_ = false;
  std::shared_ptr<MenuView> popupView_;
  std::shared_ptr<MenuView> menuView_;
  std::vector<std::shared_ptr<platform::View>> keysForTouches_;
  bool peripheralMenuMode_ = false;
};

}  // namespace orvala
