#include "tools/orvala-sim/src/SimulatedTypist.h"

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "tools/orvala-sim/support/SimProgram.h"

namespace orvalasim {
namespace {

// The English keyboards of the sources' definitions, in a platform root of the test's own.
class SimulatedTypistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setPlatformRoot(dir.path());
    platform::Bundle::setMainBundlePath(std::string(ORVALA_SOURCE_DIR) + "/Resources");
    model = orvala::keyboardDataLoader().loadLanguageModel("en");
  }
  void TearDown() override {
    platform::Bundle::setMainBundlePath({});
    platform::setPlatformRoot({});
  }

  SimulatedTypist typist(orvala::KeyboardMode mode, double noise, std::uint64_t seed) {
    return SimulatedTypist(model->disambiguatorLayoutForMode(mode), model->normalizedLayoutForMode(mode), noise, seed);
  }
  static std::string characters(const std::vector<KeyTap>& taps) {
    std::string text;
    for (const KeyTap& tap : taps) text += tap.character;
    return text;
  }

  testing::TempDir dir;
  std::shared_ptr<orvala::LanguageModel> model;
};

TEST_F(SimulatedTypistTest, WithoutNoiseEveryTapIsOnItsKeyInBothModes) {
  for (auto mode : {orvala::KeyboardMode::Mode2d, orvala::KeyboardMode::Mode1d}) {
    const WordTaps taps = typist(mode, 0.0, 1).type("Quickly", 0, 0);
    EXPECT_TRUE(taps.before.empty());
    EXPECT_TRUE(taps.after.empty());
    EXPECT_EQ(characters(taps.letters), "quickly");
    ASSERT_EQ(taps.letters.size(), 7u);
    EXPECT_TRUE(taps.letters[0].upperCase);
    EXPECT_FALSE(taps.letters[1].upperCase);
    // On the key where the keyboard draws it: on the line at the key's own staggering height
    // too ("l" is not at the height its place in the engine's order gives), so that a touch there
    // lands on the key on screen.
    const auto& keys = model->normalizedLayoutForMode(mode);
    for (const KeyTap& tap : taps.letters) {
      ASSERT_TRUE(tap.point);
      EXPECT_NEAR(tap.point->x, keys.at(tap.character).x, 1e-6) << tap.character;
      EXPECT_NEAR(tap.point->y, keys.at(tap.character).y, 1e-6) << tap.character;
    }
  }
}

TEST_F(SimulatedTypistTest, TheKeyUnderATapIsTheNearestInKeySizes) {
  const auto& keys = model->normalizedLayoutForMode(orvala::KeyboardMode::Mode2d);
  const SimulatedTypist flat = typist(orvala::KeyboardMode::Mode2d, 0.0, 1);
  const auto g = keys.at("g");
  const auto h = keys.at("h");
  const auto t = keys.at("t");
  // A little short of half way to the next key stays on the key; a little past lands on the next.
  EXPECT_EQ(flat.keyAt({g.x + 0.4 * (h.x - g.x), g.y}), "g");
  EXPECT_EQ(flat.keyAt({g.x + 0.6 * (h.x - g.x), g.y}), "h");
  EXPECT_EQ(flat.keyAt({g.x + 0.4 * (t.x - g.x), g.y + 0.4 * (t.y - g.y)}), "g");
  EXPECT_EQ(flat.keyAt({g.x + 0.6 * (t.x - g.x), g.y + 0.6 * (t.y - g.y)}), "t");
  // On the line only the position along it counts.
  const auto& line = model->normalizedLayoutForMode(orvala::KeyboardMode::Mode1d);
  const SimulatedTypist oneLine = typist(orvala::KeyboardMode::Mode1d, 0.0, 1);
  EXPECT_EQ(oneLine.keyAt({line.at("m").x, 0.0}), "m");
  EXPECT_EQ(oneLine.keyAt({line.at("m").x, 1.0}), "m");
}

TEST_F(SimulatedTypistTest, PunctuationAroundAWordIsTypedExactly) {
  const SimulatedTypist flat = typist(orvala::KeyboardMode::Mode2d, 0.0, 1);
  struct Case {
    std::string word, before, letters, after;
    bool lettersOnKeys;
  };
  const Case cases[] = {
      {"hello,", "", "hello", ",", true}, {"(yes).", "(", "yes", ").", true}, {"don't", "", "don't", "", true},
      {"42", "42", "", "", true},         {"r2d2!", "", "r2d", "2!", false},  {"…", "…", "", "", true},
  };
  for (const Case& c : cases) {
    const WordTaps taps = flat.type(c.word, 0, 0);
    EXPECT_EQ(characters(taps.before), c.before) << c.word;
    EXPECT_EQ(characters(taps.letters), c.letters) << c.word;
    EXPECT_EQ(characters(taps.after), c.after) << c.word;
    for (const KeyTap& tap : taps.before) EXPECT_FALSE(tap.point) << c.word;
    for (const KeyTap& tap : taps.after) EXPECT_FALSE(tap.point) << c.word;
    if (!c.lettersOnKeys) {
      for (const KeyTap& tap : taps.letters) EXPECT_FALSE(tap.point) << c.word;
    }
  }
  // The apostrophe comes from the specials page, the letters from their keys.
  const WordTaps dont = flat.type("don't", 0, 0);
  ASSERT_EQ(dont.letters.size(), 5u);
  EXPECT_FALSE(dont.letters[3].point);
  EXPECT_TRUE(dont.letters[4].point);
}

TEST_F(SimulatedTypistTest, NoiseDependsOnTheSeedAndTheWordsPlaceOnly) {
  const SimulatedTypist one = typist(orvala::KeyboardMode::Mode2d, 0.3, 1);
  const SimulatedTypist sameSeed = typist(orvala::KeyboardMode::Mode2d, 0.3, 1);
  const SimulatedTypist otherSeed = typist(orvala::KeyboardMode::Mode2d, 0.3, 2);
  auto points = [](const WordTaps& taps) {
    std::vector<std::pair<double, double>> out;
    for (const KeyTap& tap : taps.letters) out.emplace_back(tap.point->x, tap.point->y);
    return out;
  };
  const auto first = points(one.type("keyboard", 0, 3));
  EXPECT_EQ(first, points(sameSeed.type("keyboard", 0, 3)));
  EXPECT_NE(first, points(otherSeed.type("keyboard", 0, 3)));
  EXPECT_NE(first, points(one.type("keyboard", 0, 4)));
  EXPECT_NE(first, points(one.type("keyboard", 1, 3)));
  for (const auto& [x, y] : first) {
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 1.0);
    EXPECT_GE(y, 0.0);
    EXPECT_LE(y, 1.0);
  }
}

}  // namespace
}  // namespace orvalasim
