#pragma once
// The tutorial: six horizontally paged pages over the app's background: 0 welcome, 1 the
// candidate bar, 2 quick gestures, 3 sloppy typing, 4 practice (a hidden text field takes the
// focus so that the keyboard comes up), 5 the closing page whose button closes the tutorial.
// Pictures of the keyboard, the candidate bar, the gestures and the mini keyboard lie in the
// controller's own view, outside the scrolling content, and a keyframe animator driven by the
// horizontal scroll offset slides them up from the bottom edge and away again as the user pages.
//
// Two forms: the first-time form (presented by the main screen at the first opening) has
// "Tap Here to Continue", no close mark and no tip; the ordinary form has "Tap Here to Finish",
// the close mark at the top right and the tip that links to the maker's web site. Closing asks
// the presenter to dismiss the tutorial. It reads and writes no settings.
//
// Notation: W, H the view's size, C its centre, x(n) = C.x + n·W the centre of page n, a short
// screen H < 500, T(n) = timeForPage(n). Main thread only; the controller owns its views, texts,
// alert and animator.

#include <memory>
#include <optional>

#include "Orvala/Shell/GuideText.h"
#include "Platform/animation/KeyframeAnimator.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/ImageView.h"
#include "Platform/ui/controls/PageControl.h"
#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/touch/GestureRecognizer.h"

namespace orvala {

class TutorialViewController : public platform::ViewController,
                               public platform::ScrollViewDelegate,
                               public platform::AlertViewDelegate {
 public:
  static constexpr int numberOfPages = 6;

  TutorialViewController();
  ~TutorialViewController() override;

  bool isFirstTime() const { return isFirstTime_; }
  // Chooses the form; the presenter calls it before the view loads.
  void setFirstTime(bool firstTime) { isFirstTime_ = firstTime; }

  // Upward travels of the pictures (recomputed from the pictures' sizes by placeViews).
  platform::Float imageOffsetKeyboard() const { return imageOffsetKeyboard_; }
  platform::Float imageOffsetCandidates() const { return imageOffsetCandidates_; }
  platform::Float imageOffsetGestures() const { return imageOffsetGestures_; }
  platform::Float imageOffsetMiniKeyboard() const { return imageOffsetMiniKeyboard_; }

  // What the screen is made of, for the program's report and for tests.
  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<platform::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<platform::ImageView>& guideImageKeyboard() const { return guideImageKeyboard_; }
  const std::shared_ptr<platform::ImageView>& guideImageCandidates() const { return guideImageCandidates_; }
  const std::shared_ptr<platform::ImageView>& guideImageGestures() const { return guideImageGestures_; }
  const std::shared_ptr<platform::ImageView>& guideImageMiniKeyboard() const { return guideImageMiniKeyboard_; }
  const std::shared_ptr<platform::ImageView>& guideImageGlobe() const { return guideImageGlobe_; }
  const std::shared_ptr<platform::ImageView>& guideImageLogo() const { return guideImageLogo_; }
  const std::shared_ptr<platform::ImageView>& closeMark() const { return closeMark_; }
  const std::shared_ptr<platform::ImageView>& customizationImage() const { return customizationImage_; }
  const std::shared_ptr<platform::Button>& finishButton() const { return finishButton_; }
  const std::shared_ptr<platform::Label>& tipLabel() const { return tipLabel_; }
  const std::shared_ptr<platform::TextField>& textFieldSwitch() const { return textFieldSwitch_; }
  const std::shared_ptr<platform::TextField>& textFieldDevOnly() const { return textFieldDevOnly_; }
  const std::shared_ptr<platform::AlertView>& alertViewGlobe() const { return alertViewGlobe_; }
  const std::shared_ptr<platform::KeyframeAnimator>& animator() const { return animator_; }

  // Builds the whole screen.
  void viewDidLoad() override;
  bool prefersStatusBarHidden() const override { return true; }
  bool shouldAutorotate() const override { return false; }
  platform::InterfaceOrientationMask supportedInterfaceOrientations() const override;

  // Focuses the practice field around page 4 and resigns it elsewhere, then animates the pictures
  // at the offset truncated to an integer.
  void scrollViewDidScroll(platform::ScrollView& scrollView) override;
  // The page indicator follows the page reached, and only here.
  void scrollViewDidEndDecelerating(platform::ScrollView& scrollView) override;
  void didScrollToPage(int page);
  // Diagnostic lines on standard output.
  void keyboardWillShow();
  void keyboardWillHide();
  // page × W, W truncated to an integer first.
  int timeForPage(int page) const;
  void launchWebsite();
  void placeViews();
  void handleCancelTap(platform::GestureRecognizer* recognizer);
  void handleGlobeTap(platform::GestureRecognizer* recognizer);
  void openCustomization();
  void configureAnimation();
  // Styles a label whose text is set and puts it on the scroll view centred at (offset, C.y +
  // distFromCenter).
  void setupLabel(platform::Label& label, platform::Float offset, platform::Float distFromCenter,
                  platform::Float size = 20, bool faded = false);
  // Both buttons of the globe hint only close it.
  void alertView(platform::AlertView& alertView, long clickedButtonAtIndex) override;

 private:
  platform::Float width() const;
  platform::Float height() const;
  bool isShortScreen() const { return height() < 500; }
  platform::Float pageCentre(int page) const;
  // An image view of the named picture, full width and just below the bottom edge.
  std::shared_ptr<platform::ImageView> makeBottomPicture(const char* name);
  void addTap(const std::shared_ptr<platform::View>& view,
              void (TutorialViewController::*action)(platform::GestureRecognizer*));
  void dismissTutorial();

  bool isFirstTime_ = false;
  platform::Float imageOffsetKeyboard_ = 200;
  platform::Float imageOffsetCandidates_ = 400;
  platform::Float imageOffsetGestures_ = 300;
  platform::Float imageOffsetMiniKeyboard_ = 400;
  std::shared_ptr<platform::AlertView> alertViewGlobe_;
  std::shared_ptr<platform::KeyframeAnimator> animator_;
  std::optional<GuideText> guideTextWelcome_, guideTextSwitch_, guideTextAutocorrect_, guideTextGestures_,
      guideTextSloppy_;
  std::shared_ptr<platform::ImageView> guideImageLogo_, guideImageGlobe_, guideImageKeyboard_, guideImageCandidates_,
      guideImageGestures_, guideImageMiniKeyboard_;
  std::shared_ptr<platform::TextField> textFieldDevOnly_, textFieldSwitch_;
  std::shared_ptr<platform::ScrollView> scrollView_;
  std::shared_ptr<platform::PageControl> pageControl_;
  std::shared_ptr<platform::ImageView> closeMark_, customizationImage_;
  std::shared_ptr<platform::Button> finishButton_;
  std::shared_ptr<platform::Label> tipLabel_;
  std::shared_ptr<platform::Label> congratulationsLabel_, readyLabel_;
};

}  // namespace orvala
