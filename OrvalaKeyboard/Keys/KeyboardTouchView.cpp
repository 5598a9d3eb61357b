// The touch view's tracking of fingers and their classification (the balloon and the long-press
// menu are in KeyboardTouchViewMenus.cpp).
#include "OrvalaKeyboard/Keys/KeyboardTouchView.h"

#include <algorithm>
#include <cmath>

#include "OrvalaKeyboard/Geometry/FindNearestActiveGlyphView.h"
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/foundation/Log.h"

namespace orvala {

using platform::ControlEvents;
using platform::Point;
using platform::Touch;
using platform::TouchSet;

std::shared_ptr<KeyboardTouchView> KeyboardTouchView::make(platform::Rect frame) {
  return std::make_shared<KeyboardTouchView>(frame);
}

KeyboardTouchView::KeyboardTouchView(platform::Rect frame)
    : View(frame), peripheralMenuLongPressGestureRecognizer_(std::make_shared<platform::LongPressGestureRecognizer>()) {
  setContentMode(platform::ContentMode::Redraw);
  setMultipleTouchEnabled(true);
  setUserInteractionEnabled(true);
  setBackgroundColor(platform::Color::clear());
  const auto& recognizer = peripheralMenuLongPressGestureRecognizer_;
  recognizer->addTarget(this, &KeyboardTouchView::peripheralMenuTriggered);
  recognizer->setMinimumPressDuration(kPeripheralMenuPressDuration);
  recognizer->setDelegate(this);
  recognizer->setCancelsTouchesInView(true);
  addGestureRecognizer(recognizer);
}

KeyboardTouchView::~KeyboardTouchView() {
  // The recogniser outlives nothing of ours: it calls back into this view.
  peripheralMenuLongPressGestureRecognizer_->removeTarget(this);
  // The recogniser was given this view as a plain pointer, and its accessor shares ownership, so a
  // holder elsewhere could keep it past this destructor.
  peripheralMenuLongPressGestureRecognizer_->setDelegate(nullptr);
}

bool KeyboardTouchView::containsPoint(Point point) const {
  const platform::Rect b = bounds();
  return point.x >= b.minX() && point.x < b.maxX() && point.y >= b.minY() && point.y < b.maxY();
}

// The base only answers whether the point hits; a balloon or menu it finds is replaced by this
// view, so the touch handlers here get the touch.
std::shared_ptr<platform::View> KeyboardTouchView::hitTest(Point point) {
  return View::hitTest(point) ? shared_from_this() : nullptr;
}

void KeyboardTouchView::send(const KeyboardTouchEventType& event) {
  if (auto receiver = touchReceiver()) {
    receiver->handleKeyboardTouchEvent(event);
  } else {
    platform::systemLog("keyboard touch view: a touch event dropped: its receiver is not set or gone");
  }
}

bool KeyboardTouchView::receiverIn2DMode() const {
  auto receiver = touchReceiver();
  return receiver && receiver->in2DMode();
}

std::shared_ptr<platform::View> KeyboardTouchView::nearestKey(Point point) const {
  return findNearestActiveGlyphView(point, keysForTouches_, false);
}

// Matches by identity of the touch object. The returned pointer shares ownership, so callers can
// go on using the record after removeRecord.
std::shared_ptr<TouchEvent> KeyboardTouchView::recordFor(const Touch* touch) const {
  for (const auto& [t, record] : activeTouches_) {
    if (t.get() == touch) return record;
  }
  return nullptr;
}

void KeyboardTouchView::removeRecord(const Touch* touch) {
  std::erase_if(activeTouches_, [touch](const auto& entry) { return entry.first.get() == touch; });
}

void KeyboardTouchView::removePopup() {
  if (popupView_) popupView_->removeFromSuperview();
  popupView_.reset();
}

void KeyboardTouchView::handleControl(platform::View* view, ControlEvents controlEvent) {
  // A null view, as when no key was found near the finger, also fails this cast, so callers pass
  // firstView() unchecked.
  auto* control = dynamic_cast<platform::Control*>(view);
  if (!control) return;
  if (controlEvent == platform::ControlEventTouchDown || controlEvent == platform::ControlEventTouchDragEnter) {
    // Keys are never highlighted in 1-D mode.
    if (!receiverIn2DMode()) return;
    if (auto* key = dynamic_cast<KeyboardKeyButton*>(control)) showBalloon(*key);
    control->setHighlighted(true);
    return;
  }
  const ControlEvents ending = platform::ControlEventTouchDragExit | platform::ControlEventTouchUpInside |
                               platform::ControlEventTouchUpOutside | platform::ControlEventTouchCancel;
  // A mix made up only of ending events counts; zero or a mix with another event does nothing.
  // TouchUpInside with TouchCancel clears the key, TouchUpInside with TouchDown does not. The mode
  // is not asked here, so a key lit in 2-D mode is cleared even after a switch to 1-D.
  if ((controlEvent & ending) != 0 && (controlEvent & ~ending) == 0) {
    removePopup();
    control->setHighlighted(false);
  }
}

// Sends nothing to the receiver: callers send the event themselves beforehand. A touch without a
// record is ignored, so a second call does nothing.
void KeyboardTouchView::consumeTouch(const std::shared_ptr<Touch>& touch, ControlEvents controlEvent) {
  auto record = recordFor(touch.get());
  if (!record) return;
  handleControl(record->firstView().get(), controlEvent);
  removeRecord(touch.get());
}

void KeyboardTouchView::emptyActiveTouches() {
  // removeRecord erases from activeTouches_, which would invalidate a loop over the vector itself;
  // the copy also keeps each touch and record alive while the receiver is called.
  const auto snapshot = activeTouches_;
  for (const auto& [touch, record] : snapshot) {
    handleControl(record->firstView().get(), platform::ControlEventTouchUpInside);
    send(record->eventTypeForTap(false));
    removeRecord(touch.get());
  }
  removePopup();
}

void KeyboardTouchView::touchesBegan(const TouchSet& touches, const platform::Event* event) {
  // The default passes them on up the chain (the keyboard view follows drags too).
  View::touchesBegan(touches, event);
  for (const auto& touch : touches) {
    const Point location = touch->locationInView(this);
    if (!containsPoint(location)) return;
    // Every touch recorded earlier is completed before the new one's key lights up.
    emptyActiveTouches();
    removePopup();
    if (peripheralMenuMode_) {
      // Closes the menu without a choice; this touch is not recorded.
      if (peripheralMenuLongPressGestureRecognizer_->state() == platform::GestureRecognizerState::Began ||
          peripheralMenuLongPressGestureRecognizer_->state() == platform::GestureRecognizerState::Changed) {
        peripheralMenuLongPressGestureRecognizer_->setState(platform::GestureRecognizerState::Cancelled);
      }
      // Tested again because cancelling the recogniser can run peripheralMenuTriggered, which may
      // have closed the menu already.
      if (peripheralMenuMode_) closeMenu();
      return;
    }
    auto key = nearestKey(location);
    handleControl(key.get(), platform::ControlEventTouchDown);
    // The list was emptied above, so this becomes its only entry. When fingers A and B land in one
    // event, A is recorded and then completed on B's turn in the loop; A's later lift finds no
    // record and sends SwipeCancel.
    activeTouches_.emplace_back(touch, std::make_shared<TouchEvent>(touch, key));
  }
}

void KeyboardTouchView::touchesMoved(const TouchSet& touches, const platform::Event* event) {
  View::touchesMoved(touches, event);
  for (const auto& touch : touches) {
    auto record = recordFor(touch.get());
    if (!record) continue;
    const Point location = touch->locationInView(this);
    if (!containsPoint(location)) {
      // Still recorded: a later move inside resumes, else the next touch-down completes it.
      handleControl(record->firstView().get(), platform::ControlEventTouchUpOutside);
      return;
    }
    auto key = nearestKey(location);
    // Coming back to the first key does not light it again, since no move applies TouchDown.
    if (!key || key != record->firstView()) {
      // The first key loses its highlight; the key now under the finger does not light up.
      handleControl(record->firstView().get(), platform::ControlEventTouchUpInside);
    }
    record->add(*touch);
    // The point just added is measured against the touch-down point, sideways only and in either
    // direction: from x 100, reaching 150 is not yet a swipe, 151 or 49 is.
    if (std::fabs(record->last().point.x - record->first().point.x) > kTouchSwipeTravel) {
      send(record->eventTypeForSwipe());
      // Dropping the record makes the swipe go out once: later moves of this finger are skipped
      // and its lift sends SwipeCancel.
      consumeTouch(touch, platform::ControlEventTouchUpInside);
    }
  }
}

void KeyboardTouchView::touchesEnded(const TouchSet& touches, const platform::Event* event) {
  View::touchesEnded(touches, event);
  removePopup();
  // Every lifted touch is handled, so a swipe lifted beside a finger outside the view still
  // stops its deletion.
  for (const auto& touch : touches) {
    auto record = recordFor(touch.get());
    if (!record) {
      send(KeyboardTouchEventType::SwipeCancel());
      continue;
    }
    if (!containsPoint(touch->locationInView(this))) {
      // Completed later, by the next touch-down or a cancel.
      handleControl(record->firstView().get(), platform::ControlEventTouchUpOutside);
      continue;
    }
    // The lift point goes in before the record is classified, so the tap is judged with it
    // included.
    record->add(*touch);
    send(record->eventTypeForTap(false));
    consumeTouch(touch, platform::ControlEventTouchUpInside);
  }
}

void KeyboardTouchView::touchesCancelled(const TouchSet& touches, const platform::Event* event) {
  removePopup();
  View::touchesCancelled(touches, event);
  for (const auto& touch : touches) {
    // Sent whether or not the touch is still recorded. consumeTouch then drops its record, so
    // emptyActiveTouches below does not complete it as a tap; what that call completes are the
    // records of other fingers.
    send(KeyboardTouchEventType::SwipeCancel());
    consumeTouch(touch, platform::ControlEventTouchCancel);
  }
  emptyActiveTouches();
}

}  // namespace orvala
