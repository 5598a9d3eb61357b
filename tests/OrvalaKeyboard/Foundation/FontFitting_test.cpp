/*
 * Checks font measurement and fontSizeForTextWithSize, which steps down from a start size in whole
 * points until a row of `count` letters W fits the box width, and goes no lower than 11. The
 * expected sizes follow from the advance widths of the installed DejaVu Sans faces, so the first
 * test confirms those metrics.
 */
#include "OrvalaKeyboard/Foundation/FontFitting.h"

#include <gtest/gtest.h>

#include "Platform/ui/text/Font.h"

namespace orvala {
namespace {

// DejaVu Sans: "W" advances 2025 of 2048 units per em; in the bold face 2259.
constexpr double kWidthOfW = 2025.0 / 2048.0;

TEST(FontFitting, MeasuresTheRealFont) {
  const auto font = platform::Font::withName("DejaVuSans", 20);
  ASSERT_TRUE(font) << "DejaVu Sans is not installed (fonts-dejavu-core)";
  EXPECT_DOUBLE_EQ(font->widthOfText("WWWWW"), 5 * 20 * kWidthOfW);
  EXPECT_DOUBLE_EQ(font->lineHeight(), 20 * 2384.0 / 2048.0);
  EXPECT_LT(font->widthOfText("iiiii"), font->widthOfText("WWWWW"));
  EXPECT_FALSE(platform::Font::withName("NoSuchFont", 20));
}

// The boxes are far lower than a line of text, so only the width decides. Five W's in the regular
// face take about 103.8 at 21 points and 98.9 at 20, so a width of 100 gives 20. In bold they take
// about 104.8 at 19 and 99.3 at 18, which gives 18.
TEST(FontFitting, LargestSizeThatFits) {
  struct Case {
    const char* name;
    platform::Size box;
    std::int64_t count;
    const char* font;
    double start;
    double expected;
  };
  // About 98.88. As a box width it tests the boundary itself: equality must pass, while 0.001 less
  // sends the search on to 19.
  const double exactFitAt20 = 5 * 20 * kWidthOfW;
  const Case cases[] = {
      {"counts down to the first size that fits", {100, 1}, 5, "DejaVuSans", 30, 20},
      {"a width equal to the text fits", {exactFitAt20, 1}, 5, "DejaVuSans", 30, 20},
      {"a hair less does not", {exactFitAt20 - 0.001, 1}, 5, "DejaVuSans", 30, 19},
      {"fractional start steps by whole points", {100, 1}, 5, "DejaVuSans", 20.5, 19.5},
      {"start fits at once", {1000, 1}, 5, "DejaVuSans", 30, 30},
      {"wider bold face needs a smaller size", {100, 1}, 5, "DejaVuSans-Bold", 30, 18},
      {"stand-in for a named family", {100, 1}, 5, "HelveticaNeue", 30, 20},
      {"stand-in for its bold", {100, 1}, 5, "HelveticaNeue-Bold", 30, 18},
      {"unknown font measured with the system font", {100, 1}, 5, "NoSuchFont", 30, 20},
      {"start of 11 returns 11", {1000, 1}, 5, "DejaVuSans", 11, 11},
      {"start below 11 returns 11", {1000, 1}, 5, "DejaVuSans", 4, 11},
      {"too narrow for one W returns 11", {5, 1}, 1, "DejaVuSans", 30, 11},
      {"no letters: the start size", {1, 1}, 0, "DejaVuSans", 24, 24},
      {"negative count: the start size", {1, 1}, -3, "DejaVuSans", 24, 24},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(fontSizeForTextWithSize(c.box, c.count, c.font, c.start), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orvala
