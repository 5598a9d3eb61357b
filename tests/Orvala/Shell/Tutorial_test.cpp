// The tutorial as presented by the main screen: its two forms, the pictures the keyframe
// animator moves by scroll offset, pages turned by swipes, the practice field's focus, the globe
// hint and closing.
#include "Orvala/Shell/TutorialViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Orvala/Shell/support/ShellTestSupport.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/controllers/AlertView.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using platform::TouchPhase;

// present() brings up the tutorial, and pages are then changed in two ways: scrollTo() sets the
// offset directly, while swipe() sends touches and needs settle() to finish. The page indicator
// reacts only to the second.
class Tutorial : public testing::ShellTest {
 protected:
  // The tutorial in its first-time form (the first opening) or its ordinary form (the button).
  std::shared_ptr<TutorialViewController> present(bool firstTime) {
    writeProofFile();
    // Decides the form, and has to be stored before the launch below reads it.
    OrvalaSharedSettingsManager().setIsFirstOpen(firstTime);
    // A second present() in the same test keeps the running app and goes through the button.
    if (!delegate_) delegate_ = launch();
    auto main = delegate_->mainViewController();
    // In the first-time form the launch itself presents the tutorial, so there is no button to
    // press.
    if (!firstTime) {
      main->launchTutorialAction(nullptr);
      settle();
    }
    auto tutorial = std::dynamic_pointer_cast<TutorialViewController>(main->presentedViewController());
    EXPECT_TRUE(tutorial);
    // Lays the views out at once, so that tests can read frames straight away.
    if (tutorial) tutorial->view()->window()->layoutForDrawing();
    return tutorial;
  }
  void scrollTo(TutorialViewController& tutorial, platform::Float pages) {
    // A page is as wide as the view and fractions are allowed: 3.9 pages of 375 points is an
    // offset of 1462.5.
    tutorial.scrollView()->setContentOffset({pages * tutorial.view()->bounds().size.width, 0});
  }
  // A quick swipe across the middle of the screen, leftwards (to the next page) or back.
  void swipe(bool toNextPage) {
    auto& window = *delegate_->window();
    const platform::Float y = 300;
    // 225 points in 0.05 seconds, or 4500 points per second, enough to turn the page.
    const platform::Float from = toNextPage ? 300 : 75, to = toNextPage ? 75 : 300;
    const double t0 = platform::systemUptime();
    window.sendTouch(t0, 1, TouchPhase::Began, {from, y});
    for (int i = 1; i <= 5; ++i) {
      // The clock moves together with the event times, 10 ms and 45 points per step, so code that
      // reads either one sees the same speed.
      clock_->advance(0.01);
      window.sendTouch(t0 + 0.01 * i, 1, TouchPhase::Moved, {from + (to - from) * i / 5, y});
    }
    // Same time and place as the last move, so the finger lifts while still moving. The page has
    // not arrived yet; callers settle() for that.
    window.sendTouch(t0 + 0.05, 1, TouchPhase::Ended, {to, y});
  }
  std::shared_ptr<AppDelegate> delegate_;
};

TEST_F(Tutorial, TheTwoFormsDifferInButtonCloseMarkAndTip) {
  auto first = present(true);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->finishButton()->titleForState(platform::ControlStateNormal), "Tap Here to Continue");
  // In the first-time form the mark exists but is placed far outside the screen, where it cannot
  // be seen or tapped.
  EXPECT_EQ(first->closeMark()->center(), (Point{99999, 99999}));
  EXPECT_FALSE(first->tipLabel());
  EXPECT_FALSE(first->textFieldDevOnly()) << "a release build has no development field";
  EXPECT_TRUE(first->prefersStatusBarHidden());
  EXPECT_FALSE(first->shouldAutorotate());

  // Closes the first form, so that the main screen is free to present the ordinary one.
  first->openCustomization();
  settle();
  auto ordinary = present(false);
  ASSERT_TRUE(ordinary);
  EXPECT_EQ(ordinary->finishButton()->titleForState(platform::ControlStateNormal), "Tap Here to Finish");
  // The centre is worked out from the frame: 355 is 20 points in from the right edge of a
  // 375-point screen.
  const Rect mark = ordinary->closeMark()->frame();
  EXPECT_EQ((Point{mark.origin.x + mark.size.width / 2, mark.origin.y + mark.size.height / 2}), (Point{355, 20}));
  ASSERT_TRUE(ordinary->tipLabel());
  EXPECT_NE(ordinary->tipLabel()->text().find("check out orvala.example"), std::string::npos);
  // Back to front: background, pages, candidate bar, gestures, mini keyboard, keyboard, dots, close mark.
  const auto& subviews = ordinary->view()->subviews();
  ASSERT_EQ(subviews.size(), 8u);
  EXPECT_EQ(subviews[1], ordinary->scrollView());
  EXPECT_EQ(subviews[2], ordinary->guideImageCandidates());
  EXPECT_EQ(subviews[5], ordinary->guideImageKeyboard());
  EXPECT_EQ(subviews[6], ordinary->pageControl());
  EXPECT_EQ(subviews[7], ordinary->closeMark());
}

