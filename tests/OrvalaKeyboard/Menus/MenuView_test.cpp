// The menu over a key: its placement, its cells, which character lies under a finger, and the
// peripheral characters of real keys.
#include "OrvalaKeyboard/Menus/MenuView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Menus/support/MenuTestSupport.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using Position = MenuView::MenuPosition;
using testing::themeColour;

using Strings = std::vector<std::string>;

// Builds menus on fixed key rectangles and compares frames, masks, highlights and chosen
// characters with worked numbers. A menu widens its key by a quarter, merges its glyph list into
// cells and makes its frame one widened key wide for each cell. A layout pass then gives the cells
// their final frames and the initial highlight. After that touchHandler() lights the cells under a
// point and peripheralAtPoint() names the character there, both in the menu's own coordinates, so
// tests that look at cells lay the menu out first.
class MenuViewTest : public testing::MenuTest {
 protected:
  // Runs one layout pass, because a menu fresh from make() still has its cells in provisional
  // frames at the origin. The highlight is an index into the cells, not into the glyph list.
  static std::shared_ptr<MenuView> menu(Position position, Strings glyphs = {"a", "b", "c"}, int highlight = 0) {
    auto m = MenuView::make(Rect(100, 60, 30, 40), std::move(glyphs), position, highlight);
    m->layoutSubviews();
    return m;
  }
  // Cells come in creation order, which runs right to left on screen when the menu opens to the
  // left.
  static Strings cellGlyphs(const MenuView& m) {
    Strings out;
    for (const auto& cell : m.peripheralsInView()) out.push_back(cell->glyph());
    return out;
  }
  // One flag per cell in the order cellGlyphs() uses, so a lit cell can be matched to its
  // character by index.
  static std::vector<bool> highlights(const MenuView& m) {
    std::vector<bool> out;
    for (const auto& cell : m.peripheralsInView()) out.push_back(cell->labelHighlighted());
    return out;
  }
};

// The frame is in the same coordinates as the key's rectangle, while cellX counts from the menu's
// left edge and so does not depend on opening up or down.
struct PlacementCase {
  Position position;
  Rect frame;
  std::vector<double> cellX;  // of the cells in creation order
};

// The key's 30 becomes 30 * 1.25 = 37.5 about its own centre, so x is 100 - 3.75 = 96.25. Three
// cells make 112.5, and the height is the key's 40 plus 45 for strip and gap. Opening up puts the
// top at 60 - 45 = 15; opening left moves x back by two cells to 96.25 - 75 = 21.25, which keeps
// the first cell over the key.
TEST_F(MenuViewTest, WidensTheKeyAndPlacesTheRowBesideIt) {
  const PlacementCase cases[] = {
      {Position::TopRight, Rect(96.25, 15, 112.5, 85), {0.5, 37.5, 74.5}},
      {Position::TopLeft, Rect(21.25, 15, 112.5, 85), {74.5, 37.5, 0.5}},
      {Position::BottomRight, Rect(96.25, 60, 112.5, 85), {0.5, 37.5, 74.5}},
      {Position::BottomLeft, Rect(21.25, 60, 112.5, 85), {74.5, 37.5, 0.5}},
  };
  for (const PlacementCase& c : cases) {
    auto m = MenuView::make(Rect(100, 60, 30, 40), Strings{"a", "b", "c"}, c.position);
    EXPECT_EQ(m->keyFrame(), Rect(96.25, 60, 37.5, 40));
    EXPECT_EQ(m->frame(), c.frame) << static_cast<int>(c.position);
    ASSERT_EQ(m->peripheralsInView().size(), 3u);
    ASSERT_EQ(m->subviews().size(), 3u);
    // Neighbours overlap by half a point (the first cell spans 0.5 to 38, the second starts at
    // 37.5), so the subview order settles whose edge is drawn on top.
    EXPECT_EQ(m->subviews()[2], m->peripheralsInView()[2]) << "each cell on top of the earlier ones";
    // The provisional width is the widened key widened once more, 37.5 * 1.25 = 46.875. Code that
    // reads cell frames before a layout pass gets these numbers.
    EXPECT_EQ(m->peripheralsInView()[0]->frame(), Rect(0, 0, 46.875, 40)) << "before the first layout pass";
    m->layoutSubviews();
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(m->peripheralsInView()[i]->frame(), Rect(c.cellX[i], 0, 37.5, 85)) << static_cast<int>(c.position) << i;
      // A cell has to know its side, since it puts its strip at its bottom end when the menu opens
      // down.
      EXPECT_EQ(m->peripheralsInView()[i]->displayingBelow(), !MenuView::drawAbove(c.position));
    }
    EXPECT_TRUE(m->peripheralsInView()[0]->fillView()) << "the cell over the key is filled";
    EXPECT_FALSE(m->peripheralsInView()[1]->fillView());
    EXPECT_EQ(highlights(*m), (std::vector<bool>{true, false, false})) << "the key's own character";
    EXPECT_EQ(m->layer()->shadowOpacity(), 0.3);
    EXPECT_EQ(m->layer()->shadowRadius(), MENU_CORNER_RADIUS);
    EXPECT_EQ(m->layer()->shadowColor(), themeColour("menuDropShadowColour"));
  }
}

