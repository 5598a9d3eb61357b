// A control's touch tracking: touches in, control events out.
#include <algorithm>

#include "Platform/ui/controls/Control.h"

namespace platform {

namespace {

// Matches by pointer identity, not by position. Null means the tracked finger is not in this
// batch, and the callers then ignore the batch.
const std::shared_ptr<Touch>* find(const TouchSet& touches, const std::shared_ptr<Touch>& touch) {
  auto it = std::find(touches.begin(), touches.end(), touch);
  return it == touches.end() ? nullptr : &*it;
}

}  // namespace

bool Control::isInsideTrackingArea(Point point) const {
  // For bounds of 100 by 40 at the origin, the area runs from -70 to 170 across and from -70 to
  // 110 down.
  const Rect b = bounds().standardized();
  return Rect(b.origin.x - ControlTrackingMargin, b.origin.y - ControlTrackingMargin,
              b.size.width + 2 * ControlTrackingMargin, b.size.height + 2 * ControlTrackingMargin)
      .contains(point);
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
  if (!isEnabled() || tracking_ || touches.empty()) return;
  // Holds a strong reference until the method returns, since an action may drop the last outside
  // owner while members are still to be read.
  auto keep = std::static_pointer_cast<Control>(weak_from_this().lock());
  tracking_ = touches.front();
  touchInside_ = true;
  setHighlighted(true);
  ControlEvents events = ControlEventTouchDown;
  if (tracking_->tapCount() > 1) events |= ControlEventTouchDownRepeat;
  sendActionsForControlEvents(events);
  // An action may have ended tracking already, so the pointer is tested again. When the hook
  // refuses, TouchDown has already been sent and no closing event follows.
  if (tracking_ && !beginTrackingWithTouch(*tracking_, event)) {
    tracking_.reset();
    touchInside_ = false;
    setHighlighted(false);
  }
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
  if (!tracking_ || !find(touches, tracking_)) return;
  auto keep = std::static_pointer_cast<Control>(weak_from_this().lock());
  // This copy shows whether an action ended or replaced the tracking, and keeps the touch alive
  // for the end hook after the reset.
  auto touch = tracking_;
  const bool inside = isInsideTrackingArea(touch->locationInView(this));
  const bool was = touchInside_;
  touchInside_ = inside;
  setHighlighted(inside);
  // The crossing event precedes the drag event: on a control 100 wide, moving from x 165 to 175
  // sends TouchDragExit, then TouchDragOutside.
  if (inside != was) sendActionsForControlEvents(inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
  if (tracking_ != touch) return;
  sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
  if (tracking_ == touch && !continueTrackingWithTouch(*touch, event)) {
    tracking_.reset();
    touchInside_ = false;
    setHighlighted(false);
    endTrackingWithTouch(touch.get(), event);
  }
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
  if (!tracking_ || !find(touches, tracking_)) return;
  auto keep = std::static_pointer_cast<Control>(weak_from_this().lock());
  auto touch = tracking_;
  const bool inside = isInsideTrackingArea(touch->locationInView(this));
  // Cleared before the hook and the actions run, so both see a control that is no longer tracking.
  // The hook comes first, so events it sends arrive ahead of TouchUpInside.
  tracking_.reset();
  touchInside_ = false;
  setHighlighted(false);
  endTrackingWithTouch(touch.get(), event);
  sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (!tracking_ || !find(touches, tracking_)) return;
  auto keep = std::static_pointer_cast<Control>(weak_from_this().lock());
  tracking_.reset();
  touchInside_ = false;
  setHighlighted(false);
  // A cancelled touch gets this hook instead of endTrackingWithTouch, so a subclass that commits
  // its value there commits nothing here.
  cancelTrackingWithEvent(event);
  sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace platform
