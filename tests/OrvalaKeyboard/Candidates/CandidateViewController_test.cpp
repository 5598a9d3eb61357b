// The candidate bar: its items and their styles for a list, the fading edges while scrolling, a
// tap reaching the receiver, and the forget overlay with undo.
#include "OrvalaKeyboard/Candidates/CandidateViewController.h"

#include <gtest/gtest.h>

#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "support/BarFixture.h"

namespace orvala {
namespace {

using platform::Color;
using platform::Rect;
using Style = CandidateViewController::ScrollViewGradientMaskStyle;

class CandidateBarTest : public testing::BarFixture {
 protected:
  std::vector<Color> maskColours() {
    auto mask = std::dynamic_pointer_cast<platform::GradientLayer>(bar->view()->layer()->mask());
    EXPECT_TRUE(mask);
    return mask ? mask->colors() : std::vector<Color>{};
  }
  bool overlayShown() const {
    const auto& overlay = bar->forgetCandidateView();
    return overlay && overlay->superview() == bar->view();
  }
};

TEST_F(CandidateBarTest, ShowsTheLiteralEntryFirstThenTheCandidatesStyledBySelection) {
  const auto theme = ThemeManager::currentTheme();
  show(testing::makeList({"the", "then"}, "teh", 0));
  EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"\u201Cteh\u201D", "the", "then"}));
  EXPECT_EQ(cellAt(0)->backgroundColor(), theme->colourForKey("candidateOriginalEntryBackgroundColour"));
  EXPECT_EQ(cellAt(1)->backgroundColor(), theme->colourForKey("candidateHighlightedBackgroundColour"));
  EXPECT_EQ(cellAt(1)->label()->font().fontName(), theme->fontForKey("fontThick", 20).fontName());
  EXPECT_EQ(cellAt(2)->label()->textColor(), theme->colourForKey("candidateNormalTextColour"));

  show(testing::makeList({"the", "then"}, "teh", -1));
  EXPECT_EQ(cellAt(0)->backgroundColor(), theme->colourForKey("candidateHighlightedBackgroundColour"));
  EXPECT_EQ(cellAt(1)->backgroundColor(), theme->colourForKey("candidateNormalBackgroundColour"));

  show(testing::makeList({"the", "then"}, "teh"));
  for (int item = 0; item < 3; ++item) {
    EXPECT_EQ(cellAt(item)->label()->textColor(), theme->colourForKey("candidateFadedTextColour")) << item;
  }
  EXPECT_EQ(visibleTexts()[0], "teh") << "faded: no quotes";
}

TEST_F(CandidateBarTest, ItemsAreMeasuredWithTheThemeFontAndSpacedOnePointApart) {
  show(testing::makeList({"the", "then"}));
  const auto a = bar->collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(0, 0));
  const auto b = bar->collectionView()->layoutAttributesForItemAtIndexPath(platform::IndexPath::forItem(1, 0));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->frame.size, (platform::Size{160, 40}));
  EXPECT_EQ(b->frame.origin.x, 161);
  // Two items of 160 and the gap do not fit 320 points: the right edge fades.
  EXPECT_EQ(maskColours(), CandidateViewController::colourArrayForPosition(Style::Right));
}

TEST_F(CandidateBarTest, AnEmptyListShowsTheSecondaryButtonColour) {
  show(testing::makeList({}));
  EXPECT_TRUE(visibleTexts().empty());
  EXPECT_EQ(bar->collectionView()->backgroundColor(),
            ThemeManager::currentTheme()->colourForKey("secondaryButtonColour"));
  show(testing::makeList({"a"}));
  EXPECT_EQ(bar->collectionView()->backgroundColor(), Color::clear());
}

TEST(CandidateBarGradient, EdgesFadeByScrollPosition) {
  struct Row {
    double contentWidth;
    double offset;
    Style style;
  };
  const Row rows[] = {{600, 0, Style::Right},   {600, 1, Style::Right},  {600, 100, Style::Both},
                      {600, 278, Style::Both},  {600, 279, Style::Left}, {600, 400, Style::Left},
                      {320, 0, Style::Neither}, {200, 0, Style::Neither}};
  for (const Row& row : rows) {
    EXPECT_EQ(CandidateViewController::gradientMask(Rect(0, 0, 320, 40), {row.contentWidth, 40}, {row.offset, 0}),
              row.style)
        << row.contentWidth << " at " << row.offset;
  }
  EXPECT_EQ(description(Style::Both), "Both");
}

