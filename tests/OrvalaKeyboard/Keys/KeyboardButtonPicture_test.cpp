// A row of control keys in each style and state, and a menu key with its menu open, drawn. With
// ORVALA_RENDER_OUT=dir set, the pictures are written there ("keyboard-buttons.png",
// "menu-button.png").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Keys/MenuButton.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "Platform/render/Render.h"
#include "Platform/render/support/Pixels.h"

namespace orvala {
namespace {

using platform::Rect;
using Style = KeyboardButton::ButtonStyle;

class KeyboardButtonPictureTest : public testing::ButtonTest {};

TEST_F(KeyboardButtonPictureTest, ARowOfKeysInEachStyleAndState) {
  struct Key {
    Style style;
    bool highlighted;
    const char* title;
  };
  const std::vector<Key> keys = {
      {Style::Default, false, "123"}, {Style::Default, true, "123"}, {Style::Pale, false, "return"},
      {Style::Pale, true, "return"},  {Style::None, false, "."},
  };
  window->setFrame(Rect(0, 0, 5 * 64 + 4, 52));
  window->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.83, 0.86, 1));
  std::vector<std::shared_ptr<KeyboardButton>> buttons;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto button = std::make_shared<KeyboardButton>(KeyboardControlType::TextInput(keys[i].title));
    button->setFrame(Rect(4 + 64.0 * i, 6, 60, 40));
    button->setTitle(keys[i].title, platform::ControlStateNormal);
    button->setStyle(keys[i].style == Style::Default ? Style::Pale : Style::Default);
    button->setStyle(keys[i].style);
    button->setHighlighted(keys[i].highlighted);
    window->addSubview(button);
    buttons.push_back(button);
  }
  platform::Canvas canvas(window->bounds().size, 2);
  canvas.paint(*window);
  platform::keepForLooking(canvas, "keyboard-buttons");

  // A key's face, away from its title: the highlighted image differs from the normal one.
  auto face = [&](std::size_t i) { return canvas.colorAt({4 + 64.0 * i + 6, 12}); };
  EXPECT_FALSE(platform::closeTo(face(0), face(1), 0.02))
      << platform::describe(face(0)) << " " << platform::describe(face(1));
  EXPECT_FALSE(platform::closeTo(face(2), face(3), 0.02));
  EXPECT_FALSE(platform::closeTo(face(0), face(2), 0.02)) << "Default and Pale keys differ";
  // The unstyled key shows what is behind it; the titles are inked in the theme's colour.
  EXPECT_TRUE(platform::closeTo(face(4), canvas.colorAt({2, 2}), 0.02));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_GT(platform::countInk(canvas, Rect(4 + 64.0 * i + 10, 14, 40, 24)), 10) << keys[i].title;
  }
}

TEST_F(KeyboardButtonPictureTest, AMenuKeyWithItsMenuOpen) {
  window->setBackgroundColor(platform::Color::fromRGBA(0.82, 0.83, 0.86, 1));
  auto key = std::make_shared<AuxiliaryKeyboardMenuButton>(KeyboardControlType::URLMenu());
  key->setFrame(Rect(100, 120, 40, 40));
  key->setTitle(".", platform::ControlStateNormal);
  key->setStyle(Style::Default);
  key->setMenuItems(std::vector<std::string>{".com", ".org", ".edu", ".net"});
  window->addSubview(key);
  clock.play(*window, {{0, 1, platform::TouchPhase::Began, {120, 140}}});
  clock.runTo(0.25);
  ASSERT_NE(key->menuView(), nullptr);
  clock.play(*window, {{0.3, 1, platform::TouchPhase::Moved, {170, 100}}});

  platform::Canvas canvas(window->bounds().size, 2);
  canvas.paint(*window);
  platform::keepForLooking(canvas, "menu-button");
  // The menu covers the strip above the key with the entries' text; the chosen entry is
  // coloured with the highlight.
  EXPECT_GT(platform::countInk(canvas, Rect(96, 78, 48, 36)), 10) << ".com";
  EXPECT_GT(platform::countColourful(canvas, Rect(150, 78, 40, 36)), 50) << ".org highlighted";
  EXPECT_TRUE(platform::closeTo(canvas.colorAt({150, 40}), canvas.colorAt({2, 2}), 0.02)) << "nothing above the menu";
  clock.play(*window, {{0.4, 1, platform::TouchPhase::Ended, {170, 100}}});
}

}  // namespace
}  // namespace orvala
