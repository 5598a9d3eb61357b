// The timing model: Bézier pacing, local time through begin time, speed and offset, and the
// cycles of repeating and autoreversing animations.
#include "Platform/ui/layers/LayerTiming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/ui/layers/TimingFunction.h"

namespace platform {
namespace {

// The curve's point at parameter t, computed independently of the solver.
Point bezierPoint(Point p1, Point p2, double t) {
  // The curve runs from (0, 0) to (1, 1), so the u³ term of the Bézier formula drops out and the
  // last term is plain t³.
  const double u = 1 - t;
  return {3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t,
          3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t};
}

TEST(TimingFunction, NamedCurvesFollowTheirBezierAtEveryParameter) {
  const struct {
    TimingFunctionName name;
    Point p1, p2;
  } curves[] = {
      {TimingFunctionName::Linear, {0, 0}, {1, 1}},          {TimingFunctionName::EaseIn, {0.42, 0}, {1, 1}},
      {TimingFunctionName::EaseOut, {0, 0}, {0.58, 1}},      {TimingFunctionName::EaseInEaseOut, {0.42, 0}, {0.58, 1}},
      {TimingFunctionName::Default, {0.25, 0.1}, {0.25, 1}},
  };
  for (const auto& curve : curves) {
    const auto function = MediaTimingFunction::functionWithName(curve.name);
    EXPECT_EQ(function.controlPoint1(), curve.p1);
    EXPECT_EQ(function.controlPoint2(), curve.p2);
    // Adding 0.05 twenty times need not land exactly on 1. The loose bound keeps the end point in
    // the samples even if the sum passes 1 slightly, and fmin brings the parameter back to 1.
    for (double t = 0; t <= 1.0001; t += 0.05) {
      const Point expected = bezierPoint(curve.p1, curve.p2, std::fmin(t, 1));
      // valueAt takes x, not t, so it has to find the parameter for x itself. Stepping through t
      // gives matching x and y without solving anything: ease-in at t = 0.5 has x = 0.1575 + 0.375
      // + 0.125 = 0.6575 and y = 0.5, so valueAt(0.6575) must be close to 0.5.
      EXPECT_NEAR(function.valueAt(expected.x), expected.y, 1e-7)
          << "curve " << static_cast<int>(curve.name) << " t " << t;
    }
  }
}

TEST(TimingFunction, OutOfRangeAndNaNTimesAreClamped) {
  const auto easeOut = MediaTimingFunction::functionWithName(TimingFunctionName::EaseOut);
  EXPECT_EQ(easeOut.valueAt(-1), 0);
  // NaN compares false with both ends of the range, so it has to be given a result of its own,
  // which is the start of the curve.
  EXPECT_EQ(easeOut.valueAt(std::nan("")), 0);
  EXPECT_EQ(easeOut.valueAt(2), 1);
  // Ease-out is ahead of linear in the middle; ease-in behind.
  EXPECT_GT(easeOut.valueAt(0.5), 0.5);
  EXPECT_LT(MediaTimingFunction::functionWithName(TimingFunctionName::EaseIn).valueAt(0.5), 0.5);
}

// Local time is (parent - beginTime) * speed + timeOffset. With begin 2, speed 0.5 and offset 1,
// parent 6 gives (6 - 2) * 0.5 + 1 = 3, and the way back gives (3 - 1) / 0.5 + 2 = 6.
TEST(LayerTiming, LocalTimeFollowsBeginTimeSpeedAndOffsetBothWays) {
  const struct {
    MediaTiming timing;
    double parent, local;
  } rows[] = {
      {{}, 5, 5},
      {{.beginTime = 2}, 5, 3},
      {{.beginTime = 2, .speed = 2}, 5, 6},
      {{.beginTime = 2, .speed = 0.5, .timeOffset = 1}, 6, 3},
      {{.speed = 0, .timeOffset = 0.4}, 1000, 0.4},  // a stopped clock shows its offset
  };
  for (const auto& row : rows) {
    EXPECT_DOUBLE_EQ(localTimeFromParent(row.parent, row.timing), row.local);
    const auto back = parentTimeFromLocal(row.local, row.timing);
    // At speed 0 each parent time maps to the same offset, so there is no single parent time to
    // return and the result is empty.
    if (row.timing.speed == 0) {
      EXPECT_FALSE(back.has_value());
    } else {
      // ASSERT leaves the test here, so the dereference below never meets an empty optional.
      ASSERT_TRUE(back.has_value());
      EXPECT_DOUBLE_EQ(*back, row.parent);
    }
  }
}

TEST(LayerTiming, CyclesOfRepeatingAndAutoreversingAnimations) {
  const MediaTiming once{.duration = 1};
  // One cycle is the way there and the way back, 2 s in all, and both halves belong to the same
  // iteration.
  const MediaTiming reversing{.duration = 1, .autoreverses = true};
  const MediaTiming threeTimes{.duration = 2, .repeatCount = 3};
  const MediaTiming twoAndAHalf{.duration = 1, .repeatCount = 2.5};
  const MediaTiming held{.duration = 1, .fillMode = FillMode::Forwards};
  const struct {
    const char* name;
    MediaTiming timing;
    double time;
    // The end is exclusive: at time 1 an animation lasting 1 is already After.
    ActivePhase phase;
    // On the way back the fraction falls again: 1.75 in a reversing cycle gives 2 - 1.75 = 0.25.
    double fraction;
    // Counted from 0 and held at the last cycle run. Time 5.5 over a duration of 2 is 2.75 cycles,
    // so iteration 2 at 0.75; time 6 stays in iteration 2 at fraction 1 and does not open a fourth
    // cycle.
    long iteration;
    // Phase and fraction alone don't decide this: after the end, only the row that fills forwards
    // still shows its value.
    bool shows;
  } rows[] = {
      {"before the start", once, -0.1, ActivePhase::Before, 0, 0, false},
      {"at the start", once, 0, ActivePhase::Active, 0, 0, true},
      {"half way", once, 0.5, ActivePhase::Active, 0.5, 0, true},
      {"at the end it is over", once, 1, ActivePhase::After, 1, 0, false},
      {"held after the end", held, 3, ActivePhase::After, 1, 0, true},
      {"reversing: forward half", reversing, 0.25, ActivePhase::Active, 0.25, 0, true},
      {"reversing: turning point", reversing, 1, ActivePhase::Active, 1, 0, true},
      {"reversing: back half", reversing, 1.75, ActivePhase::Active, 0.25, 0, true},
      {"reversing: ends where it began", reversing, 2, ActivePhase::After, 0, 0, false},
      {"second of three cycles", threeTimes, 3, ActivePhase::Active, 0.5, 1, true},
      {"third of three cycles", threeTimes, 5.5, ActivePhase::Active, 0.75, 2, true},
      {"after three cycles", threeTimes, 6, ActivePhase::After, 1, 2, false},
      {"a fractional count stops part-way", twoAndAHalf, 9, ActivePhase::After, 0.5, 2, false},
  };
  for (const auto& row : rows) {
    const ActiveState state = activeStateAt(row.time, row.timing);
    EXPECT_EQ(state.phase, row.phase) << row.name;
    EXPECT_NEAR(state.fraction, row.fraction, 1e-12) << row.name;
    EXPECT_EQ(state.iteration, row.iteration) << row.name;
    EXPECT_EQ(state.showsValue, row.shows) << row.name;
  }
  EXPECT_EQ(activeDuration(reversing), 2);
  EXPECT_EQ(activeDuration(MediaTiming{.duration = 1, .repeatCount = std::numeric_limits<double>::infinity()}),
            std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace platform