// A corner is left square where the row goes on. Opening up and to the right, the key cell keeps a
// square top right corner because the strip continues there, and the far cell rounds just its
// right side.
struct CornerCase {
  Position position;
  platform::RectCorner keyCell;
  platform::RectCorner farCell;
};

TEST_F(MenuViewTest, OuterCornersOfTheRowAreRounded) {
  using namespace platform;
  const CornerCase cases[] = {
      {Position::TopRight, RectCornerTopLeft | RectCornerBottomLeft | RectCornerBottomRight,
       RectCornerTopRight | RectCornerBottomRight},
      {Position::TopLeft, RectCornerTopRight | RectCornerBottomLeft | RectCornerBottomRight,
       RectCornerTopLeft | RectCornerBottomLeft},
      {Position::BottomRight, RectCornerTopLeft | RectCornerTopRight | RectCornerBottomLeft,
       RectCornerTopRight | RectCornerBottomRight},
      {Position::BottomLeft, RectCornerTopLeft | RectCornerTopRight | RectCornerBottomRight,
       RectCornerTopLeft | RectCornerBottomLeft},
  };
  // A missing mask, a mask of another layer type and a shape without a path all come out as
  // nullopt, so a comparison with a path fails and the check on the middle cell holds.
  const auto maskOf = [](const std::shared_ptr<Layer>& l) {
    auto mask = std::dynamic_pointer_cast<ShapeLayer>(l->mask());
    return mask ? mask->path() : std::nullopt;
  };
  // Masks are in the cell's own coordinates, so one rectangle at the origin serves each cell
  // whatever its place in the row.
  const Rect cell(0, 0, 37.5, 85);
  for (const CornerCase& c : cases) {
    auto m = menu(c.position);
    const auto& cells = m->peripheralsInView();
    EXPECT_EQ(maskOf(cells[0]->layer()), Path::roundedRect(cell, c.keyCell, MENU_CORNER_RADIUS_SIZE))
        << static_cast<int>(c.position);
    EXPECT_EQ(maskOf(cells[2]->layer()), Path::roundedRect(cell, c.farCell, MENU_CORNER_RADIUS_SIZE))
        << static_cast<int>(c.position);
    // The far cell's coloured area is masked too, once laid out: 40 + half the key + the gap high,
    // at the strip's end of the cell.
    const Rect area = cells[2]->peripheralInteractionFrame()->bounds();
    EXPECT_EQ(area, Rect(0, 0, 37.5, 65));
    EXPECT_EQ(maskOf(cells[2]->peripheralInteractionFrame()->layer()),
              Path::roundedRect(area, c.farCell, MENU_CORNER_RADIUS_SIZE))
        << static_cast<int>(c.position);
    EXPECT_FALSE(maskOf(cells[1]->layer())) << "middle cells are not masked";
  }
}

// The key's centre decides between left and right, and the space above the key between up and
// down.
struct PositionCase {
  Rect key;
  Position expected;
};

