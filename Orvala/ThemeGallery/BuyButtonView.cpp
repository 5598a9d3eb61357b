/*
 * Turns the five button states into what a label and a ring show, and taps into state changes.
 * Each state change goes through setCurrentButtonState, which stores the state and then redraws
 * from it, so the display code takes no state of its own. A tap runs the stored callback and
 * advanceToNextState; after that the owner drives the button by passing the pack again to
 * updateForThemePack. The label and the ring stay in the view tree throughout and trade places by
 * alpha alone. The button has to be owned by a shared_ptr, because the fades, the callback and the
 * constraints all ask for a pointer to itself.
 */
#include "Orvala/ThemeGallery/BuyButtonView.h"

#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/CaseMapping.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

namespace {

using Kind = BuyButtonState::Kind;
using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::LayoutRelation;

// Length of one fade. Label out and ring in run one after the other, so that change takes 0.4 s in
// all.
constexpr double kFadeDuration = 0.2;
// Also the button's fixed height and its least width, so the ring always fits inside.
constexpr platform::Float kRingSide = 30;

// first.a = second.b + constant, with a multiplier of 1.
std::shared_ptr<LayoutConstraint> equal(platform::LayoutItem first, LayoutAttribute a, platform::LayoutItem second,
                                        LayoutAttribute b, platform::Float constant = 0) {
  return LayoutConstraint::constraintWithItem(std::move(first), a, LayoutRelation::Equal, std::move(second), b, 1,
                                              constant);
}

// Compares an attribute with a plain number: there is no second item, hence the null and
// NotAnAttribute. The relation is a parameter because the width floor needs "at least" where the
// other sizes need "equal".
std::shared_ptr<LayoutConstraint> fixed(platform::LayoutItem item, LayoutAttribute a, LayoutRelation relation,
                                        platform::Float constant) {
  return LayoutConstraint::constraintWithItem(std::move(item), a, relation, nullptr, LayoutAttribute::NotAnAttribute, 1,
                                              constant);
}

// An oval in an empty rectangle: a centre icon of no size.
platform::Path emptyIcon() { return platform::Path::ellipseInRect(platform::Rect(0, 0, 0, 0)); }

// The button's state for a pack's.
BuyButtonState stateForPack(const ThemePackState& state) {
  switch (state.kind) {
    case ThemePackState::Kind::Installed:
      return BuyButtonState::Installed();
    case ThemePackState::Kind::Downloading:
      return BuyButtonState::Downloading(state.fraction);
    case ThemePackState::Kind::Available:
      // Available shares the fallback below. Confirm and Waiting never come from a pack; they
      // exist only in the button.
      break;
  }
  return BuyButtonState::Initial();
}

}  // namespace

// Capitals are made after the translation and by the current locale's rules, so the lookup key
// stays the mixed-case word.
std::string BuyButtonView::installText() {
  return platform::uppercased(platform::Bundle::main()->localizedString("Install"), platform::Locale::current());
}

std::string BuyButtonView::installedText() {
  return platform::uppercased(platform::Bundle::main()->localizedString("Installed"), platform::Locale::current());
}

platform::Color BuyButtonView::stateColour(Kind kind) {
  switch (kind) {
    case Kind::Confirm:
      return platform::Color::fromRGBA(34 / 255.0, 159 / 255.0, 25 / 255.0, 1);
    case Kind::Installed:
      return platform::Color::fromRGBA(181 / 255.0, 182 / 255.0, 183 / 255.0, 1);
    case Kind::Initial:
    case Kind::Waiting:
    case Kind::Downloading:
      break;
  }
  return platform::Color::fromRGBA(0, 122 / 255.0, 1, 1);
}

// Set-up is a second step so that a shared_ptr already owns the button. Without an owner
// weak_from_this is empty and the ring would never fade in, while shared_from_this in
// updateConstraints would throw.
std::shared_ptr<BuyButtonView> BuyButtonView::make(platform::Rect frame) {
  auto button = std::make_shared<BuyButtonView>(frame);
  button->setup();
  return button;
}

BuyButtonView::BuyButtonView(platform::Rect frame) : View(frame) {}

void BuyButtonView::setup() {
  buyLabel_ = LabelWithInsetsAndCross::make(frame());
  downloadProgressView_ = platform::CircularProgressView::make(platform::Rect(0, 0, kRingSide, kRingSide));
  // Otherwise the frames given above would become constraints too and compete with those of
  // updateConstraints.
  buyLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  downloadProgressView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  downloadProgressView_->setProgress(0);
  // Alpha 0 is more than a look: displayCurrentState reads it as "the ring is not up yet".
  downloadProgressView_->setAlpha(0);
  downloadProgressView_->setTintColor(stateColour(Kind::Initial));
  // The label goes in first so that the ring is drawn over it.
  addSubview(buyLabel_);
  addSubview(downloadProgressView_);

  tapGestureRecognizer_ = std::make_shared<platform::TapGestureRecognizer>();
  tapGestureRecognizer_->addTarget(this, "_tapReceived:", [this](platform::GestureRecognizer&) { tapReceived(); });
  addGestureRecognizer(tapGestureRecognizer_);

  // The Initial look is set by hand here, not through displayCurrentState, so nothing animates
  // while the button is being built.
  buyLabel_->setText(installText());
  buyLabel_->setBackgroundColor(platform::Color::clear());
  buyLabel_->setTextColor(stateColour(Kind::Initial));
  buyLabel_->setTopCrossHidden(!shouldDisplayTopCross());
  setNeedsUpdateConstraints();
}

