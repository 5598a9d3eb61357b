#pragma once
// Key repeat: holding the delete key repeats its action ever faster, and a left swipe deletes
// words at the same rate until the finger lifts.
//   RepeatingMultiIntervalTimer  runs a callback on the main run loop's next pass after `start`,
//                                then after each interval of its table in turn (each delay
//                                counted from the end of the previous callback); the last entry
//                                repeats until `cancel`. Default table: 0, 0.5, 0.5, 0.25, 0.25,
//                                0.25, 0.25, 0.125 s, so firings come at 0, 0.5, 1.0, 1.25, 1.5,
//                                1.75, 2.0 s and then every 0.125 s.
//   RepeatingButton              a key that starts its timer at touch-down and cancels it when
//                                the touch drags out, lifts or is cancelled, and when the key
//                                leaves its superview or window. The first firing of each press
//                                may run its own `singleCallback`. A press that lifts inside
//                                before its first firing (down and up in one pass of the run
//                                loop, as a quick click can be) fires once at the lift.
//
// Lifetime: a pending firing never outlives the timer object (its destruction invalidates the
// platform timer), so releasing a button or the owner of a bare timer ends the run. One-shot
// platform timers are armed one at a time, since successive delays differ. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala {

class RepeatingMultiIntervalTimer {
 public:
  static std::vector<double> defaultIntervals() { return {0, 0.5, 0.5, 0.25, 0.25, 0.25, 0.25, 0.125}; }

  // Stores the callback; schedules nothing.
  explicit RepeatingMultiIntervalTimer(std::function<void()> callback);
  // Invalidates a pending firing.
  ~RepeatingMultiIntervalTimer();
  RepeatingMultiIntervalTimer(const RepeatingMultiIntervalTimer&) = delete;
  RepeatingMultiIntervalTimer& operator=(const RepeatingMultiIntervalTimer&) = delete;

  // Begins a run from the first interval; a running timer is cancelled and starts again. With an
  // empty table nothing runs (logged).
  void start();
  // Invalidates the pending firing and ends the run; harmless on an idle timer. `count` stays.
  void cancel();
  // One firing: runs the callback and, while the run goes on, arms the next firing. Called by
  // the platform timer.
  void tick();

  bool running() const { return running_; }
  // Firings scheduled since the last start: during the n-th firing's callback, n.
  int count() const { return count_; }
  const std::vector<double>& intervals() const { return intervals_; }
  void setIntervals(std::vector<double> intervals) { intervals_ = std::move(intervals); }
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // The platform timer armed last (kept after it fired or was cancelled), or null.
  const std::shared_ptr<platform::Timer>& timer() const { return timer_; }

 private:
  // Arms the next firing after intervals[min(count, last)] and counts it; false when the table
  // is empty.
  bool scheduleTimer();

  std::shared_ptr<platform::Timer> timer_;
  int count_ = 0;
  std::function<void()> callback_;
  bool running_ = false;
  std::vector<double> intervals_ = defaultIntervals();
  // Expires with the object, so that a callback that releases its own timer ends the firing.
  std::shared_ptr<char> lifeToken_ = std::make_shared<char>();
};

class RepeatingButton : public VariableTouchAreaButton {
 public:
  // Registers "_touchDown" for TouchDown, "_touchUp" for TouchUpInside and "_touchCancel" for
  // TouchDragOutside, TouchDragExit, TouchUpOutside and TouchCancel.
  explicit RepeatingButton(platform::Rect frame);

  // Runs at every firing that does not run the single callback; does nothing by default.
  void setRepeatingCallback(std::function<void()> callback);
  // When set, runs at the first firing after each touch-down instead of the repeating callback.
  void setSingleCallback(std::function<void()> callback) { singleCallback_ = std::move(callback); }
  const std::vector<double>& intervals() const { return repeatingTimer_.intervals(); }
  void setIntervals(std::vector<double> intervals) { repeatingTimer_.setIntervals(std::move(intervals)); }

  // Shown while highlighted (none: no colour); the colour before is restored afterwards.
  const std::optional<platform::Color>& highlightedBackgroundColor() const { return highlightedBackgroundColor_; }
  void setHighlightedBackgroundColor(std::optional<platform::Color> color) { highlightedBackgroundColor_ = color; }
  const std::optional<platform::Color>& _defaultBackgroundColor() const { return defaultBackgroundColor_; }

  // Swaps the background colour when the highlight actually changes.
  void setHighlighted(bool highlighted) override;

  // The timer's callback: the single callback at the first firing of a press when set, else the
  // repeating one.
  void _action();
  void _touchDown(platform::Control* sender);
  // Ends the run; fires first when this press has not fired yet.
  void _touchUp(platform::Control* sender);
  void _touchCancel(platform::Control* sender);

  void didMoveToSuperview() override;
  void didMoveToWindow() override;

  // Inspection.
  const RepeatingMultiIntervalTimer& repeatingTimer() const { return repeatingTimer_; }

 private:
  std::function<void()> repeatingCallback_ = [] {};
  std::function<void()> singleCallback_;
  // Its callback reaches this button through `this`: the timer is a member, and its destruction
  // with the button invalidates any pending firing.
  RepeatingMultiIntervalTimer repeatingTimer_;
  bool firedThisPress_ = false;
  std::optional<platform::Color> defaultBackgroundColor_;
  std::optional<platform::Color> highlightedBackgroundColor_;
};

}  // namespace orvala
