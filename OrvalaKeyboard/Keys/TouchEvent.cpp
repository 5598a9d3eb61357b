/*
 * Records where a finger has been and derives a gesture from that record. Construction puts in the
 * first point, each later position is appended, and the two classification methods compare only
 * the oldest point with the newest, so the path between them has no influence. The remaining
 * functions produce text for logs.
 */
#include "OrvalaKeyboard/Keys/TouchEvent.h"

#include <charconv>
#include <cmath>

#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

std::string shortestText(double value) {
  char buffer[32];
  // Without a precision argument to_chars writes the shortest digits that read back as the same
  // double. That is at most 24 characters, so 32 bytes always suffice and the error code needs no
  // test. No terminating zero is written, which is why the string is built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string description(platform::Point point) {
  return "(" + shortestText(point.x) + ", " + shortestText(point.y) + ")";
}

std::string KeyboardTouchEventType::description() const {
  switch (kind) {
    case Kind::Tap:
      // The qualification is needed: inside this member the plain name finds the member itself,
      // which takes no point.
      return "tap " + orvala::description(point);
    case Kind::Precise:
      return "precise " + text;
    case Kind::SwipeLeft:
      return "swipeLeft";
    case Kind::SwipeRight:
      return "swipeRight";
    case Kind::SwipeCancel:
      return "swipeCancel";
    case Kind::NoEvent:
      break;
  }
  return "noEvent";
}

TouchPoint::TouchPoint(const platform::Touch& touch)
    : point(touch.locationInView(touch.view().get())), timeDelta(touch.timestamp()) {}

std::string TouchPoint::description() const {
  return orvala::description(point) + ", delta time: " + shortestText(timeDelta);
}

TouchEvent::TouchEvent(std::shared_ptr<platform::Touch> touch, std::shared_ptr<platform::View> firstView)
    : identifier_(std::move(touch)), firstView_(std::move(firstView)) {
  if (identifier_) {
    points_.emplace_back(*identifier_);
  } else {
    platform::systemLog("TouchEvent: made without a touch; starting at the origin");
    points_.emplace_back();
  }
}

TouchEvent::TouchEvent(TouchPoint point, std::shared_ptr<platform::Touch> identifier,
                       std::shared_ptr<platform::View> firstView)
    : points_{point}, identifier_(std::move(identifier)), firstView_(std::move(firstView)) {}

TouchPoint TouchEvent::first() const {
  if (points_.empty()) {
    platform::systemLog("TouchEvent: first point of an empty history");
    return {};
  }
  return points_.front();
}

TouchPoint TouchEvent::last() const {
  if (points_.empty()) {
    platform::systemLog("TouchEvent: last point of an empty history");
    return {};
  }
  return points_.back();
}

TouchPoint TouchEvent::operator[](std::size_t index) const {
  if (index >= points_.size()) {
    platform::systemLog("TouchEvent: point " + std::to_string(index) + " of " + std::to_string(points_.size()));
    return {};
  }
  return points_[index];
}

void TouchEvent::add(const platform::Touch& touch) { points_.emplace_back(touch); }

KeyboardTouchEventType TouchEvent::eventTypeForSwipe() const {
  if (points_.empty()) return KeyboardTouchEventType::SwipeLeft();
  // Signed on purpose: from x 100 to 151 dx is 51, a right swipe; 150 gives exactly 50 and 20
  // gives -80, both left swipes.
  const platform::Float dx = points_.back().point.x - points_.front().point.x;
  return dx > kTouchSwipeRightTravel ? KeyboardTouchEventType::SwipeRight() : KeyboardTouchEventType::SwipeLeft();
}

KeyboardTouchEventType TouchEvent::eventTypeForTap(bool /*debug*/) const {
  if (points_.empty()) return KeyboardTouchEventType::NoEvent();
  // The absolute value treats up and down alike. Sideways travel is not looked at, so a finger
  // that slid along its row still taps the point where it landed.
  const platform::Float dy = std::fabs(points_.back().point.y - points_.front().point.y);
  if (dy > kTouchTapVerticalTolerance) return KeyboardTouchEventType::NoEvent();
  return KeyboardTouchEventType::Tap(points_.front().point);
}

std::string TouchEvent::description() const {
  std::string text = "Touch event with " + std::to_string(points_.size()) + " touchPoints:\n ";
  for (const TouchPoint& p : points_) text += p.description() + "\n";
  return text;
}

}  // namespace orvala