// The state is stored before the display runs, since the display and shouldDisplayTopCross both
// read the member.
void BuyButtonView::setCurrentButtonState(BuyButtonState state) {
  currentButtonState_ = state;
  displayCurrentState();
}

platform::Color BuyButtonView::shownColour(Kind kind) const { return forcedButtonColour_.value_or(stateColour(kind)); }

void BuyButtonView::setForcedButtonColour(std::optional<platform::Color> colour) {
  forcedButtonColour_ = colour;
  // Without a forced colour the ring goes back to the install blue; the label keeps its state's.
  const platform::Color shown = colour.value_or(stateColour(Kind::Initial));
  if (colour) buyLabel_->setTextColor(*colour);
  // No state change tints the ring, so this colour lasts until the next call here or to
  // pauseDownloadProgress or resumeDownloadProgress.
  downloadProgressView_->setTintColor(shown);
  downloadProgressView_->tintColorDidChange();
}

// The ring's fade starts from the completion of the label's, so the two never overlap. The
// completion ignores its finished flag, and shouldAnimate_ has no say here. It holds the button
// weakly, so a button released during the first fade is not kept alive for the second.
void BuyButtonView::fadeLabelOutAndRingIn() {
  std::weak_ptr<View> weak = weak_from_this();
  platform::ViewAnimation::animateWithDuration(
      kFadeDuration, 0, platform::ViewAnimationOptionCurveEaseOut, [this] { buyLabel_->setAlpha(0); },
      [weak](bool) {
        auto self = std::static_pointer_cast<BuyButtonView>(weak.lock());
        if (!self) return;
        platform::ViewAnimation::animateWithDuration(kFadeDuration, 0, platform::ViewAnimationOptionCurveEaseIn,
                                                     [self] { self->downloadProgressView_->setAlpha(1); });
      });
}

// Confirm keeps the install text and differs from Initial only by its colour and the missing
// cross.
void BuyButtonView::showLabelledState() {
  const Kind kind = currentButtonState_.kind;
  buyLabel_->setText(kind == Kind::Installed ? installedText() : installText());
  // A duration of 0 runs the same block without a visible fade, so both settings share one path.
  platform::ViewAnimation::animateWithDuration(shouldAnimate_ ? kFadeDuration : 0, 0,
                                               platform::ViewAnimationOptionCurveEaseOut, [this, kind] {
                                                 downloadProgressView_->setAlpha(0);
                                                 buyLabel_->setAlpha(1);
                                                 buyLabel_->setTextColor(shownColour(kind));
                                                 buyLabel_->setTopCrossHidden(!shouldDisplayTopCross());
                                                 downloadProgressView_->stopSpinning();
                                                 // Undoes the hideIcons of a download that had made
                                                 // progress.
                                                 downloadProgressView_->showIcons();
                                               });
}

void BuyButtonView::displayCurrentState() {
  const auto& ring = downloadProgressView_;
  switch (currentButtonState_.kind) {
    case Kind::Waiting:
      ring->stopSpinning();
      ring->setProgress(0);
      fadeLabelOutAndRingIn();
      break;
    case Kind::Downloading: {
      // Progress reports come in repeatedly; only one that finds the ring invisible starts the
      // fade, or the label and ring would fade anew with each report.
      if (ring->alpha() == 0) fadeLabelOutAndRingIn();
      const float fraction = currentButtonState_.fraction;
      // Downloading(0.4) stops the spinning and fills the ring to 0.4; Downloading(0) empties it
      // and spins, as there is no progress to show yet.
      if (fraction > 0) {
        ring->stopSpinning();
        ring->hideIcons();
        platform::ViewAnimation::animateWithDuration(kFadeDuration, [&ring, fraction] { ring->setProgress(fraction); });
      } else {
        ring->setProgress(0);
        // A repeated report of 0 leaves a running spin alone instead of starting it over.
        if (!ring->isSpinning()) ring->startSpinning();
      }
      break;
    }
    case Kind::Initial:
    case Kind::Confirm:
    case Kind::Installed:
      showLabelledState();
      break;
  }
}

