// Where the key map puts each key of the English keyboards and of small hand-made ones, and what
// it does with keyboards the definition checks report.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Wordloom/disambigtools/src/layout.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using Device = KeyboardDisplayDevice;
using Orientation = SimpleInterfaceOrientation;
using Mode = KeyboardMode;
using Set = KeyboardDisplayCharacterSet;

// Leaves the band to the layout unless the test names one. Keys without a band take the levels in
// turn: a, b and c in LineCentresRoundHalvesAwayFromZero come out at rows 0, 1 and 2.
KeyboardItem key(const std::string& glyph, std::optional<int> band = std::nullopt) {
  return KeyboardItem::glyph(glyph, band);
}

// Spells out both optional arguments as empty, so a grid key does not pick up whatever default the
// third one has.
KeyboardItem gridKey(const std::string& glyph) { return KeyboardItem::glyph(glyph, std::nullopt, std::nullopt); }

// Splits by char, so it suits single-byte letters only. An empty string gives an empty row.
std::vector<KeyboardItem> gridRow(const std::string& letters) {
  std::vector<KeyboardItem> row;
  for (char c : letters) row.push_back(gridKey(std::string(1, c)));
  return row;
}

// The mode goes in twice, to the model and to its definition, and the two have to agree. An empty
// argument means a grid with no rows at all.
std::shared_ptr<KeyboardLayoutModel> gridModel(std::vector<std::vector<KeyboardItem>> rows) {
  return std::make_shared<KeyboardLayoutModel>("en", Set::Letters, Mode::Mode2d,
                                               KeyboardDef{"grid", std::move(rows), Mode::Mode2d});
}

// Wraps the keys in a single row, so an empty argument gives one row without keys, unlike
// gridModel, which then has no rows.
std::shared_ptr<KeyboardLayoutModel> lineModel(std::vector<KeyboardItem> keys) {
  return std::make_shared<KeyboardLayoutModel>("en", Set::Letters, Mode::Mode1d,
                                               KeyboardDef{"line", {std::move(keys)}, Mode::Mode1d});
}

// Compares with a tolerance because the expected values come from divisions and sums that need not
// round the same way as the map's. The text in what names the key when a check fails.
void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << what;
  EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << what;
  EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << what;
  EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << what;
}

// Rejects NaN as well as both infinities, the results a floating-point division by zero can leave
// behind.
bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

class KeyboardLayoutMapTest : public testing::LanguagesTest {
 protected:
  // The base class has to be set up first, since the loader depends on the bundle it prepares. The
  // spacebar setting lives in a shared manager, so it is written before each test to give all of
  // them the same starting value.
  void SetUp() override {
    testing::LanguagesTest::SetUp();
    OrvalaSharedSettingsManager().setShowSpacebar(true);
    loader_ = std::make_unique<KeyboardDataLoader>();  // of the test bundle, set up by now
    english_ = loader_->loadLanguageModel("en", std::string("qwerty"));
  }

  std::shared_ptr<KeyboardLayoutModel> englishKeyboard(Mode mode) { return english_->keyboard(mode, Set::Letters); }

  // Held by pointer because the fixture is constructed before SetUp runs, which would be too early
  // to create the loader. Declared ahead of english_, so the model is released before its loader.
  std::unique_ptr<KeyboardDataLoader> loader_;
  std::shared_ptr<LanguageModel> english_;
};