TEST_F(CandidateBarTest, ScrollingALongListMovesTheFadeAndANewListReturnsToTheStart) {
  show(testing::makeList({"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}));
  const auto& cv = bar->collectionView();
  const double content = cv->contentSize().width;
  ASSERT_GT(content, 500);
  EXPECT_EQ(maskColours(), CandidateViewController::colourArrayForPosition(Style::Right));
  cv->setContentOffset({100, 0});
  EXPECT_EQ(bar->previousGradientState(), Style::Both);
  EXPECT_EQ(maskColours(), CandidateViewController::colourArrayForPosition(Style::Both));
  cv->setContentOffset({content - 320, 0});
  EXPECT_EQ(bar->previousGradientState(), Style::Left);
  EXPECT_EQ(maskColours(), CandidateViewController::colourArrayForPosition(Style::Left));
  EXPECT_EQ(visibleTexts().back(), "ten");

  show(testing::makeList({"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta"}));
  EXPECT_EQ(cv->contentOffset().x, 0);
  EXPECT_EQ(bar->previousGradientState(), Style::Right);
}

TEST_F(CandidateBarTest, ATapSendsTheListAndTheTappedCandidate) {
  auto list = testing::makeList({"the", "then"}, "teh", 0);
  show(list);
  tap(*window, itemCentre(2), 0);
  tap(*window, itemCentre(0), 0.5);
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"select then 0.25", "select teh 0.01"}));
  EXPECT_EQ(receiver->lastList, list.get());
  EXPECT_EQ(list->candidateArray.size(), 2u) << "the bar changes nothing itself";
}

TEST_F(CandidateBarTest, FullWidthSquaresTheCorners) {
  EXPECT_DOUBLE_EQ(bar->view()->layer()->cornerRadius(), CandidateViewController::CANDIATEVIEW_CORNER_RADIUS);
  bar->setIsFullWidth(true);
  EXPECT_EQ(bar->view()->layer()->cornerRadius(), 0);
  bar->setIsFullWidth(false);
  EXPECT_DOUBLE_EQ(bar->view()->layer()->cornerRadius(), 2.67);
}

// --- Forgetting ---

TEST_F(CandidateBarTest, ALongPressShowsTheOverlayAndForgetsTheWordTwoSecondsLater) {
  auto list = testing::makeList({"the", "then"}, "teh", 0);
  show(list);
  press(itemCentre(1), 0, 1.0);
  ASSERT_TRUE(overlayShown());
  EXPECT_EQ(bar->forgetCandidateView()->candidate(), "the");
  EXPECT_EQ(bar->candidateForForgetEvent(), "the");
  // Fading in: half-way at 0.25 s after the press was recognised (0.8 s).
  runTo(1.05);
  EXPECT_NEAR(bar->forgetCandidateView()->layer()->presentationValues().opacity, 0.5, 0.2);
  runTo(2.7);
  EXPECT_TRUE(receiver->events.empty()) << "no tap from a long press, no forget yet";
  runTo(2.85);
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"forget the"}));
  EXPECT_EQ(list->candidateArray.size(), 1u);
  EXPECT_EQ(list->candidateArray[0].text, "then");
  EXPECT_FALSE(bar->candidateForForgetEvent());
  EXPECT_TRUE(overlayShown()) << "still fading out";
  runTo(3.4);
  EXPECT_FALSE(overlayShown());
  EXPECT_EQ(bar->collectionView()->alpha(), 1.0);
  EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"\u201Cteh\u201D", "then"}));
}

TEST_F(CandidateBarTest, UndoKeepsTheWord) {
  auto list = testing::makeList({"the", "then"});
  show(list);
  press(itemCentre(0), 0, 0.9);
  ASSERT_TRUE(overlayShown());
  tap(*window, {20, 30}, 1.5);  // the undo button, the leftmost 15 %
  runTo(5);
  EXPECT_TRUE(receiver->events.empty());
  EXPECT_EQ(list->candidateArray.size(), 2u);
  EXPECT_FALSE(overlayShown());
  EXPECT_FALSE(bar->candidateForForgetEvent());
}