void BuyButtonView::tapReceived() {
  switch (currentButtonState_.kind) {
    case Kind::Downloading:
    case Kind::Installed:
      return;
    // Here the callback runs before the state change, so a correction after a refused install has
    // to wait for a later turn of the main queue, or the advance below would overwrite it.
    case Kind::Confirm:
    case Kind::Waiting:
      if (callback_) callback_();
      advanceToNextState(true);
      return;
    // With the install step skipped, the button is already at Downloading 0 when the callback
    // runs. Otherwise this tap only leads to Confirm and the callback waits for the second one.
    case Kind::Initial:
      advanceToNextState(true);
      if (shouldSkipInstallStep_ && callback_) callback_();
      return;
  }
}

void BuyButtonView::advanceToNextState(bool forward) {
  // Starts as a copy, so a direction with no move, such as back from Initial or any from
  // Installed, sets the same state again and merely redraws it.
  BuyButtonState next = currentButtonState_;
  switch (currentButtonState_.kind) {
    case Kind::Initial:
      if (forward) next = shouldSkipInstallStep_ ? BuyButtonState::Downloading(0) : BuyButtonState::Confirm();
      break;
    case Kind::Confirm:
      next = forward ? BuyButtonState::Downloading(0) : BuyButtonState::Initial();
      break;
    case Kind::Waiting:
      if (forward) next = BuyButtonState::Downloading(0);
      break;
    case Kind::Downloading:
      next = forward ? BuyButtonState::Installed() : BuyButtonState::Initial();
      break;
    case Kind::Installed:
      break;
  }
  setCurrentButtonState(next);
}

void BuyButtonView::updateForThemePack(const ThemePack& pack) {
  std::weak_ptr<View> weak = weak_from_this();
  // The button owns this callback, so a strong pointer to itself inside would keep it alive for
  // good. Only the product ID is kept, not the pack, because the data source may replace the pack
  // object under that ID.
  callback_ = [weak, productID = pack.productID()] {
    auto self = std::static_pointer_cast<BuyButtonView>(weak.lock());
    if (!self) return;
    auto source = self->dataSource_.lock();
    if (source && source->installThemePack(productID)) return;
    platform::printLine("theme pack " + productID + " cannot be installed now");
    // After the tap has run its own state change: show where the pack stands after all.
    platform::DispatchQueue::main().async([weak, productID] {
      auto button = std::static_pointer_cast<BuyButtonView>(weak.lock());
      if (!button) return;
      auto dataSource = button->dataSource_.lock();
      std::optional<ThemePackState> state;
      // The state is looked up afresh. If the data source or the pack is gone, the button falls
      // back to Available, which shows as Initial and can be tapped again.
      if (dataSource) {
        const auto& packs = dataSource->allThemePacksList();
        if (auto it = packs.find(productID); it != packs.end()) state = it->second->state();
      }
      button->setCurrentButtonState(stateForPack(state.value_or(ThemePackState::Available())));
    });
  };
  setCurrentButtonState(stateForPack(pack.state()));
}

// Borrows the Installed colour without entering that state. A forced colour wins in both calls, so
// pausing and resuming then give the same tint.
void BuyButtonView::pauseDownloadProgress() {
  downloadProgressView_->setCentreIconPath(emptyIcon());
  downloadProgressView_->setTintColor(shownColour(Kind::Installed));
}

void BuyButtonView::resumeDownloadProgress() {
  downloadProgressView_->setCentreIconPath(emptyIcon());
  downloadProgressView_->setTintColor(shownColour(Kind::Initial));
}

void BuyButtonView::updateConstraints() {
  // The constants never change: the constraints are made once.
  if (!constraintsInstalled_) {
    // Constraint passes can come again; without this flag each would add a second set.
    constraintsInstalled_ = true;
    auto self = shared_from_this();
    // The floor yields to the label's own width: the layout settles open lower bounds one at a
    // time by priority, and a required floor settled first would pin the button to 30 points.
    auto floor = fixed(self, LayoutAttribute::Width, LayoutRelation::GreaterThanOrEqual, kRingSide);
    floor->setPriority(platform::LayoutPriorityDefaultHigh - 1);
    // The label's width sets the button's, and both boxes share their right and bottom edges. With
    // a label 80 points wide the button is 80 by 30 and the ring covers x 50 to 80 over the full
    // height.
    addConstraints({
        floor,
        equal(self, LayoutAttribute::Width, buyLabel_, LayoutAttribute::Width),
        fixed(self, LayoutAttribute::Height, LayoutRelation::Equal, kRingSide),
        equal(self, LayoutAttribute::Right, buyLabel_, LayoutAttribute::Right),
        equal(self, LayoutAttribute::Bottom, buyLabel_, LayoutAttribute::Bottom),
        fixed(downloadProgressView_, LayoutAttribute::Width, LayoutRelation::Equal, kRingSide),
        fixed(downloadProgressView_, LayoutAttribute::Height, LayoutRelation::Equal, kRingSide),
        equal(downloadProgressView_, LayoutAttribute::Right, buyLabel_, LayoutAttribute::Right),
        equal(downloadProgressView_, LayoutAttribute::Bottom, buyLabel_, LayoutAttribute::Bottom),
    });
  }
  View::updateConstraints();
}

}  // namespace orvala
