// The notes screen under a keyboard: its field fills the space above the keyboard's frame as the
// window's keyboard notifications give it, when the keyboard shows, turns with the screen and
// hides, and keeps the cursor's line in view as it shrinks.
#include <gtest/gtest.h>

#include <string>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/views/Window.h"
#include "tools/orvala-sim/src/SimulatedApp.h"

namespace orvalasim::testing {
namespace {

using platform::Rect;

TEST(NotesScreen, TheFieldFillsTheSpaceAboveTheKeyboardThroughShowRotationAndHide) {
  platform::RunLoop::main().reset();
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 375, 667));
  SimulatedApp app;
  std::string text;
  for (int i = 0; i < 60; ++i) text += "a line of words that wraps ";
  app.fieldView()->setText(text);
  app.showIn(*window);
  const auto& field = app.fieldView();
  // A layout pass (which finds the keyboard's frame), then the notifications' turn.
  const auto settled = [&] {
    window->layoutIfNeeded();
    platform::RunLoop::main().drain();
    return field->frame();
  };
  const auto caretInView = [&] {
    const Rect caret = field->caretFrame();
    return caret.minY() >= 0 && caret.maxY() <= field->bounds().size.height;
  };
  // Focused with no keyboard view yet: the keyboard takes no room; the field reaches the bottom.
  EXPECT_EQ(settled(), Rect(8, 64, 359, 595));

  // The keyboard comes up: 260 high at the bottom.
  auto keyboard = std::make_shared<platform::View>(Rect(0, 407, 375, 260));
  window->addSubview(keyboard);
  window->setKeyboardView(keyboard);
  EXPECT_EQ(settled(), Rect(8, 64, 359, 335));
  EXPECT_TRUE(caretInView());

  // The screen turns: wider, and a lower keyboard over a shorter screen.
  window->setFrame(Rect(0, 0, 667, 375));
  keyboard->setFrame(Rect(0, 213, 667, 162));
  EXPECT_EQ(settled(), Rect(8, 64, 651, 141));
  EXPECT_TRUE(caretInView());

  // Focus leaves the field: the keyboard goes and the field grows back.
  ASSERT_TRUE(field->resignFirstResponder());
  EXPECT_EQ(settled(), Rect(8, 64, 651, 303));
  platform::RunLoop::main().reset();
}

}  // namespace
}  // namespace orvalasim::testing
