#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/ui/touch/LongPressGestureRecognizer.h"

namespace orvala {

using platform::Float;
using platform::GestureRecognizerState;
using platform::PanGestureRecognizer;
using platform::Point;
using Direction = PanTransitionStateExitCondition::Direction;

std::shared_ptr<InteractiveTransitionCoordinator> InteractiveTransitionCoordinator::make(
    std::shared_ptr<platform::View> referenceView, TransitionState transition) {
  auto coordinator =
      std::make_shared<InteractiveTransitionCoordinator>(std::move(referenceView), std::move(transition));
  std::weak_ptr<InteractiveTransitionCoordinator> weak = coordinator;
  coordinator->gestureRecognizer_->addTarget(coordinator.get(),
                                             "_handleGesture:", [weak](platform::GestureRecognizer& recognizer) {
                                               // Kept alive through the participants' messages
                                               // and the final callbacks, which may replace it.
                                               if (auto self = weak.lock()) {
                                                 self->_handleGesture(static_cast<PanGestureRecognizer&>(recognizer));
                                               }
                                             });
  return coordinator;
}

InteractiveTransitionCoordinator::InteractiveTransitionCoordinator(std::shared_ptr<platform::View> referenceView,
                                                                   TransitionState transition)
    : gestureRecognizer_(std::make_shared<PanGestureRecognizer>()),
      _transitionState(std::move(transition)),
      referenceView_(std::move(referenceView)) {
  gestureRecognizer_->setDelegate(this);
  gestureRecognizer_->setCancelsTouchesInView(false);
  if (referenceView_) referenceView_->addGestureRecognizer(gestureRecognizer_);
}

InteractiveTransitionCoordinator::~InteractiveTransitionCoordinator() {
  gestureRecognizer_->removeTarget(this);
  gestureRecognizer_->setDelegate(nullptr);
  removeGestureRecognizer();
}

void InteractiveTransitionCoordinator::addInteractiveTransitionParticipant(
    const std::shared_ptr<InteractiveTransitionParticipant>& participant) {
  if (!participant) return;
  transitionParticipants_.emplace_back(participant);
  if (auto further = participant->subviewsParticipatingInInteractiveTransition(*this)) {
    for (const auto& other : *further) addInteractiveTransitionParticipant(other);
  }
}

void InteractiveTransitionCoordinator::removeInteractiveTransitionParticipant(
    const InteractiveTransitionParticipant* participant) {
  std::erase_if(transitionParticipants_, [participant](const Weak<InteractiveTransitionParticipant>& box) {
    return box.value().get() == participant;
  });
}

void InteractiveTransitionCoordinator::removeAllTransitionParticipants() { transitionParticipants_.clear(); }

void InteractiveTransitionCoordinator::removeGestureRecognizer() {
  if (referenceView_) referenceView_->removeGestureRecognizer(gestureRecognizer_.get());
}

void InteractiveTransitionCoordinator::cancelTransitionInProgress() {
  gestureRecognizer_->setEnabled(false);
  gestureRecognizer_->setEnabled(true);
}

Float InteractiveTransitionCoordinator::calculateCompletionPercentage(
    Point translation, const PanTransitionStateExitCondition& exitCondition, Float modifier) {
  const Float ty = translation.y;
  bool towards = false;
  switch (exitCondition.direction) {
    case Direction::Up:
      towards = ty < 0;
      break;
    case Direction::Down:
      towards = ty > 0;
      break;
    case Direction::Left:
    case Direction::Right:
      return 0;
  }
  if (!towards) return 0;
  const Float distance = exitCondition.distance;
  if (!(distance > 0)) return 100;
  const Float fraction = (std::fabs(ty) + modifier) / distance;
  return std::fmin(fraction, 1.0) * 100;
}

bool InteractiveTransitionCoordinator::gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) {
  if (&recognizer != gestureRecognizer_.get()) return true;
  const Point velocity = gestureRecognizer_->velocityInView(gestureRecognizer_->view());
  return std::fabs(velocity.x) < std::fabs(velocity.y);
}

bool InteractiveTransitionCoordinator::shouldRequireFailureOf(platform::GestureRecognizer& recognizer,
                                                              platform::GestureRecognizer& other) {
  return &recognizer == gestureRecognizer_.get() && dynamic_cast<platform::LongPressGestureRecognizer*>(&other);
}

