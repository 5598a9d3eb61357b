// The layers' clocks and animations: adding, replacing and removing them by key, fixing begin
// times at the end of the main loop's turn, presentation values, and telling delegates when an
// animation stops.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layers/Transaction.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace platform {

namespace {

// Takes each animation from being added to being stopped. An animation without a begin time waits
// uncommitted while its layer sits in this list, held weakly so that waiting does not keep the
// layer alive. Transaction::flush then gives it the layer's local time as its begin time, tells
// its delegate and sets a timer for its end. When the timer fires, animationMayHaveEnded checks
// the clock again before it removes the entry or marks it ended. Removal, replacement and
// completion all go through stopAnimation.
std::vector<std::weak_ptr<Layer>>& layersWaitingForCommit() {
  static std::vector<std::weak_ptr<Layer>> layers;
  return layers;
}

// Held by the scheduled commit's block: expired once that block has run or was dropped unrun
// (RunLoop::reset), so a dropped commit never stops the next one from being scheduled.
std::weak_ptr<const bool>& scheduledCommit() {
  static std::weak_ptr<const bool> token;
  return token;
}

// The animation's end in its layer's local time; infinity when it never ends.
double localEnd(const Animation& animation) {
  // The same default duration is passed to `apply` when values are computed, so the end worked out
  // here matches what is shown.
  const MediaTiming timing = animation.effectiveTiming(kDefaultAnimationDuration);
  const double active = activeDuration(timing);
  if (!std::isfinite(active)) return std::numeric_limits<double>::infinity();
  // `active` is on the animation's own clock and is converted to the layer's. Where no such moment
  // exists the animation counts as never ending.
  return parentTimeFromLocal(active, timing).value_or(std::numeric_limits<double>::infinity());
}

}  // namespace

void Transaction::enqueue(Layer& layer) {
  // A layer may be queued more than once in a turn. The repeats are harmless, since
  // commitAnimations skips entries already committed.
  layersWaitingForCommit().push_back(layer.weak_from_this());
  // A live token means a block is already queued, and it will take this layer too.
  if (!scheduledCommit().expired()) return;
  auto token = std::make_shared<const bool>(true);
  scheduledCommit() = token;
  RunLoop::main().async([token] { Transaction::flush(); });
}

void Transaction::flush() {
  // Cleared before any layer is committed, so that a layer enqueued from a delegate during the
  // loop schedules a new block. After a direct call to flush, the block queued earlier still runs
  // and flushes whatever is waiting by then.
  scheduledCommit().reset();
  std::vector<std::weak_ptr<Layer>> layers;
  // The loop walks a private list, so layers enqueued meanwhile go into the emptied shared one and
  // cannot disturb the iteration.
  layers.swap(layersWaitingForCommit());
  for (const auto& weak : layers) {
    if (auto layer = weak.lock()) layer->commitAnimations(layer->currentLocalTime());
  }
}

void Layer::willChangeModel(const char* keyPath) { ViewAnimation::layerWillChange(*this, keyPath); }

// ---- Clocks ----

void Layer::setBeginTime(double time) {
  timing_.beginTime = std::isfinite(time) ? time : 0;
  // End timers are set in uptime, so any change to this clock makes them out of date.
  scheduleEnds();
}

void Layer::setSpeed(double speed) {
  // A non-finite speed becomes 1 rather than 0, because 0 would stop the clock.
  timing_.speed = std::isfinite(speed) ? speed : 1;
  scheduleEnds();
}

void Layer::setTimeOffset(double offset) {
  timing_.timeOffset = std::isfinite(offset) ? offset : 0;
  scheduleEnds();
}

double Layer::convertTimeFromLayer(double time, const Layer* layer) const {
  // Every conversion passes through the uptime. This method and convertTimeToLayer call each
  // other, but the inner call passes nullptr, which ends the recursion.
  const double uptime = layer ? layer->convertTimeToLayer(time, nullptr) : time;
  std::vector<const Layer*> chain;
  for (const Layer* l = this; l; l = l->superlayer().get()) chain.push_back(l);
  double t = uptime;
  // Each clock is defined from its superlayer's, so the chain, collected from this layer upwards,
  // is applied in reverse from the root down.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) t = localTimeFromParent(t, (*it)->timing_);
  return t;
}

double Layer::convertTimeToLayer(double time, const Layer* layer) const {
  double t = time;
  for (const Layer* l = this; l; l = l->superlayer().get()) {
    const auto parent = parentTimeFromLocal(t, l->timing_);
    if (!parent) return std::numeric_limits<double>::infinity();  // a stopped clock never gets there
    t = *parent;
  }
  // `t` is the uptime here, after climbing past the root; the target layer then brings it down
  // through its own chain.
  return layer ? layer->convertTimeFromLayer(t, nullptr) : t;
}

double Layer::currentLocalTime() const { return convertTimeFromLayer(systemUptime(), nullptr); }

// ---- Presentation ----

LayerValues Layer::presentationValues() const {
  if (animations_.empty()) return model_;
  return presentationValuesAtLocalTime(currentLocalTime());
}

LayerValues Layer::presentationValuesAtLocalTime(double time) const {
  LayerValues values = model_;
  for (const auto& entry : animations_) {
    // Entries apply in the order they were added, each on the result of those before it.
    // Uncommitted ones are skipped because their begin time is not fixed yet.
    if (entry.committed) entry.animation->apply(time, kDefaultAnimationDuration, values);
  }
  return values;
}

// ---- Animations ----

