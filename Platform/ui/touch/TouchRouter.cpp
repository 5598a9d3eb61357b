/*
 * Keeps one record per finger that landed on a view and drives it from landing to lift. send
 * validates the input, then begin creates the record or change updates it; both run the
 * recognisers first, then look the record up again, because handlers can end touches or drop
 * recognisers. A view's touchesBegan may be held back while a recogniser is undecided; the timer,
 * the recogniser's decision or the lift settles it. records_ and order_ must hold the same
 * fingers, and finish removes from both.
 */
#include "Platform/ui/touch/TouchRouter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

bool hasRecognizer(const Touch& touch, const GestureRecognizer* recognizer) {
  const auto& rs = touch.gestureRecognizers();
  return std::any_of(rs.begin(), rs.end(), [recognizer](const auto& r) { return r.get() == recognizer; });
}

}  // namespace

TouchRouter::~TouchRouter() {
  for (auto& entry : records_) {
    const std::shared_ptr<Touch>& touch = entry.second.touch;
    for (const auto& recognizer : touch->recognizers_) recognizer->forgetTouches({touch});
    touch->recognizers_.clear();
  }
}

void TouchRouter::send(double time, int finger, TouchPhase phase, Point point) {
  // Infinities are refused as well as NaN, before any state is changed.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(time)) {
    systemLog("Window: touch dropped: its point or time is not a number");
    return;
  }
  auto it = records_.find(finger);
  if (phase == TouchPhase::Began) {
    // A finger that landed outside every view has no record but still counts as down, so both
    // tables are checked.
    if (it != records_.end() || unrouted_.count(finger)) {
      systemLog("Window: touch dropped: finger " + std::to_string(finger) + " began while it is down");
      return;
    }
    begin(time, finger, point);
    return;
  }
  if (it == records_.end()) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
      // The lift of an unrouted finger is swallowed without a log line, and erasing it lets the
      // same number land again.
      if (unrouted_.erase(finger)) return;
    } else if (unrouted_.count(finger)) {
      return;
    }
    systemLog(std::string("Window: touch ") + touchPhaseName(phase) + " dropped: finger " + std::to_string(finger) +
              " is not down");
    return;
  }
  change(it->second, time, phase, point);
}

// Builds the list in landing order, which records_ cannot give because it is sorted by finger
// number. at() throws if order_ names a finger without a record.
Event TouchRouter::eventAt(double time) const {
  TouchSet all;
  for (int f : order_) all.push_back(records_.at(f).touch);
  return Event(time, std::move(all));
}

void TouchRouter::begin(double time, int finger, Point point) {
  std::shared_ptr<View> view = window_.hitTest(point);
  if (!view) {
    unrouted_.insert(finger);  // outside the window: nothing is under the finger
    return;
  }
  // The interval runs from the previous lift to this landing. After a lift at 1.00 s at (100, 100)
  // with count 1, landing on the same view at 1.30 s at (112, 116) is 0.30 s and 20 points away,
  // both within the limits, so the count is 2. The initial lastTap_.time of -1 rules out a match
  // before any lift.
  int tapCount = 1;
  if (lastTap_.time >= 0 && time - lastTap_.time <= kTapInterval && lastTap_.view.lock() == view &&
      std::hypot(point.x - lastTap_.point.x, point.y - lastTap_.point.y) <= kTapSlop)
    tapCount = lastTap_.count + 1;
  Record record;
  record.touch = std::make_shared<Touch>(finger, &window_, view, point, time, tapCount);
  // Only touches still going to the view block a new one. If a recogniser has taken the first
  // finger away (toView is false), the next finger reaches the view.
  if (!view->isMultipleTouchEnabled()) {
    for (const auto& [f, other] : records_) {
      if (other.toView && other.touch->view() == view) record.toView = false;
    }
  }
  auto [it, inserted] = records_.emplace(finger, std::move(record));
  order_.push_back(finger);
  Record& r = it->second;
  offerToRecognizers(r);
  const Event event = eventAt(time);
  auto recognizers = r.touch->recognizers_;  // strong copies: actions may remove recognisers
  for (const auto& g : recognizers) {
    // An earlier recogniser's action may have taken this one off the touch, so membership is
    // checked again before each call.
    if (hasRecognizer(*r.touch, g.get())) g->handleTouchesBegan({r.touch}, event);
  }
  // The finger may have ended while the recognisers ran; then there is nothing left to deliver.
  if (!records_.count(finger)) return;
  if (r.toView && heldByUndecidedDelayer(r)) {
    r.delayed = true;
    scheduleDelayRelease(r.touch);
    return;
  }
  deliverToView(r, TouchPhase::Began, event);
}

