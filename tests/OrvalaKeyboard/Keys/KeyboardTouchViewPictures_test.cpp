// The balloon over a touched key and a held key's menu, drawn as a user sees them. With
// ORVALA_RENDER_OUT=dir set, the pictures are written there.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Keys/support/TouchViewFixture.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"

namespace orvala {
namespace {

using platform::Point;
using platform::TouchPhase;

class KeyboardTouchViewPicturesTest : public testing::TouchViewTest {
 protected:
  void SetUp() override {
    TouchViewTest::SetUp();
    keyLayer->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.83, 0.86));
    for (auto& [name, key] : keys) {
      key->setKeyColourNormal(platform::Color::fromRGBA(1, 1, 1));
      key->setKeyColourHighlighted(testing::themeColour("menuColourHighlighted"));
    }
  }
  // The key area and the strip above it, at two pixels a point.
  std::unique_ptr<platform::Canvas> draw(const std::string& name) {
    window->layoutIfNeeded();
    auto canvas = std::make_unique<platform::Canvas>(platform::Size{375, 266}, 2);
    canvas->clear(platform::Color::fromRGBA(0.82, 0.83, 0.86));
    auto root = platform::Layer::make();
    root->setBounds(platform::Rect(0, 150, 375, 266));
    root->setPosition({187.5, 133});
    root->addSublayer(window->layer());
    canvas->paint(*root);
    root->removeFromSuperlayer();
    window->layer()->removeFromSuperlayer();
    platform::keepForLooking(*canvas, name);
    return canvas;
  }
  // A point of the window in the picture.
  static Point inPicture(Point p) { return {p.x, p.y - 150}; }
};

TEST_F(KeyboardTouchViewPicturesTest, BalloonOverATouchedKey) {
  play({{0, 1, TouchPhase::Began, at("g")}});
  auto canvas = draw("touchview-balloon");
  const platform::Rect balloon = touchView->popupView()->frame();
  const Point strip = inPicture({kArea.origin.x + balloon.origin.x + balloon.size.width / 2,
                                 kArea.origin.y + balloon.origin.y + VISIBLE_MENU_HEIGHT / 2});
  // The balloon is drawn in the highlight colour, with the letter in the highlighted text colour.
  const platform::RGBA blue = testing::themeColour("menuColourHighlighted").getRGBA().value();
  const platform::RGBA at = canvas->colorAt({strip.x - 12, strip.y - 14});
  EXPECT_NEAR(at.blue, blue.blue, 0.05);
  EXPECT_NEAR(at.red, blue.red, 0.05);
  int white = 0;
  for (double dx = -8; dx <= 8; dx += 0.5) {
    for (double dy = -10; dy <= 10; dy += 0.5) {
      const platform::RGBA c = canvas->colorAt({strip.x + dx, strip.y + dy});
      if (c.red > 0.9 && c.green > 0.9 && c.blue > 0.9) ++white;
    }
  }
  EXPECT_GT(white, 20) << "the letter";
}

TEST_F(KeyboardTouchViewPicturesTest, OpenMenuOfAHeldKey) {
  play({{0, 2, TouchPhase::Began, at("a")}});
  clock.runTo(0.3);
  ASSERT_TRUE(touchView->menuView());
  window->layoutIfNeeded();
  const auto& menu = touchView->menuView();
  const platform::Rect third = menu->peripheralsInView()[3]->frame();
  const Point over{kArea.origin.x + menu->frame().origin.x + third.origin.x + third.size.width / 2,
                   kArea.origin.y + menu->frame().origin.y + 20};
  play({{0.4, 2, TouchPhase::Moved, over}});
  auto canvas = draw("touchview-menu-a");
  const platform::RGBA blue = testing::themeColour("menuColourHighlighted").getRGBA().value();
  const platform::RGBA chosen = canvas->colorAt(inPicture({over.x - 14, over.y - 14}));
  EXPECT_NEAR(chosen.blue, blue.blue, 0.05) << "the cell under the finger";
  const platform::RGBA other = canvas->colorAt(inPicture({over.x + 42, over.y - 14}));
  EXPECT_GT(other.red, 0.95) << "its neighbour in the normal colour";
}

}  // namespace
}  // namespace orvala
