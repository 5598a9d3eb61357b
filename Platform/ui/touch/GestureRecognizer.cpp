// The recogniser state machine and the rules between recognisers (who waits, who fails, whose
// touches are cancelled), and the view's list of recognisers.
#include "Platform/ui/touch/GestureRecognizer.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/ui/touch/TouchRouter.h"
#include "Platform/ui/views/Window.h"

namespace platform {

using State = GestureRecognizerState;

const char* gestureRecognizerStateName(GestureRecognizerState state) {
  switch (state) {
    case State::Possible:
      return "possible";
    case State::Began:
      return "began";
    case State::Changed:
      return "changed";
    case State::Ended:
      return "ended";
    case State::Cancelled:
      return "cancelled";
    case State::Failed:
      return "failed";
  }
  return "?";
}

namespace {

bool isRunning(State s) { return s == State::Began || s == State::Changed; }
bool isFinished(State s) { return s == State::Ended || s == State::Cancelled || s == State::Failed; }

}  // namespace

GestureRecognizer::GestureRecognizer() = default;
GestureRecognizer::~GestureRecognizer() = default;

// The pair of target and name is the key: adding it again swaps the action in place and keeps its
// turn in the calling order.
void GestureRecognizer::addTarget(const void* target, std::string_view actionName, Action action) {
  if (!action) return;
  for (Registration& r : actions_) {
    if (r.target == target && r.name == actionName) {
      r.action = std::move(action);
      return;
    }
  }
  actions_.push_back(Registration{target, std::string(actionName), std::move(action)});
}

// A null target or an empty name matches anything, so passing both removes every registration.
void GestureRecognizer::removeTarget(const void* target, std::string_view actionName) {
  std::erase_if(actions_, [&](const Registration& r) {
    return (!target || r.target == target) && (actionName.empty() || r.name == actionName);
  });
}

// Looked up afresh at each use, because actions can take the view or the recogniser away; null
// outside a window.
TouchRouter* GestureRecognizer::router() const {
  Window* w = view_ ? view_->window() : nullptr;
  return w ? w->touchRouter() : nullptr;
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
  if (!other || other.get() == this) {
    systemLog("GestureRecognizer: a recogniser cannot wait for itself or for nothing to fail");
    return;
  }
  failureRequirements_.push_back(other);
}

// The requirements are weak references: one whose recogniser is gone locks to null, matches nobody
// and so holds nothing up.
bool GestureRecognizer::requiresFailureOf(GestureRecognizer& other) {
  for (const auto& w : failureRequirements_) {
    if (w.lock().get() == &other) return true;
  }
  return delegate_ && delegate_->shouldRequireFailureOf(*this, other);
}

// One delegate's yes is enough. With no delegate on either side the two exclude each other.
bool GestureRecognizer::mayRecognizeWith(GestureRecognizer& other) {
  return (delegate_ && delegate_->shouldRecognizeSimultaneously(*this, other)) ||
         (other.delegate_ && other.delegate_->shouldRecognizeSimultaneously(other, *this));
}

// Compares the fingers seen since the last reset, not the touches still down, so a recogniser
// whose finger has lifted still conflicts until doReset.
bool GestureRecognizer::conflictsWith(GestureRecognizer& other) {
  if (&other == this) return false;
  const bool shareTouch =
      std::any_of(seenFingers_.begin(), seenFingers_.end(), [&other](int f) { return other.hasSeenTouch(f); });
  return shareTouch && !mayRecognizeWith(other);
}

bool GestureRecognizer::canPrevent(const GestureRecognizer&) const { return true; }
bool GestureRecognizer::canBePreventedBy(const GestureRecognizer&) const { return true; }

bool GestureRecognizer::prevents(GestureRecognizer& other) {
  return conflictsWith(other) && canPrevent(other) && other.canBePreventedBy(*this);
}

// Returns a copy that shares ownership, so callers can fail and reset peers, which disengages them
// from the router, while still looping.
std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::peers() const {
  TouchRouter* r = router();
  return r ? r->engagedRecognizers() : std::vector<std::shared_ptr<GestureRecognizer>>{};
}

// A recogniser with a pending begin is still Possible, but gets no moved, ended or cancelled
// callbacks while it waits.
bool GestureRecognizer::acceptsTouches() const {
  return enabled_ && !pending_ && (state_ == State::Possible || isRunning(state_));
}

// Disabling settles the gesture first, while enabled_ is still true: a running one sends Cancelled
// to its actions, an undecided one fails so that peers waiting for it can go on. Only then are the
// touches dropped.
void GestureRecognizer::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  auto keep = weak_from_this().lock();
  if (!enabled) {
    if (isRunning(state_)) {
      transition(State::Cancelled);
    } else if (state_ == State::Possible && engaged_) {
      transition(State::Failed);
    }
    enabled_ = false;
    if (TouchRouter* r = router()) r->forget(*this);
    touches_.clear();
    doReset();
    return;
  }
  enabled_ = true;
}