TEST_F(Tutorial, PicturesFollowTheScrollOffset) {
  auto tutorial = present(true);
  ASSERT_TRUE(tutorial);
  // The animator's time is the scroll offset in points: page 3 starts at 3 * 375 = 1125.
  EXPECT_EQ(tutorial->timeForPage(3), 1125);
  EXPECT_EQ(tutorial->imageOffsetKeyboard(), 216);
  // 0.681 * 44 is 29.964, so the bar rises 245.964 points in all, from 667 to 421.036.
  EXPECT_NEAR(tutorial->imageOffsetCandidates(), 216 + 0.681 * 44, 1e-9);
  EXPECT_EQ(tutorial->imageOffsetGestures(), 300);
  EXPECT_EQ(tutorial->imageOffsetMiniKeyboard(), 110);
  const auto& keyboard = tutorial->guideImageKeyboard();
  const auto& candidates = tutorial->guideImageCandidates();
  EXPECT_EQ(keyboard->frame(), Rect(0, 667, 375, 216)) << "full width, just below the bottom edge";

  // The positions expected at one scroll offset; the vertical ones start from 667, the bottom
  // edge.
  struct Case {
    platform::Float offset;
    platform::Float keyboardY, candidatesX, candidatesY, miniY;
  };
  const platform::Float candidatesUp = 667 - tutorial->imageOffsetCandidates();
  // The half-page row uses 187, not 187.5, because the animator works with whole units of time:
  // the keyboard stands at 667 - 107.712 = 559.288. Offsets 450 and 825 lie 75 points into a page,
  // a fifth of it: the bar has slid 76 of 380 points at 450, and at 825 the keyboard has sunk 43.2
  // points while the mini keyboard has risen 22.
  for (const Case& c :
       std::vector<Case>{{0, 667, 0, 667, 667},
                         {187.5, 667 - 108 * 187 / 187.5, 0, 667 - (667 - candidatesUp) * 187 / 375, 667},
                         {375, 451, 0, candidatesUp, 667},
                         {450, 451, 380 * 0.2, candidatesUp, 667},
                         {825, 451 + 216 * 0.2, 380, candidatesUp, 667 - 110 * 0.2},
                         {1125, 667, 380, candidatesUp, 557},
                         {1875, 667, 380, candidatesUp, 667}}) {
    SCOPED_TRACE(c.offset);
    tutorial->scrollView()->setContentOffset({c.offset, 0});
    EXPECT_NEAR(keyboard->frame().origin.y, c.keyboardY, 1e-6);
    EXPECT_NEAR(candidates->frame().origin.x, c.candidatesX, 1e-6);
    EXPECT_NEAR(candidates->frame().origin.y, c.candidatesY, 1e-6);
    EXPECT_NEAR(tutorial->guideImageMiniKeyboard()->frame().origin.y, c.miniY, 1e-6);
  }
}

TEST_F(Tutorial, SwipesTurnPagesAndTheIndicatorFollowsOnlyWhenTheyEnd) {
  auto tutorial = present(true);
  ASSERT_TRUE(tutorial);
  EXPECT_EQ(tutorial->pageControl()->numberOfPages(), 6);
  EXPECT_FALSE(tutorial->pageControl()->isUserInteractionEnabled());
  const Rect dots = tutorial->pageControl()->frame();
  EXPECT_EQ(dots.size.width, 375) << "across the whole width";
  // The dots span the full width, so if they took touches, a swipe starting on them would never
  // reach the pages.
  EXPECT_NE(delegate_->window()->hitTest({187, dots.origin.y + dots.size.height / 2}), tutorial->pageControl());

  swipe(true);
  // swipe() returns as the finger lifts, and the indicator waits until the scrolling has come to
  // rest.
  EXPECT_EQ(tutorial->pageControl()->currentPage(), 0) << "still decelerating";
  settle();
  EXPECT_EQ(tutorial->scrollView()->contentOffset().x, 375);
  EXPECT_EQ(tutorial->pageControl()->currentPage(), 1);
  // Page 1 has the keyboard fully up: 667 - 216 = 451.
  EXPECT_EQ(tutorial->guideImageKeyboard()->frame().origin.y, 451);
  swipe(true);
  settle();
  swipe(true);
  settle();
  EXPECT_EQ(tutorial->pageControl()->currentPage(), 3);
  swipe(false);
  settle();
  EXPECT_EQ(tutorial->pageControl()->currentPage(), 2);
  // Set without a swipe: the pictures move, the indicator keeps its page.
  scrollTo(*tutorial, 5);
  EXPECT_EQ(tutorial->pageControl()->currentPage(), 2);
}

