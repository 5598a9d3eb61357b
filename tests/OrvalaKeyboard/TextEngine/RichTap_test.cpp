/*
 * Checks how a RichTap, a key press with a point, a character or both, becomes the tap handed to
 * the text engine. A point takes precedence and gives a two-dimensional tap, a character alone
 * gives a precise one, and neither gives a tap at the origin with a log message. The tap is built
 * from the current fields on each read, so changes made after construction count. The last test
 * covers the character classes used for spacing.
 */
#include "OrvalaKeyboard/TextEngine/RichTap.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

TEST(RichTap, LetterTapsBecomePointTapsWhoseSpaceWeightGrowsDownTheLayout) {
  struct Case {
    double x, y, weight;
  };
  // The weight is 0.0098 * y + 0.0002 and x plays no part: y = 0.5 gives 0.0049 + 0.0002 = 0.0051,
  // and the ends of the range give 0.0002 and 0.01.
  const Case cases[] = {{0.25, 0.5, 0.0051}, {0.9, 1.0, 0.01}, {0.1, 0.0, 0.0002}, {0.5, 0.25, 0.00265}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    RichTap rich(platform::Point{c.x, c.y}, "a");
    auto tap = rich.tap();
    EXPECT_TRUE(tap->is2d());
    EXPECT_EQ(tap->pos2d(), (platform::Point{c.x, c.y}));
    EXPECT_DOUBLE_EQ(tap->spaceWeight(), c.weight);
    // The character "a" was given, but with a point present it is left out and the field stays 0.
    EXPECT_EQ(tap->preciseChar(), 0u);
    EXPECT_FALSE(tap->shifted());
  }
}

TEST(RichTap, ShiftIsCarriedOverAndTheCharacterOfAPointTapIsNotSent) {
  RichTap rich(platform::Point{0.3, 0.7}, "a");
  rich.shifted = true;
  auto tap = rich.tap();
  EXPECT_TRUE(tap->shifted());
  EXPECT_TRUE(tap->is2d());
  EXPECT_EQ(tap->preciseChar(), 0u);
  FeUserInput c = tap->convertToC();
  EXPECT_EQ(c.modifier.shifted, 1u);
  // The expected value is narrowed to float before comparing, because a float cannot hold the
  // double result exactly.
  EXPECT_FLOAT_EQ(c.spaceWeight, static_cast<float>(0.0098 * 0.7 + 0.0002));
  // A new tap on every read.
  EXPECT_NE(rich.tap(), tap);
}

TEST(RichTap, CharacterTapsBecomePreciseTapsOfTheFirstCodePoint) {
  struct Case {
    std::string character;
    unsigned int codePoint;
  };
  const Case cases[] = {
      {"7", 55},
      {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBF", 0x1F44D},  // thumbs up + skin tone: only the first
      {"e\xCC\x81", 'e'},
      {"\xFF", 0xFFFD},  // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    RichTap rich(c.character);
    EXPECT_FALSE(rich.point);
    auto tap = rich.tap();
    EXPECT_FALSE(tap->is2d());
    EXPECT_EQ(tap->preciseChar(), c.codePoint);
    // Without a point there is no height to derive a weight from, so it is the fixed 0.0001, below
    // the smallest weight of a point tap.
    EXPECT_DOUBLE_EQ(tap->spaceWeight(), 0.0001);
    EXPECT_EQ(tap->convertToC().preciseChar, static_cast<int>(c.codePoint));
  }
}

TEST(RichTap, WithoutPointOrCharacterStillGivesATapAndSaysSo) {
  // The capture has to exist before tap() is called, since that call writes the message.
  platform::LogCapture log;
  RichTap rich("x");
  rich.character.reset();
  rich.shifted = true;
  auto tap = rich.tap();
  EXPECT_TRUE(tap->is2d());
  EXPECT_EQ(tap->pos2d(), (platform::Point{0, 0}));
  EXPECT_EQ(tap->spaceWeight(), 0);
  EXPECT_TRUE(tap->shifted());
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "no coordinates"));
  EXPECT_FALSE(rich.isDelimiter());
  EXPECT_FALSE(rich.isWhitespace());
  EXPECT_FALSE(rich.isAutospacingDelimiter());
}

TEST(RichTap, CharacterClasses) {
  struct Case {
    std::string character;
    bool delimiter, whitespace, autospacing;
  };
  // A newline is a delimiter but not whitespace here, unlike space and tab. An opening bracket and
  // a hyphen are delimiters without being autospacing ones.
  const Case cases[] = {
      {"a", false, false, false}, {",", true, false, true},   {" ", true, true, false},  {"\n", true, false, false},
      {"?", true, false, true},   {")", true, false, true},   {"(", true, false, false}, {"-", true, false, false},
      {"\t", true, true, false},  {"7", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    RichTap rich(platform::Point{0.5, 0.5}, c.character);
    EXPECT_EQ(rich.isDelimiter(), c.delimiter);
    EXPECT_EQ(rich.isWhitespace(), c.whitespace);
    EXPECT_EQ(rich.isAutospacingDelimiter(), c.autospacing);
  }
}

}  // namespace
}  // namespace orvala