void InteractiveTransitionCoordinator::_handleGesture(PanGestureRecognizer& recognizer) {
  const platform::View* view = recognizer.view();
  const Point translation = recognizer.translationInView(view);
  const Point location = recognizer.locationInView(view);
  if (recognizer.state() == GestureRecognizerState::Began) {
    firstRecognizedPosition_ = location;
    return;
  }
  if (!passesGate(location)) return;

  const Point origin = referenceView_ ? referenceView_->frame().origin : Point{};
  const Point travel{translation.x + (firstReferencePosition_.x - origin.x),
                     translation.y + (firstReferencePosition_.y - origin.y)};
  switch (recognizer.state()) {
    case GestureRecognizerState::Changed:
      if (!transitionRecognized_) {
        recogniseTransition(recognizer, location, origin);
      } else {
        updateTransition(recognizer, travel, origin);
      }
      return;
    case GestureRecognizerState::Ended:
      recognizer.setCancelsTouchesInView(false);
      releaseTransition(travel);
      return;
    case GestureRecognizerState::Began:
      return;
    default:
      recognizer.setCancelsTouchesInView(false);
      abandonGesture();
      return;
  }
}

bool InteractiveTransitionCoordinator::passesGate(Point location) const {
  if (transitionRecognized_) return true;
  const Float dy = firstRecognizedPosition_.y - location.y;
  switch (_transitionState.transitionCondition.direction) {
    case Direction::Down:
      if (!(dy < 0)) return false;
      break;
    case Direction::Up:
      if (!(dy > 0)) return false;
      break;
    case Direction::Left:
    case Direction::Right:
      return false;
  }
  return std::fabs(dy) >= PAN_GESTURE_THRESHOLD;
}

void InteractiveTransitionCoordinator::recogniseTransition(PanGestureRecognizer& recognizer, Point location,
                                                           Point origin) {
  transitionStartPoint_ = location;
  firstReferencePosition_ = origin;
  lastReferencePosition_ = origin;
  transitionRecognized_ = true;
  recognizer.setTranslation(Point{}, recognizer.view());
  transitionBegan();
}

void InteractiveTransitionCoordinator::updateTransition(PanGestureRecognizer& recognizer, Point travel, Point origin) {
  // While the reference view itself moves the finger's travel means nothing: only follow it.
  if (origin != lastReferencePosition_) {
    lastReferencePosition_ = origin;
    return;
  }
  const Float percentage = calculateCompletionPercentage(travel, _transitionState.transitionCondition, 0);
  recognizer.setCancelsTouchesInView(percentage > kCancelTouchesPercentage);
  transitionUpdated(percentage);
}

void InteractiveTransitionCoordinator::releaseTransition(Point travel) {
  const bool wasRecognized = transitionRecognized_;
  transitionRecognized_ = false;
  if (!wasRecognized) {
    // Past the gate but never begun: nothing to end, and the participants were never told.
    _isTransitioning = false;
    return;
  }
  const Float percentage =
      calculateCompletionPercentage(travel, _transitionState.transitionCondition, PAN_GESTURE_THRESHOLD);
  if (_transitionState.exitThreshold < percentage) {
    transitionCompleted();
  } else {
    transitionCanceled();
  }
}

void InteractiveTransitionCoordinator::abandonGesture() {
  const bool wasRecognized = transitionRecognized_;
  transitionRecognized_ = false;
  if (!wasRecognized) {
    _isTransitioning = false;
    return;
  }
  transitionCanceled();
}

void InteractiveTransitionCoordinator::transitionBegan() {
  _isTransitioning = true;
  forEachParticipant([this](InteractiveTransitionParticipant& p) { p.interactiveTransitionBegan(*this); });
}

void InteractiveTransitionCoordinator::transitionUpdated(Float completionPercentage) {
  completionPercentage_ = completionPercentage;
  forEachParticipant([this](InteractiveTransitionParticipant& p) { p.interactiveTransitionUpdated(*this); });
}

void InteractiveTransitionCoordinator::transitionCompleted() {
  _isTransitioning = false;
  forEachParticipant([this](InteractiveTransitionParticipant& p) { p.interactiveTransitionCompleted(*this); });
  if (auto callback = finalCompletionCallback_) callback();
}

void InteractiveTransitionCoordinator::transitionCanceled() {
  _isTransitioning = false;
  forEachParticipant([this](InteractiveTransitionParticipant& p) { p.interactiveTransitionCanceled(*this); });
  if (auto callback = finalCancelationCallback_) callback();
}

void InteractiveTransitionCoordinator::forEachParticipant(
    const std::function<void(InteractiveTransitionParticipant&)>& message) {
  // A copy: a participant may add or remove participants while it is told. Each box is opened
  // only when its turn comes, so one released meanwhile hears nothing.
  const auto boxes = transitionParticipants_;
  for (const auto& box : boxes) {
    if (auto participant = box.value()) message(*participant);
  }
}

}  // namespace orvala
