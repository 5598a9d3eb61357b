// The forget overlay and its undo button: the layout at two widths, repeated layout passes, the
// texts, and the undo button's highlight and log line under real touches.
#include "OrvalaKeyboard/Candidates/ForgetCandidateView.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "support/CandidatesTestSupport.h"

namespace orvala {
namespace {

using platform::Rect;

class ForgetCandidateViewTest : public testing::ViewTestBase {};

TEST_F(ForgetCandidateViewTest, LaysOutUndoOnTheLeftAndTheLabelOverTheRest) {
  struct Row {
    double width;
    double undoWidth;
    double labelWidth;
    double labelCentreX;
  };
  // At 40 points the label area keeps its 44 points and runs past the overlay's right edge.
  const Row rows[] = {{300, 45, 253, 172.5}, {40, 6, 44, 23}};
  // The undo button takes 15% of the width, and the label area gets the rest less 1 point on each
  // side. At 300 that is 45 for the button and 300 - 45 - 2 = 253 for the label, from 46 to 299,
  // with its centre at 172.5. At 40 the rest would be 32 points, from 7 to 39, centred on 23; the
  // area is widened to 44 around that same centre and so spans 1 to 45.
  for (const Row& row : rows) {
    auto overlay = ForgetCandidateView::make(Rect(0, 0, row.width, 40), "teh");
    overlay->layoutIfNeeded();
    EXPECT_EQ(overlay->undoButton()->frame(), Rect(0, 0, row.undoWidth, 40)) << row.width;
    const Rect area = overlay->forgotLabelButton()->frame();
    EXPECT_DOUBLE_EQ(area.size.width, row.labelWidth) << row.width;
    EXPECT_DOUBLE_EQ(area.origin.x + area.size.width / 2, row.labelCentreX) << row.width;
    EXPECT_DOUBLE_EQ(area.origin.y, 0);
    EXPECT_EQ(overlay->forgotLabel()->frame().size, area.size);
  }
}

// A long word is cut in the middle instead of being shrunk or wrapped, so the start of the message
// and its closing quote stay readable.
TEST_F(ForgetCandidateViewTest, ShowsTheWordInStraightQuotesOnOneUnshrunkLine) {
  auto overlay = ForgetCandidateView::make(Rect(0, 0, 320, 40), "Orvala");
  overlay->layoutIfNeeded();
  const auto& label = *overlay->forgotLabel();
  EXPECT_EQ(overlay->undoText(), "Unlearned \"Orvala\"");
  EXPECT_EQ(label.text(), "Unlearned \"Orvala\"");
  EXPECT_EQ(label.numberOfLines(), 1);
  EXPECT_FALSE(label.adjustsFontSizeToFitWidth());
  EXPECT_EQ(label.lineBreakMode(), platform::LineBreakMode::ByTruncatingMiddle);
  EXPECT_EQ(label.font().fontName(), ThemeManager::currentTheme()->fontForKey("font", 17).fontName());
  EXPECT_EQ(overlay->undoButton()->undoActionLabel()->text(), "undo");
  EXPECT_EQ(overlay->undoButton()->undoActionLabel()->font().pointSize(), 12);
  // The icon comes from the theme at its own size.
  ASSERT_TRUE(overlay->undoButton()->undoActionImage()->image());
  EXPECT_EQ(overlay->undoButton()->undoActionImage()->bounds().size,
            overlay->undoButton()->undoActionImage()->image()->size());
}

// Built by its constructor and not through make, the overlay has no word and no theme colours, and
// its text is empty instead of a message with empty quotes.
TEST_F(ForgetCandidateViewTest, AnUnstyledOverlayHasNoWord) {
  auto overlay = std::make_shared<ForgetCandidateView>(Rect(0, 0, 300, 40));
  EXPECT_EQ(overlay->candidate(), "");
  EXPECT_EQ(overlay->undoText(), "");
  EXPECT_FALSE(overlay->undoButton()->backgroundColor());
}

// Layout can run any number of times, so a pass must not add views or touch actions again. Three
// widths and one direct call give it several chances to do so, and the counts below must stay as
// after a single pass.
TEST_F(ForgetCandidateViewTest, RepeatedLayoutPassesKeepOneOfEachViewAndActionPerTouch) {
  testing::LogCapture log;
  auto window = std::make_shared<platform::Window>(Rect(0, 0, 320, 40));
  auto overlay = ForgetCandidateView::make(Rect(0, 0, 300, 40), "teh");
  window->addSubview(overlay);
  for (double width : {300.0, 480.0, 320.0}) {
    overlay->setFrame(Rect(0, 0, width, 40));
    overlay->layoutIfNeeded();
  }
  // Called directly because layoutIfNeeded does nothing when no layout is pending.
  overlay->layoutSubviews();
  EXPECT_EQ(overlay->subviews().size(), 2u);
  EXPECT_EQ(overlay->subviews()[0], overlay->undoButton());
  EXPECT_EQ(overlay->subviews()[1], overlay->forgotLabelButton());
  EXPECT_EQ(overlay->forgotLabelButton()->subviews().size(), 1u);
  EXPECT_EQ(overlay->undoButton()->registrationCount(), 2u);
  const auto& undoParts = overlay->undoButton()->subviews();
  EXPECT_EQ(std::count(undoParts.begin(), undoParts.end(), overlay->undoButton()->undoActionLabel()), 1);
  EXPECT_EQ(std::count(undoParts.begin(), undoParts.end(), overlay->undoButton()->undoActionImage()), 1);

  const auto theme = ThemeManager::currentTheme();
  // At the final width of 320 the undo button is 48 points wide, so a touch at x 20 lands on it.
  clock.play(*window, {{0, 1, platform::TouchPhase::Began, {20, 20}}});
  EXPECT_EQ(overlay->undoButton()->backgroundColor(), theme->colourForKey("candidateHighlightedBackgroundColour"));
  clock.play(*window, {{0.1, 1, platform::TouchPhase::Ended, {20, 20}}});
  EXPECT_EQ(overlay->undoButton()->backgroundColor(), theme->colourForKey("candidateNormalBackgroundColour"));
  // An action registered once per pass would log several clicks for this one touch.
  EXPECT_EQ(log.count("buttonClick"), 1);
}

// The background follows each write at once: a highlight colour that arrives during a press shows
// without a new press, and a state whose colour is not yet set clears the background instead of
// keeping an older one.
TEST_F(ForgetCandidateViewTest, UndoButtonRecoloursOnEveryWrite) {
  auto button = std::make_shared<UndoButton>(Rect(0, 0, 45, 40));
  button->setHighlighted(true);
  EXPECT_FALSE(button->backgroundColor()) << "no colours yet: cleared";
  button->setKeyColourHighlighted(platform::Color::fromRGBA(0, 0, 1));
  EXPECT_EQ(button->backgroundColor(), platform::Color::fromRGBA(0, 0, 1));
  button->setKeyColourNormal(platform::Color::fromRGBA(1, 0, 0));
  button->setHighlighted(false);
  EXPECT_EQ(button->backgroundColor(), platform::Color::fromRGBA(1, 0, 0));
}

}  // namespace
}  // namespace orvala