TEST_F(CandidateBarTest, ATapOnTheLabelForgetsAtOnce) {
  auto list = testing::makeList({"the", "then"});
  show(list);
  press(itemCentre(1), 0, 0.9);
  tap(*window, {200, 30}, 1.2);
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"forget then"}));
  runTo(5);
  EXPECT_EQ(receiver->events.size(), 1u) << "the timer does not forget it again";
}

TEST_F(CandidateBarTest, ALongPressOnAnEmojiShowsNothing) {
  // Bare, and with a variation selector or a skin tone as the engine may offer them.
  double at = 0;
  for (const std::string emoji : {"😀", "\u2764\uFE0F", "\u2615\uFE0F", "\u270C\uFE0F", "\U0001F44D\U0001F3FD"}) {
    SCOPED_TRACE(emoji);
    show(testing::makeList({emoji, "🎉"}));
    press(itemCentre(0), at, 1.0);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(bar->candidateForForgetEvent(), emoji);
    at += 4;
  }
  runTo(at);
  EXPECT_TRUE(receiver->events.empty());
}

TEST_F(CandidateBarTest, ANewListDuringTheOverlayStillLosesTheWordOnTime) {
  show(testing::makeList({"the", "then"}));
  press(itemCentre(0), 0, 0.9);
  auto newer = testing::makeList({"there", "the"});
  bar->updateCandidates(*newer);
  EXPECT_TRUE(overlayShown());
  runTo(2.85);
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"forget the"}));
  ASSERT_EQ(newer->candidateArray.size(), 1u);
  EXPECT_EQ(newer->candidateArray[0].text, "there");
}

// Two overlays in quick succession: a second long press that is recognised while the first
// overlay still fades out. Each overlay keeps its own word and is removed by its own fade.
class QuickSuccessionTest : public CandidateBarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuickSuccessionTest, TheSecondOverlayShowsAndForgetsItsOwnWord) {
  const bool undoFirst = GetParam();
  auto list = testing::makeList({"the", "then"});
  show(list);
  bar->longPressRecognizer()->setMinimumPressDuration(0.2);
  const platform::Point then = itemCentre(1);
  press(itemCentre(0), 0, 0.3);
  const auto first = bar->forgetCandidateView();
  ASSERT_TRUE(overlayShown());
  tap(*window, undoFirst ? platform::Point{20, 30} : platform::Point{200, 30}, 1.0);
  // The first overlay fades out from 1.05 to 1.55; the second press is recognised at 1.3.
  press(then, 1.1, 0.3);
  const auto second = bar->forgetCandidateView();
  ASSERT_NE(second, first);
  EXPECT_EQ(second->candidate(), "then");
  runTo(1.7);
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(second->superview(), bar->view()) << "the first fade leaves the new overlay";
  EXPECT_EQ(bar->candidateForForgetEvent(), "then");
  runTo(4);
  const std::vector<std::string> expected =
      undoFirst ? std::vector<std::string>{"forget then"} : std::vector<std::string>{"forget the", "forget then"};
  EXPECT_EQ(receiver->events, expected);
  EXPECT_EQ(second->superview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AfterUndoOrForget, QuickSuccessionTest, ::testing::Bool());

TEST_F(CandidateBarTest, TheWordIsForgottenWhenTheReceiverGoesAwayDuringTheOverlay) {
  std::vector<std::string> engine;
  bar->setWordForgetter([&engine](const std::string& word) { engine.push_back(word); });
  show(testing::makeList({"the", "then"}));
  press(itemCentre(0), 0, 0.9);
  receiver.reset();
  runTo(2.85);
  EXPECT_EQ(engine, (std::vector<std::string>{"the"}));
}

TEST_F(CandidateBarTest, TheWordIsForgottenWhenTheBarGoesAwayDuringTheOverlay) {
  show(testing::makeList({"the", "then"}));
  press(itemCentre(0), 0, 0.9);
  auto keep = receiver;
  bar->view()->removeFromSuperview();
  bar->removeFromParentViewController();
  std::weak_ptr<CandidateViewController> gone = bar;
  bar.reset();
  runTo(1.5);
  EXPECT_TRUE(gone.expired());
  runTo(2.85);
  EXPECT_EQ(keep->events, (std::vector<std::string>{"forget the"}));
}

}  // namespace
}  // namespace orvala
