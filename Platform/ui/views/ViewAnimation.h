#pragma once
// View animations: changes made inside an animation block move at once in the model and are
// shown moving from the old value to the new one along the block's curve.
//
// Main thread only. Inside `animations`, every change of a view's animatable values (its layer's
// position, bounds, opacity, transform, background colour, corner radius and border width, so
// frame, center, alpha and the others that set them) is recorded; when the block returns, each
// changed value of each layer gets a basic animation under its key path ("position", ...), which
// replaces an animation already running there (that one finishes with false). Values that are
// not a layer's (a scroll view's content inset, a progress) change at once, unanimated.
//
// The completion is called once, on the main queue: with true when every animation of the block
// ran to its end, with false when one was removed or replaced first; with true on the next turn
// when the block changed nothing animatable. A delay starts the animations that much later (the
// old value shows until then). Options: the curve (two bits at bit 16) and
// BeginFromCurrentState (start from what is shown now rather than from the old model value; a
// value set in the block is then animated whenever what is shown differs from it, also when its
// model value was already the target, so that a fade under way goes on from where it stands).

#include <cstdint>
#include <functional>

namespace platform {

using ViewAnimationOptions = std::uint64_t;

inline constexpr ViewAnimationOptions ViewAnimationOptionAllowUserInteraction = 1 << 1;
inline constexpr ViewAnimationOptions ViewAnimationOptionBeginFromCurrentState = 1 << 2;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseInOut = 0;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveLinear = 3 << 16;

class Layer;
struct LayerValues;

class ViewAnimation {
 public:
  using Animations = std::function<void()>;
  using Completion = std::function<void(bool finished)>;

  static void animateWithDuration(double duration, double delay, ViewAnimationOptions options,
                                  const Animations& animations, Completion completion = nullptr);
  static void animateWithDuration(double duration, const Animations& animations, Completion completion = nullptr) {
    animateWithDuration(duration, 0, ViewAnimationOptionCurveEaseInOut, animations, std::move(completion));
  }
  // Runs `changes` with no animation, even inside an animation block.
  static void performWithoutAnimation(const Animations& changes);

 private:
  friend class Layer;
  // Called by a view's layer before its model value under `keyPath` is set.
  static void layerWillChange(Layer& layer, const char* keyPath);
};

}  // namespace platform
