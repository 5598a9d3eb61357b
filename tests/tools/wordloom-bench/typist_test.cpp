// The simulated typist: key geometry of the engine's layouts, the noise model and its
// determinism, and the taps as the keyboard makes them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Wordloom/disambigtools/src/layout.h"
#include "bench/wordloom-bench/src/LetterKeyboard.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {
namespace {

// The engine's own English layouts, without the keyboard's points.
KeyGeometry geometry2d() { return KeyGeometry(DisambiguatorLayout::basicQwertyLayout2d()); }
// One row holds all 26 letters here, so a key's x follows from its place in the glyph string.
KeyGeometry geometry1d() {
  return KeyGeometry(DisambiguatorLayout::initWithGlyphString(feDefault1DGlyphsLatin, "en", "qwerty"));
}

const std::string kDefinitions = std::string(ORVALA_SOURCE_DIR) + "/Resources/orvala_keyboards_ios.plist";

TEST(KeyGeometryTest, KeySizesAndCentresOfTheEnglishLayouts) {
  const KeyGeometry g2 = geometry2d();
  EXPECT_TRUE(g2.is2d());
  // Sizes are fractions of the keyboard: ten keys across and three rows down. The centre of q is
  // half a key in from each edge, 0.05 and 1/6.
  EXPECT_NEAR(g2.keyWidth(), 0.1, 1e-6);
  EXPECT_NEAR(g2.keyHeight(), 1.0 / 3.0, 1e-6);
  ASSERT_TRUE(g2.centreOf('q'));
  EXPECT_NEAR(g2.centreOf('q')->x, 0.05, 1e-6);
  EXPECT_NEAR(g2.centreOf('q')->y, 1.0 / 6.0, 1e-6);
  // Upper case and accented letters are typed on their base key.
  EXPECT_EQ(g2.centreOf('Q'), g2.centreOf('q'));
  EXPECT_EQ(g2.centreOf(0xE9), g2.centreOf('e'));
  EXPECT_FALSE(g2.centreOf('7'));

  const KeyGeometry g1 = geometry1d();
  EXPECT_FALSE(g1.is2d());
  EXPECT_NEAR(g1.keyWidth(), 1.0 / 26.0, 1e-6);
  // The line "qazwsx…": q, a, z at the three staggering heights, w at the top again.
  const std::string line = feDefault1DGlyphsLatin;
  const double heights[3] = {1.0 / 6.0, 0.5, 5.0 / 6.0};
  // Four keys are enough to see the heights repeat: for k = 3, w lies at x = 3.5/26 and, as 3 % 3
  // is 0, at height 1/6 like q.
  for (size_t k = 0; k < 4; ++k) {
    const auto centre = g1.centreOf(line[k]);
    ASSERT_TRUE(centre) << line[k];
    EXPECT_NEAR(centre->x, (k + 0.5) / 26.0, 1e-6) << line[k];
    EXPECT_NEAR(centre->y, heights[k % 3], 1e-6) << line[k];
  }
}

TEST(KeyGeometryTest, TheKeyboardsEnglishLayoutsPlaceTheKeysWhereTheEngineLooks) {
  for (Mode mode : {Mode::TwoD, Mode::OneD}) {
    SCOPED_TRACE(modeName(mode));
    const platform::Result<LetterKeyboard> keyboard = letterKeyboard(kDefinitions, "en", mode);
    ASSERT_TRUE(keyboard) << keyboard.message();
    // Unlike the helpers above, this geometry also takes the key points read from the definitions,
    // which is what the round trip below puts to the test.
    const KeyGeometry g(keyboard->engineLayout, keyboard->keyPoints);
    EXPECT_EQ(g.is2d(), mode == Mode::TwoD);
    EXPECT_GT(g.keyWidth(), 0.0);
    EXPECT_GT(g.keyHeight(), 0.0);
    // The check goes from letter to centre and back to letter, so a geometry that disagrees with
    // the engine's layout shows up on the very key where they part.
    for (UChar32 c = 'a'; c <= 'z'; ++c) {
      const auto centre = g.centreOf(c);
      ASSERT_TRUE(centre) << static_cast<char>(c);
      // The engine reads the same key there: its nearest glyph to the key's point is the letter.
      const FePosition at = {mode == Mode::TwoD, static_cast<float>(centre->x), static_cast<float>(centre->y)};
      EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(keyboard->engineLayout->cLayout(), at, 2.0f), c)
          << static_cast<char>(c);
    }
  }
  // An unreadable definitions file is reported through the Result and its message, not by an
  // exception.
  const platform::Result<LetterKeyboard> missing = letterKeyboard("/nonexistent.plist", "en", Mode::TwoD);
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.message().empty());
}

