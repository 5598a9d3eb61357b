// The notes field with more text than it shows: drawn, it shows the cursor's line and wraps
// without hyphens; edits bring the cursor back into view and a drag scrolls the page.
#include "tools/orvala-sim/src/NoteField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/ui/views/Window.h"

namespace orvalasim::testing {
namespace {

using platform::Float;
using platform::Point;
using platform::Rect;

constexpr Float kScale = 2;
const Rect kFieldFrame(10, 10, 300, 120);

// Words of the letter "l" only, whose glyphs are upright stems: a line of them has no ink wider
// than a stem, so any wider run of ink is something else, such as a hyphen. Twenty lines and
// more, the last few broken inside a word far wider than the line.
std::string stemText() {
  std::string text;
  for (int i = 0; i < 220; ++i) text += std::string(1 + i % 7, 'l') + " ";
  return text + std::string(160, 'l') + " ll";
}

// The widest run of dark pixels along a row of `rect` (points), in points.
Float widestInk(const platform::Canvas& canvas, Rect rect) {
  int widest = 0;
  const auto x0 = static_cast<std::uint32_t>(rect.minX() * kScale);
  const auto x1 = static_cast<std::uint32_t>(rect.maxX() * kScale);
  for (auto y = static_cast<std::uint32_t>(rect.minY() * kScale); y < rect.maxY() * kScale; ++y) {
    int run = 0;
    for (auto x = x0; x < x1; ++x) {
      const platform::RGBA c = canvas.pixel(x, y);
      run = (c.red + c.green + c.blue) / 3 < 0.5 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest / kScale;
}

// Pixels of `rect` (points) in the caret's blue.
int caretPixels(const platform::Canvas& canvas, Rect rect) {
  int count = 0;
  for (auto y = static_cast<std::uint32_t>(rect.minY() * kScale); y < rect.maxY() * kScale; ++y) {
    for (auto x = static_cast<std::uint32_t>(rect.minX() * kScale); x < rect.maxX() * kScale; ++x) {
      const platform::RGBA c = canvas.pixel(x, y);
      count += c.blue > 0.8 && c.red < 0.4 ? 1 : 0;
    }
  }
  return count;
}

class NoteFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::RunLoop::main().reset();
    window->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
    field->setFrame(kFieldFrame);
    field->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
    window->addSubview(field);
    field->setText(stemText());
    ASSERT_TRUE(field->becomeFirstResponder());
    window->layoutIfNeeded();
  }
  void TearDown() override { platform::RunLoop::main().reset(); }

  // The part of the field the text may ink: within the insets, and clear of the caret.
  Rect textArea() const {
    return Rect(kFieldFrame.minX() + NoteField::kTextInset, kFieldFrame.minY(),
                kFieldFrame.size.width - 2 * NoteField::kTextInset, kFieldFrame.size.height);
  }
  Float lowestOffset() const { return field->pageHeight() - kFieldFrame.size.height; }
  bool caretInView() const {
    const Rect caret = field->caretFrame();
    return caret.minY() >= 0 && caret.maxY() <= kFieldFrame.size.height && caret.size.height > 0;
  }

  std::shared_ptr<platform::VirtualClock> clock = std::make_shared<platform::VirtualClock>();
  platform::ScopedClock scoped{clock};
  std::shared_ptr<platform::Window> window = std::make_shared<platform::Window>(Rect(0, 0, 320, 140));
  std::shared_ptr<NoteField> field = std::make_shared<NoteField>();
};

TEST_F(NoteFieldTest, DrawnWithTwentyLinesItShowsTheCursorsLineAndNoHyphen) {
  const platform::Font font = field->font();
  ASSERT_GE(field->pageHeight(), 20 * font.lineHeight()) << "the text should take twenty lines";
  // Scrolled to the end, where the cursor is.
  EXPECT_NEAR(field->scrollOffset(), lowestOffset(), 1);
  EXPECT_TRUE(caretInView());

  platform::Canvas canvas(window->bounds().size, kScale);
  canvas.paint(*window);
  const Rect caret = field->convertRectToView(field->caretFrame(), nullptr);
  EXPECT_GT(caretPixels(canvas, Rect(caret.minX() - 1, caret.minY(), caret.size.width + 2, caret.size.height)), 20);
  // Stems only: a stem is about 1.5 points wide, a hyphen four times as wide.
  const Float widest = widestInk(canvas, textArea());
  EXPECT_GT(widest, 0.5) << "the text is drawn";
  EXPECT_LT(widest, 3) << "something wider than a stem is drawn: a hyphen";
}

TEST_F(NoteFieldTest, EveryEditBringsTheCursorsLineIntoView) {
  // The cursor moved to the start: the page goes to the top.
  field->document().hostSetCursor(0);
  window->layoutIfNeeded();
  EXPECT_EQ(field->scrollOffset(), 0);
  EXPECT_TRUE(caretInView());
  // The keyboard's edits at the end of the text: back down to the cursor's line.
  field->document().hostSetCursor(field->document().text().size());
  field->document().insertText(" lll");
  window->layoutIfNeeded();
  EXPECT_NEAR(field->scrollOffset(), lowestOffset(), 1);
  EXPECT_TRUE(caretInView());
  // A cursor already in view does not move the page.
  const Float before = field->scrollOffset();
  field->document().deleteBackward();
  window->layoutIfNeeded();
  EXPECT_EQ(field->scrollOffset(), before);
}

TEST_F(NoteFieldTest, ADragScrollsThePageUntilTheNextEdit) {
  const Float before = field->scrollOffset();
  // A slow drag down by 60 points, held still before the lift so the page does not glide on.
  const Point from{160, 40};
  double t = clock->uptime();
  window->sendTouch(t, 1, platform::TouchPhase::Began, from);
  for (int i = 1; i <= 12; ++i) {
    t += 0.05;
    clock->advance(0.05);
    window->sendTouch(t, 1, platform::TouchPhase::Moved, {from.x, from.y + 5.0 * i});
  }
  clock->advance(0.3);
  platform::RunLoop::main().runUntilDate(clock->uptime());
  window->sendTouch(clock->uptime(), 1, platform::TouchPhase::Ended, {from.x, from.y + 60});
  platform::RunLoop::main().runUntilDate(clock->uptime() + 1);
  window->layoutIfNeeded();
  EXPECT_LT(field->scrollOffset(), before - 40);
  EXPECT_FALSE(caretInView());
  // The next letter typed scrolls back to it.
  field->document().insertText("l");
  window->layoutIfNeeded();
  EXPECT_NEAR(field->scrollOffset(), lowestOffset(), 1);
  EXPECT_TRUE(caretInView());
}

}  // namespace
}  // namespace orvalasim::testing
