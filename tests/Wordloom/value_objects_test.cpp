// The engine's value objects: taps and their engine records, inputs, results converted from the
// engine's list, and layouts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Wordloom/DisambiguatorInput.h"
#include "Wordloom/DisambiguatorLayout.h"
#include "Wordloom/DisambiguatorResults.h"
#include "Wordloom/Tap.h"
#include "Wordloom/disambigtools/src/disambiguator.h"
#include "Wordloom/disambigtools/src/layout.h"
#include "Wordloom/disambigtools/src/util.h"
#include "Wordloom/disambigtools/src/vocab.h"

namespace wordloom {
namespace {

// Each tap is converted twice, first as built and then after setShifted(true), so the same object
// must give shifted false and then true. A conversion that kept its first record would fail the
// second check.
TEST(Tap, ConvertToCByKind) {
  struct Case {
    const char* name;
    std::shared_ptr<Tap> tap;
    bool is2d;
    // Expected coordinates are 0 where a kind carries none: the 1-D tap leaves y at 0, and the
    // precise tap leaves both at 0 and carries its character in preciseChar instead.
    float x, y;
    int preciseChar;
  };
  const std::vector<Case> cases = {
      {"1-D", Tap::tapWithLocation(0.25, 0.5), false, 0.25f, 0.0f, 0},
      {"2-D", Tap::tapWithPoint({0.3, 0.7}, 0.5), true, 0.3f, 0.7f, 0},
      {"precise", Tap::tapWithPreciseCharacter(0x1F600, 0.5), false, 0.0f, 0.0f, 0x1F600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeUserInput input = c.tap->convertToC();
    EXPECT_EQ(input.pos.is2d, c.is2d);
    EXPECT_FLOAT_EQ(input.pos.x, c.x);
    EXPECT_FLOAT_EQ(input.pos.y, c.y);
    EXPECT_EQ(input.preciseChar, c.preciseChar);
    EXPECT_FLOAT_EQ(input.spaceWeight, 0.5f);
    EXPECT_FALSE(input.modifier.shifted);
    c.tap->setShifted(true);
    EXPECT_TRUE(c.tap->convertToC().modifier.shifted);
  }
}

TEST(DisambiguatorInput, HoldsACopyOfTheArrayAndConvertsInOrder) {
  std::vector<std::shared_ptr<Tap>> taps = {Tap::tapWithLocation(0.1, 0), Tap::tapWithLocation(0.9, 0)};
  auto input = DisambiguatorInput::inputWithTapArray(taps);
  // The push comes after the input was built, so a size of 2 below shows that the input holds its
  // own vector and that callers may go on changing theirs.
  taps.push_back(Tap::tapWithLocation(0.5, 0));
  ASSERT_EQ(input->taps().size(), 2u);

  std::vector<FeUserInput> records = input->convertToC();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_FLOAT_EQ(records[0].pos.x, 0.1f);
  EXPECT_FLOAT_EQ(records[1].pos.x, 0.9f);

  // The group is a separate C allocation that the caller must release. feUserInputGroupFree takes
  // the address of the pointer, not the pointer itself.
  FeUserInputGroup* group = createUserInputGroup(records, "good");
  ASSERT_EQ(group->count, 2);
  EXPECT_STREQ(group->text, "good");
  EXPECT_FLOAT_EQ(group->inputs[1].pos.x, 0.9f);
  feUserInputGroupFree(&group);
}

TEST(DisambiguatorResults, FromStringsGivesZeroScores) {
  DisambiguatorResults results(std::vector<std::string>{"hello", "help"}, "hrllo");
  ASSERT_EQ(results.count(), 2u);
  EXPECT_EQ(results.resultAtIndex(1).text(), "help");
  // Plain strings carry no probabilities, so score and pEgivenW are expected to be exactly 0, both
  // for the results and for the original entry.
  EXPECT_EQ(results.resultAtIndex(1).score(), 0);
  EXPECT_EQ(results.originalEntry().text(), "hrllo");
  EXPECT_EQ(results.originalEntry().pEgivenW(), 0);
  // With two results the valid indexes are 0 and 1. Index 2 is the first one outside, and it must
  // throw rather than read past the end.
  EXPECT_THROW(results.resultAtIndex(2), std::out_of_range);
}

// An engine list as a search leaves it: "the" above "they", literal reading "thw".
FeDisambiguatorResults* searchList(const char* literal) {
  FeDisambiguatorResults* list = feDisambiguatorResultsCreate(10);
  // The lower score goes in first on purpose. The callers expect "the" (0.5) at index 0, which can
  // come about only through the sorted insert, not through insertion order.
  for (auto [text, score] : {std::pair{"they", 0.2f}, std::pair{"the", 0.5f}}) {
    FeDisambiguatorResult* result = feDisambiguatorResultCreate(feVocabEntryFromText(text), score, "en");
    // Each field gets its own fraction of the score, so that swapped fields show up in the
    // comparisons: "the" has score 0.5, pW 0.25 and pEgivenW 0.125.
    result->pW = score / 2;
    result->pEgivenW = score / 4;
    // This value is far from every other number in the record. A conversion that took the second
    // likelihood for the first would give 99 where 0.125 is expected.
    result->pEgivenW2 = 99;
    // A null return means that the insert handed no result back, so there is nothing left for this
    // function to free. EXPECT is used because the fatal ASSERT form does not compile in a
    // function that returns a value.
    EXPECT_EQ(feInsertSortedDisambiguatorResult(list, result), nullptr);
  }
  // The list gets its own heap copy of the text. With a null argument the field stays as
  // feDisambiguatorResultsCreate left it, which the test of an absent literal relies on.
  if (literal != nullptr) list->literalText = feStrdup(literal);
  list->literalScore = 0.125f;
  return list;
}

TEST(DisambiguatorResults, FromCKeepsOrderAndTheFirstLikelihood) {
  FeDisambiguatorResults* list = searchList("thw");
  auto results = DisambiguatorResults::disambiguatorResultsFromC(list);
  ASSERT_EQ(results->count(), 2u);
  EXPECT_EQ(results->resultAtIndex(0).text(), "the");
  EXPECT_FLOAT_EQ(results->resultAtIndex(0).score(), 0.5f);
  EXPECT_FLOAT_EQ(results->resultAtIndex(0).pW(), 0.25f);
  // 0.5 / 4 = 0.125, which is pEgivenW of the engine's record and not its pEgivenW2.
  EXPECT_FLOAT_EQ(results->resultAtIndex(0).pEgivenW(), 0.125f);
  EXPECT_EQ(results->resultAtIndex(1).text(), "they");
  EXPECT_EQ(results->originalEntry().text(), "thw");
  EXPECT_FLOAT_EQ(results->originalEntry().score(), 0.125f);
  // For the literal reading the helper sets a text and a score but no word probability, so pW has
  // to come out as 0.
  EXPECT_EQ(results->originalEntry().pW(), 0);
  // The list stays the caller's.
  EXPECT_EQ(list->count, 2);
  feDisambiguatorResultsFree(&list);
}

TEST(DisambiguatorResults, FromCOfAnEmptyListKeepsTheLiteralReading) {
  FeDisambiguatorResults* list = feDisambiguatorResultsCreate(10);
  list->literalText = feStrdup("qq");
  auto results = DisambiguatorResults::disambiguatorResultsFromC(list);
  // Results and literal reading are independent: a search that found no words still has to give
  // back what was typed.
  EXPECT_EQ(results->count(), 0u);
  EXPECT_EQ(results->originalEntry().text(), "qq");
  feDisambiguatorResultsFree(&list);

  // This list has two words but no literal set. The original entry must then have empty text,
  // since building a std::string from a null pointer is undefined.
  FeDisambiguatorResults* none = searchList(nullptr);
  EXPECT_EQ(DisambiguatorResults::disambiguatorResultsFromC(none)->originalEntry().text(), "");
  feDisambiguatorResultsFree(&none);
}

TEST(DisambiguatorLayout, BasicQwertyIsTwoDimensionalEnglish) {
  auto layout = DisambiguatorLayout::basicQwertyLayout2d();
  EXPECT_EQ(layout->language(), "en");
  EXPECT_EQ(layout->layoutName(), "qwerty");
  EXPECT_TRUE(layout->is2D());
  // One glyph for each of the 26 English letters, already placed without any call to
  // position2DGlyph.
  EXPECT_EQ(layout->cLayout()->nGlyphs, 26);
}

TEST(DisambiguatorLayout, GlyphsArePlacedAndMoved) {
  auto layout2d = DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
  // The return value tells whether the glyph was there before: false when it is added, true when
  // it is moved. The count of 1 and the x of 0.06 afterwards show that the second call replaced
  // the position instead of adding a second 'q'.
  EXPECT_FALSE(layout2d->position2DGlyph('q', 0.05f, 0.2f));
  EXPECT_TRUE(layout2d->position2DGlyph('q', 0.06f, 0.2f));
  ASSERT_EQ(layout2d->cLayout()->nGlyphs, 1);
  EXPECT_FLOAT_EQ(layout2d->cLayout()->glyphs[0].pos.x, 0.06f);

  auto layout1d = DisambiguatorLayout::initWithLanguage("en", "qwerty", false);
  // The 1-D call follows the same rule of false for added and true for moved, and leaves the
  // position marked as not two-dimensional.
  EXPECT_FALSE(layout1d->positionGlyph('a', 0.5f));
  EXPECT_TRUE(layout1d->positionGlyph('a', 0.4f));
  EXPECT_FALSE(layout1d->cLayout()->glyphs[0].pos.is2d);
}

TEST(DisambiguatorLayout, GlyphStringSpreadsAlongTheLine) {
  auto layout = DisambiguatorLayout::initWithGlyphString("abcd", "en", "test");
  ASSERT_NE(layout, nullptr);
  EXPECT_FALSE(layout->is2D());
  ASSERT_EQ(layout->cLayout()->nGlyphs, 4);
  // Each glyph sits in the middle of an equal share of the line, at (index + 0.5) / count. For
  // index 2 of 4 that is 2.5 / 4 = 0.625.
  EXPECT_FLOAT_EQ(layout->cLayout()->glyphs[2].pos.x, 2.5f / 4);
  // The byte 0xFF cannot occur in UTF-8. The whole string is refused with a null layout, although
  // "ab" before it is valid.
  EXPECT_EQ(DisambiguatorLayout::initWithGlyphString("ab\xff", "en", "test"), nullptr);
}

TEST(DisambiguatorLayout, TransliteratorsFollowLanguageAndName) {
  struct Case {
    const char* language;
    const char* name;
    bool forward;
  };
  // Language alone does not decide. Russian needs a transliterator on "qwerty" and with an empty
  // name, but not on "cyrillic", while English on "qwerty" has none.
  for (const Case& c : {Case{"en", "qwerty", false}, Case{"de", "qwertz", true}, Case{"ru", "cyrillic", false},
                        Case{"ru", "qwerty", true}, Case{"ru", "", true}}) {
    SCOPED_TRACE(std::string(c.language) + "/" + c.name);
    auto layout = DisambiguatorLayout::initWithLanguage(c.language, c.name, false);
    EXPECT_EQ(layout->cLayout()->transliterator != nullptr, c.forward);
    // No inverse rules are defined for any language.
    EXPECT_EQ(layout->cLayout()->inverseTransliterator, nullptr);
  }
}

TEST(DisambiguatorLayout, MatchesByLanguageNameAndModeOnly) {
  auto a = DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
  a->position2DGlyph('a', 0.1f, 0.5f);
  auto samePlacedElsewhere = DisambiguatorLayout::initWithLanguage("en", "qwerty", true);
  // The same letter is placed at x 0.9 instead of 0.1, and the layouts must still match, so a
  // match says nothing about where the glyphs are.
  samePlacedElsewhere->position2DGlyph('a', 0.9f, 0.5f);
  EXPECT_TRUE(a->matchesLayout(samePlacedElsewhere.get()));
  // From here on each comparison differs from a in a single property: mode, then name, then
  // language. Any one of them must be enough to refuse the match, and a null layout matches
  // nothing.
  auto otherMode = DisambiguatorLayout::initWithLanguage("en", "qwerty", false);
  EXPECT_FALSE(a->matchesLayout(otherMode.get()));
  EXPECT_FALSE(a->matchesLayout(DisambiguatorLayout::initWithLanguage("en", "azerty", true).get()));
  EXPECT_FALSE(a->matchesLayout(DisambiguatorLayout::initWithLanguage("fr", "qwerty", true).get()));
  EXPECT_FALSE(a->matchesLayout(nullptr));
}

}  // namespace
}  // namespace wordloom
