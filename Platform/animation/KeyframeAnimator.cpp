/*
 * Moves views by interpolating their frames linearly between keyframes, with the animator passing
 * one time value to its animations in the order they were added. Insertion keeps keyframes sorted
 * with distinct times, which the lookup depends on. Times outside the range hold the first or last
 * frame.
 */
#include "Platform/animation/KeyframeAnimator.h"

#include <algorithm>

#include "Platform/ui/views/View.h"

namespace platform {

std::optional<Rect> frameAtTime(const std::vector<Keyframe>& keyframes, int time) {
  if (keyframes.empty()) return std::nullopt;
  if (time <= keyframes.front().time) return keyframes.front().frame;
  if (time >= keyframes.back().time) return keyframes.back().frame;
  const auto after =
      std::upper_bound(keyframes.begin(), keyframes.end(), time, [](int t, const Keyframe& k) { return t < k.time; });
  const Keyframe& from = *(after - 1);
  const Keyframe& to = *after;
  // The early returns leave a time strictly inside the range, so both neighbours exist and the
  // divisor is positive. Keys at 0 and 10 with time 4 give 0.4, taking x from 20 to 40 on its way
  // to 70.
  const Float progress = Float(time - from.time) / Float(to.time - from.time);
  const auto mix = [progress](Float a, Float b) { return a + (b - a) * progress; };
  return Rect(mix(from.frame.origin.x, to.frame.origin.x), mix(from.frame.origin.y, to.frame.origin.y),
              mix(from.frame.size.width, to.frame.size.width), mix(from.frame.size.height, to.frame.size.height));
}

void FrameAnimation::addKeyframe(Keyframe keyframe) {
  const auto at = std::lower_bound(keyframes_.begin(), keyframes_.end(), keyframe.time,
                                   [](const Keyframe& k, int t) { return k.time < t; });
  if (at != keyframes_.end() && at->time == keyframe.time) {
    *at = keyframe;
  } else {
    keyframes_.insert(at, keyframe);
  }
}

void FrameAnimation::animate(int time) const {
  const auto target = view();
  if (!target) return;
  if (const auto frame = frameAtTime(time)) target->setFrame(*frame);
}

void KeyframeAnimator::addAnimation(std::shared_ptr<FrameAnimation> animation) {
  if (animation) animations_.push_back(std::move(animation));
}

void KeyframeAnimator::animate(int time) const {
  for (const auto& animation : animations_) animation->animate(time);
}

}  // namespace platform
