/*
 * Checks the path from keyframes to view frames: a FrameAnimation turns a time into a frame, and a
 * KeyframeAnimator gives that frame to the view the animation is bound to. The first test works
 * without views; the second checks what reaches them, including when a view is gone or an
 * animation has no keyframes.
 */
#include "Platform/animation/KeyframeAnimator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Platform/ui/views/View.h"

namespace platform {
namespace {

TEST(KeyframeAnimator, FramesClampAtBothEndsAndInterpolateLinearlyBetween) {
  FrameAnimation animation;
  // Added out of order: kept in time order.
  animation.addKeyframe(750, Rect(0, 400, 375, 200));
  animation.addKeyframe(375, Rect(0, 600, 375, 200));
  animation.addKeyframe(1125, Rect(380, 400, 375, 100));
  struct Case {
    int time;
    Rect frame;
  };
  // Times outside the keyframes take the nearest end. At 450, 75 of 375 has passed, or 0.2, so y
  // is 600 - 0.2 * 200 = 560. At 825 the same share gives x = 0.2 * 380 = 76 and height 200 - 20 =
  // 180.
  for (const Case& c : std::vector<Case>{{-50, Rect(0, 600, 375, 200)},
                                         {375, Rect(0, 600, 375, 200)},
                                         {375 + 75, Rect(0, 560, 375, 200)},
                                         {750, Rect(0, 400, 375, 200)},
                                         {750 + 375 / 5, Rect(76, 400, 375, 180)},
                                         {1125, Rect(380, 400, 375, 100)},
                                         {5000, Rect(380, 400, 375, 100)}}) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(animation.frameAtTime(c.time), c.frame);
  }
  // A second keyframe at a time replaces the first.
  animation.addKeyframe(750, Rect(0, 0, 10, 10));
  EXPECT_EQ(animation.keyframes().size(), 3u);
  EXPECT_EQ(animation.frameAtTime(750), Rect(0, 0, 10, 10));
  // With no keyframes there is nothing to clamp to, so no frame comes back.
  EXPECT_FALSE(FrameAnimation().frameAtTime(0));
}

TEST(KeyframeAnimator, AnimatingSetsEveryBoundViewAndSkipsGoneOnes) {
  auto kept = std::make_shared<View>(Rect(1, 2, 3, 4));
  auto gone = std::make_shared<View>(Rect(0, 0, 5, 5));
  auto untouched = std::make_shared<View>(Rect(9, 9, 9, 9));
  KeyframeAnimator animator;
  auto first = std::make_shared<FrameAnimation>(kept);
  first->addKeyframe(0, Rect(0, 100, 50, 50));
  first->addKeyframe(100, Rect(0, 0, 50, 50));
  auto second = std::make_shared<FrameAnimation>(gone);
  second->addKeyframe(0, Rect(0, 0, 1, 1));
  animator.addAnimation(first);
  animator.addAnimation(second);
  animator.addAnimation(std::make_shared<FrameAnimation>(untouched));  // no keyframes
  animator.addAnimation(nullptr);
  // The null animation is dropped, while the one without keyframes is counted.
  EXPECT_EQ(animator.animations().size(), 3u);
  // Destroys the view while its animation is still registered, so animate() must cope with a
  // binding that leads nowhere.
  gone.reset();
  animator.animate(25);
  // A quarter of the way from y 100 to 0 is 75; the view's own starting frame plays no part.
  EXPECT_EQ(kept->frame(), Rect(0, 75, 50, 50));
  EXPECT_EQ(untouched->frame(), Rect(9, 9, 9, 9));
}

}  // namespace
}  // namespace platform
