// The candidate cell: its widths for a number of items in a bar, its styles from the theme, quoted
// literal entries, highlight, and a long text that shrinks and is cut in the middle.
#include "OrvalaKeyboard/Candidates/CandidateCell.h"

#include <cmath>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/ui/text/Font.h"
#include "support/CandidatesTestSupport.h"

namespace orvala {
namespace {

using platform::Float;
using platform::Font;

class CandidateCellTest : public testing::ViewTestBase {
 protected:
  // The sizing cell's measure of one item among `count` in a bar 320 points wide.
  platform::Size measure(const std::string& text, int count, bool quotes = false) {
    auto cell = std::make_shared<CandidateCell>(platform::Rect{}, 40);
    cell->needsQuotes = quotes;
    cell->updateCandidate(Candidate(text, 1));
    const platform::Size size = cell->layoutCellForContentSize(count, 320);
    labelWidth = cell->label()->bounds().size.width;
    return size;
  }
  static Float naturalWidth(const std::string& text) {
    return std::ceil(Font::withName("DejaVuSans", 20)->widthOfText(text));
  }
  Float labelWidth = 0;
};

TEST_F(CandidateCellTest, ItemWidthsFollowTheCountAndTheBarWidth) {
  // Preconditions on the theme font's widths that the rows below rely on.
  ASSERT_LT(naturalWidth("so"), 32);
  ASSERT_GT(naturalWidth("internationalization"), 106);
  struct Row {
    std::string text;
    int count;
    Float label;
    Float item;
  };
  const Row rows[] = {
      {"so", 1, 312, 320},                    // one item takes the whole bar
      {"internationalization", 2, 152, 160},  // two share it evenly, whatever their text
      {"so", 2, 152, 160},
      {"so", 5, 56, 64},                     // the even share is the lower bound
      {"internationalization", 5, 98, 106},  // a third of the bar is the upper bound
      {"so", 8, 44, 52},                     // the text minimum beats a small share
      {"😀", 5, 60, 64},                      // emoji: 2 points of padding
      {"😀", 8, 36, 40},                      // and a minimum of 36
  };
  for (const Row& row : rows) {
    const platform::Size size = measure(row.text, row.count);
    EXPECT_EQ(labelWidth, row.label) << row.text << " among " << row.count;
    EXPECT_EQ(size.width, row.item) << row.text << " among " << row.count;
    EXPECT_EQ(size.height, 40);
  }
}

TEST_F(CandidateCellTest, AnEmojiWithATextFormIsDrawnAsAnEmojiAndMeasuredAsOne) {
  auto cell = std::make_shared<CandidateCell>(platform::Rect{}, 40);
  cell->updateCandidate(Candidate("\u2764", 1));
  EXPECT_EQ(cell->text(), "\u2764");
  EXPECT_EQ(cell->label()->text(), "\u2764\uFE0F");
  EXPECT_EQ(cell->layoutCellForContentSize(5, 320).width, 64) << "an emoji's padding and minimum";
  cell->updateCandidate(Candidate("no", 1));
  EXPECT_EQ(cell->label()->text(), "no");
}

TEST_F(CandidateCellTest, AMiddleSizedTextTakesItsOwnWidthPlusPadding) {
  const Float natural = naturalWidth("because");
  ASSERT_GT(natural, 56);
  ASSERT_LT(natural, 98);
  EXPECT_EQ(measure("because", 5).width, natural + 8);
}

TEST_F(CandidateCellTest, QuotesAreShownAndMeasured) {
  measure("teh", 5, /*quotes=*/true);
  const Float quoted = labelWidth;
  auto cell = std::make_shared<CandidateCell>(platform::Rect{}, 40);
  cell->setOriginalEntry();
  cell->updateCandidate(Candidate("teh", 1));
  EXPECT_EQ(cell->text(), "\u201Cteh\u201D");
  cell->setNormal();
  cell->updateCandidate(Candidate("teh", 1));
  EXPECT_EQ(cell->text(), "teh");
  EXPECT_EQ(quoted, std::max<Float>(56, naturalWidth("\u201Cteh\u201D")));
}

TEST_F(CandidateCellTest, StylesTakeTheirColoursAndFontsFromTheTheme) {
  const auto theme = ThemeManager::currentTheme();
  struct Row {
    void (CandidateCell::*style)();
    const char* text;
    const char* font;
    const char* background;
    bool quotes;
  };
  const Row rows[] = {
      {&CandidateCell::setFaded, "candidateFadedTextColour", "font", "candidateFadedBackgroundColour", false},
      {&CandidateCell::setNormal, "candidateNormalTextColour", "font", "candidateNormalBackgroundColour", false},
      {&CandidateCell::setOriginalEntry, "candidateOriginalEntryTextColour", "font",
       "candidateOriginalEntryBackgroundColour", true},
      {&CandidateCell::setOriginalEntrySelected, "candidateHighlightedTextColour", "fontThick",
       "candidateHighlightedBackgroundColour", true},
      {&CandidateCell::setFirstCandidate, "candidateHighlightedTextColour", "fontThick",
       "candidateHighlightedBackgroundColour", false},
  };
  for (const Row& row : rows) {
    auto cell = std::make_shared<CandidateCell>();
    (cell.get()->*row.style)();
    EXPECT_EQ(cell->label()->textColor(), theme->colourForKey(row.text)) << row.text;
    EXPECT_EQ(cell->label()->font().fontName(), theme->fontForKey(row.font, 17).fontName()) << row.font;
    EXPECT_EQ(cell->backgroundColor(), theme->colourForKey(row.background)) << row.background;
    EXPECT_EQ(cell->defaultBackgroundColour, theme->colourForKey(row.background));
    EXPECT_EQ(cell->needsQuotes, row.quotes);
  }
  // The two thick styles are set in another face than the others.
  EXPECT_NE(theme->fontForKey("font", 17).fontName(), theme->fontForKey("fontThick", 17).fontName());
}

TEST_F(CandidateCellTest, HighlightShowsTheHighlightColourAndReturnsToTheStyle) {
  const auto theme = ThemeManager::currentTheme();
  auto cell = std::make_shared<CandidateCell>();
  cell->setNormal();
  cell->setHighlighted(true);
  EXPECT_EQ(cell->backgroundColor(), theme->colourForKey("candidateHighlightedBackgroundColour"));
  cell->setHighlighted(false);
  EXPECT_EQ(cell->backgroundColor(), theme->colourForKey("candidateNormalBackgroundColour"));
  cell->setFirstCandidate();
  cell->setHighlighted(true);
  cell->setHighlighted(false);
  EXPECT_EQ(cell->backgroundColor(), theme->colourForKey("candidateHighlightedBackgroundColour"));
}

TEST_F(CandidateCellTest, ALongTextShrinksAndIsCutInTheMiddle) {
  auto cell = std::make_shared<CandidateCell>();
  cell->setNormal();
  cell->updateCandidate(Candidate("antidisestablishmentarianism", 1));
  cell->layoutCellForContentSize(5, 320);
  const auto& label = *cell->label();
  const Float width = label.bounds().size.width;
  EXPECT_EQ(width, 98);
  EXPECT_EQ(label.font().pointSize(), CandidateCell::MAX_FONT_SIZE);
  EXPECT_EQ(label.numberOfLines(), 1);
  EXPECT_EQ(label.lineBreakMode(), platform::LineBreakMode::ByTruncatingMiddle);
  // It shrinks to the least the scale factor allows (8 points against the 17 it was made at) ...
  const Float scale = label.fittingScale(width);
  EXPECT_LT(scale, 1);
  EXPECT_NEAR(scale, CandidateCell::MIN_FONT_SIZE / 17, 1e-6);
  // ... and what still does not fit is cut.
  const auto metrics = platform::measureText(label.displayedText(scale), label.layoutOptions(label.bounds(), scale));
  EXPECT_TRUE(metrics.truncated);
}

TEST_F(CandidateCellTest, LayoutCentresTheLabelOnWholePoints) {
  auto cell = std::make_shared<CandidateCell>(platform::Rect(0, 0, 64.5, 40));
  cell->setNormal();
  cell->updateCandidate(Candidate("so", 1));
  cell->layoutCellForContentSize(5, 320);
  cell->layoutSubviews();
  const platform::Rect f = cell->label()->frame();
  EXPECT_EQ(f.origin.x, std::floor(f.origin.x));
  EXPECT_EQ(f.size.width, std::floor(f.size.width));
  EXPECT_NEAR(f.origin.x + f.size.width / 2, 32.25, 0.5);
  EXPECT_NEAR(f.origin.y + f.size.height / 2, 20, 0.5);
}

}  // namespace
}  // namespace orvala
