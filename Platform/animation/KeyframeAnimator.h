#pragma once
// A keyframe animator driven by a number rather than by time: a paged screen tells it the
// scroll offset, and each frame animation sets its view's frame for that offset.
//
// A frame animation is bound to one view (held weakly: a view that has gone is skipped) and holds
// keyframes, each an integer time and a frame, kept in time order (a second keyframe at the same
// time replaces the first). At or before the first keyframe's time the view gets the first
// keyframe's frame, at or after the last one's the last frame, and between two neighbouring
// keyframes the frame's origin and size are interpolated linearly in time. An animation without
// keyframes leaves its view alone.
//
// Main thread only (it sets views' frames). The animator owns its animations.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

class View;

struct Keyframe {
  int time = 0;
  Rect frame;
};

// The frame of a time-ordered keyframe list at `time`, as described above; nothing when the
// list is empty.
std::optional<Rect> frameAtTime(const std::vector<Keyframe>& keyframes, int time);

class FrameAnimation {
 public:
  explicit FrameAnimation(const std::shared_ptr<View>& view = nullptr) : view_(view) {}

  std::shared_ptr<View> view() const { return view_.lock(); }
  void setView(const std::shared_ptr<View>& view) { view_ = view; }

  void addKeyframe(Keyframe keyframe);
  void addKeyframe(int time, Rect frame) { addKeyframe(Keyframe{time, frame}); }
  const std::vector<Keyframe>& keyframes() const { return keyframes_; }

  // The frame for `time`, or nothing without keyframes.
  std::optional<Rect> frameAtTime(int time) const { return platform::frameAtTime(keyframes_, time); }
  // Sets the view's frame for `time`.
  void animate(int time) const;

 private:
  std::weak_ptr<View> view_;
  std::vector<Keyframe> keyframes_;
};

class KeyframeAnimator {
 public:
  void addAnimation(std::shared_ptr<FrameAnimation> animation);
  const std::vector<std::shared_ptr<FrameAnimation>>& animations() const { return animations_; }
  // Every animation sets its view's frame for `time`, in the order they were added.
  void animate(int time) const;

 private:
  std::vector<std::shared_ptr<FrameAnimation>> animations_;
};

}  // namespace platform
