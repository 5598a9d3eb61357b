#pragma once
// What takes part in a pan-driven transition between the keyboard's two letter modes: the
// coordinator (InteractiveTransitionCoordinator.h) tells each participant, in the order they were
// added, that the transition began, moved on (read its completionPercentage), completed or was
// cancelled. Participants animate themselves; the coordinator moves nothing.
//
// The coordinator holds participants weakly, so a participant is owned through a shared pointer
// by someone else (a view by its superview, a controller by its parent). Main thread only.

#include <memory>
#include <optional>
#include <vector>

namespace orvala {

class InteractiveTransitionCoordinator;

class InteractiveTransitionParticipant {
 public:
  virtual ~InteractiveTransitionParticipant() = default;

  virtual void interactiveTransitionBegan(InteractiveTransitionCoordinator& coordinator) = 0;
  virtual void interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) = 0;
  virtual void interactiveTransitionCompleted(InteractiveTransitionCoordinator& coordinator) = 0;
  virtual void interactiveTransitionCanceled(InteractiveTransitionCoordinator& coordinator) = 0;

  // Further participants that this one brings along, asked once when it is added; nothing (the
  // default) when it brings none and does not answer.
  virtual std::optional<std::vector<std::shared_ptr<InteractiveTransitionParticipant>>>
  subviewsParticipatingInInteractiveTransition(InteractiveTransitionCoordinator& /*coordinator*/) {
    return std::nullopt;
  }
};

}  // namespace orvala