TEST_F(Tutorial, ThePracticePageFocusesItsFieldAndLeavingItResigns) {
  auto tutorial = present(true);
  ASSERT_TRUE(tutorial);
  platform::LogCapture log;
  const auto& field = tutorial->textFieldSwitch();
  // The limit itself belongs to neither side: the field is not focused here and nothing is
  // resigned.
  scrollTo(*tutorial, 3.9);
  EXPECT_FALSE(field->isFirstResponder()) << "exactly 3.9 pages is neither rule";
  scrollTo(*tutorial, 4);
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(delegate_->window()->isKeyboardShown());
  settle(0.1);
  // The full window height is reported with the keyboard up, so the keyboard covers the window
  // without resizing it.
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "Showing: y 0 height: 667"));
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "Show: Window info: y 0 height: 667"));
  // A small overshoot past the page keeps the focus; at 4.2 pages the field has given it up.
  scrollTo(*tutorial, 4.05);
  EXPECT_TRUE(field->isFirstResponder());
  scrollTo(*tutorial, 4.2);
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(delegate_->window()->isKeyboardShown());
  settle(0.1);
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "Hiding: y 0 height: 667"));
}

TEST_F(Tutorial, TheGlobeShowsItsHintWhoseButtonsOnlyCloseIt) {
  auto tutorial = present(false);
  ASSERT_TRUE(tutorial);
  // The globe is on page 4, and tap() sends a touch to its place in the window, so the page must
  // be showing.
  scrollTo(*tutorial, 4);
  tap(*tutorial->guideImageGlobe());
  const auto& hint = tutorial->alertViewGlobe();
  ASSERT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->title(), "Now tap the Globe button on the keyboard itself");
  EXPECT_EQ(hint->buttonTitleAtIndex(0), "Cancel");
  EXPECT_EQ(hint->buttonTitleAtIndex(1), "OK");
  hint->clickButtonAtIndex(1);
  EXPECT_FALSE(hint->isVisible());
  // Shown a second time to try the other button; both leave the tutorial presented.
  tap(*tutorial->guideImageGlobe());
  hint->clickButtonAtIndex(0);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(delegate_->mainViewController()->presentedViewController(), tutorial);
}

TEST_F(Tutorial, ClosingFromTheLastPageOrTheCloseMark) {
  auto tutorial = present(false);
  ASSERT_TRUE(tutorial);
  tap(*tutorial->closeMark());
  settle();
  EXPECT_FALSE(delegate_->mainViewController()->presentedViewController());

  delegate_->mainViewController()->launchTutorialAction(nullptr);
  settle();
  // Each presentation is a new controller, so the pointer to the closed one is replaced before
  // use.
  tutorial =
      std::dynamic_pointer_cast<TutorialViewController>(delegate_->mainViewController()->presentedViewController());
  ASSERT_TRUE(tutorial);
  // The finish button is on the last page, index 5, and has to be on screen for the touch to hit
  // it.
  scrollTo(*tutorial, 5);
  tap(*tutorial->finishButton());
  settle();
  EXPECT_FALSE(delegate_->mainViewController()->presentedViewController());
  EXPECT_FALSE(OrvalaSharedSettingsManager().isFirstOpen()) << "nothing stored by the tutorial itself";

  // The tip's tap opens the maker's site.
  delegate_->mainViewController()->launchTutorialAction(nullptr);
  settle();
  tutorial =
      std::dynamic_pointer_cast<TutorialViewController>(delegate_->mainViewController()->presentedViewController());
  scrollTo(*tutorial, 5);
  tap(*tutorial->tipLabel());
  ASSERT_FALSE(platform::Application::sharedApplication().openedURLs().empty());
  EXPECT_EQ(platform::Application::sharedApplication().openedURLs().back().url, "https://orvala.example");
}

TEST_F(Tutorial, AShortScreenMovesTheGesturesAndMiniKeyboardLess) {
  // Set before present(), since the launch lays the screens out for the device's size.
  platform::Device::setHardwareModelIdentifier("iPhone4,1");  // 320 x 480
  auto tutorial = present(true);
  ASSERT_TRUE(tutorial);
  // 18 points more than the 300 on a 667-point screen, matching the 18 by which the picture's
  // resting place is raised below.
  EXPECT_EQ(tutorial->imageOffsetGestures(), 318);
  const Rect gestures = tutorial->guideImageGestures()->frame();
  // 384 - 18 - 170 + 318 = 514, so the picture starts 34 points below the 480-point screen. 170 is
  // half its height of 340.
  EXPECT_EQ(gestures, Rect(0, 0.8 * 480 - 18 - 170 + 318, 320, 340));
  const platform::Float miniHeight = tutorial->guideImageMiniKeyboard()->frame().size.height;
  // The picture keeps its proportions: 110 points at width 375 become about 93.87 at width 320.
  EXPECT_NEAR(miniHeight, 320.0 / 375 * 110, 1e-9);
  // It rises 20 points less than its height, about 73.87, so its lowest 20 points stay under the
  // edge.
  EXPECT_NEAR(tutorial->imageOffsetMiniKeyboard(), miniHeight - 20, 1e-9);
  scrollTo(*tutorial, 2);
  // By page 2 the whole offset has been used up: 514 - 318 = 196.
  EXPECT_EQ(tutorial->guideImageGestures()->frame().origin.y, gestures.origin.y - 318);
}

}  // namespace
}  // namespace orvala
