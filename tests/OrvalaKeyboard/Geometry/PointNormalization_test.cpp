// The conversions between a key area and the engine's unit square, alone and as key maps make them.
#include <gtest/gtest.h>

#include <cmath>

#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Geometry/PointNormalization.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

namespace orvala {
namespace {

using platform::EdgeInsets;
using platform::Point;
using platform::Size;
using Set = KeyboardDisplayCharacterSet;

void expectPoint(Point actual, Point expected, const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
}

TEST(PointNormalizationTest, InsetRectangleBecomesTheUnitSquareAndBack) {
  const Size size{300, 100};
  const EdgeInsets insets{10, 20, 30, 40};  // inset rectangle (20, 10, 240, 60)
  const auto normalize = normalizerForRectWithSize(size, insets);
  const auto denormalize = denormalizerForRectWithSize(size, insets);
  expectPoint(normalize(Point{20, 10}), Point{0, 0}, "top left");
  expectPoint(normalize(Point{260, 70}), Point{1, 1}, "bottom right");
  expectPoint(normalize(Point{140, 40}), Point{0.5, 0.5}, "middle");
  expectPoint(denormalize(Point{0, 0}), Point{20, 10});
  expectPoint(denormalize(Point{1, 1}), Point{260, 70});
  // Nothing is clamped, and points outside come back too.
  expectPoint(normalize(Point{0, 0}), Point{-20.0 / 240, -10.0 / 60}, "outside");
  for (Point p : {Point{0, 0}, Point{-50, 400}, Point{299, 99}, Point{123.25, 45.5}}) {
    expectPoint(denormalize(normalize(p)), p);
  }
  expectPoint(identityPointConversion()(Point{3, -4}), Point{3, -4});
}

TEST(PointNormalizationTest, DegenerateRectanglesGiveNumbersBothWays) {
  // Insets wider than the area: a negative width, used by its size, so the pair stays inverse.
  const Size size{20, 50};
  const EdgeInsets wide{0, 15, 0, 15};  // width -10
  const auto normalize = normalizerForRectWithSize(size, wide);
  const auto denormalize = denormalizerForRectWithSize(size, wide);
  expectPoint(normalize(Point{25, 25}), Point{1, 0.5});
  expectPoint(denormalize(normalize(Point{3, 7})), Point{3, 7});
  // No extent on an axis: the middle, never a division by zero.
  const EdgeInsets flat{25, 0, 25, 0};
  const Point p = normalizerForRectWithSize(size, flat)(Point{4, 60});
  EXPECT_NEAR(p.x, 0.2, 1e-12);
  EXPECT_EQ(p.y, 0.5);
  EXPECT_TRUE(std::isfinite(denormalizerForRectWithSize(size, flat)(Point{0.3, 0.3}).y));
}

class KeyMapNormalizationTest : public testing::LanguagesTest {};

// 2-D: the key area is the grid of cells of 1/L x 1/R, spV / 2 above and below, E beside.
TEST_F(KeyMapNormalizationTest, GridCellsFillTheUnitSquare) {
  std::vector<KeyboardItem> row;
  for (char c : std::string("qwertyuiop"))
    row.push_back(KeyboardItem::glyph(std::string(1, c), std::nullopt, std::nullopt));
  const KeyboardLayoutModel model("en", Set::Letters, KeyboardMode::Mode2d,
                                  KeyboardDef{"grid", {row, row, row}, KeyboardMode::Mode2d});
  const LayoutValueCollection values(KeyboardDisplayDevice::iPhone6, SimpleInterfaceOrientation::Portrait,
                                     KeyboardMode::Mode2d);
  const KeyboardLayoutMap map(model, 375, values);  // E = 2.5, spV = 12, H = 174
  expectPoint(map.normalizer()(Point{0, 0}), Point{-2.5 / 370, -6.0 / 162}, "origin");
  // The first key's left edge lies one padding inside its cell.
  const double left = map.keyItemAtPosition(KeyPosition{0, 0})->frame.origin.x;
  EXPECT_NEAR(map.normalizer()(Point{left, 0}).x, 2.0 / 370, 1e-12);
  // Cell boundaries: half a gap right of each key.
  for (std::int64_t i = 0; i < 10; ++i) {
    const auto frame = map.keyItemAtPosition(KeyPosition{1, i})->frame;
    const double boundary = frame.origin.x + frame.size.width + 2;
    EXPECT_NEAR(map.normalizer()(Point{boundary, 0}).x, (static_cast<double>(i) + 1) / 10, 1e-12);
  }
}

// 1-D: each key's cell is one step wide around its unrounded centre.
TEST_F(KeyMapNormalizationTest, LineMidpointsAreCellBoundaries) {
  std::vector<KeyboardItem> line;
  for (char c : std::string("abcdefg")) line.push_back(KeyboardItem::glyph(std::string(1, c), std::nullopt));
  const KeyboardLayoutModel model("en", Set::Letters, KeyboardMode::Mode1d,
                                  KeyboardDef{"line", {line}, KeyboardMode::Mode1d});
  const LayoutValueCollection values(KeyboardDisplayDevice::iPhone6, SimpleInterfaceOrientation::Portrait,
                                     KeyboardMode::Mode1d);
  const KeyboardLayoutMap map(model, 375, values);  // step 343 / 6, levels 28, 40, 52
  const double step = 343.0 / 6;
  for (int i = 0; i < 6; ++i) {
    const double midway = 16 + step * (i + 0.5);
    EXPECT_NEAR(map.normalizer()(Point{midway, 40}).x, (i + 1) / 7.0, 1e-12) << i;
  }
  // The top edge lies above the first level's cell (28 > 12 / 2): negative, unclamped.
  EXPECT_NEAR(map.normalizer()(Point{16, 0}).y, -22.0 / 36, 1e-12);
  expectPoint(map.normalizer()(Point{16, 28}), Point{0.5 / 7, 1.0 / 6}, "first key");
  expectPoint(map.normalizer()(Point{375 - 16, 52}), Point{6.5 / 7, 5.0 / 6}, "last key's level 2 point");
}

}  // namespace
}  // namespace orvala
