/*
 * Lays out a tutorial of side-by-side pages, 0 to 5, and moves pictures as the user swipes. The
 * scroll view holds what slides with the pages; the root view holds the pictures that the animator
 * drives, the page dots and the close mark. viewDidLoad runs placeViews, which sets start frames
 * and travel distances, and then configureAnimation, which turns them into keyframes. Keyframe
 * times are horizontal scroll offsets, so scrollViewDidScroll feeds the offset straight to the
 * animator. The ways out of the tutorial meet in dismissTutorial.
 */
#include "Orvala/Shell/TutorialViewController.h"

#include <charconv>
#include <cmath>

#include "Orvala/Shell/AppAddresses.h"
#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Application.h"
#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"
#include "Platform/ui/views/Window.h"

namespace orvala {

using platform::Float;
using platform::ImageView;
using platform::Point;
using platform::Rect;

namespace {

std::shared_ptr<ImageView> makePicture(const char* name) {
  return std::make_shared<ImageView>(platform::Image::named(name));
}

// y grows downward, so a positive distance raises the frame and a negative one lowers it.
Rect movedUp(Rect frame, Float distance) {
  frame.origin.y -= distance;
  return frame;
}

std::string numberText(Float value) {
  char buffer[64];
  // Without a precision argument, to_chars writes the shortest text that reads back as the same
  // value, 568 as "568". It adds no terminating null, so the string is cut at result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

TutorialViewController::TutorialViewController() { setTitle("Tutorial"); }

TutorialViewController::~TutorialViewController() {
  // The scroll view was given a plain `this` and may be held elsewhere for longer, so the link is
  // cut here. scrollView_ is empty if the view never loaded.
  if (scrollView_) scrollView_->setDelegate(nullptr);
}

// Both sizes are 0 until the view is loaded, and asking for them does not load it.
Float TutorialViewController::width() const { return viewIfLoaded() ? viewIfLoaded()->frame().size.width : 0; }
Float TutorialViewController::height() const { return viewIfLoaded() ? viewIfLoaded()->frame().size.height : 0; }

// Centre of a page in the scroll view's content: with a width of 320 and origin 0, page 2 gives
// 160 + 640 = 800. The view must be loaded, since its frame is read without a test.
Float TutorialViewController::pageCentre(int page) const {
  const Rect frame = viewIfLoaded()->frame();
  return frame.origin.x + frame.size.width / 2 + page * frame.size.width;
}

// Frames and keyframes are computed once, from the size at load time, and are not laid out again
// here; portrait alone keeps that size fitting.
platform::InterfaceOrientationMask TutorialViewController::supportedInterfaceOrientations() const {
  return platform::InterfaceOrientationMaskPortrait;
}

// The width is cut to whole points before the multiplication: 320 puts page 3 at time 960. An
// unloaded view would give time 0 for each page, so keyframes are made only after loading.
int TutorialViewController::timeForPage(int page) const { return page * static_cast<int>(width()); }

void TutorialViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // Has to come before placeViews and configureAnimation, which both read this offset.
  if (isShortScreen()) imageOffsetGestures_ += 18;

  auto& center = platform::NotificationCenter::defaultCenter();
  // shared_from_this needs a controller already owned by a shared_ptr, so the view must not be
  // loaded from the constructor.
  const std::shared_ptr<const void> owner = shared_from_this();
  center.addObserver(owner, platform::KeyboardWillShowNotification, nullptr,
                     [this](const platform::Notification&) { keyboardWillShow(); });
  center.addObserver(owner, platform::KeyboardWillHideNotification, nullptr,
                     [this](const platform::Notification&) { keyboardWillHide(); });

  const auto& root = view();
  auto background = makePicture("container-app-background");
  background->setFrame(root->frame());
  // Added first so that everything else is drawn over it. The scroll view comes next, and the
  // pictures added to the root later lie above the pages.
  root->addSubview(background);

  scrollView_ = std::make_shared<platform::ScrollView>(root->bounds());
  scrollView_->setDelegate(this);
  root->addSubview(scrollView_);
  // The content is no taller than the view, so pages scroll only sideways.
  scrollView_->setContentSize({numberOfPages * width(), height()});
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);

  // This order matters: configureAnimation reads the start frames and image offsets that
  // placeViews sets.
  placeViews();
  configureAnimation();