// iPhone6 portrait, 375 points wide: keys 33 wide (335 / 10 floored), 42 high, rows 54 apart;
// each row centred on its own width.
TEST_F(KeyboardLayoutMapTest, EnglishGridOnAnIPhone6InPortrait) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  const KeyboardLayoutMap map(*englishKeyboard(Mode::Mode2d), 375, values);
  EXPECT_EQ(map.size().width, 375);
  EXPECT_EQ(map.size().height, 174);
  EXPECT_EQ(map.mode(), Mode::Mode2d);
  EXPECT_EQ(map.displayCharacterSet(), Set::Letters);
  // The first x of each row follows from its key count n: (375 - (4 + (n - 1) * 4 + n * 33)) / 2 +
  // 2. Ten keys take 370 points and start at 4.5, nine take 333 and start at 23, seven take 259
  // and start at 60.
  const std::pair<std::string, double> rows[] = {{"qwertyuiop", 4.5}, {"asdfghjkl", 23}, {"zxcvbnm", 60}};
  for (int r = 0; r < 3; ++r) {
    const auto& [letters, firstX] = rows[r];
    for (size_t i = 0; i < letters.size(); ++i) {
      auto item = map.keyItemAtPosition(KeyPosition{r, static_cast<std::int64_t>(i)});
      ASSERT_TRUE(item) << letters[i];
      EXPECT_EQ(item->lowercase(), std::string(1, letters[i]));
      EXPECT_EQ(item->uppercase(), std::string(1, static_cast<char>(std::toupper(letters[i]))));
      // 37 is a key of 33 plus the spacing of 4. Vertically, 12 points lie above the first row and
      // between rows, so tops are 42 + 12 = 54 apart.
      expectRect(item->frame, Rect(firstX + 37.0 * static_cast<double>(i), 12 + 54.0 * r, 33, 42),
                 std::string(1, letters[i]));
      EXPECT_EQ(item->fontSize, 21);
    }
    // The first index past the row must be empty, which pins the row's length as well as its
    // contents.
    EXPECT_FALSE(map.keyItemAtPosition(KeyPosition{r, static_cast<std::int64_t>(letters.size())}));
  }
  // Rows beyond either end, the negative one included, give an empty result and not a neighbouring
  // key.
  EXPECT_FALSE(map.keyItemAtPosition(KeyPosition{3, 0}));
  EXPECT_FALSE(map.keyItemAtPosition(KeyPosition{-1, 0}));
  // The longest row ends as far from the right edge (E + padH = 4.5) as it starts from the left.
  auto p = map.keyItemAtPosition(KeyPosition{0, 9});
  EXPECT_DOUBLE_EQ(375 - (p->frame.origin.x + p->frame.size.width), 4.5);
}

// 1-D on the same phone: 26 markers spread over 343 points (13.72 apart), on three levels 12 apart,
// labels 13, 11 and 9 points (13, 11.05 and 9.1 before rounding).
TEST_F(KeyboardLayoutMapTest, EnglishLineOnAnIPhone6InPortrait) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode1d);
  const KeyboardLayoutMap map(*englishKeyboard(Mode::Mode1d), 375, values);
  EXPECT_EQ(map.size().height, 80);
  EXPECT_EQ(map.mode(), Mode::Mode1d);
  const std::string line = "qazwsxedcrfvtgbyhnujmikolp";
  // The levels repeat 0, 1, 2 for seven columns of the letter grid, then the columns i-k, o-l and
  // p run out of lower rows. That leaves ten keys on level 0, nine on level 1 and seven on level
  // 2.
  const int bands[] = {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 0, 1, 0};
  const double fontSizes[] = {13, 11, 9};
  // A position counts items within its level, not along the line: e is the seventh letter of the
  // line but the third on level 0, so it is found at row 0, item 2.
  int inBand[3] = {0, 0, 0};
  for (size_t i = 0; i < line.size(); ++i) {
    const int band = bands[i];
    auto item = map.keyItemAtPosition(KeyPosition{band, inBand[band]++});
    ASSERT_TRUE(item) << line[i];
    EXPECT_EQ(item->lowercase(), std::string(1, line[i]));
    // 13.72 is (375 - 2 * 16) / 25, the gap between 26 markers whose outer centres sit on the
    // paddings. For w, at index 3, 57.16 rounds to 57 and the 20-point frame starts at 47.
    const double cx = std::round(16 + 13.72 * static_cast<double>(i));
    const double cy = 28 + 12.0 * band;
    expectRect(item->frame, Rect(cx - 10, cy - 10, 20, 20), std::string(1, line[i]));
    EXPECT_EQ(item->fontSize, fontSizes[band]) << line[i];
  }
  // First and last markers on the paddings, rounded from 29.72 and 43.44 in between.
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{0, 0})->center().x, 16);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{1, 0})->center().x, 30);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{2, 0})->center().x, 43);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{0, 9})->center().x, 375 - 16);
  // Level 2 holds seven keys, items 0 to 6, so item 7 is the first free one.
  EXPECT_FALSE(map.keyItemAtPosition(KeyPosition{2, 7}));
}