void Layer::addAnimation(const std::shared_ptr<Animation>& animation, std::string key) {
  if (!animation) return;
  // Checked before the removal below, so a rejected animation leaves the one already under `key`
  // running.
  if (!animation->isValid()) {
    std::string paths;
    for (const auto& path : animation->keyPaths()) paths += (paths.empty() ? "" : ", ") + path;
    systemLog("Layer: an animation of unknown key paths or wrong value types is not added (" + paths + ")");
    return;
  }
  if (key.empty()) {
    // The counter is shared by all layers, so generated keys do not repeat between them.
    static unsigned long next = 0;
    key = "animation-" + std::to_string(++next);
  }
  removeAnimationForKey(key);
  // The layer keeps its own copy: the begin time set at commit does not reach the caller's object,
  // and the caller's later changes do not reach the layer.
  AttachedAnimation entry{key, animation->copy(), false, nullptr};
  // A begin time other than 0 is already a moment on the layer's clock, so nothing has to wait for
  // the end of the turn.
  if (entry.animation->timing().beginTime != 0) {
    entry.committed = true;
    animations_.push_back(std::move(entry));
    if (const auto& delegate = animations_.back().animation->delegate())
      delegate->animationDidStart(*animations_.back().animation);
    // The stored entry is passed, not the moved-from local, because the timer has to be kept in
    // the list.
    scheduleEnd(animations_.back());
    return;
  }
  animations_.push_back(std::move(entry));
  Transaction::enqueue(*this);
}

void Layer::commitAnimations(double now) {
  for (auto& entry : animations_) {
    if (entry.committed) continue;
    // All entries waiting on this layer get the same `now`, so animations added in one turn start
    // together.
    entry.animation->setBeginTime(now);
    entry.committed = true;
    if (const auto& delegate = entry.animation->delegate()) delegate->animationDidStart(*entry.animation);
    scheduleEnd(entry);
  }
}

std::shared_ptr<const Animation> Layer::animationForKey(std::string_view key) const {
  for (const auto& entry : animations_) {
    if (entry.key == key) return entry.animation;
  }
  return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : animations_) keys.push_back(entry.key);
  return keys;
}

void Layer::removeAnimationForKey(std::string_view key) {
  const auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e.key == key; });
  if (it == animations_.end()) return;
  // Moved out before the erase, so the list no longer holds the animation by the time it is
  // stopped.
  AttachedAnimation entry = std::move(*it);
  animations_.erase(it);
  stopAnimation(std::move(entry), false);
}

void Layer::removeAllAnimations() {
  std::vector<AttachedAnimation> entries;
  entries.swap(animations_);
  for (auto& entry : entries) stopAnimation(std::move(entry), false);
}

void Layer::stopAnimation(AttachedAnimation entry, bool finished) {
  if (entry.endTimer) entry.endTimer->invalidate();
  if (const auto delegate = entry.animation->delegate()) {
    // Told on the next turn, so a delegate may add or remove animations freely.
    RunLoop::main().async(
        [delegate, animation = entry.animation, finished] { delegate->animationDidStop(*animation, finished); });
  }
}

void Layer::scheduleEnds() {
  for (auto& entry : animations_) scheduleEnd(entry);
  // The sublayers' clocks run from this one, so their ends shift with it.
  for (const auto& sublayer : sublayers_) sublayer->scheduleEnds();
}

void Layer::scheduleEnd(AttachedAnimation& entry) {
  if (entry.endTimer) entry.endTimer->invalidate();
  // The old timer is dropped before the early returns, so an entry that no longer needs a timer is
  // not left with an outdated one.
  entry.endTimer.reset();
  if (!entry.committed || entry.ended) return;
  const double end = convertTimeToLayer(localEnd(*entry.animation), nullptr);
  if (!std::isfinite(end)) return;  // never ends, or its clock is stopped
  std::weak_ptr<Layer> weak = weak_from_this();
  // Used as an identity to find the entry again when the timer fires. A reference to the entry
  // would not do, as the vector moves its elements when it grows or shrinks.
  const Animation* animation = entry.animation.get();
  // An end already in the past gives a delay of 0, not a negative one.
  entry.endTimer = RunLoop::main().scheduleTimer(std::max(0.0, end - systemUptime()), false, [weak, animation](Timer&) {
    if (auto layer = weak.lock()) layer->animationMayHaveEnded(animation);
  });
}

void Layer::animationMayHaveEnded(const Animation* animation) {
  const auto it = std::find_if(animations_.begin(), animations_.end(),
                               [&](const auto& e) { return e.animation.get() == animation; });
  // The animation may have been removed or replaced meanwhile. `animation` is dereferenced only
  // after this check, when the entry found is known to own it.
  if (it == animations_.end()) return;
  it->endTimer.reset();
  // The tolerance absorbs rounding from converting between local time and uptime, which could
  // otherwise set the timer again for a sliver of time. With a local end of 3.0, a local time of
  // 2.4 schedules again and 3.0 completes.
  if (currentLocalTime() < localEnd(*animation) - 1e-9) {
    scheduleEnd(*it);  // the clocks changed since: not yet
    return;
  }
  if (it->animation->isRemovedOnCompletion()) {
    AttachedAnimation entry = std::move(*it);
    animations_.erase(it);
    stopAnimation(std::move(entry), true);
  } else {
    // The entry stays in the list, so its values go on applying, and the flag stops scheduleEnd
    // from setting another timer when a clock changes.
    it->ended = true;
    stopAnimation(*it, true);
  }
}

}  // namespace platform
