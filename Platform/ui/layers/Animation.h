#pragma once
// Animations of a layer's values: a basic animation of one key path from one value to another,
// and a group that runs several on one clock. They are values that a layer copies when one is
// added (Layer::addAnimation); nothing here reads a clock. A layer evaluates its animations at
// its local time to give its presentation values (see LayerTiming.h for the time model).
//
// Key paths, and the type of their from/to values:
//   "position" (Point), "position.x", "position.y" (Float), "bounds" (Rect), "bounds.size"
//   (Size), "bounds.origin" (Point), "anchorPoint" (Point), "opacity", "cornerRadius",
//   "borderWidth", "shadowOpacity", "shadowRadius" (Float), "backgroundColor", "borderColor",
//   "shadowColor" (Color), "transform" (AffineTransform), and the parts of the transform
//   "transform.scale", "transform.scale.x", "transform.scale.y", "transform.rotation.z" (also
//   "transform.rotation"), "transform.translation.x", "transform.translation.y" (Float). A part
//   of the transform replaces that part and keeps the others (the transform is read as scale,
//   then rotation, then translation).
// A value of the wrong type for its key path, or an unknown key path, animates nothing (the
// layer logs it when the animation is added).
//
// Durations: an animation with duration 0 lasts the platform's default of 0.25 s; inside a group
// it lasts as long as the group. A group's members see the group's time after its timing function.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/layers/LayerTiming.h"
#include "Platform/ui/layers/TimingFunction.h"
#include "Platform/ui/layout/AffineTransform.h"
#include "Platform/ui/layout/Geometry.h"

namespace platform {

struct LayerValues;
class Animation;

using AnimationValue = std::variant<Float, Point, Size, Rect, Color, AffineTransform>;

inline constexpr double kDefaultAnimationDuration = 0.25;

// Told when an animation added to a layer starts and stops. `finished` is true when it ran to
// its end, false when it was removed or replaced first.
class AnimationDelegate {
 public:
  virtual ~AnimationDelegate() = default;
  virtual void animationDidStart(const Animation&) {}
  virtual void animationDidStop(const Animation&, bool finished) = 0;
};

class Animation {
 public:
  virtual ~Animation() = default;

  const MediaTiming& timing() const { return timing_; }
  void setBeginTime(double time) { timing_.beginTime = time; }
  void setDuration(double duration) { timing_.duration = duration; }
  void setSpeed(double speed) { timing_.speed = speed; }
  void setTimeOffset(double offset) { timing_.timeOffset = offset; }
  void setRepeatCount(double count) { timing_.repeatCount = count; }
  void setAutoreverses(bool autoreverses) { timing_.autoreverses = autoreverses; }
  void setFillMode(FillMode mode) { timing_.fillMode = mode; }

  const MediaTimingFunction& timingFunction() const { return timingFunction_; }
  void setTimingFunction(const MediaTimingFunction& function) { timingFunction_ = function; }

  // Removed from its layer once it has ended (the default); otherwise it stays and shows its
  // fill mode's value.
  bool isRemovedOnCompletion() const { return removedOnCompletion_; }
  void setRemovedOnCompletion(bool removed) { removedOnCompletion_ = removed; }

  // Held strongly, as the platform does, so a delegate made only for the animation lives.
  const std::shared_ptr<AnimationDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<AnimationDelegate> delegate) { delegate_ = std::move(delegate); }

  virtual std::shared_ptr<Animation> copy() const = 0;

  // The key paths it changes, and whether all of them are known with values of the right type.
  virtual std::vector<std::string> keyPaths() const = 0;
  virtual bool isValid() const = 0;

  // The animation's timing with a zero duration replaced by `defaultDuration`.
  MediaTiming effectiveTiming(double defaultDuration) const;

  // Applies the animation at `parentTime` (the layer's local time, or the group's time for a
  // member) onto `values`, which hold the values below it (the model, then earlier animations).
  // A group's members hold their first and last values outside their own time, within the group's.
  void apply(double parentTime, double defaultDuration, LayerValues& values, bool insideGroup = false) const;

 protected:
  // Applies the value at eased fraction `progress` of cycle `iteration`.
  virtual void applyProgress(double progress, long iteration, double duration, LayerValues& values) const = 0;

 private:
  MediaTiming timing_;
  MediaTimingFunction timingFunction_;
  bool removedOnCompletion_ = true;
  std::shared_ptr<AnimationDelegate> delegate_;
};

// An animation of one key path from `fromValue` to `toValue`. Without a from-value it starts from
// the value below it; without a to-value it goes to the value below it (the model value).
class BasicAnimation final : public Animation {
 public:
  static std::shared_ptr<BasicAnimation> animationWithKeyPath(std::string keyPath);

  const std::string& keyPath() const { return keyPath_; }
  const std::optional<AnimationValue>& fromValue() const { return fromValue_; }
  void setFromValue(std::optional<AnimationValue> value) { fromValue_ = std::move(value); }
  const std::optional<AnimationValue>& toValue() const { return toValue_; }
  void setToValue(std::optional<AnimationValue> value) { toValue_ = std::move(value); }
  // Each completed cycle adds the whole change once more (a turning wheel keeps turning).
  bool isCumulative() const { return cumulative_; }
  void setCumulative(bool cumulative) { cumulative_ = cumulative; }

  std::shared_ptr<Animation> copy() const override;
  std::vector<std::string> keyPaths() const override { return {keyPath_}; }
  bool isValid() const override;

 protected:
  void applyProgress(double progress, long iteration, double duration, LayerValues& values) const override;

 private:
  explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}

  std::string keyPath_;
  std::optional<AnimationValue> fromValue_;
  std::optional<AnimationValue> toValue_;
  bool cumulative_ = false;
};

// Members run on the group's clock, in order (a later member of one key path wins).
class AnimationGroup final : public Animation {
 public:
  static std::shared_ptr<AnimationGroup> animation() { return std::shared_ptr<AnimationGroup>(new AnimationGroup()); }

  const std::vector<std::shared_ptr<Animation>>& animations() const { return animations_; }
  void setAnimations(std::vector<std::shared_ptr<Animation>> animations) { animations_ = std::move(animations); }

  std::shared_ptr<Animation> copy() const override;
  std::vector<std::string> keyPaths() const override;
  bool isValid() const override;

 protected:
  void applyProgress(double progress, long iteration, double duration, LayerValues& values) const override;

 private:
  AnimationGroup() = default;
  std::vector<std::shared_ptr<Animation>> animations_;
};

// The value of `keyPath` in `values`; nothing for an unknown key path.
std::optional<AnimationValue> valueForKeyPath(const LayerValues& values, const std::string& keyPath);
// Sets `keyPath` in `values`; false (nothing changed) for an unknown key path or a wrong type.
bool setValueForKeyPath(LayerValues& values, const std::string& keyPath, const AnimationValue& value);
// `from` + (`to` - `from`) × t, component by component; nothing when the types differ.
std::optional<AnimationValue> interpolate(const AnimationValue& from, const AnimationValue& to, double t);

}  // namespace platform
