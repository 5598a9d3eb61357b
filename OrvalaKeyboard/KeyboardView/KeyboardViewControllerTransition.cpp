// The keyboard view controller's part of the pan between the 1-D and the 2-D letters: the
// coordinator for the next mode change, the heights, widths and fades that follow the finger,
// the switch of mode on completion and the way back on cancellation; and the darkening filter
// over the keyboard while a long-press menu is open.
#include <algorithm>
#include <cmath>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Geometry/FlexibleKeyboardView.h"
#include "OrvalaKeyboard/KeyboardView/KeyboardViewController.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

using platform::Float;

namespace {

constexpr Float kMaximumTransitionDistance = 100;
constexpr Float kExitThresholdDivisor = 1.2;
constexpr double kCompletionAnimationDuration = 0.2;
// The fade is 1 - 4p, so the shift and delete keys and the side containers are gone after a
// quarter of the pan: at p = 0.1 their alpha is 0.6, from p = 0.25 on it is 0.
constexpr Float kFadeSlope = 4;
constexpr Float kDarkeningOpacity = 0.4;
constexpr double kDarkeningFadeDuration = 0.1;

// A hidden row counts as height 0, so the end and cancel animations can set the height constraint
// without a case of their own.
Float bottomRowHeight(const LayoutValueCollection& values) {
  return values.bottomButtonsVisible ? values.keyHeight : 0;
}

std::shared_ptr<platform::BasicAnimation> fadeInAnimation(Float finalOpacity = 1.0) {
  auto fade = platform::BasicAnimation::animationWithKeyPath("opacity");
  fade->setDuration(kDarkeningFadeDuration);
  fade->setFromValue(platform::AnimationValue(Float(0)));
  // The end value must equal the opacity set on the layer itself; once the animation is over the
  // layer shows its own value, and a difference would appear as a jump.
  fade->setToValue(platform::AnimationValue(finalOpacity));
  return fade;
}

}  // namespace

void KeyboardViewController::setInteractiveTransitionCoordinator(
    std::shared_ptr<InteractiveTransitionCoordinator> coordinator) {
  auto previous = std::move(interactiveTransitionCoordinator_);
  // The new coordinator is in place before the old one's recogniser is removed, so callbacks set
  // off by the removal already find the new one in the member.
  interactiveTransitionCoordinator_ = std::move(coordinator);
  // Setting the same coordinator again must not remove the recogniser it still needs.
  if (!previous || previous == interactiveTransitionCoordinator_) return;
  // Taking its recogniser off cancels a drag in progress, so that the old coordinator's
  // participants hear the end of a transition that began (and the host's display link stops).
  // A replacement from inside the old coordinator's own callbacks (its final completion runs
  // didChangeDisplayMode, which builds the next one) is safe: its gesture handling holds it.
  previous->removeGestureRecognizer();
}

void KeyboardViewController::setupNextTransition() {
  auto manager = keyboardManagerFor("the next mode transition");
  // The host is looked up only when there is a manager, so a missing manager gives one log line
  // and not two.
  auto host = manager ? keyboardHostManagerFor("the next mode transition") : nullptr;
  if (!manager || !host || !host->containerView()) return;
  // The difference may be negative, hence the absolute value, and long pans are capped: -60 gives
  // 60, 140 gives 100. The exit threshold below is the distance divided by 1.2, so 50 and about
  // 83.3 for these two.
  const Float distance = std::min(std::fabs(manager->keyboardLayoutValues().transitionTotalHeightDifference()),
                                  kMaximumTransitionDistance);
  const bool oneD = manager->keyboardMode() == KeyboardMode::Mode1d;
  // From the 1-D letters the pan that completes goes up, from the 2-D letters it goes down.
  const auto condition =
      oneD ? PanTransitionStateExitCondition::Up(distance) : PanTransitionStateExitCondition::Down(distance);
  TransitionState state(
      condition, distance / kExitThresholdDivisor,
      std::string("transition to ") + description(oneD ? KeyboardMode::Mode2d : KeyboardMode::Mode1d));
  auto coordinator = InteractiveTransitionCoordinator::make(host->containerView(), std::move(state));
  setInteractiveTransitionCoordinator(coordinator);
  coordinator->addInteractiveTransitionParticipant(self());
  std::weak_ptr<KeyboardViewController> weak = weakSelf();
  // didChangeDisplayMode calls setupNextTransition again, so each finished transition prepares the
  // one back. The callback holds the controller weakly because the controller owns the
  // coordinator, and a strong reference would close a cycle.
  coordinator->setFinalCompletionCallback([weak] {
    if (auto self = lockOrLog(weak, "a mode transition's end")) self->didChangeDisplayMode();
  });
}