// Every key of both English keyboards, for several devices and orientations, where the placement
// formulas put it; its centre normalises onto the engine's glyph and denormalises back.
TEST_F(KeyboardLayoutMapTest, EveryEnglishKeyWhereTheFormulasPutIt) {
  // The width is that of the keyboard itself, which can be less than the screen's: the iPad case
  // takes 104 points off each side and leaves 816.
  struct Case {
    Device device;
    Orientation orientation;
    double width;
  };
  const Case cases[] = {{Device::iPhone5, Orientation::Portrait, 320},
                        {Device::iPhone6, Orientation::Landscape, 667},
                        {Device::iPhone6Plus, Orientation::Portrait, 414},
                        {Device::iPad, Orientation::Landscape, 1024 - 2 * 104}};
  for (const Case& c : cases) {
    for (Mode mode : {Mode::Mode2d, Mode::Mode1d}) {
      const LayoutValueCollection v(c.device, c.orientation, mode);
      auto model = englishKeyboard(mode);
      const KeyboardLayoutMap map(*model, c.width, v);
      SCOPED_TRACE(v.description());
      const double W = c.width, H = v.keyboardHeight(), padH = v.keyboardPaddingHorizontal;
      const auto glyphs = model->indexedGlyphs();
      const auto& engine = english_->normalizedLayoutForMode(mode);
      // Without this count, a model that returned no glyphs would pass, because the loop below
      // would check nothing.
      ASSERT_EQ(glyphs.size(), 26u);
      for (const auto& [position, glyph] : glyphs) {
        auto item = map.keyItemAtPosition(position);
        ASSERT_TRUE(item) << glyph.lowercase;
        Rect expected;
        if (mode == Mode::Mode2d) {
          // L is the key count of the longest row and R the number of rows, both fixed for
          // English; n is the count of the current row, used to centre it.
          const double L = 10, R = 3, n = model->keysInRow(static_cast<int>(position.row));
          const double spH = v.keySpacingHorizontal, spV = v.keySpacingVertical;
          // Widths are floored and heights rounded up, so the row gap is worked out from the
          // height that remains instead of being taken as the vertical spacing. With a height of
          // 80 and a spacing of 12, keys are 11 high and the gap is (80 - 33 - 24) / 2 = 11.5.
          const double keyWidth = std::floor((W - (2 * padH + (L - 1) * spH)) / L);
          const double keyHeight = std::ceil((H - (R + 1) * spV) / R);
          const double rowGap = (H - keyHeight * R - 2 * spV) / (R - 1);
          const double x = (W - (2 * padH + (n - 1) * spH + n * keyWidth)) / 2 + padH +
                           static_cast<double>(position.item) * (keyWidth + spH);
          expected = Rect(x, static_cast<double>(position.row) * (keyHeight + rowGap) + spV, keyWidth, keyHeight);
        } else {
          // The item number counts within a level, so the place along the line is recovered from
          // the engine. Its x values are the middles of 26 equal cells, (i + 0.5) / 26, and
          // rounding removes the floating-point error of undoing that.
          const double i = std::round(engine.at(glyph.lowercase).x * 26 - 0.5);  // the key's place in the row
          const double padV = v.keyboardPaddingVertical;
          const double cx = std::round(padH + (W - 2 * padH) / 25 * i);
          const double cy = std::round(padV + (H - 2 * padV) / 2 * static_cast<double>(position.row));
          expected = Rect(cx - 10, cy - 10, 20, 20);
        }
        expectRect(item->frame, expected, glyph.lowercase);

        const Point centre = item->center();
        const Point unit = map.normalizer()(centre);
        // The round trip has to be exact in 1-D too: both conversions use the same unrounded line,
        // so a rounded centre comes back as it went in.
        const Point back = map.denormalizer()(unit);
        EXPECT_NEAR(back.x, centre.x, 1e-9) << glyph.lowercase;
        EXPECT_NEAR(back.y, centre.y, 1e-9) << glyph.lowercase;
        const NormalizedPoint onEngine = engine.at(glyph.lowercase);
        // 1-D markers are drawn on whole points; the conversion uses the unrounded line.
        const double slackX = mode == Mode::Mode2d ? 1e-9 : 0.5 / (W - 2 * padH + (W - 2 * padH) / 25) + 1e-12;
        const double slackY = mode == Mode::Mode2d ? 1e-9 : 0.5 / (1.5 * (H - 2 * v.keyboardPaddingVertical)) + 1e-12;
        EXPECT_NEAR(unit.x, onEngine.x, slackX) << glyph.lowercase;
        EXPECT_NEAR(unit.y, onEngine.y, slackY) << glyph.lowercase;
      }
    }
  }
}