// The checked way to change state, for subclasses as well as the default cancel handling. A move
// the table forbids is logged and changes nothing; an allowed one on a disabled recogniser is
// dropped silently.
void GestureRecognizer::setState(State state) {
  auto keep = weak_from_this().lock();
  // A pending begin counts as Possible. If Began is waiting and Ended is set, attemptToBegin runs
  // again and Ended becomes the pending state; Changed would be refused.
  const State from = pending_ ? State::Possible : state_;
  bool allowed = false;
  switch (state) {
    case State::Possible:
      allowed = false;
      break;
    case State::Began:
      allowed = from == State::Possible;
      break;
    case State::Changed:
      allowed = isRunning(from);
      break;
    case State::Ended:
      allowed = from == State::Possible || isRunning(from);
      break;
    case State::Cancelled:
      allowed = from == State::Possible || isRunning(from);
      break;
    case State::Failed:
      allowed = from == State::Possible;
      break;
  }
  if (!allowed) {
    systemLog(std::string("GestureRecognizer: state ") + gestureRecognizerStateName(state) + " is not allowed from " +
              gestureRecognizerStateName(from));
    return;
  }
  if (!enabled_) return;
  // A gesture that goes straight from Possible to Ended passes the same gate as one that begins.
  if (from == State::Possible && (state == State::Began || state == State::Ended)) {
    attemptToBegin(state);
  } else if (from == State::Possible && state == State::Cancelled) {
    // Nothing ran yet: a cancelled undecided gesture is one that failed.
    transition(State::Failed);
  } else {
    transition(state);
  }
  resetIfFinished();
}

// Asks in order: the delegate, peers already recognised, then peers that must fail first. The
// outcome is failure, a pending begin or commit. It also runs again for a waiting recogniser, so
// every question is put afresh each time.
void GestureRecognizer::attemptToBegin(State state) {
  pending_.reset();
  if (delegate_ && !delegate_->gestureRecognizerShouldBegin(*this)) {
    transition(State::Failed);
    return;
  }
  const auto others = peers();
  for (const auto& other : others) {
    if (other.get() == this) continue;
    // Ended counts as begun until the peer resets, so a finished tap can still block this gesture
    // while its state lasts.
    const bool otherBegan = isRunning(other->state_) || (other->state_ == State::Ended && !other->pending_);
    if (otherBegan && other->prevents(*this)) {
      transition(State::Failed);
      return;
    }
  }
  for (const auto& other : others) {
    if (other.get() == this || !requiresFailureOf(*other)) continue;
    // One undecided requirement is enough to wait. state_ stays Possible, and failed() of that
    // peer calls back here with the stored state.
    if (other->isUndecided() || other->pending_) {
      pending_ = state;  // begins when `other` fails
      return;
    }
    // This peer was recognised or cancelled instead of failing, so the wait can no longer be met.
    if (other->state_ != State::Failed && other->state_ != State::Possible) {
      transition(State::Failed);
      return;
    }
  }
  commit(state);
}

