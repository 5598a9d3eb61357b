// Animations applied to layer values: key paths, groups on one clock, cumulative turns.
#include "Platform/ui/layers/Animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Platform/ui/layers/Layer.h"

namespace platform {
namespace {

// Sets position and bounds alone; the other values keep the defaults of LayerValues. The 40 × 50
// size differs from the sizes the tests write, so a write to the bounds shows.
LayerValues valuesAt(Point position) {
  LayerValues values;
  values.position = position;
  values.bounds = Rect(0, 0, 40, 50);
  return values;
}

// A key path can name a whole value, one coordinate of it, or a part such as scale that isn't
// stored by itself but has to be read out of the matrix and put back.
TEST(Animation, KeyPathsReadAndWriteTheirPartOfTheValues) {
  LayerValues values = valuesAt({10, 20});
  // The rotation comes first and the translation after it, so tx and ty hold exactly 3 and 4. In
  // the other order the rotation would turn the offset as well.
  values.transform = AffineTransform::rotation(0.5).concat(AffineTransform::translation(3, 4));
  ASSERT_TRUE(setValueForKeyPath(values, "transform.scale", AnimationValue(Float{2})));
  // The scale changed; the rotation and translation stayed.
  EXPECT_NEAR(std::get<Float>(*valueForKeyPath(values, "transform.rotation.z")), 0.5, 1e-12);
  // The write went to "transform.scale", without an axis. Reading 2 from the y axis shows that it
  // scales both.
  EXPECT_NEAR(std::get<Float>(*valueForKeyPath(values, "transform.scale.y")), 2, 1e-12);
  EXPECT_NEAR(values.transform.tx, 3, 1e-12);
  // One coordinate changes and its neighbour stays: {10, 20} becomes {10, 7}.
  EXPECT_TRUE(setValueForKeyPath(values, "position.y", AnimationValue(Float{7})));
  EXPECT_EQ(values.position, (Point{10, 7}));
  EXPECT_TRUE(setValueForKeyPath(values, "bounds.size", AnimationValue(Size{1, 2})));
  EXPECT_EQ(values.bounds, Rect(0, 0, 1, 2));

  // This snapshot is the reference for the two refused writes below: a write that returns false
  // must leave the values exactly as they were.
  const LayerValues before = values;
  EXPECT_FALSE(setValueForKeyPath(values, "position", AnimationValue(Float{1})));  // wrong type
  EXPECT_FALSE(setValueForKeyPath(values, "frame", AnimationValue(Rect())));       // unknown
  EXPECT_EQ(values, before);
  // An unknown key path makes the animation invalid before any value is set.
  EXPECT_FALSE(BasicAnimation::animationWithKeyPath("frame")->isValid());
  // Here the key path is known, but opacity takes a Float, so a Point as the end value makes the
  // animation invalid.
  auto wrong = BasicAnimation::animationWithKeyPath("opacity");
  wrong->setToValue(Point{1, 1});
  EXPECT_FALSE(wrong->isValid());
}

// The morph of a key: a group of 1 s that autoreverses, scale then position, shown at a chosen
// time (a stopped clock's offset).
TEST(Animation, AGroupScrubbedShowsTheEasedScaleAndPositionForEachTimingFunction) {
  const TimingFunctionName names[] = {TimingFunctionName::Linear, TimingFunctionName::EaseIn,
                                      TimingFunctionName::EaseOut, TimingFunctionName::EaseInEaseOut};
  for (TimingFunctionName name : names) {
    auto scale = BasicAnimation::animationWithKeyPath("transform.scale");
    scale->setFromValue(Float{1});
    scale->setToValue(Float{1.5});
    auto position = BasicAnimation::animationWithKeyPath("position");
    position->setFromValue(Point{10, 20});
    position->setToValue(Point{110, 60});
    // Neither child has a duration or a timing function, so both run on the group's 1 s and its
    // easing. A child with an easing of its own would be eased twice and miss the expected values.
    auto group = AnimationGroup::animation();
    group->setAnimations({scale, position});
    group->setDuration(1.0);
    // The way back begins at 1 s. The times below stop there, so they cover the forward half and
    // the turning point, where the end values show.
    group->setAutoreverses(true);
    group->setTimingFunction(MediaTimingFunction::functionWithName(name));
    ASSERT_TRUE(group->isValid());

    const auto function = MediaTimingFunction::functionWithName(name);
    for (double progress : {0.0, 0.1, 0.35, 0.5, 0.8, 1.0}) {
      // Fresh values for each time keep the result of one apply from becoming the base of the
      // next.
      LayerValues values = valuesAt({0, 0});
      // The first argument is a time in seconds; with a duration of 1 it equals the fraction done.
      group->apply(progress, kDefaultAnimationDuration, values);
      const double eased = function.valueAt(progress);
      // The expected value comes from the timing function itself. With Linear at 0.35 the position
      // is {45, 34} and the scale 1.175.
      EXPECT_NEAR(values.position.x, 10 + 100 * eased, 1e-9) << static_cast<int>(name) << " at " << progress;
      EXPECT_NEAR(values.position.y, 20 + 40 * eased, 1e-9);
      EXPECT_NEAR(values.transform.a, 1 + 0.5 * eased, 1e-9);
      EXPECT_NEAR(values.transform.d, 1 + 0.5 * eased, 1e-9);
    }
  }
}

TEST(Animation, AnAnimationWithoutValuesGoesFromAndToTheValueBelow) {
  // The end value is left unset, so it is taken from the opacity that the values hold when the
  // animation is applied.
  auto fade = BasicAnimation::animationWithKeyPath("opacity");
  fade->setFromValue(Float{0});
  fade->setDuration(2);
  LayerValues values;
  values.opacity = 0.8;
  fade->apply(1, kDefaultAnimationDuration, values);
  EXPECT_NEAR(values.opacity, 0.4, 1e-12);  // half way from 0 to the model's 0.8

  // Outside its time it shows nothing (the model value stays).
  LayerValues after;
  after.opacity = 0.8;
  // 2.5 s is past the 2 s duration. The comparison is exact because the value must be untouched,
  // not merely close.
  fade->apply(2.5, kDefaultAnimationDuration, after);
  EXPECT_EQ(after.opacity, 0.8);
}

TEST(Animation, ACumulativeTurnKeepsTurningAcrossRepeats) {
  // With no start value the turn begins at the angle already in the values, which is 0 for a
  // default transform.
  auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
  spin->setToValue(Float{2 * std::numbers::pi});
  spin->setDuration(1);
  // At 1 s per turn, 200 repeats keep the latest time checked, 7.5 s, well inside the active time.
  spin->setRepeatCount(200);
  // Each repeat adds to the end of the one before, so at 7.5 s the angle is seven turns and a
  // half, or 15π.
  spin->setCumulative(true);
  for (double time : {0.25, 1.25, 7.5}) {
    LayerValues values;
    spin->apply(time, kDefaultAnimationDuration, values);
    const double angle = 2 * std::numbers::pi * time;
    // The transform shows the angle modulo a full turn.
    EXPECT_NEAR(values.transform.a, std::cos(angle), 1e-9) << time;
    // The sine goes into b, which fixes the direction of the turn: after a quarter turn a is 0 and
    // b is 1.
    EXPECT_NEAR(values.transform.b, std::sin(angle), 1e-9) << time;
  }
}

TEST(Animation, AZeroDurationMeansTheDefaultAloneAndTheGroupsInAGroup) {
  auto move = BasicAnimation::animationWithKeyPath("position.x");
  move->setFromValue(Float{0});
  move->setToValue(Float{100});
  LayerValues alone;
  move->apply(0.125, kDefaultAnimationDuration, alone);
  EXPECT_NEAR(alone.position.x, 50, 1e-9);  // half of 0.25 s

  auto group = AnimationGroup::animation();
  group->setAnimations({move});
  group->setDuration(2);
  LayerValues inGroup;
  // The same child, still without a duration, now follows the group. On the default 0.25 s it
  // would be long over at 1.0 s and x would not be 50.
  group->apply(1.0, kDefaultAnimationDuration, inGroup);
  EXPECT_NEAR(inGroup.position.x, 50, 1e-9);  // half of the group's 2 s
}

TEST(Animation, ACopyOfAGroupIsDeep) {
  auto move = BasicAnimation::animationWithKeyPath("position.x");
  move->setToValue(Float{100});
  auto group = AnimationGroup::animation();
  group->setAnimations({move});
  auto copy = std::static_pointer_cast<AnimationGroup>(group->copy());
  // Changed after the copy was made: a copy that shared its children would now read 5 and not 100.
  move->setToValue(Float{5});
  EXPECT_EQ(std::get<Float>(*std::static_pointer_cast<BasicAnimation>(copy->animations()[0])->toValue()), 100);
  // A group collects its key paths from its children.
  EXPECT_EQ(copy->keyPaths(), std::vector<std::string>{"position.x"});
}

}  // namespace
}  // namespace platform
