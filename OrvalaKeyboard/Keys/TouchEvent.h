#pragma once
// What one finger on the key area amounts to, and the record the touch view keeps of it.
//
//   KeyboardTouchEventType  one classified gesture for the touch view's receiver: a tap (at the
//                           touch-down point), a precise character from a long-press menu, a
//                           swipe left or right, a swipe cancel, or nothing;
//   TouchPoint              one recorded position of a finger and the touch's time stamp then;
//   TouchEvent              the finger's history (never empty), the platform touch it follows
//                           and the key view it landed on, with the two classification rules.
//
// Plain data on the main thread; a TouchEvent is shared by whoever tracks the finger and holds
// its touch and first view strongly.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/touch/Touch.h"
#include "Platform/ui/views/View.h"

namespace orvala {

// Sideways travel from the first to the last point beyond which a swipe counts as rightwards;
// at or below it (and leftwards) it is a swipe left.
inline constexpr platform::Float kTouchSwipeRightTravel = 50;
// Vertical travel between the first and the last point beyond which a lifted finger is no tap.
inline constexpr platform::Float kTouchTapVerticalTolerance = 50;

struct KeyboardTouchEventType {
  enum class Kind { Tap, Precise, SwipeLeft, SwipeRight, SwipeCancel, NoEvent };

  Kind kind = Kind::NoEvent;
  platform::Point point;  // Tap: the position in the touch view's coordinates
  std::string text;       // Precise: the character chosen

  static KeyboardTouchEventType Tap(platform::Point point) { return {Kind::Tap, point, {}}; }
  static KeyboardTouchEventType Precise(std::string text) { return {Kind::Precise, {}, std::move(text)}; }
  static KeyboardTouchEventType SwipeLeft() { return {Kind::SwipeLeft, {}, {}}; }
  static KeyboardTouchEventType SwipeRight() { return {Kind::SwipeRight, {}, {}}; }
  static KeyboardTouchEventType SwipeCancel() { return {Kind::SwipeCancel, {}, {}}; }
  static KeyboardTouchEventType NoEvent() { return {Kind::NoEvent, {}, {}}; }

  // "tap (x, y)", "precise <text>", "swipeLeft", "swipeRight", "swipeCancel" or "noEvent".
  std::string description() const;
};

// "(x, y)" with the shortest decimal forms of the coordinates.
std::string description(platform::Point point);

struct TouchPoint {
  platform::Point point;  // in the coordinates of the touch's own view
  double timeDelta = 0;   // the touch's time stamp (uptime), despite the name

  TouchPoint() = default;
  TouchPoint(platform::Point point, double timeDelta) : point(point), timeDelta(timeDelta) {}
  // The touch's current location in its view, and its time stamp.
  explicit TouchPoint(const platform::Touch& touch);

  // "(x, y), delta time: <seconds>".
  std::string description() const;
};

class TouchEvent {
 public:
  // One point made from the touch; the touch is the identifier.
  TouchEvent(std::shared_ptr<platform::Touch> touch, std::shared_ptr<platform::View> firstView);
  TouchEvent(TouchPoint point, std::shared_ptr<platform::Touch> identifier, std::shared_ptr<platform::View> firstView);

  const std::vector<TouchPoint>& points() const { return points_; }
  // Replaces the history (nothing in the keyboard does; an empty one classifies as no event).
  void setPoints(std::vector<TouchPoint> points) { points_ = std::move(points); }
  const std::shared_ptr<platform::Touch>& identifier() const { return identifier_; }
  // The key view the finger landed on; null when none was near.
  const std::shared_ptr<platform::View>& firstView() const { return firstView_; }

  std::size_t count() const { return points_.size(); }
  // The oldest and the newest point; a zero point (logged) when the history is empty.
  TouchPoint first() const;
  TouchPoint last() const;
  // The point at `index` in recording order; a zero point (logged) outside 0...count-1.
  TouchPoint operator[](std::size_t index) const;
  std::vector<TouchPoint>::const_iterator begin() const { return points_.begin(); }
  std::vector<TouchPoint>::const_iterator end() const { return points_.end(); }

  // Appends the touch's current position; no check that it is this event's touch.
  void add(const platform::Touch& touch);

  // SwipeRight when the last point lies more than kTouchSwipeRightTravel right of the first,
  // else SwipeLeft. Whether a swipe happened at all is the caller's decision.
  KeyboardTouchEventType eventTypeForSwipe() const;
  // Tap at the first point, unless the last point lies more than kTouchTapVerticalTolerance
  // above or below it (or there is no point): NoEvent. `debug` changes nothing.
  KeyboardTouchEventType eventTypeForTap(bool debug = false) const;

  // "Touch event with <n> touchPoints:\n " and then each point's description and a line feed.
  std::string description() const;

 private:
  std::vector<TouchPoint> points_;
  std::shared_ptr<platform::Touch> identifier_;
  std::shared_ptr<platform::View> firstView_;
};

}  // namespace orvala