// Climbs from the touched view to the root, so the innermost view's recognisers come first in the
// touch's list and get each change first. engaged_ holds a recogniser once, however many fingers
// it follows.
void TouchRouter::offerToRecognizers(Record& record) {
  for (View* v = record.touch->view().get(); v; v = v->superview().get()) {
    for (const auto& g : v->gestureRecognizers()) {
      if (!g->acceptsTouches()) continue;
      if (g->delegate() && !g->delegate()->shouldReceiveTouch(*g, *record.touch)) continue;
      record.touch->recognizers_.push_back(g);
      if (std::find(engaged_.begin(), engaged_.end(), g) == engaged_.end()) engaged_.push_back(g);
    }
  }
}

// The finger number is copied and the record is not used again once handlers have run, since they
// may erase it. The touch is updated before the event is built, so recognisers and view see the
// new location and phase.
void TouchRouter::change(Record& record, double time, TouchPhase phase, Point point) {
  auto touch = record.touch;  // keeps the touch while handlers run
  const int finger = touch->finger();
  touch->previousLocation_ = touch->location_;
  touch->location_ = point;
  touch->timestamp_ = time;
  touch->phase_ = phase;
  const Event event = eventAt(time);
  auto recognizers = touch->recognizers_;
  for (const auto& g : recognizers) {
    if (!hasRecognizer(*touch, g.get())) continue;
    switch (phase) {
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        g->handleTouchesMoved({touch}, event);
        break;
      case TouchPhase::Ended:
        g->handleTouchesEnded({touch}, event);
        break;
      case TouchPhase::Cancelled:
        g->handleTouchesCancelled({touch}, event);
        break;
      case TouchPhase::Began:
        break;
    }
  }
  auto it = records_.find(finger);
  // The same finger number may already belong to a newer touch, so the touch itself is compared
  // too.
  if (it == records_.end() || it->second.touch != touch) return;
  Record& r = it->second;
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  // A tap shorter than the delay still gives the view its Began here and its Ended on the next
  // line. A cancelled touch stays delayed, so a view that never heard of it hears nothing.
  if (r.delayed && ends && phase == TouchPhase::Ended) releaseDelayed(r, event);
  if (!r.delayed) deliverToView(r, phase, event);
  if (!ends) return;
  // Cancelled touches leave lastTap_ alone, so they neither start nor extend a run of taps.
  if (phase == TouchPhase::Ended) {
    auto view = touch->view();
    lastTap_ = LastTap{time, point, view, touch->tapCount()};
  }
  finish(finger);
}

// The record goes first, so events built from here on leave this finger out. Every recogniser then
// forgets the touch before any is reset. The local copies keep the touch and its recognisers alive
// throughout.
void TouchRouter::finish(int finger) {
  auto it = records_.find(finger);
  auto touch = it->second.touch;
  records_.erase(it);
  std::erase(order_, finger);
  auto recognizers = touch->recognizers_;
  for (const auto& g : recognizers) g->forgetTouches({touch});
  for (const auto& g : recognizers) g->resetIfFinished();
}

// A view gets moves, an end or a cancellation only after its Began. beganDelivered is set before
// the view is called, so a cancellation raised inside touchesBegan still reaches the view.
void TouchRouter::deliverToView(Record& record, TouchPhase phase, const Event& event) {
  if (!record.toView) return;
  auto view = record.touch->view();
  if (!view) return;
  const TouchSet set{record.touch};
  switch (phase) {
    case TouchPhase::Began:
      record.beganDelivered = true;
      view->touchesBegan(set, &event);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (record.beganDelivered) view->touchesMoved(set, &event);
      break;
    case TouchPhase::Ended:
      if (record.beganDelivered) view->touchesEnded(set, &event);
      break;
    case TouchPhase::Cancelled:
      if (record.beganDelivered) view->touchesCancelled(set, &event);
      break;
  }
}

bool TouchRouter::heldByUndecidedDelayer(const Record& record) const {
  return std::any_of(record.touch->recognizers_.begin(), record.touch->recognizers_.end(),
                     [](const auto& g) { return g->delaysTouchesBegan() && g->isUndecided(); });
}