  // The aliasing constructor shares ownership with the controller while pointing at its
  // AlertViewDelegate base.
  const std::shared_ptr<platform::AlertViewDelegate> delegate(shared_from_this(),
                                                              static_cast<platform::AlertViewDelegate*>(this));
  alertViewGlobe_ = std::make_shared<platform::AlertView>(
      "Now tap the Globe button on the keyboard itself",
      "If you don't see a Globe button on your keyboard, try tapping the Emoji \xF0\x9F\x98\x83 button first.",
      delegate, "Cancel", std::vector<std::string>{"OK"});
}

std::shared_ptr<ImageView> TutorialViewController::makeBottomPicture(const char* name) {
  auto picture = makePicture(name);
  picture->setContentMode(platform::ContentMode::ScaleAspectFit);
  const Rect bounds = view()->bounds();
  const platform::Size image = picture->image() ? picture->image()->size() : platform::Size{};
  // Scales the picture to the full view width and keeps its proportions: a 640 x 400 image in a
  // view 320 wide becomes 200 high. A missing image has width 0, and the test avoids dividing by
  // it.
  const Float pictureHeight = image.width > 0 ? bounds.size.width / image.width * image.height : 0;
  // The top edge starts at the view's bottom edge, so the picture is out of sight until the
  // animator raises it.
  picture->setFrame(Rect(0, bounds.size.height, bounds.size.width, pictureHeight));
  return picture;
}

void TutorialViewController::addTap(const std::shared_ptr<platform::View>& target,
                                    void (TutorialViewController::*action)(platform::GestureRecognizer*)) {
  auto tap = std::make_shared<platform::TapGestureRecognizer>();
  tap->addTarget(this, action);
  // Image views and labels ignore touches by default, so the recognizer would get none without
  // this.
  target->setUserInteractionEnabled(true);
  target->addGestureRecognizer(tap);
}

void TutorialViewController::placeViews() {
  const auto& root = view();
  const Float W = width();
  const Float H = height();
  const Float Cy = root->frame().origin.y + H / 2;
  const Float Cx = root->frame().origin.x + W / 2;

  // Page 0: welcome.
  guideImageLogo_ = makePicture("container-image-logo");
  guideImageLogo_->setCenter({pageCentre(0), 0.36 * H});
  scrollView_->addSubview(guideImageLogo_);
  guideTextWelcome_.emplace("Welcome to the\nOrvala Tutorial!", "Swipe to continue...");
  guideTextWelcome_->addToView(*scrollView_, 10, {pageCentre(0), 0.75 * H});
  if (DEVELOPMENT) {
    textFieldDevOnly_ = std::make_shared<platform::TextField>(Rect(0, 0.2 * H, W, 30));
    textFieldDevOnly_->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
    scrollView_->addSubview(textFieldDevOnly_);
  }

  // Page 1: the candidate bar.
  guideImageCandidates_ = makeBottomPicture("container-image-candidates");
  // Added to the root, not the scroll view, so the swipe does not carry it along; only its
  // keyframes move it.
  root->addSubview(guideImageCandidates_);
  guideTextAutocorrect_.emplace("You Control\nYour Autocorrect", Float{28});
  guideTextAutocorrect_->addToView(*scrollView_, 0, {pageCentre(1), 0.33 * H});

  // Page 2: quick gestures.
  guideImageGestures_ = makePicture("container-image-gestures");
  // Centred on the screen with Cx instead of pageCentre(2), because this picture belongs to the
  // root and does not scroll.
  guideImageGestures_->setCenter({Cx, 0.8 * H - (isShortScreen() ? 18 : 0)});
  // The negative distance lowers the picture to its start; the keyframe for page 2 raises it by
  // the same offset. On a short screen the raised place is 18 higher and the offset 18 larger, so
  // the start is the same on both kinds of screen, apart from rounding.
  guideImageGestures_->setFrame(platform::integralRect(movedUp(guideImageGestures_->frame(), -imageOffsetGestures_)));
  root->addSubview(guideImageGestures_);
  guideTextGestures_.emplace("Quick Gestures", Float{28});
  guideTextGestures_->addToView(*scrollView_, 0, {pageCentre(2), 0.33 * H});

  // Page 3: sloppy typing.
  guideImageMiniKeyboard_ = makeBottomPicture("container-image-minikeyboard");
  root->addSubview(guideImageMiniKeyboard_);
  guideTextSloppy_.emplace("It's Okay to be Sloppy",
                           "If the letter you want is somewhere\nunder your finger, great!\n\nInstant autocorrect lets "
                           "you\nbe fast and miss every letter");
  guideTextSloppy_->addToView(*scrollView_, 50, {pageCentre(3), 0.25 * H});

  // Page 4: practice.
  guideImageGlobe_ = makePicture("container-image-globe");
  guideImageGlobe_->setCenter({pageCentre(4), 0.42 * H});
  guideImageGlobe_->setFrame(platform::integralRect(guideImageGlobe_->frame()));
  scrollView_->addSubview(guideImageGlobe_);
  guideImageKeyboard_ = makeBottomPicture("container-image-keyboard");
  root->addSubview(guideImageKeyboard_);
  guideTextSwitch_.emplace("Try it yourself!", "Tap the Globe button\nto switch to Orvala");
  guideTextSwitch_->addToView(*scrollView_, 0, {pageCentre(4), 0.25 * H});
  // x is page 4's left edge: with a width of 320, 1440 - 160 = 1280. At 499.5 * H the field lies
  // far below the content's height and is not seen; scrollViewDidScroll gives it focus, which
  // brings up the keyboard.
  textFieldSwitch_ = std::make_shared<platform::TextField>(Rect(pageCentre(4) - W / 2, 499.5 * H, W, 30));
  textFieldSwitch_->setBackgroundColor(platform::Color::fromRGBA(1, 1, 1, 1));
  scrollView_->addSubview(textFieldSwitch_);

  // Page 5: the end.
  congratulationsLabel_ = std::make_shared<platform::Label>();
  congratulationsLabel_->setText("Congratulations!");
  setupLabel(*congratulationsLabel_, pageCentre(5), -152, 32, false);
  readyLabel_ = std::make_shared<platform::Label>();
  readyLabel_->setText("You're ready to customize Orvala");
  setupLabel(*readyLabel_, pageCentre(5), -120, 14, false);
  finishButton_ = std::make_shared<platform::Button>(Rect(0, 0, 220, 50));
  // isFirstTime_ is read while the views are built, here and twice below, so it must be set before
  // the view loads; a later change leaves the title, close mark and tip as they are.
  finishButton_->setTitle(isFirstTime_ ? "Tap Here to Continue" : "Tap Here to Finish", platform::ControlStateNormal);
  finishButton_->addTarget(
      this, "openCustomization", [this](platform::Control&, platform::ControlEvents) { openCustomization(); },
      platform::ControlEventTouchUpInside);
  finishButton_->setBackgroundColor(colorWithHex(0x007AFF, 1));
  finishButton_->setTitleColor(colorWithHex(0xFFFFFF, 1), platform::ControlStateNormal);
  finishButton_->setTitleColor(colorWithHex(0x3390FF, 1), platform::ControlStateHighlighted);
  finishButton_->layer()->setCornerRadius(5);
  finishButton_->setCenter({pageCentre(5), Cy + 110});
  finishButton_->setFrame(platform::integralRect(finishButton_->frame()));
  scrollView_->addSubview(finishButton_);
  customizationImage_ = makePicture("settings-themes-lang");
  customizationImage_->setCenter({pageCentre(5), Cy - 50});
  customizationImage_->setFrame(platform::integralRect(customizationImage_->frame()));
  scrollView_->addSubview(customizationImage_);

  closeMark_ = makePicture("cancel-x");
  closeMark_->setCenter({W - 20, 20});
  closeMark_->setFrame(platform::integralRect(closeMark_->frame()));
  // On a first run the close mark still exists but sits far off screen, out of reach of a tap, so
  // the user leaves from page 5.
  if (isFirstTime_) closeMark_->setCenter({99999, 99999});

  addTap(guideImageGlobe_, &TutorialViewController::handleGlobeTap);
  addTap(closeMark_, &TutorialViewController::handleCancelTap);
  // Tapping the picture on the last page closes the tutorial too, just as the close mark does.
  addTap(customizationImage_, &TutorialViewController::handleCancelTap);

  // tipLabel_ stays empty on a first run.
  if (!isFirstTime_) {
    tipLabel_ = std::make_shared<platform::Label>();
    tipLabel_->setText(
        "Tip: In mini mode, Orvala packs every letter\ninto a single strip - that means it\xE2\x80\x99s actually\njust "
        "one line of keys!\n\nTo see what this means for the\nfuture of typing, check out " +
        makerWebSiteDomain());
    setupLabel(*tipLabel_, pageCentre(5), 225, 11, true);
    tipLabel_->setUserInteractionEnabled(true);
    auto tap = std::make_shared<platform::TapGestureRecognizer>();
    tap->addTarget(this, "launchWebsite", [this](platform::GestureRecognizer&) { launchWebsite(); });
    tipLabel_->addGestureRecognizer(tap);
  }

  pageControl_ = std::make_shared<platform::PageControl>();
  pageControl_->setNumberOfPages(numberOfPages);
  pageControl_->setCurrentPage(0);
  pageControl_->sizeToFit();
  pageControl_->setCenter({Cx, 0.06 * H});
  const Rect dots = pageControl_->frame();
  // sizeToFit and setCenter supply the height and vertical place; the frame is then stretched
  // across the full width.
  pageControl_->setFrame(Rect(0, dots.origin.y, W, dots.size.height));
  root->addSubview(pageControl_);
  pageControl_->setNeedsDisplay();
  // The dots only show the page. With touches off, the full-width strip does not take taps or
  // swipes meant for the views beneath it.
  pageControl_->setUserInteractionEnabled(false);
  // Added last, so no picture or page dot covers it.
  root->addSubview(closeMark_);

  // Raising the keyboard by its own height sets its bottom on the view's bottom edge.
  imageOffsetKeyboard_ = guideImageKeyboard_->bounds().size.height;
  // With a keyboard 200 high and a candidates picture 100 high, the rise is 268.1. The picture's
  // lowest 31.9 points then overlap the keyboard, which was added to the root later and covers
  // them.
  imageOffsetCandidates_ = imageOffsetKeyboard_ + 0.681 * guideImageCandidates_->bounds().size.height;
  // On a short screen the rise is 20 less, which leaves the picture's last 20 points below the
  // edge.
  imageOffsetMiniKeyboard_ = guideImageMiniKeyboard_->bounds().size.height - (isShortScreen() ? 20 : 0);
}

void TutorialViewController::configureAnimation() {
  animator_ = std::make_shared<platform::KeyframeAnimator>();
  const Float W = width();

  auto keyboard = std::make_shared<platform::FrameAnimation>(guideImageKeyboard_);
  const Rect keyboardFrame = guideImageKeyboard_->frame();
  // With a width of 320 the times are 0, 320, 640 and 960: the keyboard rises on the way to page
  // 1, stays up through page 2 and is down again at page 3.
  keyboard->addKeyframe(timeForPage(0), keyboardFrame);
  keyboard->addKeyframe(timeForPage(1), movedUp(keyboardFrame, imageOffsetKeyboard_));
  keyboard->addKeyframe(timeForPage(2), movedUp(keyboardFrame, imageOffsetKeyboard_));
  keyboard->addKeyframe(timeForPage(3), keyboardFrame);
  animator_->addAnimation(keyboard);

  auto candidates = std::make_shared<platform::FrameAnimation>(guideImageCandidates_);
  const Rect candidatesFrame = guideImageCandidates_->frame();
  Rect candidatesOut = movedUp(candidatesFrame, imageOffsetCandidates_);
  // The picture leaves sideways at its raised height; a full width plus 5 takes it past the right
  // edge.
  candidatesOut.origin.x += W + 5;
  candidates->addKeyframe(timeForPage(0), candidatesFrame);
  candidates->addKeyframe(timeForPage(1), movedUp(candidatesFrame, imageOffsetCandidates_));
  candidates->addKeyframe(timeForPage(2), candidatesOut);
  animator_->addAnimation(candidates);

  auto gestures = std::make_shared<platform::FrameAnimation>(guideImageGestures_);
  const Rect gesturesFrame = guideImageGestures_->frame();
  // This frame is the lowered start from placeViews, so the picture is up only around page 2.
  gestures->addKeyframe(timeForPage(1), gesturesFrame);
  gestures->addKeyframe(timeForPage(2), movedUp(gesturesFrame, imageOffsetGestures_));
  gestures->addKeyframe(timeForPage(3), gesturesFrame);
  animator_->addAnimation(gestures);

  auto mini = std::make_shared<platform::FrameAnimation>(guideImageMiniKeyboard_);
  const Rect miniFrame = guideImageMiniKeyboard_->frame();
  mini->addKeyframe(timeForPage(2), miniFrame);
  mini->addKeyframe(timeForPage(3), movedUp(miniFrame, imageOffsetMiniKeyboard_));
  mini->addKeyframe(timeForPage(4), miniFrame);
  animator_->addAnimation(mini);
}

// `offset` is the label's horizontal centre in the scroll content, and a negative distFromCenter
// lies above the middle: with a height of 568 and origin 0, -152 gives y = 132. The label must
// already be held by a shared_ptr, because shared_from_this is called on it.
void TutorialViewController::setupLabel(platform::Label& label, Float offset, Float distFromCenter, Float size,
                                        bool faded) {
  const Float Cy = view()->frame().origin.y + height() / 2;
  styleGuideLabel(label, size, faded, {offset, Cy + distFromCenter});
  scrollView_->addSubview(label.shared_from_this());
}

void TutorialViewController::scrollViewDidScroll(platform::ScrollView& scrollView) {
  const Float o = scrollView.contentOffset().x;
  const Float W = width();
  // With a width of 320, page 4 rests at 1280 and the band runs from 1248 to 1312. Exactly on an
  // edge neither test holds, and the focus stays as it was.
  const bool nearPractice = o > 3.9 * W && o < 4.1 * W;
  const bool awayFromPractice = o < 3.9 * W || o > 4.1 * W;
  // This runs on each scroll step, so the first-responder tests limit the focus changes to moments
  // when one is needed.
  if (awayFromPractice && textFieldSwitch_->isFirstResponder()) {
    textFieldSwitch_->resignFirstResponder();
    view()->endEditing(true);
  } else if (nearPractice && !textFieldSwitch_->isFirstResponder()) {
    // Another field, such as the development one, is asked to give up the focus before the
    // practice field takes it.
    view()->endEditing(false);
    textFieldSwitch_->becomeFirstResponder();
  }
  // Cut to whole points, the same unit as timeForPage.
  if (animator_) animator_->animate(static_cast<int>(o));
}

void TutorialViewController::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
  const Float pageWidth = scrollView.bounds().size.width;
  if (pageWidth <= 0) return;
  // Rounding absorbs a small error in the resting offset: 1279.6 / 320 still gives page 4. The
  // dots therefore change when the scroll settles, not during the drag.
  didScrollToPage(static_cast<int>(std::round(scrollView.contentOffset().x / pageWidth)));
}