// The space left above the key must be greater than zero, so a top at 50 fails and 51 passes with
// one point to spare. The key at x = 100 has its centre at 115, left of the middle at 160, and
// opens right; at 145 the centre is exactly 160 and the tie goes to the left.
TEST_F(MenuViewTest, PositionOpensTowardsTheMiddleAndAboveWhenThereIsRoom) {
  const Rect bounds(0, 0, 320, 216);
  const PositionCase cases[] = {
      {Rect(100, 50, 30, 40), Position::BottomRight},  // 50 - 40 - 5 - 5 = 0: no room
      {Rect(100, 51, 30, 40), Position::TopRight},
      {Rect(145, 51, 30, 40), Position::TopLeft},  // centred exactly on the middle
      {Rect(145, 50, 30, 40), Position::BottomLeft},
      {Rect(250, 120, 30, 40), Position::TopLeft},
  };
  for (const PositionCase& c : cases) {
    EXPECT_EQ(MenuView::positionForFrame(c.key, bounds), c.expected) << c.key.origin.x << "," << c.key.origin.y;
  }
  // Bounds 10 high, less than the key itself, still give a menu above: the room is taken from the
  // key's top, not from the height of the bounds.
  EXPECT_EQ(MenuView::positionForFrame(Rect(100, 51, 30, 40), Rect(500, 0, 320, 10)), Position::TopRight)
      << "only the bounds' width counts";
}

// The two expectations can differ: several cells may be lit at once, but one character at most is
// chosen.
struct PointCase {
  Point point;
  std::optional<std::string> chosen;
  std::vector<bool> highlighted;
};

// The cells span 0.5 to 38, 37.5 to 75 and 74.5 to 112, with the left and top edges inside and the
// right and bottom edges outside. At 37.75 the first two both light up and the earlier one, a, is
// chosen; at 37.4 the first alone is hit.
TEST_F(MenuViewTest, FingerHighlightsTheCellsUnderItAndLiftChoosesTheFirst) {
  auto m = menu(Position::TopRight);
  const PointCase cases[] = {
      {{37.75, 10}, "a", {true, true, false}},  // in the overlap of two cells
      {{37.4, 10}, "a", {true, false, false}},
      {{112, 10}, std::nullopt, {false, false, false}},  // the last cell ends at 112
      {{60, 80}, "b", {false, true, false}},             // beside the key, below the strip
      {{100, 84.9}, "c", {false, false, true}},
      {{100, 85}, std::nullopt, {false, false, false}},  // the bottom edge is outside
      {{50, -0.1}, std::nullopt, {false, false, false}},
      {{0.4, 20}, std::nullopt, {false, false, false}},  // no snapping to the nearest cell
  };
  for (const PointCase& c : cases) {
    // Each touch sets the highlight of all the cells anew, so the cases can share one menu and a
    // point outside clears what the case before had lit.
    m->touchHandler(c.point);
    EXPECT_EQ(highlights(*m), c.highlighted) << c.point.x << "," << c.point.y;
    EXPECT_EQ(m->peripheralAtPoint(c.point), c.chosen) << c.point.x << "," << c.point.y;
  }
  auto left = menu(Position::TopLeft);
  EXPECT_EQ(left->peripheralAtPoint({75, 10}), "a") << "running left, the overlap goes to the cell nearer the key";
}

TEST_F(MenuViewTest, CharactersEqualInUpperCaseShareTheFirstOnesCell) {
  // Index 1 lights b, although A is the second entry: the highlight is applied after the merge.
  auto m = menu(Position::TopRight, {"a", "A", "b"}, 1);
  EXPECT_EQ(cellGlyphs(*m), (Strings{"a", "b"}));
  EXPECT_EQ(m->frame().size.width, 2 * 37.5);
  EXPECT_EQ(highlights(*m), (std::vector<bool>{false, true}));
  EXPECT_TRUE(m->peripheralsInView()[1]->peripheralInteractionFrame()->isHighlighted());

  // Merging upper-cases by the current locale, so the locale must be set before a menu is made. It
  // is put back to English for the last check.
  setGlobalLocale("tr");
  EXPECT_EQ(cellGlyphs(*menu(Position::TopRight, {"i", "\xC4\xB0"})), (Strings{"i"})) << "Turkish: i and dotted I";
  EXPECT_EQ(cellGlyphs(*menu(Position::TopRight, {"i", "I"})), (Strings{"i", "I"})) << "Turkish: i and dotless I";
  setGlobalLocale("en");
  EXPECT_EQ(cellGlyphs(*menu(Position::TopRight, {"i", "I"})), (Strings{"i"}));
}