void TouchRouter::releaseDelayed(Record& record, const Event& event) {
  if (!record.delayed) return;
  record.delayed = false;
  // The view gets the touch where the finger landed and then, if it moved, where it is now.
  auto touch = record.touch;
  const Point now = touch->location_;
  const Point before = touch->previousLocation_;
  const TouchPhase phase = touch->phase_;
  // The touch may already be Moved or Ended, but the view must read Began during this call; the
  // real phase is put back afterwards.
  touch->phase_ = TouchPhase::Began;
  deliverToView(record, TouchPhase::Began, event);
  touch->phase_ = phase;
  touch->location_ = now;
  touch->previousLocation_ = before;
}

// The weak pointers let the router or touch go away before the timer fires. The timer is not
// cancelled when the delay is settled early; it finds the record gone, replaced or no longer
// delayed, and does nothing.
void TouchRouter::scheduleDelayRelease(const std::shared_ptr<Touch>& touch) {
  std::weak_ptr<TouchRouter> weakRouter = weak_from_this();
  std::weak_ptr<Touch> weakTouch = touch;
  RunLoop::main().asyncAfter(GestureRecognizer::kTouchDelay, [weakRouter, weakTouch] {
    auto router = weakRouter.lock();
    auto touch = weakTouch.lock();
    if (!router || !touch) return;
    auto it = router->records_.find(touch->finger());
    if (it == router->records_.end() || it->second.touch != touch || !it->second.delayed) return;
    Record& r = it->second;
    router->releaseDelayed(r, router->eventAt(touch->timestamp()));
    // Moves were withheld during the delay, so a finger that has moved gets one Moved right after
    // its Began.
    if (r.beganDelivered && touch->phase_ == TouchPhase::Moved)
      router->deliverToView(r, TouchPhase::Moved, router->eventAt(touch->timestamp()));
  });
}

// Clears the flags before calling the view, so nothing more is delivered even if its handler
// causes further routing. The phase reads Cancelled only for that call, because the finger is
// still down and recognisers go on following it.
void TouchRouter::cancelTouchesInViews(GestureRecognizer& recognizer) {
  const TouchSet touches = recognizer.touches_;
  for (const auto& touch : touches) {
    auto it = records_.find(touch->finger());
    if (it == records_.end() || it->second.touch != touch) continue;
    Record& r = it->second;
    const bool wasDelivered = r.toView && r.beganDelivered;
    r.toView = false;
    r.delayed = false;
    if (!wasDelivered) continue;
    auto view = touch->view();
    if (!view) continue;
    const TouchPhase phase = touch->phase_;
    touch->phase_ = TouchPhase::Cancelled;
    const Event event = eventAt(touch->timestamp());
    view->touchesCancelled({touch}, &event);
    touch->phase_ = phase;
  }
}

// On failure the recogniser must already report itself decided, since heldByUndecidedDelayer looks
// at it along with the others. The fingers are copied because a delivery may change order_.
void TouchRouter::recognizerDecided(GestureRecognizer& recognizer, bool began) {
  for (int f : std::vector<int>(order_)) {
    auto it = records_.find(f);
    if (it == records_.end()) continue;
    Record& r = it->second;
    if (!r.delayed || !hasRecognizer(*r.touch, &recognizer) || !recognizer.delaysTouchesBegan()) continue;
    if (began) {
      r.delayed = false;
      r.toView = false;
    } else if (!heldByUndecidedDelayer(r)) {
      releaseDelayed(r, eventAt(r.touch->timestamp()));
    }
  }
}

// Taking the recogniser off the live touches also makes the membership checks in begin and change
// skip it if it is removed in the middle of a delivery.
void TouchRouter::forget(GestureRecognizer& recognizer) {
  for (auto& [f, r] : records_) {
    std::erase_if(r.touch->recognizers_, [&](const auto& g) { return g.get() == &recognizer; });
  }
  disengage(recognizer);
}

void TouchRouter::disengage(GestureRecognizer& recognizer) {
  std::erase_if(engaged_, [&](const auto& g) { return g.get() == &recognizer; });
}

}  // namespace platform

namespace platform {

void Window::sendTouch(double time, int finger, TouchPhase phase, Point point) {
  // The local strong pointer keeps the router alive for the whole call. Shared ownership is also
  // what weak_from_this needs for the delay timer.
  auto router = touchRouter_;
  if (!router) router = touchRouter_ = std::make_shared<TouchRouter>(*this);
  router->send(time, finger, phase, point);
}

TouchRouter* Window::touchRouter() {
  if (!touchRouter_) touchRouter_ = std::make_shared<TouchRouter>(*this);
  return touchRouter_.get();
}

}  // namespace platform