// The key centres of the English grid reach the engine exactly where its basic QWERTY layout has
// the glyphs, so a tap on a key is a tap on that key's letter.
TEST_F(KeyboardLayoutMapTest, EnglishGridCentresAreTheEnginesQwertyLayout) {
  // The test owns this layout and hands it back through feKeyboardLayoutFree at the end.
  FeKeyboardLayout* qwerty = feBasic2dQwertyLayout();
  ASSERT_NE(qwerty, nullptr);
  for (double width : {320.0, 375.0, 414.0, 568.0, 667.0, 736.0}) {
    const Device device = keyboardDisplayDeviceForViewWidth(width);
    const Orientation orientation = width > 414 ? Orientation::Landscape : Orientation::Portrait;
    const LayoutValueCollection v(device, orientation, Mode::Mode2d);
    // Keys are laid out in what the side areas leave of the view, so both bonus widths come off
    // before the map is built.
    const KeyboardLayoutMap map(*englishKeyboard(Mode::Mode2d), width - v.leftBonusWidth - v.rightBonusWidth, v);
    int matched = 0;
    for (const auto& [position, glyph] : englishKeyboard(Mode::Mode2d)->indexedGlyphs()) {
      const Point unit = map.normalizer()(map.keyItemAtPosition(position)->center());
      FePosition expected;
      ASSERT_TRUE(feKeyboardLayoutGetPositionNoNormalize(qwerty, glyph.lowercase[0], &expected)) << glyph.lowercase;
      EXPECT_NEAR(unit.x, expected.x, 1e-6) << glyph.lowercase << " at width " << width;
      EXPECT_NEAR(unit.y, expected.y, 1e-6) << glyph.lowercase << " at width " << width;
      ++matched;
    }
    // The loop shows that each model key exists in the engine; equal counts show that the engine
    // has no glyph the model lacks.
    EXPECT_EQ(matched, qwerty->nGlyphs);
  }
  feKeyboardLayoutFree(&qwerty);
}

TEST_F(KeyboardLayoutMapTest, ShortRowsHaveWiderKeysAndSpecialKeysTakeNoPlace) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  // The middle row has five items but three glyphs: the function key and the default-constructed
  // item are both left out of the placement and of the item numbering.
  auto model = gridModel({gridRow("abcdef"),
                          {gridKey("g"), KeyboardItem::specialKey("Shift"), gridKey("h"), KeyboardItem(), gridKey("i")},
                          gridRow("jklmn")});
  const KeyboardLayoutMap map(*model, 375, values);
  // available = 375 - (4 + 5 * 4) = 351, keyWidth 58.
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{0, 0})->frame.size.width, 58);
  // The row of six keeps the base width, 351 / 6 = 58.5 floored to 58, while the rows of five and
  // three get 78.3. The nine- and seven-key rows of the English grid are not widened, so being
  // shorter than the longest row is not enough.
  const double wide = 58 * 1.35;
  for (std::int64_t i = 0; i < 5; ++i)
    EXPECT_DOUBLE_EQ(map.keyItemAtPosition(KeyPosition{2, i})->frame.size.width, wide);
  // Row 1: g, h and i side by side, h in the place the function key would have had.
  auto h = map.keyItemAtPosition(KeyPosition{1, 1});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->lowercase(), "h");
  // Paddings 4, two gaps of 4 and three keys of 78.3 make 246.9. The row is therefore inset by
  // 64.05, g starts at 66.05 and h at 148.35.
  const double rowWidth = 4 + 2 * 4 + 3 * wide;
  EXPECT_NEAR(h->frame.origin.x, (375 - rowWidth) / 2 + 2 + wide + 4, 1e-9);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{1, 2})->lowercase(), "i");
  EXPECT_FALSE(map.keyItemAtPosition(KeyPosition{1, 3}));
}

