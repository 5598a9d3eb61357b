/*
 * Checks that each of the three Tap factories yields the matching engine record from convertToC,
 * with fields it was not given left at zero or false. A flat tap carries x alone, a point tap x
 * and y, and a precise tap a character without a position.
 */
#include "Wordloom/Tap.h"

#include <gtest/gtest.h>

namespace wordloom {
namespace {

TEST(Tap, FactoriesAndTheirEngineRecords) {
  auto flat = Tap::tapWithLocation(0.25, 0.003);
  FeUserInput c = flat->convertToC();
  EXPECT_FALSE(c.pos.is2d);
  EXPECT_FLOAT_EQ(c.pos.x, 0.25f);
  EXPECT_EQ(c.pos.y, 0.0f);
  EXPECT_EQ(c.preciseChar, 0);
  EXPECT_FLOAT_EQ(c.spaceWeight, 0.003f);
  EXPECT_EQ(c.modifier.shifted, 0u);

  auto point = Tap::tapWithPoint(platform::Point{0.125, 0.75}, 0.01);
  point->setShifted(true);
  c = point->convertToC();
  EXPECT_TRUE(c.pos.is2d);
  EXPECT_FLOAT_EQ(c.pos.x, 0.125f);
  EXPECT_FLOAT_EQ(c.pos.y, 0.75f);
  EXPECT_EQ(c.preciseChar, 0);
  EXPECT_EQ(c.modifier.shifted, 1u);

  auto precise = Tap::tapWithPreciseCharacter(0x1F600, 0.0001);
  EXPECT_FALSE(precise->is2d());
  EXPECT_EQ(precise->pos1d(), 0);
  EXPECT_EQ(precise->pos2d(), (platform::Point{0, 0}));
  EXPECT_FALSE(precise->shifted());
  c = precise->convertToC();
  EXPECT_FALSE(c.pos.is2d);
  EXPECT_EQ(c.pos.x, 0.0f);
  // This code point does not fit in 16 bits, so a narrower field would change it.
  EXPECT_EQ(c.preciseChar, 0x1F600);
  EXPECT_FLOAT_EQ(c.spaceWeight, 0.0001f);
}

}  // namespace
}  // namespace wordloom