TEST_F(MenuViewTest, InitialHighlightPastTheCellsIsClampedToTheLastCell) {
  // Five entries but three distinct characters: index 4 is past the cells.
  auto m = menu(Position::TopRight, {"e", "e", "E", "\xC3\xA9", "\xC3\xA8"}, 4);
  ASSERT_EQ(m->peripheralsInView().size(), 3u);
  EXPECT_EQ(highlights(*m), (std::vector<bool>{false, false, true}));
  m->layoutSubviews();
  EXPECT_EQ(highlights(*m), (std::vector<bool>{false, false, true})) << "again on every pass";
  // A negative index is clamped as well: -2 lights the first cell.
  EXPECT_EQ(highlights(*menu(Position::TopRight, {"a", "b"}, -2)), (std::vector<bool>{true, false}));
}

// The menu starts 75 wide at x = 96.25 - 37.5 = 58.75. Adding b and B makes no cell and leaves the
// frame alone; adding c makes it 112.5 wide and moves x to 21.25.
TEST_F(MenuViewTest, UpdatingAddsCellsOnlyForNewCharacters) {
  auto m = menu(Position::TopLeft, {"a", "b"});
  const Rect before = m->frame();
  m->updateCurrentMenu({"b", "B"}, true);
  EXPECT_EQ(m->frame(), before);
  // Four entries now stand against two cells, so an index into glyphs() must not be used as an
  // index into the cells.
  EXPECT_EQ(m->glyphs().size(), 4u) << "the list still grows";
  m->updateCurrentMenu({"c"}, false);
  EXPECT_EQ(cellGlyphs(*m), (Strings{"a", "b", "c"}));
  EXPECT_EQ(m->frame(), Rect(before.origin.x - 37.5, before.origin.y, before.size.width + 37.5, before.size.height))
      << "running left, the key cell stays over the key";
}

// Without cells the width is 0 while the height stays 40 + 45 = 85. Layout, touch and choice must
// all cope with having no cell to clamp to.
TEST_F(MenuViewTest, EmptyMenuHasNoCellsAndChoosesNothing) {
  auto m = menu(Position::TopRight, {});
  EXPECT_TRUE(m->peripheralsInView().empty());
  EXPECT_EQ(m->frame().size, (platform::Size{0, 40 + VISIBLE_MENU_HEIGHT + KEY_MENU_PADDING}));
  m->touchHandler({0, 0});
  EXPECT_EQ(m->peripheralAtPoint({0, 0}), std::nullopt);
}

// A lone cell is both the key cell and the far cell. For a menu opening up and to the left, their
// two sets of corners (top right with both bottom ones, and top left with bottom left) add up to
// all four.
TEST_F(MenuViewTest, BalloonIsOneFilledHighlightedCellRoundedAllRound) {
  auto balloon = MenuView::make(Rect(100, 60, 30, 40), std::string("q"), Position::TopLeft);
  balloon->layoutSubviews();
  ASSERT_EQ(balloon->peripheralsInView().size(), 1u);
  const auto& cell = balloon->peripheralsInView()[0];
  EXPECT_EQ(cell->frame(), Rect(0.5, 0, 37.5, 85));
  EXPECT_TRUE(cell->fillView());
  EXPECT_TRUE(cell->labelHighlighted());
  EXPECT_EQ(cell->backgroundColor(), themeColour("menuColourHighlighted"));
  auto mask = std::dynamic_pointer_cast<platform::ShapeLayer>(cell->layer()->mask());
  ASSERT_TRUE(mask);
  EXPECT_EQ(mask->path(),
            platform::Path::roundedRect(Rect(0, 0, 37.5, 85), platform::RectCornerAllCorners, MENU_CORNER_RADIUS_SIZE));
  EXPECT_EQ(balloon->fontSize(), PERIPHERAL_FONT_SIZE_MANY) << "one letter fits a key at the largest size";
  // This point is left of the cell, so the highlight goes out; because the cell is filled, its own
  // background changes with it.
  balloon->touchHandler({-5, 0});
  EXPECT_FALSE(cell->labelHighlighted());
  EXPECT_EQ(cell->backgroundColor(), themeColour("menuColourNormal"));
}

