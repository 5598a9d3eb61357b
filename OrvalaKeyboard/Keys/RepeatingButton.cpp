#include "OrvalaKeyboard/Keys/RepeatingButton.h"

#include "Platform/foundation/Log.h"

namespace orvala {

RepeatingMultiIntervalTimer::RepeatingMultiIntervalTimer(std::function<void()> callback)
    : callback_(std::move(callback)) {}

RepeatingMultiIntervalTimer::~RepeatingMultiIntervalTimer() {
  if (timer_) timer_->invalidate();
}

void RepeatingMultiIntervalTimer::start() {
  if (running_) cancel();
  count_ = 0;
  running_ = scheduleTimer();
}

void RepeatingMultiIntervalTimer::cancel() {
  if (timer_) timer_->invalidate();
  running_ = false;
}

void RepeatingMultiIntervalTimer::tick() {
  const std::weak_ptr<char> alive = lifeToken_;
  if (callback_) {
    const auto callback = callback_;  // it may replace itself
    callback();
  }
  // The callback may have released this timer or cancelled the run.
  if (alive.expired() || !running_) return;
  running_ = scheduleTimer();
}

bool RepeatingMultiIntervalTimer::scheduleTimer() {
  if (intervals_.empty()) {
    platform::systemLog("RepeatingMultiIntervalTimer: no intervals to repeat at; the run ends");
    return false;
  }
  const std::size_t last = intervals_.size() - 1;
  const std::size_t index = static_cast<std::size_t>(count_) < last ? static_cast<std::size_t>(count_) : last;
  timer_ = platform::Timer::scheduledTimer(intervals_[index], /*repeats=*/false, [this](platform::Timer&) { tick(); });
  ++count_;
  return true;
}

RepeatingButton::RepeatingButton(platform::Rect frame)
    : VariableTouchAreaButton(frame), repeatingTimer_([this] { _action(); }) {
  addTarget(this, &RepeatingButton::_touchDown, platform::ControlEventTouchDown);
  addTarget(this, &RepeatingButton::_touchUp, platform::ControlEventTouchUpInside);
  addTarget(this, &RepeatingButton::_touchCancel,
            platform::ControlEventTouchDragOutside | platform::ControlEventTouchDragExit |
                platform::ControlEventTouchUpOutside | platform::ControlEventTouchCancel);
}

void RepeatingButton::setRepeatingCallback(std::function<void()> callback) {
  repeatingCallback_ = callback ? std::move(callback) : [] {};
}

void RepeatingButton::_action() {
  firedThisPress_ = true;
  if (repeatingTimer_.count() == 1 && singleCallback_) {
    const auto single = singleCallback_;
    single();
    return;
  }
  const auto repeating = repeatingCallback_;
  repeating();
}

void RepeatingButton::_touchDown(platform::Control*) {
  firedThisPress_ = false;
  repeatingTimer_.start();
}

void RepeatingButton::_touchUp(platform::Control*) {
  const bool due = repeatingTimer_.running() && !firedThisPress_;
  repeatingTimer_.cancel();
  if (due) _action();  // count() is still 1: the press's first firing
}

void RepeatingButton::_touchCancel(platform::Control*) { repeatingTimer_.cancel(); }

void RepeatingButton::setHighlighted(bool highlighted) {
  const bool before = isHighlighted();
  VariableTouchAreaButton::setHighlighted(highlighted);
  if (isHighlighted() == before) return;
  if (isHighlighted()) {
    defaultBackgroundColor_ = backgroundColor();
    setBackgroundColor(highlightedBackgroundColor_);
  } else {
    setBackgroundColor(defaultBackgroundColor_);
  }
}

// A key taken out of the keyboard while held must stop repeating: its touch will not end here.
void RepeatingButton::didMoveToSuperview() {
  VariableTouchAreaButton::didMoveToSuperview();
  if (!superview()) repeatingTimer_.cancel();
}

void RepeatingButton::didMoveToWindow() {
  VariableTouchAreaButton::didMoveToWindow();
  if (!window()) repeatingTimer_.cancel();
}

}  // namespace orvala
