// The emoji grid's cell and the highlighting button.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Candidates/BGHighlightingButton.h"
#include "OrvalaKeyboard/Candidates/EmojiCollectionViewCell.h"
#include "support/CandidatesTestSupport.h"

namespace orvala {
namespace {

using platform::Color;
using platform::Rect;

// The label's font is set to 9 directly, so any later write by the cell shows up. The second 28
// leaves the 9 in place, which means the cell compares against the last size it was given and not
// against the label's font. A missing size also leaves the label alone, and 20 differs, so it is
// applied.
TEST(EmojiCollectionViewCell, SetsTheFontOnlyForANewSize) {
  auto cell = std::make_shared<EmojiCollectionViewCell>(Rect(0, 0, 46, 37));
  auto& label = *cell->label();
  label.setFont(platform::Font::systemFontOfSize(9));
  cell->setFontSize(28);
  EXPECT_EQ(label.font().pointSize(), 28);
  label.setFont(platform::Font::systemFontOfSize(9));
  cell->setFontSize(28);
  EXPECT_EQ(label.font().pointSize(), 9) << "the same size again changes nothing";
  cell->setFontSize(std::nullopt);
  EXPECT_EQ(label.font().pointSize(), 9);
  cell->setFontSize(20);
  EXPECT_EQ(label.font().pointSize(), 20);
}

TEST(EmojiCollectionViewCell, ShowsItsTextCentredOverTheWholeCell) {
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 100, 100));
  auto cell = std::make_shared<EmojiCollectionViewCell>(Rect(0, 0, 46, 37));
  window->addSubview(cell);
  cell->setText("😙");
  EXPECT_EQ(cell->text(), "😙");
  EXPECT_EQ(cell->label()->text(), "😙\uFE0F");
  EXPECT_EQ(cell->label()->textAlignment(), platform::TextAlignment::Center);
  cell->setFrame(Rect(10, 10, 53.5, 40));
  window->layoutIfNeeded();
  // The label's frame is in the cell's own coordinates, so its origin stays at 0,0 although the
  // cell moved to 10,10.
  EXPECT_EQ(cell->label()->frame(), Rect(0, 0, 53.5, 40));
  EXPECT_EQ(cell->label()->superview(), cell);
  cell->setText("\u263A");  // a symbol with a text form is shown as an emoji
  EXPECT_EQ(cell->text(), "\u263A");
  EXPECT_EQ(cell->label()->text(), "\u263A\uFE0F");
  cell->setText("1\u20E3");
  EXPECT_EQ(cell->label()->text(), "1\u20E3");
  cell->setText(std::nullopt);
  EXPECT_EQ(cell->label()->text(), "");
  EXPECT_EQ(cell->label()->superview(), cell);
}

TEST(BGHighlightingButton, ShowsTheHighlightColourWhilePressed) {
  platform::testing::TouchClock clock;
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 100, 100));
  auto button = std::make_shared<BGHighlightingButton>(Rect(0, 0, 50, 40));
  window->addSubview(button);
  const Color blue = Color::fromRGBA(0, 0, 1), grey = Color::fromRGBA(0.5, 0.5, 0.5);
  button->setBackgroundColor(blue);
  button->setHighlightedBackgroundColor(grey);
  EXPECT_EQ(button->backgroundColor(), blue) << "setting the colour alone shows nothing";
  clock.play(*window,
             {{0, 1, platform::TouchPhase::Began, {10, 10}}, {0.05, 1, platform::TouchPhase::Moved, {12, 10}}});
  EXPECT_EQ(button->backgroundColor(), grey);
  // A repeated press must not take the grey now showing as the colour to return to, or the release
  // below would leave the button grey instead of blue.
  button->setHighlighted(true);  // the platform reporting the same press again
  clock.play(*window, {{0.1, 1, platform::TouchPhase::Ended, {12, 10}}});
  EXPECT_EQ(button->backgroundColor(), blue);
}

// With no press before it, the release has no remembered colour to put back, so the blue set here
// is replaced by no colour at all.
TEST(BGHighlightingButton, ReleasedWithoutAPressClearsTheBackground) {
  auto button = std::make_shared<BGHighlightingButton>(Rect(0, 0, 50, 40));
  button->setBackgroundColor(Color::fromRGBA(0, 0, 1));
  button->setHighlighted(false);
  EXPECT_FALSE(button->backgroundColor());
}

}  // namespace
}  // namespace orvala
