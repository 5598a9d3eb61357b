/*
 * Checks the rectangle helpers (edge setters, half-point rounding, distances, insets and rounded
 * corner layers) and the colour helpers that build colours from numbers, text or chance. The
 * setters change their argument in place, while the other geometry helpers return a new value.
 * Colours are read back through RGBAValues so that their components can be compared.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

namespace orvala {
namespace {

// The setters act on one rectangle in turn, so each expected value builds on the step before.
TEST(GeometryHelpers, EdgeSettersMoveOneComponentAndKeepTheSize) {
  Rect r(0, 0, 10, 20);
  // The origin moves and the height stays: 50 - 20 puts y at 30.
  setBottom(r, 50);
  EXPECT_EQ(r, Rect(0, 30, 10, 20));
  setCenterX(r, 5);
  EXPECT_EQ(r, Rect(0, 30, 10, 20));
  setRight(r, 100);
  EXPECT_EQ(r, Rect(90, 30, 10, 20));
  setCenter(r, Point{0, 0});
  EXPECT_EQ(r, Rect(-5, -10, 10, 20));
  // Changing the width keeps the origin, not the centre: x stays at -5 while the centre moves from
  // 0 to -3.
  setWidth(r, 4);
  EXPECT_EQ(r, Rect(-5, -10, 4, 20));

  const Rect q(0, 0, 10, 20);
  EXPECT_EQ(center(q), (Point{5, 10}));
  EXPECT_EQ(bottom(q), 20);
  EXPECT_EQ(right(q), 10);
  EXPECT_EQ(rectWithHeight(q, 3), Rect(0, 0, 10, 3));
  EXPECT_EQ(rectWithOrigin(q, Point{1, 2}), Rect(1, 2, 10, 20));
  // Stored, not standardised.
  EXPECT_EQ(width(Rect(5, 5, -3, 2)), -3);
}

// Values go to the nearest half, with ties away from zero: 1.25 doubled is 2.5, which rounds to 3
// and halves to 1.5, and -1.25 mirrors it to -1.5.
TEST(GeometryHelpers, HalfPointRounding) {
  const std::vector<std::pair<Float, Float>> cases = {{1.25, 1.5}, {1.24, 1.0},    {0.75, 1.0},    {-1.25, -1.5},
                                                      {1.75, 2.0}, {53.333, 53.5}, {46.875, 47.0}, {0, 0}};
  for (const auto& [in, out] : cases) EXPECT_EQ(CGFloatIntegral(in), out) << in;
  // Each component is rounded by itself, the size included: the width 10.74 doubles to 21.48,
  // rounds to 21 and becomes 10.5, whatever happened to x.
  EXPECT_EQ(CGRectRetinaIntegral(Rect(0.2, 1.3, 10.74, 0.76)), Rect(0, 1.5, 10.5, 1.0));
}

TEST(GeometryHelpers, DistanceToRectangle) {
  const Rect r(0, 0, 10, 10);
  EXPECT_EQ(distanceBetween(r, Point{5, 5}), 0);
  // The nearest point is the corner (10, 10), so the offsets 3 and 4 give 5.
  EXPECT_EQ(distanceBetween(r, Point{13, 14}), 5);
  EXPECT_EQ(distanceBetween(r, Point{5, -2}), 2);
  EXPECT_EQ(distanceBetween(r, Point{10, 5}), 0);  // on the far edge: outside, but nearest point is itself
  EXPECT_EQ(distanceBetween(Point{0, 0}, Point{3, 4}), 5);
}

// Insets are given as top, left, bottom, right. With {1, 2, 3, 4} on a 10 by 10 square, the origin
// becomes (2, 1), the width 10 - 2 - 4 = 4 and the height 10 - 1 - 3 = 6.
TEST(GeometryHelpers, InsetsApplyToTheStandardisedRectangle) {
  EXPECT_EQ(rectByApplyingInsets(EdgeInsets{1, 2, 3, 4}, Rect(0, 0, 10, 10)), Rect(2, 1, 4, 6));
  EXPECT_EQ(rectByApplyingInsets(EdgeInsets{1, 2, 3, 4}, Rect(10, 10, -10, -10)), Rect(2, 1, 4, 6));
  EXPECT_EQ(rectByApplyingInsets(EdgeInsets{-1, -1, -1, -1}, Rect(0, 0, 1, 1)), Rect(-1, -1, 3, 3));
  // Insets wider than the rectangle are not clamped: 10 - 6 - 6 leaves a width of -2.
  EXPECT_EQ(rectByApplyingInsets(EdgeInsets{0, 6, 0, 6}, Rect(0, 0, 10, 10)), Rect(6, 0, -2, 10));
}

TEST(ColorHelpers, HexColour) {
  EXPECT_EQ(RGBAValues(colorWithHex(0xFF8000)), (platform::RGBA{1.0, 128.0 / 255, 0.0, 1.0}));
  EXPECT_EQ(RGBAValues(colorWithHex(0x7F0000FF, 0.5)), (platform::RGBA{0.0, 0.0, 1.0, 0.5}));  // high bits ignored
  EXPECT_EQ(RGBAValues(Color::fromRGBA(0.1, 0.2, 0.3, 0.4)), (platform::RGBA{0.1, 0.2, 0.3, 0.4}));
}

// Surrounding blanks are dropped and a "#" or "0x" prefix is optional. The part after the first
// colon is the alpha, which falls back to 1 when it is not a number, and anything after a second
// colon is ignored. Absent text gives green, unlike empty text, which gives black.
TEST(ColorHelpers, HexStringParsing) {
  struct Case {
    std::optional<std::string> text;
    platform::RGBA expected;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {0, 1, 0, 1}},
      {"#FF8000", {1, 128.0 / 255, 0, 1}},
      {"  ff8000\n", {1, 128.0 / 255, 0, 1}},
      {"#0000ff:0.5", {0, 0, 1, 0.5}},
      {"0x00FF00:.25:ignored", {0, 1, 0, 0.25}},
      {"0000ff:nonsense", {0, 0, 1, 1}},
      {"", {0, 0, 0, 1}},  // text without digits reads as 0
      {"zz", {0, 0, 0, 1}},
      {"12G", {0, 0, 18.0 / 255, 1}},  // digits up to the first non-hexadecimal character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    std::optional<std::string_view> view;
    // The view only points into c.text, which stays alive because `cases` outlives the loop.
    if (c.text) view = *c.text;
    const auto rgba = RGBAValues(colorWithHexString(view));
    EXPECT_DOUBLE_EQ(rgba.red, c.expected.red);
    EXPECT_DOUBLE_EQ(rgba.green, c.expected.green);
    EXPECT_DOUBLE_EQ(rgba.blue, c.expected.blue);
    EXPECT_FLOAT_EQ(static_cast<float>(rgba.alpha), static_cast<float>(c.expected.alpha));
  }
}

TEST(ColorHelpers, RandomColourStaysInItsRanges) {
  // The colour differs on each pass, so the test checks bounds that must hold for whatever is
  // drawn, repeated to cover more of the range.
  for (int i = 0; i < 50; ++i) {
    const auto rgba = RGBAValues(randomColor());
    EXPECT_EQ(rgba.alpha, 1.0);
    // Brightness at least 0.5 means the largest component is at least 0.5.
    EXPECT_GE(std::max({rgba.red, rgba.green, rgba.blue}), 0.5);
    EXPECT_LE(std::max({rgba.red, rgba.green, rgba.blue}), 1.0);
    // Saturation at least 0.5 means the smallest is at most half the largest.
    EXPECT_LE(std::min({rgba.red, rgba.green, rgba.blue}), std::max({rgba.red, rgba.green, rgba.blue}) * 0.5 + 1e-9);
  }
}

}  // namespace
}  // namespace orvala

namespace orvala {
namespace {

TEST(GeometryHelpers, ShapeLayerRoundsOnlyTheGivenCorners) {
  const platform::Rect button(3, 180, 43.5, 38);
  auto layer = shapeLayerByRoundingCorners(platform::RectCornerTopLeft | platform::RectCornerBottomLeft, button, 4);
  // The frame keeps the button's place in its parent, while the path below is in the layer's own
  // coordinates and so starts at (0, 0). Using the button's origin in both would shift the shape
  // twice.
  EXPECT_EQ(layer->frame(), button);
  ASSERT_TRUE(layer->path());
  EXPECT_EQ(*layer->path(), platform::Path::roundedRect(platform::Rect(0, 0, 43.5, 38),
                                                        platform::RectCornerTopLeft | platform::RectCornerBottomLeft,
                                                        platform::Size{4, 4}));
  // Shows that path equality takes the corners into account, without which the comparison above
  // would prove little.
  EXPECT_NE(*layer->path(), platform::Path::rect(platform::Rect(0, 0, 43.5, 38)));
}

}  // namespace
}  // namespace orvala