void GestureRecognizer::commit(State state) {
  // Set before any peer fails: a failing peer may release a third recogniser, whose attemptToBegin
  // must already see this one as begun to be blocked by it.
  state_ = state;
  // Undecided peers that may not run beside this one, and those waiting for it to fail, fail.
  for (const auto& other : peers()) {
    if (other.get() == this) continue;
    const bool undecided = other->isUndecided() || other->pending_;
    if (!undecided) continue;
    // The second test also fails a peer that may run beside this one but was waiting for it to
    // fail.
    if (prevents(*other) || (other->pending_ && other->requiresFailureOf(*this))) {
      // Cleared first, since resetIfFinished leaves a recogniser with a pending begin alone.
      other->pending_.reset();
      other->transition(State::Failed);
      other->resetIfFinished();
    }
  }
  if (TouchRouter* r = router()) r->recognizerDecided(*this, true);
  // The actions run first: they may still choose whether the view's touches are cancelled.
  sendActions();
  if (state_ != state) return;  // an action cancelled the gesture or removed the recogniser
  if (!cancelsTouchesInView_) return;
  if (TouchRouter* r = router()) r->cancelTouchesInViews(*this);
}

// Sets the state unchecked and never resets, so callers follow it with resetIfFinished or doReset.
// Failed sends no actions; Ended and Cancelled do.
void GestureRecognizer::transition(State state) {
  state_ = state;
  if (state == State::Failed) {
    failed();
    return;
  }
  sendActions();
  // An action of a running gesture may turn the cancelling on only now: the view's touches go
  // from then on, as they would have had it been on when the gesture began.
  if (state == State::Changed && state_ == State::Changed && cancelsTouchesInView_) {
    if (TouchRouter* r = router()) r->cancelTouchesInViews(*this);
  }
}

// Releases can chain: if A waits for B and B for C, C's failure retries B, and should B's delegate
// then refuse, B's own failure retries A.
void GestureRecognizer::failed() {
  if (TouchRouter* r = router()) r->recognizerDecided(*this, false);
  // Recognisers that waited for this one may begin now.
  for (const auto& other : peers()) {
    if (other.get() == this || !other->pending_ || !other->requiresFailureOf(*this)) continue;
    const State wanted = *other->pending_;
    // May leave the peer pending again when another of its requirements is still undecided.
    other->attemptToBegin(wanted);
    other->resetIfFinished();
  }
}

void GestureRecognizer::sendActions() {
  // An action may drop the last outside reference to this recogniser; this one keeps it alive
  // until the loop ends.
  auto keep = weak_from_this().lock();
  // Actions may add or remove targets: run those registered now that are still registered.
  const std::vector<Registration> due = actions_;
  for (const Registration& r : due) {
    const bool still = std::any_of(actions_.begin(), actions_.end(),
                                   [&r](const Registration& a) { return a.target == r.target && a.name == r.name; });
    if (still) r.action(*this);
  }
}

// While a touch remains, the finished state stays, and acceptsTouches then refuses further
// callbacks; a second finger still down cannot restart the gesture.
void GestureRecognizer::resetIfFinished() {
  if (!touches_.empty() || pending_) return;
  if (isFinished(state_)) doReset();
}

void GestureRecognizer::doReset() {
  auto keep = weak_from_this().lock();
  // Read before the fields are cleared, so that the reset() hook runs only for a recogniser that
  // took part, and finds the base state already Possible.
  const bool wasEngaged = engaged_ || state_ != State::Possible;
  state_ = State::Possible;
  pending_.reset();
  engaged_ = false;
  seenFingers_.clear();
  if (wasEngaged) reset();
  if (TouchRouter* r = router()) r->disengage(*this);
}

// Leaves seenFingers_ and lastWindowPoints_ as they are: conflicts still count the lifted finger,
// and locationInView can still answer.
void GestureRecognizer::forgetTouches(const TouchSet& touches) {
  for (const auto& t : touches) std::erase(touches_, t);
}

