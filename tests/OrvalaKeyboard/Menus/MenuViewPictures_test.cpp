// Menus drawn as a user sees them: one opening up and to the right, one down and to the left.
// With ORVALA_RENDER_OUT=dir set, the pictures are written there.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Menus/MenuView.h"
#include "OrvalaKeyboard/Menus/support/MenuTestSupport.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;

class MenuViewPicturesTest : public testing::MenuTest {};

TEST_F(MenuViewPicturesTest, MenusOpenedUpRightAndDownLeft) {
  auto board = std::make_shared<platform::View>(Rect(0, 0, 375, 260));
  board->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.83, 0.86));
  const auto e = testing::letterKey("en", "e");
  const auto s = testing::letterKey("de", "s");
  ASSERT_TRUE(e && s);
  std::vector<std::string> eGlyphs{"e"};
  for (const auto& g : e->lowercasePeripheralDisplayGlyphs()) eGlyphs.push_back(g);
  std::vector<std::string> sGlyphs{"S"};
  for (const auto& g : s->uppercasePeripheralDisplayGlyphs()) sGlyphs.push_back(g);
  auto up = MenuView::make(Rect(20, 80, 34, 42), eGlyphs, MenuView::MenuPosition::TopRight);
  auto down = MenuView::make(Rect(300, 130, 34, 42), sGlyphs, MenuView::MenuPosition::BottomLeft, 2);
  board->addSubview(up);
  board->addSubview(down);
  // The finger follows the cells as laid out on screen.
  board->layoutIfNeeded();
  up->touchHandler({0.5 + 42 * 2 + 20, 20});

  platform::Canvas canvas(board->frame().size, 2);
  canvas.paint(*board);
  platform::keepForLooking(canvas, "menus");
  const platform::RGBA highlighted = testing::themeColour("menuColourHighlighted").getRGBA().value();
  const platform::RGBA normal = testing::themeColour("menuColourNormal").getRGBA().value();
  const auto cellPoint = [](const MenuView& m, std::size_t i, double dy) {
    const Rect c = m.peripheralsInView()[i]->frame();
    return Point{m.frame().origin.x + c.origin.x + 4, m.frame().origin.y + dy};
  };
  EXPECT_TRUE(platform::closeTo(canvas.colorAt(cellPoint(*up, 2, 4)), highlighted, 0.03)) << "under the finger";
  EXPECT_TRUE(platform::closeTo(canvas.colorAt(cellPoint(*up, 1, 4)), normal, 0.03));
  EXPECT_GT(platform::countInk(canvas, Rect(up->frame().origin.x, up->frame().origin.y, up->frame().size.width, 40)),
            200)
      << "the characters of the strip";
  // Opening down and to the left: the strip lies below the key, the initial highlight on the
  // third cell, and the first character's cell is the one over the key (at the row's right end).
  EXPECT_TRUE(platform::closeTo(canvas.colorAt(cellPoint(*down, 2, 80)), highlighted, 0.03));
  EXPECT_GT(down->peripheralsInView()[0]->frame().origin.x, down->peripheralsInView()[1]->frame().origin.x);
}

}  // namespace
}  // namespace orvala