// ---- Participant ----

std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
KeyboardViewController::subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator&) {
  return std::vector<std::shared_ptr<InteractiveTransitionParticipant>>{flexibleKeyboardView_};
}

void KeyboardViewController::interactiveTransitionBegan(InteractiveTransitionCoordinator&) {
  auto manager = keyboardManagerFor("the start of a mode transition");
  auto host = manager ? keyboardHostManagerFor("the start of a mode transition") : nullptr;
  if (!manager || !host) return;
  host->setTransitionInProgress(true);
  adjustFontWeight(true);
  bottomButtonsContainerView()->setClipsToBounds(false);
  // When the two layouts differ in key view width, the bottom row is hidden for the length of the
  // pan; the completion and cancel paths set its visibility again from the layout values.
  bottomButtonsContainerView()->setHidden(manager->keyboardLayoutValues().transitionKeyboardWidthDifference() != 0);
}

void KeyboardViewController::setAuxiliaryAlpha(Float alpha) {
  shiftyTogglerButton_->setAlpha(alpha);
  deleteButton_->setAlpha(alpha);
  leftButtonsContainer()->setAlpha(alpha);
  rightButtonsContainer()->setAlpha(alpha);
}

void KeyboardViewController::interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) {
  auto manager = keyboardManagerFor("a mode transition's step");
  auto host = manager ? keyboardHostManagerFor("a mode transition's step") : nullptr;
  if (!manager || !host) return;
  // From a percentage to a fraction: 0 is the layout the pan started from, 1 the other one. The
  // mode isn't toggled until completion, so the values read below stay those of the starting
  // layout throughout.
  const Float p = coordinator.completionPercentage() / 100;
  setAuxiliaryAlpha(std::max<Float>(0, 1 - kFadeSlope * p));
  const LayoutValueCollection v = manager->keyboardLayoutValues();
  // A straight line between the two layouts: a total height of 250 with a difference of 60 gives
  // 280 at p = 0.5. The key view's height follows in the same way.
  host->setInputViewHeight(v.totalHeight() + p * v.transitionTotalHeightDifference());
  constraints_.flexibleKeyboardHeightConstraint()->setConstant(v.keyboardHeight() +
                                                               p * v.transitionKeyboardHeightDifference());
  if (v.bottomButtonsVisible == v.nextLayout().bottomButtonsVisible) return;
  // The row shrinks away or grows in, in whole units. With a key height of 45 and p = 0.25, a row
  // that is leaving has floor(33.75) = 33 and one that is arriving floor(11.25) = 11.
  constraints_.bottomButtonsHeightConstraint()->setConstant(
      v.bottomButtonsVisible ? std::floor(v.keyHeight - p * v.keyHeight) : std::floor(p * v.keyHeight));
  if (v.transitionKeyboardWidthDifference() == 0) return;
  // The width differences are subtracted where the height differences were added: a bonus width of
  // 40 with a difference of 40 reaches 0 at p = 1.
  constraints_.leftButtonsContainerWidthConstraint()->setConstant(v.leftBonusWidth -
                                                                  p * v.transitionWidthDifferenceLeft());
  constraints_.rightButtonsContainerWidthConstraint()->setConstant(v.rightBonusWidth -
                                                                   p * v.transitionWidthDifferenceRight());
}