void TutorialViewController::didScrollToPage(int page) {
  if (pageControl_) pageControl_->setCurrentPage(page);
}

// Both keyboard handlers only print frames; no layout depends on them.
void TutorialViewController::keyboardWillShow() {
  const Rect frame = view()->frame();
  platform::printLine("Showing: y " + numberText(frame.origin.y) + " height: " + numberText(frame.size.height));
  if (const platform::Window* window = view()->window()) {
    const Rect w = window->frame();
    platform::printLine("Show: Window info: y " + numberText(w.origin.y) + " height: " + numberText(w.size.height));
  } else {
    platform::printLine("Show: Window info: y (none) height: (none)");
  }
}

void TutorialViewController::keyboardWillHide() {
  const Rect frame = view()->frame();
  platform::printLine("Hiding: y " + numberText(frame.origin.y) + " height: " + numberText(frame.size.height));
}

void TutorialViewController::launchWebsite() { platform::Application::sharedApplication().openURL(makerWebSite()); }

void TutorialViewController::dismissTutorial() {
  // The presenter does the dismissing; without one, nothing happens.
  if (auto presenting = presentingViewController()) presenting->dismissViewControllerAnimated(true);
}

void TutorialViewController::handleCancelTap(platform::GestureRecognizer*) { dismissTutorial(); }

void TutorialViewController::openCustomization() { dismissTutorial(); }

void TutorialViewController::handleGlobeTap(platform::GestureRecognizer*) {
  if (alertViewGlobe_) alertViewGlobe_->show();
}

// Neither alert button needs an action; the alert only tells the user where to tap.
void TutorialViewController::alertView(platform::AlertView&, long) {}

}  // namespace orvala