// The first key widens from 20 to 25 points, which forces a smaller size for its text. The second
// widens from 4 to 5, far too narrow for six letters, and the floor of 11 holds although the text
// cannot fit.
TEST_F(MenuViewTest, FontShrinksForLongEntriesButNotBelowEleven) {
  auto narrow = MenuView::make(Rect(0, 60, 20, 40), Strings{"www"}, Position::TopRight);
  EXPECT_LT(narrow->fontSize(), PERIPHERAL_FONT_SIZE_MANY);
  EXPECT_GE(narrow->fontSize(), 11);
  EXPECT_EQ(narrow->peripheralsInView()[0]->fontSize(), narrow->fontSize());
  auto tiny = MenuView::make(Rect(0, 60, 4, 40), Strings{"wwwwww"}, Position::TopRight);
  EXPECT_EQ(tiny->fontSize(), 11);
}

// The expected cells are compared in order, so a definition that lists the same alternatives in
// another order fails too.
struct KeyCase {
  const char* language;
  const char* key;
  Strings cells;  // the label's character first, then the distinct alternatives
};

TEST_F(MenuViewTest, PeripheralCharactersOfEnglishAndGermanKeys) {
  const KeyCase cases[] = {
      {"en", "e", {"e", "è", "é", "ê", "ë", "ē", "ė", "ę"}},
      {"en", "a", {"a", "à", "á", "â", "ä", "æ", "ã", "å", "ā"}},
      {"en", "n", {"n", "ñ", "ń"}},
      {"en", "s", {"s", "ß", "ś", "š"}},
      {"de", "e", {"e", "é", "è", "ê", "ë", "ė"}},
      {"de", "a", {"a", "ä", "à", "á", "â", "æ", "ã", "å", "ā"}},
      {"de", "n", {"n", "ñ", "ń"}},
      {"de", "s", {"s", "ß", "ś", "š"}},
  };
  for (const KeyCase& c : cases) {
    const auto item = testing::letterKey(c.language, c.key);
    // Stops the test before a key that was not found is dereferenced below.
    ASSERT_TRUE(item) << c.language << " " << c.key;
    // What a long press shows: the key's text, then its display glyphs in lower case.
    Strings glyphs{item->lowercase};
    for (const std::string& g : item->lowercasePeripheralDisplayGlyphs()) glyphs.push_back(g);
    auto m = MenuView::make(Rect(40, 100, 28, 42), glyphs, Position::TopRight);
    m->layoutSubviews();
    EXPECT_EQ(cellGlyphs(*m), c.cells) << c.language << " " << c.key;
    // A key of 28 widens to 35, so the eight cells of the English e make a menu 280 wide.
    EXPECT_EQ(m->frame().size.width, 35.0 * static_cast<double>(c.cells.size())) << c.language << " " << c.key;
    // A finger over each cell's middle chooses that cell's character.
    for (std::size_t i = 0; i < c.cells.size(); ++i) {
      // Cells step by 34.5, their width of 35 less the half-point overlap, so 17 past a cell's
      // left edge lies in that cell alone. For the third cell that is 0.5 + 69 + 17 = 86.5.
      EXPECT_EQ(m->peripheralAtPoint({0.5 + 34.5 * static_cast<double>(i) + 17, 20}), c.cells[i]);
    }
  }
}

}  // namespace
}  // namespace orvala
