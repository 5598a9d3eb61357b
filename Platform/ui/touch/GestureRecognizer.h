#pragma once
// Gesture recognisers: objects attached to a view (View::addGestureRecognizer; the view owns
// them) that watch the touches of the view and its subviews and report a gesture through
// target–action pairs.
//
// Contract:
// - Main thread only. A touch is offered, when it begins, to the enabled recognisers of its hit
//   view and of every ancestor up to the window (the delegate may refuse it); they see each
//   change of the touch before the hit view does, and beside it: the view keeps getting the
//   touch unless a recogniser cancels it.
// - States: Possible → Began → Changed… → Ended or Cancelled for continuous gestures (pan,
//   long press); Possible → Recognized (= Ended) for discrete ones (tap, swipe); Possible →
//   Failed. Actions run on Began, Changed, Ended/Recognized and Cancelled. A recogniser returns
//   to Possible (reset) once it has finished and all its touches have ended.
// - Beginning (Began or Recognized) is decided in this order: the delegate's shouldBegin; a
//   conflicting recogniser that already began (one that has seen one of the same touches and
//   may not recognise simultaneously) makes it fail; a recogniser it requires to fail
//   (requireGestureRecognizerToFail, or the delegate's shouldRequireFailureOf) that is still
//   undecided makes it wait, and it begins when that one fails or fails when that one begins.
//   A recogniser that begins makes its undecided conflicting peers fail, runs its actions and
//   then, with `cancelsTouchesInView` (the default; read after the actions, which may set it),
//   cancels its touches in their views (touchesCancelled; a control tracking one sends its
//   cancel event). "Conflicting" is asked of both sides: A beginning fails B only when A
//   canPrevent(B) and B canBePreventedBy(A); a tap does not prevent a tap that needs more taps,
//   so a single and a double tap on one view both recognise unless one is told to wait. The flag is read again after
//   the actions of every change, so a gesture that turns it on while it runs cancels the touches then.
// - Disabling a recogniser cancels a running gesture (actions see Cancelled) and fails an
//   undecided one; code may set Cancelled on a running gesture the same way.
// - Actions and delegates are not owned: they must outlive the recogniser or be removed. An
//   action may add or remove recognisers, its own included: the dispatch holds strong
//   references to every recogniser it is about to call.
// - Timed recognisers (long press, multi-tap) use timers on RunLoop::main(), so they follow
//   the current clock (Clock.h).
// - A transition that is not allowed (e.g. Changed from Possible) is logged and ignored.

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/touch/Touch.h"

namespace platform {

class TouchRouter;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
inline constexpr GestureRecognizerState GestureRecognizerStateRecognized = GestureRecognizerState::Ended;

const char* gestureRecognizerStateName(GestureRecognizerState state);

class GestureRecognizerDelegate {
 public:
  virtual ~GestureRecognizerDelegate() = default;
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
  virtual bool shouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
  virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
  // True: `recognizer` waits for `other` to fail before it begins.
  virtual bool shouldRequireFailureOf(GestureRecognizer& /*recognizer*/, GestureRecognizer& /*other*/) { return false; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
 public:
  using Action = std::function<void(GestureRecognizer&)>;

  GestureRecognizer();
  virtual ~GestureRecognizer();
  GestureRecognizer(const GestureRecognizer&) = delete;
  GestureRecognizer& operator=(const GestureRecognizer&) = delete;

  // Target–action, as for controls: the same target and name are one registration.
  void addTarget(const void* target, std::string_view actionName, Action action);
  template <class T, class R>
  void addTarget(T* target, void (T::*action)(R*)) {
    addTarget(target, keyOf(action),
              [target, action](GestureRecognizer& g) { (target->*action)(static_cast<R*>(&g)); });
  }
  // nullptr target: every target; empty name: every action of the target.
  void removeTarget(const void* target, std::string_view actionName = {});
  std::size_t targetCount() const { return actions_.size(); }

  GestureRecognizerState state() const { return state_; }
  // For subclasses and for code that cancels a running gesture (see the contract above).
  void setState(GestureRecognizerState state);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // The view it is attached to, or nullptr.
  View* view() const { return view_; }
  GestureRecognizerDelegate* delegate() const { return delegate_; }
  void setDelegate(GestureRecognizerDelegate* delegate) { delegate_ = delegate; }

  bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
  void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
  // True: the hit view gets touchesBegan only once this recogniser fails, the touch ends, or
  // `kTouchDelay` seconds pass while it is undecided (never when it begins first).
  bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
  void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
  static constexpr double kTouchDelay = 0.15;

  void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);
  // Whether this recogniser, once begun, fails `other` (which shares a touch and may not
  // recognise beside it), and whether `other` beginning fails this one. Both default to true.
  virtual bool canPrevent(const GestureRecognizer& other) const;
  virtual bool canBePreventedBy(const GestureRecognizer& other) const;

  // The centroid of the touches held now (of the last ones held once they ended), in `view`'s
  // coordinates (nullptr: the window's).
  Point locationInView(const View* view) const;
  std::size_t numberOfTouches() const { return touches_.size(); }
  Point locationOfTouch(std::size_t index, const View* view) const;

  // Called by the touch routing (TouchRouter.h).
  void handleTouchesBegan(const TouchSet& touches, const Event& event);
  void handleTouchesMoved(const TouchSet& touches, const Event& event);
  void handleTouchesEnded(const TouchSet& touches, const Event& event);
  void handleTouchesCancelled(const TouchSet& touches, const Event& event);
  bool acceptsTouches() const;
  bool hasSeenTouch(int finger) const { return seenFingers_.count(finger) > 0; }
  bool isUndecided() const { return state_ == GestureRecognizerState::Possible && engaged_; }
  bool isWaitingToBegin() const { return pending_.has_value(); }
  // Resets when finished and no touch is held.
  void resetIfFinished();

 protected:
  // Subclasses read their touches and set their state from these.
  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
  // Told when the recogniser returns to Possible; subclasses clear their per-gesture values.
  virtual void reset() {}
  const TouchSet& touches() const { return touches_; }

 private:
  friend class View;
  friend class TouchRouter;
  struct Registration {
    const void* target;
    std::string name;
    Action action;
  };
  template <class Method>
  static std::string keyOf(Method method) {
    std::string bytes(sizeof(Method) + 1, '\0');
    bytes[0] = '\x01';
    std::memcpy(bytes.data() + 1, &method, sizeof(Method));
    return bytes;
  }
  void attemptToBegin(GestureRecognizerState state);
  void commit(GestureRecognizerState state);
  void transition(GestureRecognizerState state);
  void sendActions();
  void failed();
  bool requiresFailureOf(GestureRecognizer& other);
  bool conflictsWith(GestureRecognizer& other);
  bool prevents(GestureRecognizer& other);
  bool mayRecognizeWith(GestureRecognizer& other);
  std::vector<std::shared_ptr<GestureRecognizer>> peers() const;
  TouchRouter* router() const;
  void doReset();
  void forgetTouches(const TouchSet& touches);

  View* view_ = nullptr;
  GestureRecognizerDelegate* delegate_ = nullptr;
  GestureRecognizerState state_ = GestureRecognizerState::Possible;
  std::optional<GestureRecognizerState> pending_;
  bool enabled_ = true;
  bool engaged_ = false;
  bool cancelsTouchesInView_ = true;
  bool delaysTouchesBegan_ = false;
  TouchSet touches_;
  std::vector<Point> lastWindowPoints_;
  std::set<int> seenFingers_;
  std::vector<Registration> actions_;
  std::vector<std::weak_ptr<GestureRecognizer>> failureRequirements_;
};

}  // namespace platform
