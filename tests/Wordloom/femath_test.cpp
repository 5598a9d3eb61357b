// Numeric helpers: tap distances, the normal density, the memoised logarithm and 8-bit fixed point.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Wordloom/disambigtools/src/femath.h"

// The squared distance divides the vertical difference by the aspect ratio before squaring. With a
// ratio of 2 the 0.4 becomes 0.2 and adds 0.04, and with 0.5 it becomes 0.8 and adds 0.64. If
// either position has false as its first field, y is ignored, so the 0.9 of p1d adds nothing.
TEST(PositionDistance, ScalesVerticalDifferenceByWidthOverHeight) {
  const FePosition origin2d = {true, 0.0f, 0.0f};
  const FePosition p2d = {true, 0.3f, 0.4f};
  const FePosition p1d = {false, 0.3f, 0.9f};
  const struct {
    FePosition a, b;
    float aspectRatio;
    float expected;
  } cases[] = {
      {origin2d, p2d, 1.0f, 0.25f},
      {origin2d, p2d, 2.0f, 0.09f + 0.04f},  // a keyboard twice as wide as high
      {origin2d, p2d, 0.5f, 0.09f + 0.64f},
      {origin2d, p1d, 1.0f, 0.09f},  // mixed modes: x only
      {p1d, origin2d, 3.0f, 0.09f},
      {{false, 0.1f, 0.0f}, {false, 0.6f, 0.7f}, 1.0f, 0.25f},
      {p2d, p2d, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(fePositionDistSq(c.a, c.b, c.aspectRatio), c.expected, 1e-6);
  }
}

// The result is floored, not rounded: 0.999 * 255 = 254.745 gives 254 and 0.5 * 255 = 127.5 gives
// 127. NaN and the infinities need their own handling, because converting them to an integer is
// undefined in C++.
TEST(FixedPoint, ClampsAndFloors) {
  const struct {
    float x;
    uint8_t b;
  } cases[] = {
      {1.0f, 255},
      {0.999f, 254},
      {-0.2f, 0},
      {0.0f, 0},
      {0.5f, 127},
      {7.0f, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 255},
      {-std::numeric_limits<float>::infinity(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(feFloatToFixed8(c.x), c.b) << c.x;
  }
  EXPECT_FLOAT_EQ(feFixed8ToFloat(255), 1.0f);
  EXPECT_FLOAT_EQ(feFixed8ToFloat(0), 0.0f);
  EXPECT_NEAR(feFixed8ToFloat(51), 0.2f, 1e-6);
}

TEST(NormalDensity, MatchesTheFormula) {
  EXPECT_NEAR(evaluateNormal(0.0f, 1.0f), 0.3989422804f, 1e-6);
  EXPECT_NEAR(evaluateNormal(1.0f, 0.5f), 0.3989422804f / 0.5f * std::exp(-2.0f), 1e-6);
  EXPECT_NEAR(evaluateNormal(-1.0f, 0.5f), evaluateNormal(1.0f, 0.5f), 1e-7);
}

TEST(NormalDensityDeathTest, NonPositiveDeviationIsFatal) { EXPECT_DEATH(evaluateNormal(0.0f, 0.0f), "stddev > 0"); }

TEST(CachedLog, AnswersTheLogarithmForRepeatedAndChangingArguments) {
  // The order covers a repeated argument, a changed one, and a return to 2 after other values have
  // come between.
  for (float x : {2.0f, 2.0f, 0.5f, 0.5f, 10.0f, 2.0f}) {
    EXPECT_FLOAT_EQ(cachedLog(x), std::log(x)) << x;
  }
}