TEST_F(KeyboardLayoutMapTest, PlacementFollowsTheModelsModeAndHeightTheValues) {
  // A grid in the 80-point height of the 1-D values: keys ceil(32 / 3) = 11 high, rows 11.5 apart.
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode1d);
  const KeyboardLayoutMap map(*englishKeyboard(Mode::Mode2d), 375, values);
  EXPECT_EQ(map.mode(), Mode::Mode2d);
  // Tops are 22.5 apart, a key of 11 plus the gap of 11.5. The last row ends at 68, which leaves
  // the same 12 points below as above.
  const double ys[] = {12, 34.5, 57};
  for (int r = 0; r < 3; ++r) {
    auto item = map.keyItemAtPosition(KeyPosition{r, 0});
    EXPECT_DOUBLE_EQ(item->frame.origin.y, ys[r]);
    EXPECT_EQ(item->frame.size.height, 11);
    // The font size comes from the 1-D values, but it stays 13 on all three rows: the shrinking to
    // 11 and 9 belongs to the levels of a 1-D model.
    EXPECT_EQ(item->fontSize, 13);
  }
}

TEST_F(KeyboardLayoutMapTest, LineCentresRoundHalvesAwayFromZero) {
  LayoutValueCollection values(Device::iPhone6, Orientation::Landscape, Mode::Mode1d);  // 70 high
  // Has to be changed before the map is built from the values. The levels are (70 - 2 * 27.5) / 2
  // = 7.5 apart.
  values.keyboardPaddingVertical = 27.5;                                                // levels at 27.5, 35 and 42.5
  auto model = lineModel({key("a"), key("b"), key("c")});
  const KeyboardLayoutMap map(*model, 300, values);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{0, 0})->center().y, 28);
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{1, 0})->center().y, 35);
  // This is the telling case: rounding halves to even would also turn 27.5 into 28, but would give
  // 42 here.
  EXPECT_EQ(map.keyItemAtPosition(KeyPosition{2, 0})->center().y, 43);
}

TEST_F(KeyboardLayoutMapTest, Description) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  // A grid without rows still prints a line for row 0, with nothing after the colon.
  EXPECT_EQ(KeyboardLayoutMap(*gridModel({}), 100, values).description(),
            "\nKeyboardLayoutMap for 2D KeyboardDisplayCharacterSet.letters\n0:\n");
  // L = 2, R = 2: keys 46 * 1.35 wide and 69 high, rows 81 apart.
  EXPECT_EQ(KeyboardLayoutMap(*gridModel({gridRow("ab"), gridRow("c")}), 100, values).description(),
            "\nKeyboardLayoutMap for 2D KeyboardDisplayCharacterSet.letters\n"
            "0:a(-14.1, 12, 62.1, 69) b(52, 12, 62.1, 69) \n"
            "1: c(18.95, 93, 62.1, 69) \n");
}