TEST(TypistTest, SameSeedSameTapsOtherSeedOtherTaps) {
  // The arguments after the geometry are the noise on x, the noise on y, both in key sizes, and
  // the seed.
  const Typist a(geometry2d(), 0.4, 0.4, 7);
  const Typist b(geometry2d(), 0.4, 0.4, 7);
  const Typist c(geometry2d(), 0.4, 0.4, 8);
  const TypedWord first = a.type("keyboard", 3, 2);
  EXPECT_EQ(first.taps, b.type("keyboard", 3, 2).taps);
  // Typing other words in between changes nothing: each word draws from its own place.
  a.type("unrelated", 0, 0);
  EXPECT_EQ(first.taps, a.type("keyboard", 3, 2).taps);
  EXPECT_NE(first.taps, c.type("keyboard", 3, 2).taps);
  // Either number passed along with the word changes the draws by itself, so the same word gets
  // fresh noise in another place.
  EXPECT_NE(first.taps, a.type("keyboard", 3, 3).taps);
  EXPECT_NE(first.taps, a.type("keyboard", 4, 2).taps);
}

TEST(TypistTest, NoNoiseHitsTheCentresAndNoiseLevelsScaleTheSameDraws) {
  const KeyGeometry g = geometry2d();
  // Zero noise gives the bare centres, which serve below as the origin for measuring offsets.
  const TypedWord exact = Typist(g, 0, 0, 1).type("hug", 0, 0);
  ASSERT_EQ(exact.taps.size(), 3u);
  EXPECT_EQ(exact.taps[0].point, *g.centreOf('h'));
  EXPECT_EQ(exact.taps[2].point, *g.centreOf('g'));

  // Middle-row keys far from the edges: no clamping at these small levels.
  const TypedWord small = Typist(g, 0.1, 0.05, 1).type("hug", 0, 0);
  // An offset is the noise level times a draw that depends on the seed and place, not on the
  // level. A draw of 0.5 on x moves the tap 0.05 keys at level 0.1 and 0.1 keys at level 0.2, so
  // doubling the level doubles the offset. Clamping at an edge would break this proportion.
  const TypedWord large = Typist(g, 0.2, 0.1, 1).type("hug", 0, 0);
  for (size_t i = 0; i < 3; ++i) {
    const KeyPoint centre = exact.taps[i].point;
    EXPECT_NEAR(large.taps[i].point.x - centre.x, 2 * (small.taps[i].point.x - centre.x), 1e-9);
    EXPECT_NEAR(large.taps[i].point.y - centre.y, 2 * (small.taps[i].point.y - centre.y), 1e-9);
  }
  // x and y are drawn apart: noise on x alone leaves y at the centre.
  const TypedWord xOnly = Typist(g, 0.3, 0, 1).type("hug", 0, 0);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(xOnly.taps[i].point.y, exact.taps[i].point.y);
}

