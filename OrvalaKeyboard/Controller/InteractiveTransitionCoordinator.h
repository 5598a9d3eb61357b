#pragma once
// Turns a vertical drag on a reference view into a transition that the user can follow, reverse
// and abandon. The coordinator owns a pan recogniser on the view; a drag becomes a transition
// once the finger has moved PAN_GESTURE_THRESHOLD points from where the pan was recognised in the
// transition's direction (Up or Down; Left and Right are never acted on). It then tells its
// participants that the transition began, reports each move as completionPercentage (the travel
// since then over the condition's distance, at most 100), and on release completes the
// transition when the travel plus PAN_GESTURE_THRESHOLD passes the exit threshold, else cancels
// it. A gesture that ends or is cancelled before it became a transition ends with no message at
// all, so no participant hears an end without a beginning.
//
// Participants are held weakly, in the order added, each followed by the ones it brings
// (InteractiveTransitionParticipant.h); gone ones are skipped. The final callbacks run after all
// participants heard of the end; they may replace (and so release) this coordinator, which stays
// alive until its gesture handling returns.
//
// Made with make(). Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "OrvalaKeyboard/Controller/InteractiveTransitionParticipant.h"
#include "OrvalaKeyboard/Controller/InteractiveTransitionState.h"
#include "OrvalaKeyboard/Foundation/WeakBox.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"
#include "Platform/ui/views/View.h"

namespace orvala {

class InteractiveTransitionCoordinator : public platform::GestureRecognizerDelegate,
                                         public std::enable_shared_from_this<InteractiveTransitionCoordinator> {
 public:
  static constexpr platform::Float PAN_GESTURE_THRESHOLD = 35;
  // Above this percentage the pan cancels the touches of the views under it.
  static constexpr platform::Float kCancelTouchesPercentage = 30;

  // A coordinator whose pan recogniser (not cancelling touches) is on `referenceView`.
  static std::shared_ptr<InteractiveTransitionCoordinator> make(std::shared_ptr<platform::View> referenceView,
                                                                TransitionState transition);
  // Use make(): the recogniser reaches the coordinator through a weak reference set up there.
  InteractiveTransitionCoordinator(std::shared_ptr<platform::View> referenceView, TransitionState transition);
  // Takes the recogniser off the reference view.
  ~InteractiveTransitionCoordinator() override;
  InteractiveTransitionCoordinator(const InteractiveTransitionCoordinator&) = delete;
  InteractiveTransitionCoordinator& operator=(const InteractiveTransitionCoordinator&) = delete;

  const std::shared_ptr<platform::PanGestureRecognizer>& gestureRecognizer() const { return gestureRecognizer_; }
  const std::shared_ptr<platform::View>& referenceView() const { return referenceView_; }

  const TransitionState& transitionState() const { return _transitionState; }
  void setTransitionState(TransitionState state) { _transitionState = std::move(state); }

  bool isTransitioning() const { return _isTransitioning; }
  // 0...100: the last reported progress; kept until the next update.
  platform::Float completionPercentage() const { return completionPercentage_; }
  // The finger's position in the reference view when the transition began.
  platform::Point transitionStartPoint() const { return transitionStartPoint_; }
  bool transitionRecognized() const { return transitionRecognized_; }

  // Run after all participants heard that a transition completed, or was cancelled.
  void setFinalCompletionCallback(std::function<void()> callback) { finalCompletionCallback_ = std::move(callback); }
  const std::function<void()>& finalCompletionCallback() const { return finalCompletionCallback_; }
  void setFinalCancelationCallback(std::function<void()> callback) { finalCancelationCallback_ = std::move(callback); }
  const std::function<void()>& finalCancelationCallback() const { return finalCancelationCallback_; }

  // Appends the participant, then each participant it brings (asked once, now). Adding an
  // object twice lists it twice.
  void addInteractiveTransitionParticipant(const std::shared_ptr<InteractiveTransitionParticipant>& participant);
  // Takes every entry of that participant out of the list.
  void removeInteractiveTransitionParticipant(const InteractiveTransitionParticipant* participant);
  void removeAllTransitionParticipants();
  std::size_t participantCount() const { return transitionParticipants_.size(); }

  // Takes the recogniser off the reference view (when this coordinator is replaced).
  void removeGestureRecognizer();
  // Ends a running drag as cancelled (participants hear canceled), the finger still down.
  void cancelTransitionInProgress();

  // The share of the condition's distance travelled in its direction, plus `modifier` points
  // when there is such travel, capped at 100 %. Travel the wrong way, none, or a Left/Right
  // condition gives 0; a distance of 0 or less counts any travel in the direction as complete.
  static platform::Float calculateCompletionPercentage(platform::Point translation,
                                                       const PanTransitionStateExitCondition& exitCondition,
                                                       platform::Float modifier);

  // Recogniser delegate: the pan begins only when it moves faster vertically than horizontally,
  // and waits for long presses to fail.
  bool gestureRecognizerShouldBegin(platform::GestureRecognizer& recognizer) override;
  bool shouldRequireFailureOf(platform::GestureRecognizer& recognizer, platform::GestureRecognizer& other) override;

 private:
  void _handleGesture(platform::PanGestureRecognizer& recognizer);
  // Whether the finger has gone far enough in the right direction (or a transition already runs).
  bool passesGate(platform::Point location) const;
  void recogniseTransition(platform::PanGestureRecognizer& recognizer, platform::Point location,
                           platform::Point origin);
  void updateTransition(platform::PanGestureRecognizer& recognizer, platform::Point travel, platform::Point origin);
  void releaseTransition(platform::Point travel);
  void abandonGesture();

  void transitionBegan();
  void transitionUpdated(platform::Float completionPercentage);
  void transitionCompleted();
  void transitionCanceled();
  // Sends to the live participants, in list order.
  void forEachParticipant(const std::function<void(InteractiveTransitionParticipant&)>& message);

  std::shared_ptr<platform::PanGestureRecognizer> gestureRecognizer_;
  bool _isTransitioning = false;
  std::function<void()> finalCompletionCallback_;
  std::function<void()> finalCancelationCallback_;
  std::vector<Weak<InteractiveTransitionParticipant>> transitionParticipants_;
  platform::Float completionPercentage_ = 0;
  platform::Point transitionStartPoint_;
  bool transitionRecognized_ = false;
  platform::Point lastReferencePosition_;
  platform::Point firstReferencePosition_;
  platform::Point firstRecognizedPosition_;
  TransitionState _transitionState;
  std::shared_ptr<platform::View> referenceView_;
};

}  // namespace orvala
