// The language model: keyboards per mode and set, normalised letter layouts, the engine layouts
// built from them and the engine's two folders.
#include <gtest/gtest.h>

#include <cmath>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/Directories.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "Wordloom/disambigtools/src/layout.h"

namespace orvala {
namespace {

using Mode = KeyboardMode;
using Set = KeyboardDisplayCharacterSet;

// A given `band` fixes the height at which the key stands on the one-line keyboard; without one
// the key takes the next height of the cycle.
KeyboardItem key(const char* glyph, std::optional<int> band = std::nullopt) { return KeyboardItem::glyph(glyph, band); }

// One key per byte, so `letters` must be ASCII: a multi-byte UTF-8 letter would be cut into pieces
// that are no text.
std::vector<KeyboardItem> keys(const std::string& letters) {
  std::vector<KeyboardItem> row;
  for (char c : letters) row.push_back(key(std::string(1, c).c_str()));
  return row;
}

// A model of hand-made letter keyboards (numbers and specials empty).
std::shared_ptr<LanguageModel> modelWith(std::vector<std::vector<KeyboardItem>> grid, std::vector<KeyboardItem> line,
                                         const std::string& language = "en") {
  // The line becomes a keyboard of a single row. Numbers and specials get entries as well, though
  // without rows, so all four layout names are present in the map.
  std::map<std::string, KeyboardDef> defs{
      {LETTERS_2D_LAYOUT_NAME, KeyboardDef{"grid", std::move(grid), Mode::Mode2d}},
      {LETTERS_1D_LAYOUT_NAME, KeyboardDef{"line", {std::move(line)}, Mode::Mode1d}},
      {NUMBERS_LAYOUT_NAME, KeyboardDef{"ios-numbers", {}, Mode::Mode2d}},
      {SPECIALS_LAYOUT_NAME, KeyboardDef{"ios-specials", {}, Mode::Mode2d}},
  };
  // The layout identifier is "qwerty" whatever keys the test passes in.
  return std::make_shared<LanguageModel>(language, "qwerty", std::move(defs));
}

// No layout identifier is passed, so the loader picks one; the tests below expect "qwerty". The
// loader is destroyed on return and the model has to work without it.
std::shared_ptr<LanguageModel> english() {
  KeyboardDataLoader loader;
  return loader.loadLanguageModel("en");
}

// The assertion on `point` guards the dereferences below it. It leaves this helper only, so a test
// with several calls still checks its remaining glyphs.
void expectPoint(LanguageModel& model, const char* glyph, Mode mode, double x, double y) {
  auto point = model.pointFromGlyph(glyph, mode);
  ASSERT_TRUE(point) << glyph;
  EXPECT_NEAR(point->first, x, 1e-12) << glyph;
  EXPECT_NEAR(point->second, y, 1e-12) << glyph;
}

// The glyphs of a C layout by code point.
std::map<int, FePosition> positions(const FeKeyboardLayout* layout) {
  // A code point that occurs twice keeps its last position, so the map can be smaller than
  // `nGlyphs`. Tests that compare the map's size with the number of keys notice such a collision.
  std::map<int, FePosition> result;
  for (int i = 0; i < layout->nGlyphs; ++i) result[layout->glyphs[i].glyph] = layout->glyphs[i].pos;
  return result;
}

// Equal sizes together with every expected code point being found prove that both layouts hold the
// same set, so no second loop over the actual glyphs is needed.
void expectSameGlyphPositions(const FeKeyboardLayout* actual, const FeKeyboardLayout* expected) {
  // Both maps hold copies, so a caller may free its C layout as soon as this returns.
  auto a = positions(actual), e = positions(expected);
  ASSERT_EQ(a.size(), e.size());
  for (const auto& [glyph, pos] : e) {
    ASSERT_TRUE(a.count(glyph)) << "missing U+" << std::hex << glyph;
    EXPECT_EQ(a[glyph].is2d, pos.is2d);
    EXPECT_NEAR(a[glyph].x, pos.x, 1e-6) << "U+" << std::hex << glyph;
    EXPECT_NEAR(a[glyph].y, pos.y, 1e-6) << "U+" << std::hex << glyph;
  }
}

class LanguageModelTest : public testing::LanguagesTest {};

// Numbers and specials exist as grids only: asking for them in 1D yields the 2D keyboard. Letters
// have one keyboard per mode.
TEST_F(LanguageModelTest, KeyboardsAreChosenBySetAndModeAndCached) {
  auto model = english();
  auto numbers = model->keyboard(Mode::Mode1d, Set::Numbers);
  EXPECT_EQ(numbers->keyboardMode(), Mode::Mode2d);
  EXPECT_EQ(numbers->layoutIdentifier(), Set::Numbers);
  EXPECT_EQ(numbers->keyboardDef().identifier, "ios-numbers");
  // This compares shared pointers, so it holds only if the second request returns the very same
  // object.
  EXPECT_EQ(model->keyboard(Mode::Mode2d, Set::Numbers), numbers);
  EXPECT_EQ(model->keyboard(Mode::Mode1d, Set::Specials)->keyboardDef().identifier, "ios-specials");

  auto line = model->keyboard(Mode::Mode1d, Set::Letters);
  auto grid = model->keyboard(Mode::Mode2d, Set::Letters);
  EXPECT_NE(line, grid);
  EXPECT_EQ(line->keyboardMode(), Mode::Mode1d);
  EXPECT_EQ(model->keyboard(Mode::Mode1d, Set::Letters), line);
  EXPECT_EQ(grid->description(), "en qwerty KeyboardDisplayCharacterSet.letters 2D");
  model->_resetKeyboardsForTest();
  // `line` still owns the old keyboard, so a new one cannot land at the same address and pass for
  // the cached one.
  EXPECT_NE(model->keyboard(Mode::Mode1d, Set::Letters), line);
}

// The widest row sets the key width, here 1/10, and shorter rows are indented by half the
// difference. For "a" that is (10 - 9) / 2 = 0.5 keys, so its centre is (0.5 + 0.5) / 10 = 0.1;
// for "z" it is (1.5 + 0.5) / 10 = 0.2. Three rows put the centres at 1/6, 1/2 and 5/6.
TEST_F(LanguageModelTest, GridRowsAreCentred) {
  auto model = english();  // rows of 10, 9 and 7 keys
  expectPoint(*model, "q", Mode::Mode2d, 0.05, 1.0 / 6);
  expectPoint(*model, "p", Mode::Mode2d, 0.95, 1.0 / 6);
  expectPoint(*model, "a", Mode::Mode2d, 0.1, 0.5);
  expectPoint(*model, "z", Mode::Mode2d, 0.2, 5.0 / 6);
  // The lookup is exact about case, and keys of other character sets are not part of the letter
  // layout.
  EXPECT_FALSE(model->pointFromGlyph("A", Mode::Mode2d));
  EXPECT_FALSE(model->pointFromGlyph("1", Mode::Mode2d));
}

// Five items but three glyphs: the width is divided by 3, not 5, so "b" has its centre at 1.5 / 3
// although it is the third item. The single row is centred at height 0.5.
TEST_F(LanguageModelTest, FunctionKeysTakeNoPointAndLettersCloseUp) {
  auto model = modelWith({{key("a"), KeyboardItem::specialKey("Shift"), key("b"), KeyboardItem(), key("c")}}, {});
  expectPoint(*model, "a", Mode::Mode2d, 0.5 / 3, 0.5);
  expectPoint(*model, "b", Mode::Mode2d, 1.5 / 3, 0.5);
  expectPoint(*model, "c", Mode::Mode2d, 2.5 / 3, 0.5);
  EXPECT_EQ(model->normalizedLayoutForMode(Mode::Mode2d).size(), 3u);
}

// Key k has its centre at (k + 0.5) / 26 and takes height k % 3. For "d", k is 3, which gives x =
// 3.5 / 26 and the top height again.
TEST_F(LanguageModelTest, LineKeysCycleThroughThreeHeights) {
  auto model = modelWith({}, keys("abcdefghijklmnopqrstuvwxyz"));
  const double heights[3] = {1.0 / 6, 0.5, 5.0 / 6};
  for (int k = 0; k < 26; ++k) {
    const std::string glyph(1, char('a' + k));
    expectPoint(*model, glyph.c_str(), Mode::Mode1d, (k + 0.5) / 26, heights[k % 3]);
  }
  // Band 0 on "b" puts it back at 1/6, where the plain cycle would give 0.5. The cycle goes on
  // from there, so "c" gets 0.5 and not 5/6.
  auto restarted = modelWith({}, {key("a"), key("b", 0), key("c")});
  expectPoint(*restarted, "b", Mode::Mode1d, 1.5 / 3, 1.0 / 6);
  expectPoint(*restarted, "c", Mode::Mode1d, 2.5 / 3, 0.5);
}

// Keys are stored under their lower-case text, so "A" replaces "a". It is alone in the second of
// two rows of a grid two keys wide, hence x = 0.5 and y = 0.75. On the line "X" is the second of
// two keys, hence 1.5 / 2 = 0.75 and the middle height.
TEST_F(LanguageModelTest, ALaterKeyWithTheSameTextKeepsItsPoint) {
  auto model = modelWith({{key("a"), key("b")}, {key("A")}}, {key("x"), key("X")});
  expectPoint(*model, "a", Mode::Mode2d, 0.5, 0.75);
  expectPoint(*model, "x", Mode::Mode1d, 0.75, 0.5);
}

TEST_F(LanguageModelTest, EnglishGridEngineLayoutIsTheBasicQwertyLayout) {
  auto layout = english()->disambiguatorLayoutForMode(Mode::Mode2d);
  // The test owns this C layout and has to free it; the comparison keeps no pointer into it.
  FeKeyboardLayout* basic = feBasic2dQwertyLayout();
  EXPECT_EQ(layout->language(), "en");
  EXPECT_EQ(layout->layoutName(), "qwerty");
  EXPECT_TRUE(layout->is2D());
  expectSameGlyphPositions(layout->cLayout(), basic);
  feKeyboardLayoutFree(&basic);
}

TEST_F(LanguageModelTest, EnglishLineEngineLayoutIsTheStaggeredLine) {
  auto model = english();
  auto layout = model->disambiguatorLayoutForMode(Mode::Mode1d);
  EXPECT_FALSE(layout->is2D());
  EXPECT_EQ(layout->layoutName(), "qwerty");
  // The expected line comes from the engine's own Latin glyph order, so the keyboard data must
  // list its line keys in that same order.
  FeKeyboardLayout* line = feKeyboardLayout1DCreateAndFill(feDefault1DGlyphsLatin, nullptr, nullptr, "en", "qwerty");
  expectSameGlyphPositions(layout->cLayout(), line);
  feKeyboardLayoutFree(&line);
  // The view's staggering: q a z on the three heights, then w again at the top.
  expectPoint(*model, "q", Mode::Mode1d, 0.5 / 26, 1.0 / 6);
  expectPoint(*model, "a", Mode::Mode1d, 1.5 / 26, 0.5);
  expectPoint(*model, "z", Mode::Mode1d, 2.5 / 26, 5.0 / 6);
  // "o" has index 23, where a plain cycle would give 5/6 (23 % 3 = 2), so the cycle restarts at
  // it. "p", two keys later, would be at 5/6 again and restarts it once more.
  expectPoint(*model, "o", Mode::Mode1d, 23.5 / 26, 1.0 / 6);
  expectPoint(*model, "p", Mode::Mode1d, 25.5 / 26, 1.0 / 6);
}

TEST_F(LanguageModelTest, LineEngineLayoutPlacesEachKeyWhereTheViewDrawsIt) {
  // A key of two code points (e and a combining acute), and one outside the BMP: offsets in the
  // joined glyph text would put "w" at the fifth of six places instead of the fourth of four.
  auto model = modelWith({}, {key("q"), key("e\u0301"), key("𝔞"), key("w")});
  auto layout = model->disambiguatorLayoutForMode(Mode::Mode1d);
  auto placed = positions(layout->cLayout());
  // Four entries for four keys: the combining acute gets no glyph of its own.
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_NEAR(placed.at('q').x, 0.5 / 4, 1e-6);
  EXPECT_NEAR(placed.at('e').x, 1.5 / 4, 1e-6);
  EXPECT_NEAR(placed.at(0x1D51E).x, 2.5 / 4, 1e-6);
  EXPECT_NEAR(placed.at('w').x, 3.5 / 4, 1e-6);
  // Index 3 wraps round to the first height, so the view's point and the engine's x agree for the
  // last key.
  expectPoint(*model, "w", Mode::Mode1d, 3.5 / 4, 1.0 / 6);
}

TEST_F(LanguageModelTest, GridEngineLayoutTakesTheFirstCodePointOfAKey) {
  auto model = modelWith({{key("e\u0301"), key("b")}}, {});
  auto placed = positions(model->disambiguatorLayoutForMode(Mode::Mode2d)->cLayout());
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_NEAR(placed.at('e').x, 0.25, 1e-6);
  EXPECT_NEAR(placed.at('b').x, 0.75, 1e-6);
}

// The callback has to run before the call returns. The test never turns a run loop, so a postponed
// callback would leave `got` empty.
TEST_F(LanguageModelTest, GenerateHandsTheLayoutOverAtOnce) {
  auto model = english();
  std::shared_ptr<wordloom::DisambiguatorLayout> got;
  model->generateDisambiguatorLayoutForMode(Mode::Mode2d, [&](auto layout) { got = layout; });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->is2D());
  EXPECT_EQ(got->cLayout()->nGlyphs, 26);
}

// The reference data of "en" lies in the bundle, that of other languages in the shared packs
// folder; mutable data lies under caches for all of them. The paths come from the name alone, as
// no pack is installed here. A name that is no plain tag has neither folder, since joining it
// could lead out of the parent folder.
TEST_F(LanguageModelTest, EngineFolders) {
  const std::filesystem::path caches = platform::cachesDirectory() / "OrvalaMutable";
  const std::filesystem::path packs = orvala_shared_directory_url() / "LanguagePacks";
  struct Case {
    const char* language;
    std::optional<std::string> reference;
    std::optional<std::string> mutableFolder;
  } cases[] = {
      {"en", (testing::bundleDirectory() / "en").string(), (caches / "en").string()},
      {"fr", (packs / "fr").string(), (caches / "fr").string()},
      {"pt-br", (packs / "pt-br").string(), (caches / "pt-br").string()},
      {"../../Library", std::nullopt, std::nullopt},
      {"fr/../..", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto model = modelWith({}, {}, c.language);
    EXPECT_EQ(model->referenceDirectoryPath(), c.reference) << c.language;
    EXPECT_EQ(model->mutableDirectoryPath(), c.mutableFolder) << c.language;
  }
}

// Only the Latin layout carries a transliterator; the Cyrillic keys already produce the letters of
// the language.
TEST_F(LanguageModelTest, RussianLayoutsChooseTheirTransliteration) {
  KeyboardDataLoader loader;
  auto cyrillic = loader.loadLanguageModel("ru", std::string("cyrillic"))->disambiguatorLayoutForMode(Mode::Mode2d);
  EXPECT_EQ(cyrillic->layoutName(), "cyrillic");
  EXPECT_EQ(cyrillic->cLayout()->transliterator, nullptr);
  EXPECT_EQ(cyrillic->cLayout()->nGlyphs, 33 - 2);  // ё and ъ are long-press alternatives
  auto latin = loader.loadLanguageModel("ru", std::string("qwerty"))->disambiguatorLayoutForMode(Mode::Mode1d);
  EXPECT_NE(latin->cLayout()->transliterator, nullptr);
}

}  // namespace
}  // namespace orvala
