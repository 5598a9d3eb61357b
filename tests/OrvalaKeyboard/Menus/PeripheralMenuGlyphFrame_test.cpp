// A menu's cell: where its strip and coloured area sit, and its colours by state.
#include <memory>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Menus/MenuView.h"
#include "OrvalaKeyboard/Menus/support/MenuTestSupport.h"
#include "Platform/ui/layers/Layer.h"

namespace orvala {
namespace {

using platform::Rect;
using testing::themeColour;

// Takes one cell on its own, without a menu, and checks its geometry, colours, label, hit area and
// masks. A cell holds a coloured area with a label above it; the height at creation fixes how far
// the area reaches past the strip, and later frames only move the two. Highlight and fill work
// together on the cell's own background, so the order in which they are set matters.
class PeripheralMenuGlyphFrameTest : public testing::MenuTest {};

struct StretchCase {
  const char* name;
  bool displayBelow;
  double stretchedHeight;
  Rect label;
  Rect area;
};

// A key 50 high gives a padding of 25 + 5 = 30, so the area is 40 + 30 = 70 high. Stretching to 95
// must not work this out again, or the padding would be 52.5. Opening down, both parts sit at the
// bottom end: the label at 95 - 40 = 55 and the area at 95 - 70 = 25.
TEST_F(PeripheralMenuGlyphFrameTest, StripAndColouredAreaFollowTheKeysHeightAtCreation) {
  const StretchCase cases[] = {
      {"as made, above", false, 50, Rect(0, 0, 30, 40), Rect(0, 0, 30, 70)},
      {"stretched, above", false, 95, Rect(0, 0, 30, 40), Rect(0, 0, 30, 70)},
      {"stretched, below", true, 95, Rect(0, 55, 30, 40), Rect(0, 25, 30, 70)},
  };
  for (const StretchCase& c : cases) {
    auto cell = std::make_shared<PeripheralMenuGlyphFrame>(Rect(0, 0, 30, 50), 24, true, c.displayBelow);
    cell->setGlyph("e");
    cell->setFrame(Rect(0, 0, 30, c.stretchedHeight));
    cell->layoutIfNeeded();
    // A further pass on a cell already laid out must give the same frames, so layout may not build
    // on its earlier result.
    cell->layoutSubviews();
    EXPECT_EQ(cell->visibleMenuBottomPadding(), 30) << c.name << ": half the key's height plus the padding";
    EXPECT_EQ(cell->peripheralLabel()->frame(), c.label) << c.name;
    EXPECT_EQ(cell->peripheralInteractionFrame()->frame(), c.area) << c.name;
  }
}

TEST_F(PeripheralMenuGlyphFrameTest, ColoursFollowHighlightAndFill) {
  auto cell = std::make_shared<PeripheralMenuGlyphFrame>(Rect(0, 0, 30, 50), 24, true, false);
  cell->setGlyph("a");
  // Fetches the colour on each call, so the checks see the state after the latest change.
  const auto area = [&] { return cell->peripheralInteractionFrame()->backgroundColor(); };
  EXPECT_EQ(area(), themeColour("menuColourNormal"));
  EXPECT_EQ(cell->peripheralLabel()->textColor(), themeColour("menuFontColourNormal"));
  EXPECT_EQ(cell->backgroundColor(), platform::Color::clear());

  cell->setLabelHighlighted(true);
  EXPECT_EQ(area(), themeColour("menuColourHighlighted"));
  EXPECT_EQ(cell->peripheralLabel()->textColor(), themeColour("menuFontColourHighlighted"));
  EXPECT_EQ(cell->backgroundColor(), platform::Color::clear()) << "without fill the cell's own background stays";

  // Filling a highlighted cell shows the normal colour until the next highlight change.
  cell->setFillView(true);
  EXPECT_EQ(cell->backgroundColor(), themeColour("menuColourNormal"));
  EXPECT_EQ(area(), themeColour("menuColourHighlighted"));
  // Setting the same value again is not skipped: this call is what brings the filled background up
  // to date.
  cell->setLabelHighlighted(true);
  EXPECT_EQ(cell->backgroundColor(), themeColour("menuColourHighlighted"));

  // A new glyph gets a new label in the normal text colour; the area keeps its highlight.
  const auto oldLabel = cell->peripheralLabel();
  cell->setGlyph("a");
  EXPECT_NE(cell->peripheralLabel(), oldLabel) << "the same text still rebuilds the label";
  EXPECT_EQ(cell->peripheralLabel()->text(), "a");
  EXPECT_EQ(cell->peripheralLabel()->textColor(), themeColour("menuFontColourNormal"));
  EXPECT_EQ(area(), themeColour("menuColourHighlighted"));
  // Two subviews after the second glyph mean that the old label was taken out, not covered by the
  // new one.
  ASSERT_EQ(cell->subviews().size(), 2u);
  EXPECT_EQ(cell->subviews()[0], cell->peripheralInteractionFrame()) << "the area lies below the label";

  cell->setLabelHighlighted(false);
  EXPECT_EQ(area(), themeColour("menuColourNormal"));
  EXPECT_EQ(cell->backgroundColor(), themeColour("menuColourNormal"));
  // Turning the fill off clears the background at once, with no highlight change needed.
  cell->setFillView(false);
  EXPECT_EQ(cell->backgroundColor(), platform::Color::clear());
}

// The theme is asked for the font at 12 points first, so a cell that took over a cached font
// without setting its own size would draw at 12 instead of 24.
TEST_F(PeripheralMenuGlyphFrameTest, GlyphIsDrawnAtTheCellsSizeWhateverSizeTheThemeCachedItAt) {
  (void)ThemeManager::currentTheme()->fontForKey("fontThick", 12);
  auto cell = std::make_shared<PeripheralMenuGlyphFrame>(Rect(0, 0, 30, 50), 24, true, false);
  cell->setGlyph("\xC3\xA9");
  EXPECT_EQ(cell->peripheralLabel()->font().pointSize(), 24);
  EXPECT_EQ(cell->peripheralLabel()->font().fontName(),
            ThemeManager::currentTheme()->fontForKey("fontThick", 24).fontName());
  EXPECT_EQ(cell->peripheralLabel()->textAlignment(), platform::TextAlignment::Center);
}

// Points are in the coordinates of the cell's frame, not its bounds: the cell at x = 10 takes 10
// up to but not including 40, and 0 up to but not including 50 downwards.
TEST_F(PeripheralMenuGlyphFrameTest, PointInsideIsTheFrameWithLeftAndTopEdgesOnly) {
  auto cell = std::make_shared<PeripheralMenuGlyphFrame>(Rect(10, 0, 30, 50), 24, true, false);
  EXPECT_TRUE(cell->pointInside({10, 0}, nullptr));
  EXPECT_TRUE(cell->pointInside({39.9, 49.9}, nullptr));
  EXPECT_FALSE(cell->pointInside({40, 10}, nullptr));
  EXPECT_FALSE(cell->pointInside({20, 50}, nullptr));
  EXPECT_FALSE(cell->pointInside({9.9, 10}, nullptr));
}

TEST_F(PeripheralMenuGlyphFrameTest, CornerMasksClipToTheBounds) {
  auto cell = std::make_shared<PeripheralMenuGlyphFrame>(Rect(0, 0, 30, 50), 24, true, false);
  // With no corners to round the cell still gets a mask, a plain rectangle over its whole bounds.
  cell->cornerRadius(0);
  auto mask = std::dynamic_pointer_cast<platform::ShapeLayer>(cell->layer()->mask());
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->frame(), Rect(0, 0, 30, 50));
  EXPECT_EQ(mask->path(), platform::Path::roundedRect(Rect(0, 0, 30, 50), 0, MENU_CORNER_RADIUS_SIZE));

  // The area has to be laid out before its mask is made, because the mask's path is built from the
  // area's size, here 30 by 70.
  cell->layoutSubviews();
  cell->cornerRadiusForLabel(platform::RectCornerTopLeft);
  auto areaMask = std::dynamic_pointer_cast<platform::ShapeLayer>(cell->peripheralInteractionFrame()->layer()->mask());
  ASSERT_TRUE(areaMask);
  EXPECT_EQ(areaMask->path(),
            platform::Path::roundedRect(Rect(0, 0, 30, 70), platform::RectCornerTopLeft, MENU_CORNER_RADIUS_SIZE));
}

}  // namespace
}  // namespace orvala
