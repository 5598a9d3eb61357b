// OrvalaController: the keyboard's height through the host's input-view constraint, applied at
// once, or during an interactive transition by a display link every fourth frame.
#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/DisplayLink.h"

namespace orvala {

namespace {

// Counted in display frames: at 60 frames a second, a tick comes about every 67 ms, or 15 times a
// second.
constexpr std::int64_t kTransitionFrameInterval = 4;

}  // namespace

platform::Float OrvalaController::inputViewHeight() const {
  auto host = host_.lock();
  auto constraint = host ? host->heightConstraint() : nullptr;
  return constraint ? constraint->constant() : 0;
}

void OrvalaController::setInputViewHeight(platform::Float height) {
  // During a transition the height is only noted, and the latest one wins: if 230 and then 240
  // arrive between two ticks, the next tick applies 240 alone.
  if (transitionInProgress_) {
    _heightForNextDisplayTick = height;
    return;
  }
  auto host = host_.lock();
  if (auto constraint = host ? host->heightConstraint() : nullptr) constraint->setConstant(height);
}

void OrvalaController::resizeHeight(platform::Float height, std::optional<double>) {
  if (height != inputViewHeight()) setInputViewHeight(height);
}

void OrvalaController::setTransitionInProgress(bool inProgress) {
  transitionInProgress_ = inProgress;
  if (inProgress) {
    // The link keeps its block, so a strong reference here would form a cycle through displayLink_
    // and the destructor would not run.
    std::weak_ptr<OrvalaController> weakSelf = weak_from_this();
    auto link = platform::DisplayLink::displayLinkWithBlock([weakSelf](platform::DisplayLink& displayLink) {
      if (auto self = weakSelf.lock()) {
        self->displayLinkDidUpdate(displayLink);
      } else {
        platform::systemLog("keyboard: a display link tick found the keyboard controller gone");
      }
    });
    link->setFrameInterval(kTransitionFrameInterval);
    // Storing the link through the setter invalidates an earlier one, so two transitions started
    // in a row do not leave two links writing the height.
    setDisplayLink(link);
    link->addToRunLoop();
  } else if (displayLink_) {
    // The stopped link stays stored until setDisplayLink replaces it.
    displayLink_->invalidate();
  }
}

void OrvalaController::setDisplayLink(std::shared_ptr<platform::DisplayLink> link) {
  if (displayLink_) displayLink_->invalidate();
  displayLink_ = std::move(link);
}

void OrvalaController::displayLinkDidUpdate(platform::DisplayLink&) {
  auto host = host_.lock();
  auto constraint = host ? host->heightConstraint() : nullptr;
  // The constraint is written only on a difference: a pending 240 against a constant of 240 leaves
  // it untouched.
  if (constraint && _heightForNextDisplayTick != constraint->constant())
    constraint->setConstant(_heightForNextDisplayTick);
}

std::shared_ptr<platform::View> OrvalaController::containerView() const {
  auto host = host_.lock();
  return host ? host->viewForEmbeddingKeyboard() : nullptr;
}

}  // namespace orvala