void KeyboardViewController::interactiveTransitionCompleted(InteractiveTransitionCoordinator&) {
  auto manager = keyboardManagerFor("the end of a mode transition");
  auto host = manager ? keyboardHostManagerFor("the end of a mode transition") : nullptr;
  if (!manager || !host) return;
  // Toggled before the values are read, so that everything below works with the new mode's layout.
  manager->toggleKeyboardMode();
  host->setTransitionInProgress(false);
  const LayoutValueCollection v = manager->keyboardLayoutValues();
  const Float rowHeight = bottomRowHeight(v);
  bottomButtonsContainerView()->setClipsToBounds(!v.bottomButtonsVisible);
  // Going to 2-D, the host gets its final height before the animation; going to 1-D, it gets it
  // only in the completion block.
  if (manager->keyboardMode() == KeyboardMode::Mode2d) host->setInputViewHeight(v.totalHeight());
  // Settles pending layout first, so that the animation starts from where the finger left the
  // views and moves only the changes made inside its block.
  view()->layoutIfNeeded();
  std::weak_ptr<KeyboardViewController> weak = weakSelf();
  platform::ViewAnimation::animateWithDuration(
      kCompletionAnimationDuration, 0, platform::ViewAnimationOptionCurveEaseOut,
      [this, v, rowHeight] {
        constraints_.flexibleKeyboardHeightConstraint()->setConstant(v.keyboardHeight());
        constraints_.bottomButtonsHeightConstraint()->setConstant(rowHeight);
        constraints_.candidatesHeightConstraint()->setConstant(v.candidatesHeight);
        if (v.transitionKeyboardWidthDifference() != 0) {
          constraints_.leftButtonsContainerWidthConstraint()->setConstant(v.leftBonusWidth);
          constraints_.rightButtonsContainerWidthConstraint()->setConstant(v.rightBonusWidth);
        }
        // New constants alone move nothing; running layout inside the animation block is what
        // makes the frames change with the animation.
        view()->layoutIfNeeded();
      },
      [weak](bool) {
        auto self = lockOrLog(weak, "the end of a mode transition's animation");
        if (!self) return;
        auto manager = self->keyboardManagerFor("the end of a mode transition's animation");
        if (!manager) return;
        // Fetched again and not captured, because the page or mode may have changed while the
        // animation ran.
        const LayoutValueCollection values = manager->keyboardLayoutValues();
        if (auto host = self->keyboardHostManagerFor("the end of a mode transition's animation")) {
          host->setInputViewHeight(values.totalHeight());
        }
        self->bottomButtonsContainerView()->setHidden(!values.bottomButtonsVisible);
        self->layoutShiftAndDeleteKeys();
        self->layoutSidePanels();
        self->layoutBottomButtons();
        // Last, so that the faded keys and panels reappear only once they have their new places.
        self->setAuxiliaryAlpha(1);
      });
}

void KeyboardViewController::interactiveTransitionCanceled(InteractiveTransitionCoordinator&) {
  auto manager = keyboardManagerFor("a cancelled mode transition");
  auto host = manager ? keyboardHostManagerFor("a cancelled mode transition") : nullptr;
  if (!manager || !host) return;
  view()->layoutIfNeeded();
  // The mode was never toggled, so these are the values the pan started from, and setting them
  // undoes what the steps changed. The candidate row's height is left out because no step touches
  // it.
  const LayoutValueCollection v = manager->keyboardLayoutValues();
  const Float rowHeight = bottomRowHeight(v);
  bottomButtonsContainerView()->setClipsToBounds(!v.bottomButtonsVisible);
  platform::ViewAnimation::animateWithDuration(CANCEL_ANIMATION_DURATION, [this, v, rowHeight] {
    constraints_.flexibleKeyboardHeightConstraint()->setConstant(v.keyboardHeight());
    constraints_.bottomButtonsHeightConstraint()->setConstant(rowHeight);
    constraints_.leftButtonsContainerWidthConstraint()->setConstant(v.leftBonusWidth);
    constraints_.rightButtonsContainerWidthConstraint()->setConstant(v.rightBonusWidth);
    view()->layoutIfNeeded();
    setAuxiliaryAlpha(1);
  });
  bottomButtonsContainerView()->setHidden(!v.bottomButtonsVisible);
  host->setTransitionInProgress(false);
  host->setInputViewHeight(v.totalHeight());
  // Undoes the 2-D font set at the start of the pan if the keyboard is still in 1-D.
  adjustFontWeight(manager->keyboardMode() == KeyboardMode::Mode2d);
}

// ---- Darkening filter ----

void KeyboardViewController::setDarkeningFilter(bool on) {
  if (!on) {
    if (!darkeningLayer_) return;
    darkeningLayer_->removeFromSuperlayer();
    // Opening the filter brought the touch view to the front; this puts the normal stacking order
    // back.
    orderSubviews();
    return;
  }
  // A menu opened while one is still up must not stack a second layer that nothing removes.
  if (darkeningLayer_) darkeningLayer_->removeFromSuperlayer();
  darkeningLayer_ = std::make_shared<platform::Layer>();
  darkeningLayer_->setFrame(view()->bounds());
  darkeningLayer_->setBackgroundColor(platform::Color::fromRGBA(0, 0, 0, 1));
  darkeningLayer_->setOpacity(kDarkeningOpacity);
  darkeningLayer_->addAnimation(fadeInAnimation(kDarkeningOpacity), "fadeIn");
  // The layer goes over the root view's present content, and only then is the touch view raised,
  // so that it stays undimmed above the dark layer. In the other order it would be darkened with
  // the rest.
  view()->layer()->addSublayer(darkeningLayer_);
  view()->bringSubviewToFront(keyboardTouchView_.get());
}

}  // namespace orvala