TEST(TypistTest, NoiseHasTheGivenStandardDeviationInKeySizes) {
  const KeyGeometry g = geometry2d();
  const Typist typist(g, 0.3, 0.2, 99);
  const KeyPoint centre = *g.centreOf('g');
  double sx = 0, sxx = 0, sy = 0, syy = 0, sxy = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    // The index changes on each round because the same word at the same place would repeat one tap
    // 20000 times.
    const TypedTap tap = typist.type("g", static_cast<uint64_t>(i), 0).taps.at(0);
    // Offsets are divided by the key size because the noise levels are given in key sizes, not in
    // keyboard fractions.
    const double dx = (tap.point.x - centre.x) / g.keyWidth();
    const double dy = (tap.point.y - centre.y) / g.keyHeight();
    sx += dx, sxx += dx * dx, sy += dy, syy += dy * dy, sxy += dx * dy;
  }
  const double mx = sx / n, my = sy / n;
  // The variance is the mean of the squares less the square of the mean.
  const double sdx = std::sqrt(sxx / n - mx * mx), sdy = std::sqrt(syy / n - my * my);
  // The bounds leave room for sampling error: the mean of 20000 draws with deviation 0.3 strays by
  // about 0.3/141 = 0.002, well under 0.01. The seed is fixed, so a run does not pass or fail by
  // luck.
  EXPECT_NEAR(mx, 0, 0.01);
  EXPECT_NEAR(my, 0, 0.01);
  EXPECT_NEAR(sdx, 0.3, 0.3 * 0.03);
  EXPECT_NEAR(sdy, 0.2, 0.2 * 0.03);
  // This is the correlation of x and y; near zero means that a miss to the side says nothing about
  // a miss up or down.
  EXPECT_NEAR((sxy / n - mx * my) / (sdx * sdy), 0, 0.03);
}

TEST(TypistTest, TapsStayOnTheKeyboard) {
  // Five key sizes are half the keyboard's width and more than its whole height, so many draws
  // fall outside and have to be brought back to the edge.
  const Typist typist(geometry2d(), 5, 5, 3);
  for (uint64_t i = 0; i < 200; ++i) {
    for (const TypedTap& tap : typist.type("qpm", i, 0).taps) {
      EXPECT_GE(tap.point.x, 0.0);
      EXPECT_LE(tap.point.x, 1.0);
      EXPECT_GE(tap.point.y, 0.0);
      EXPECT_LE(tap.point.y, 1.0);
    }
  }
}

TEST(TypistTest, ShiftApostrophesAndUntypeableWords) {
  const Typist typist(geometry2d(), 0.2, 0.2, 1);
  // The typographic apostrophe takes a tap of its own, carrying the plain 0x27 as its precise
  // character; letters carry 0 there and are left for the engine to read from the point.
  const TypedWord dont = typist.type("Don\u2019t", 0, 0);
  ASSERT_TRUE(dont.typeable());
  ASSERT_EQ(dont.taps.size(), 5u);
  EXPECT_TRUE(dont.taps[0].shifted);
  EXPECT_FALSE(dont.taps[1].shifted);
  EXPECT_EQ(dont.taps[3].preciseChar, 0x27);
  EXPECT_EQ(dont.taps[4].preciseChar, 0);

  // One character without a key makes the whole word untypeable: the taps for a and b are not
  // kept, and the character to blame is reported.
  const TypedWord digit = typist.type("a1b", 0, 0);
  EXPECT_FALSE(digit.typeable());
  EXPECT_EQ(digit.untypeable, '1');
  EXPECT_TRUE(digit.taps.empty());
}

TEST(TypistTest, EngineTapsAreMadeAsTheKeyboardMakesThem) {
  const Typist typist(geometry2d(), 0.3, 0.3, 5);
  const TypedWord word = typist.type("I'm", 0, 0);
  const auto taps = engineTaps(word);
  ASSERT_EQ(taps.size(), 3u);
  EXPECT_TRUE(taps[0]->is2d());
  EXPECT_TRUE(taps[0]->shifted());
  EXPECT_DOUBLE_EQ(taps[0]->pos2d().x, word.taps[0].point.x);
  EXPECT_DOUBLE_EQ(taps[0]->pos2d().y, word.taps[0].point.y);
  // The weight of a space grows down the keyboard, from 0.0002 at the top edge to 0.01 at the
  // bottom. An unclamped tap at the centre of the top row, y = 1/6, would get about 0.0018.
  EXPECT_DOUBLE_EQ(taps[0]->spaceWeight(), 0.0098 * word.taps[0].point.y + 0.0002);
  EXPECT_EQ(taps[1]->preciseChar(), 0x27u);
  // The apostrophe is a known character, not a position to interpret, so it gets a fixed weight in
  // place of the formula.
  EXPECT_DOUBLE_EQ(taps[1]->spaceWeight(), 0.0001);
  EXPECT_FALSE(taps[2]->shifted());
}

}  // namespace
}  // namespace wordloom::bench