// Averages the touches before converting to the view: (10, 20) and (30, 40) give (20, 30). With no
// touch left it uses the last recorded points, which outlive a reset; with none recorded it gives
// the origin.
Point GestureRecognizer::locationInView(const View* view) const {
  std::vector<Point> points;
  for (const auto& t : touches_) points.push_back(t->locationInView(nullptr));
  if (points.empty()) points = lastWindowPoints_;
  if (points.empty()) return {};
  Point sum;
  for (const Point& p : points) {
    sum.x += p.x;
    sum.y += p.y;
  }
  const Point centroid{sum.x / points.size(), sum.y / points.size()};
  return view ? view->convertPointFromView(centroid, nullptr) : centroid;
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const {
  if (index >= touches_.size()) {
    systemLog("GestureRecognizer: locationOfTouch: no touch at index " + std::to_string(index));
    return {};
  }
  return touches_[index]->locationInView(view);
}

void GestureRecognizer::handleTouchesBegan(const TouchSet& touches, const Event& event) {
  auto keep = weak_from_this().lock();
  // The engagement, touches and fingers are recorded before the callback, because touchesBegan may
  // set a state at once and the conflict checks read seenFingers_.
  engaged_ = true;
  for (const auto& t : touches) {
    touches_.push_back(t);
    seenFingers_.insert(t->finger());
  }
  lastWindowPoints_.clear();
  for (const auto& t : touches_) lastWindowPoints_.push_back(t->locationInView(nullptr));
  touchesBegan(touches, event);
}

void GestureRecognizer::handleTouchesMoved(const TouchSet& touches, const Event& event) {
  auto keep = weak_from_this().lock();
  // Refreshed even when the callback is withheld, so the fallback location stays current during a
  // wait.
  lastWindowPoints_.clear();
  for (const auto& t : touches_) lastWindowPoints_.push_back(t->locationInView(nullptr));
  if (acceptsTouches()) touchesMoved(touches, event);
}

// Does not take the ended touches out of touches_, so a location asked for inside touchesEnded
// still includes them.
void GestureRecognizer::handleTouchesEnded(const TouchSet& touches, const Event& event) {
  auto keep = weak_from_this().lock();
  lastWindowPoints_.clear();
  for (const auto& t : touches_) lastWindowPoints_.push_back(t->locationInView(nullptr));
  if (acceptsTouches()) touchesEnded(touches, event);
}

void GestureRecognizer::handleTouchesCancelled(const TouchSet& touches, const Event& event) {
  auto keep = weak_from_this().lock();
  if (acceptsTouches()) touchesCancelled(touches, event);
}

void GestureRecognizer::touchesBegan(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}
void GestureRecognizer::touchesEnded(const TouchSet&, const Event&) {}

// By default a running gesture tells its actions of the cancelling, while an undecided one fails
// without calling them.
void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&) {
  if (isRunning(state_)) {
    setState(State::Cancelled);
  } else if (state_ == State::Possible) {
    setState(State::Failed);
  }
}

// The view's list.

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
  if (!recognizer) return;
  if (recognizer->view_ == this) return;
  // A recogniser belongs to one view at a time. The parameter keeps it alive while the old view
  // lets go of it.
  if (recognizer->view_) recognizer->view_->removeGestureRecognizer(recognizer.get());
  recognizer->view_ = this;
  gestureRecognizers_.push_back(std::move(recognizer));
}

// The order matters: router() is reached through view_, so forgetting the touches and disengaging
// in doReset must come before view_ is cleared.
void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
  auto it = std::find_if(gestureRecognizers_.begin(), gestureRecognizers_.end(),
                         [recognizer](const auto& g) { return g.get() == recognizer; });
  if (it == gestureRecognizers_.end()) return;
  auto keep = *it;
  if (isRunning(keep->state_)) keep->transition(State::Cancelled);
  if (TouchRouter* r = keep->router()) r->forget(*keep);
  keep->touches_.clear();
  keep->doReset();
  keep->view_ = nullptr;
  // Searched for again because actions and reset() may have changed the list, leaving the earlier
  // iterator invalid.
  gestureRecognizers_.erase(std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), keep));
}

// Only cuts the links back to the view: no action is sent, no state changes, and router() gives
// null for these recognisers afterwards.
void View::detachGestureRecognizers() {
  for (const auto& g : gestureRecognizers_) g->view_ = nullptr;
}

}  // namespace platform
