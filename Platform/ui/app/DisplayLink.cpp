/*
 * Calls a block in step with a fixed frame grid by arming a one-shot timer for one frame at a
 * time. schedule() arms it only when the link is valid, added, not paused and has no timer yet;
 * fire() runs the block and arms the next one. Each delay is worked out afresh from the uptime, so
 * lateness does not add up and missed frames are skipped.
 */
#include "Platform/ui/app/DisplayLink.h"

#include <cmath>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"

namespace platform {

namespace {

// The uptime of the first frame strictly after `now` whose index is a multiple of `interval`.
double nextFrameTime(double now, std::int64_t interval) {
  const double framesPerCall = static_cast<double>(interval);
  // With now = 1.0 and interval 2, the index is floor(30) + 1 = 31, which gives 62/60 s. The small
  // addend covers rounding: a frame computed as 29.9999999999 counts as 30, so the same frame is
  // not chosen twice.
  const double index = std::floor(now * DisplayLink::kFramesPerSecond / framesPerCall + 1e-9) + 1;
  return index * framesPerCall / DisplayLink::kFramesPerSecond;
}

}  // namespace

std::shared_ptr<DisplayLink> DisplayLink::displayLinkWithBlock(Block block) {
  return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(block)));
}

DisplayLink::~DisplayLink() { unschedule(); }

void DisplayLink::addToRunLoop() {
  if (!valid_ || added_) return;
  added_ = true;
  schedule();
}

void DisplayLink::invalidate() {
  valid_ = false;
  added_ = false;
  unschedule();
}

void DisplayLink::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  if (paused) {
    unschedule();
  } else {
    // Does nothing for a link that is not added yet, as schedule() checks that.
    schedule();
  }
}

void DisplayLink::setFrameInterval(std::int64_t interval) {
  frameInterval_ = interval < 1 ? 1 : interval;
  // A waiting timer was set for the old interval, so it is replaced. Without one, as inside the
  // block, the next schedule() picks up the new value.
  if (timer_) {
    unschedule();
    schedule();
  }
}

void DisplayLink::schedule() {
  if (!valid_ || !added_ || paused_ || timer_) return;
  const double now = systemUptime();
  const double delay = nextFrameTime(now, frameInterval_) - now;
  // The timer holds the link weakly, so it does not keep it alive once its owner lets go.
  std::weak_ptr<DisplayLink> weak = weak_from_this();
  timer_ = RunLoop::main().scheduleTimer(delay, false, [weak](Timer&) {
    if (auto link = weak.lock()) link->fire();
  });
}

void DisplayLink::unschedule() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void DisplayLink::fire() {
  // Cleared first, because schedule() refuses to arm while a timer is set and the link would stop
  // after one call.
  timer_.reset();
  timestamp_ = systemUptime();
  // Keep the link alive through its block, which may drop the owner's reference.
  auto self = shared_from_this();
  if (block_) block_(*this);
  // Has no effect if the block paused or invalidated the link, or already caused a timer to be
  // armed.
  schedule();
}

}  // namespace platform
