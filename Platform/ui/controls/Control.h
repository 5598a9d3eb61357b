#pragma once
// Controls: views with enabled, highlighted and selected states that send actions to targets
// when control events happen: touch tracking raises the touch events (below);
// `sendActionsForControlEvents` raises any of them directly.
//
// Touch tracking: an enabled control tracks the first touch that begins on it and keeps it (its
// touches never travel on up the responder chain). Down sends TouchDown (and TouchDownRepeat
// for a tap count above 1) and highlights; each move sends TouchDragEnter or TouchDragExit when
// the finger crosses the tracking area's edge, then TouchDragInside or TouchDragOutside, and
// highlights while inside; the lift sends TouchUpInside or TouchUpOutside; a cancellation (a
// recogniser taking the touch) sends TouchCancel. Inside means within the bounds grown by
// ControlTrackingMargin on every side. Highlight ends with the touch.
//
// Target–action: a registration is (target, action, events). Adding the same target and action
// again adds the new events to the one registration; removing takes events away and drops a
// registration with none left. Sending runs the registrations whose events meet the sent ones,
// in the order they were first added, once each per send. A target must outlive its
// registrations (or remove them): the control does not own it. Main thread only.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/views/View.h"

namespace platform {

// A control's state as a set of bits; Normal is none of them.
using ControlState = std::uint32_t;
inline constexpr ControlState ControlStateNormal = 0;
inline constexpr ControlState ControlStateHighlighted = 1 << 0;
inline constexpr ControlState ControlStateDisabled = 1 << 1;
inline constexpr ControlState ControlStateSelected = 1 << 2;

// The state's name as property keys use it: "normal", or the set bits joined by "+"
// ("highlighted+selected").
std::string controlStateKey(ControlState state);

using ControlEvents = std::uint32_t;
inline constexpr ControlEvents ControlEventTouchDown = 1 << 0;
inline constexpr ControlEvents ControlEventTouchDownRepeat = 1 << 1;
inline constexpr ControlEvents ControlEventTouchDragInside = 1 << 2;
inline constexpr ControlEvents ControlEventTouchDragOutside = 1 << 3;
inline constexpr ControlEvents ControlEventTouchDragEnter = 1 << 4;
inline constexpr ControlEvents ControlEventTouchDragExit = 1 << 5;
inline constexpr ControlEvents ControlEventTouchUpInside = 1 << 6;
inline constexpr ControlEvents ControlEventTouchUpOutside = 1 << 7;
inline constexpr ControlEvents ControlEventTouchCancel = 1 << 8;
inline constexpr ControlEvents ControlEventValueChanged = 1 << 12;
inline constexpr ControlEvents ControlEventEditingDidBegin = 1 << 16;
inline constexpr ControlEvents ControlEventEditingChanged = 1 << 17;
inline constexpr ControlEvents ControlEventEditingDidEnd = 1 << 18;
inline constexpr ControlEvents ControlEventEditingDidEndOnExit = 1 << 19;
inline constexpr ControlEvents ControlEventAllTouchEvents = 0x0fff;
inline constexpr ControlEvents ControlEventAllEditingEvents = 0x000f0000;
inline constexpr ControlEvents ControlEventAllEvents = 0xffffffff;

// Points by which the tracking area extends past a control's bounds on every side.
inline constexpr Float ControlTrackingMargin = 70;

class Control : public View {
 public:
  using View::View;

  // An action: called with the control that sent it and the events being sent.
  using Action = std::function<void(Control& sender, ControlEvents events)>;

  bool isEnabled() const { return enabled_; }
  virtual void setEnabled(bool enabled);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected);
  // The state bits of the three flags.
  ControlState state() const;
  // Told after any of the three flags changes.
  virtual void stateDidChange() {}

  // A member function of the target as the action: `control.addTarget(this, &Me::tapped, ...)`
  // with `void Me::tapped(Control* sender)`.
  template <class T, class Sender>
  void addTarget(T* target, void (T::*action)(Sender*), ControlEvents events) {
    addRegistration(
        keyOf(target, action),
        [target, action](Control& sender, ControlEvents) { (target->*action)(static_cast<Sender*>(&sender)); }, events);
  }
  template <class T, class Sender>
  void removeTarget(T* target, void (T::*action)(Sender*), ControlEvents events) {
    removeRegistration(keyOf(target, action), events);
  }
  // An action by name: the same target and name are the same registration.
  void addTarget(const void* target, std::string_view actionName, Action action, ControlEvents events);
  void removeTarget(const void* target, std::string_view actionName, ControlEvents events);
  // Removes every registration of `target` (all targets when nullptr) for those events.
  void removeTarget(const void* target, ControlEvents events);

  // Runs the actions registered for any of `events`.
  void sendActionsForControlEvents(ControlEvents events);
  // The events registered for target and named action (0 when none).
  ControlEvents eventsForTarget(const void* target, std::string_view actionName) const;
  // The number of distinct (target, action) registrations.
  std::size_t registrationCount() const { return registrations_.size(); }

  // Touch tracking (see above).
  bool isTracking() const { return tracking_ != nullptr; }
  bool isTouchInside() const { return touchInside_; }
  // Whether `point` (own coordinates) lies within the tracking area.
  bool isInsideTrackingArea(Point point) const;
  // Hooks for subclasses (switches, sliders): false from begin or continue stops tracking.
  virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
  virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
  virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
  virtual void cancelTrackingWithEvent(const Event* event);

  void touchesBegan(const TouchSet& touches, const Event* event) override;
  void touchesMoved(const TouchSet& touches, const Event* event) override;
  void touchesEnded(const TouchSet& touches, const Event* event) override;
  void touchesCancelled(const TouchSet& touches, const Event* event) override;

 private:
  struct ActionKey {
    const void* target = nullptr;
    std::string name;  // a named action, or the bytes of a member-function pointer
    friend bool operator==(const ActionKey&, const ActionKey&) = default;
  };
  struct Registration {
    ActionKey key;
    Action action;
    ControlEvents events = 0;
  };

  template <class T, class Method>
  static ActionKey keyOf(T* target, Method method) {
    static_assert(sizeof(Method) <= 32);
    std::string bytes(sizeof(Method) + 1, '\0');
    bytes[0] = '\x01';  // never a printable action name
    std::memcpy(bytes.data() + 1, &method, sizeof(Method));
    return ActionKey{target, std::move(bytes)};
  }
  void addRegistration(ActionKey key, Action action, ControlEvents events);
  void removeRegistration(const ActionKey& key, ControlEvents events);

  bool enabled_ = true;
  bool highlighted_ = false;
  bool selected_ = false;
  std::vector<Registration> registrations_;
  std::shared_ptr<Touch> tracking_;
  bool touchInside_ = false;
};

}  // namespace platform