// Keyboards the definition checks report still give whole maps, without a division by zero.
TEST_F(KeyboardLayoutMapTest, KeyboardsOutsideTheLimitsStillGiveWholeMaps) {
  const LayoutValueCollection grid(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  const LayoutValueCollection line(Device::iPhone6, Orientation::Portrait, Mode::Mode1d);

  // The temporary model is gone once this declaration ends, so the map must not refer back to it
  // in later lookups. With a single row the gap formula would divide by R - 1 = 0.
  const KeyboardLayoutMap oneRow(*gridModel({gridRow("abcdefg")}), 375, grid);
  auto a = oneRow.keyItemAtPosition(KeyPosition{0, 0});
  ASSERT_TRUE(a);
  EXPECT_EQ(a->frame.origin.y, 12);
  EXPECT_EQ(a->frame.size.height, 174 - 24);
  // The one key fills the height between the spacings, 12 to 162, so its centre at 87 is half of
  // 174.
  EXPECT_NEAR(oneRow.normalizer()(a->center()).y, 0.5, 1e-12);

  // Here both the longest row and the row count are zero, and each is a divisor in the size
  // formulas.
  const KeyboardLayoutMap noRows(*gridModel({}), 375, grid);
  EXPECT_FALSE(noRows.keyItemAtPosition(KeyPosition{0, 0}));
  EXPECT_TRUE(finite(noRows.normalizer()(Point{10, 10})));

  // One key leaves zero gaps to spread the width over, so it goes to the middle instead of to the
  // left padding.
  const KeyboardLayoutMap oneKey(*lineModel({key("a")}), 375, line);
  auto single = oneKey.keyItemAtPosition(KeyPosition{0, 0});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->center().x, 188);  // the middle, 187.5, rounded
  // Uses 187.5 and not the drawn centre of 188, because the conversion works on the unrounded
  // line.
  EXPECT_NEAR(oneKey.normalizer()(Point{187.5, 28}).x, 0.5, 1e-12);

  const KeyboardLayoutMap noKeys(*lineModel({}), 375, line);
  EXPECT_FALSE(noKeys.keyItemAtPosition(KeyPosition{0, 0}));
  EXPECT_TRUE(finite(noKeys.normalizer()(Point{10, 10})));
  EXPECT_TRUE(finite(noKeys.denormalizer()(Point{0.5, 0.5})));

  // Repeated glyphs: every key keeps its own place.
  const KeyboardLayoutMap repeated(*lineModel({key("a"), key("b"), key("a")}), 375, line);
  auto first = repeated.keyItemAtPosition(KeyPosition{0, 0});
  auto last = repeated.keyItemAtPosition(KeyPosition{2, 0});
  ASSERT_TRUE(first && last);
  EXPECT_EQ(first->center().x, 16);
  EXPECT_EQ(last->center().x, 375 - 16);
}

// The key view builds the maps of one keyboard on the main thread and on a background queue.
TEST_F(KeyboardLayoutMapTest, MapsOfOneModelBuiltOnTwoThreadsAgree) {
  const LayoutValueCollection values(Device::iPhone6, Orientation::Portrait, Mode::Mode2d);
  for (int round = 0; round < 10; ++round) {
    // A fresh model each round means the three threads are the first to use it. A model kept from
    // an earlier round would already hold anything it works out on first use, and a race there
    // would go unseen.
    auto model = std::make_shared<KeyboardLayoutModel>("en", Set::Letters, Mode::Mode2d,
                                                       englishKeyboard(Mode::Mode2d)->keyboardDef());
    // Holds the threads back until all have been created, so that the builds overlap rather than
    // run one after another.
    std::atomic<bool> go{false};
    // Sized before any thread starts and not resized afterwards. Each thread writes only its own
    // element, so no lock is needed.
    std::vector<std::string> descriptions(3);
    std::vector<std::thread> builders;
    for (size_t t = 0; t < descriptions.size(); ++t) {
      // The index is captured by value because the loop goes on changing t. The rest is captured
      // by reference and outlives the threads, which are joined within the round.
      builders.emplace_back([&, t] {
        while (!go.load()) std::this_thread::yield();
        descriptions[t] = KeyboardLayoutMap(*model, 375, values).description();
      });
    }
    go = true;
    // Joining also makes the threads' writes visible here, so the strings may be read only after
    // it.
    for (auto& b : builders) b.join();
    EXPECT_EQ(descriptions[0], descriptions[1]);
    EXPECT_EQ(descriptions[0], descriptions[2]);
    // Three equal descriptions could still be equally wrong, so one known frame is checked as
    // well, that of q from the iPhone6 portrait grid.
    EXPECT_NE(descriptions[0].find("q(4.5, 12, 33, 42)"), std::string::npos);
  }
}

}  // namespace
}  // namespace orvala
