/*
 * Holds a control's enabled, highlighted and selected flags and its list of registered actions.
 * Each flag setter calls stateDidChange() only on a real change, and state() combines the flags
 * into one value. Registrations are identified by target and action name and carry a mask of
 * events; sending events runs the actions whose mask overlaps them, in the order they were
 * registered.
 */
#include "Platform/ui/controls/Control.h"

#include <algorithm>

namespace platform {

// Names are joined in a fixed order, so a combination has one key: highlighted with selected gives
// "highlighted+selected". Bits outside the three known ones share the single name "other".
std::string controlStateKey(ControlState state) {
  if (state == ControlStateNormal) return "normal";
  std::string key;
  auto add = [&key](const char* name) {
    if (!key.empty()) key += '+';
    key += name;
  };
  if (state & ControlStateHighlighted) add("highlighted");
  if (state & ControlStateDisabled) add("disabled");
  if (state & ControlStateSelected) add("selected");
  if (state & ~(ControlStateHighlighted | ControlStateDisabled | ControlStateSelected)) add("other");
  return key;
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  stateDidChange();
}

void Control::setSelected(bool selected) {
  if (selected_ == selected) return;
  selected_ = selected;
  stateDidChange();
}

ControlState Control::state() const {
  ControlState state = ControlStateNormal;
  if (highlighted_) state |= ControlStateHighlighted;
  if (!enabled_) state |= ControlStateDisabled;
  if (selected_) state |= ControlStateSelected;
  return state;
}

void Control::addRegistration(ActionKey key, Action action, ControlEvents events) {
  // Refusing an empty mask keeps the rule that a stored registration has at least one event; the
  // removal functions erase those that reach zero.
  if (events == 0 || !action) return;
  for (Registration& r : registrations_) {
    if (r.key == key) {
      // Adding a known key again only widens its mask. The action stored first stays and the new
      // one is dropped.
      r.events |= events;
      return;
    }
  }
  registrations_.push_back(Registration{std::move(key), std::move(action), events});
}

void Control::removeRegistration(const ActionKey& key, ControlEvents events) {
  for (Registration& r : registrations_) {
    if (r.key == key) r.events &= ~events;
  }
  std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

void Control::addTarget(const void* target, std::string_view actionName, Action action, ControlEvents events) {
  addRegistration(ActionKey{target, std::string(actionName)}, std::move(action), events);
}

void Control::removeTarget(const void* target, std::string_view actionName, ControlEvents events) {
  removeRegistration(ActionKey{target, std::string(actionName)}, events);
}

void Control::removeTarget(const void* target, ControlEvents events) {
  for (Registration& r : registrations_) {
    // A null target here matches every registration. In the overload with an action name, null is
    // just a key to compare.
    if (!target || r.key.target == target) r.events &= ~events;
  }
  std::erase_if(registrations_, [](const Registration& r) { return r.events == 0; });
}

ControlEvents Control::eventsForTarget(const void* target, std::string_view actionName) const {
  const ActionKey key{target, std::string(actionName)};
  for (const Registration& r : registrations_) {
    if (r.key == key) return r.events;
  }
  return 0;
}

void Control::sendActionsForControlEvents(ControlEvents events) {
  // An action may add or remove registrations: take the keys now, and run each only while it
  // is still registered for the events.
  std::vector<ActionKey> due;
  for (const Registration& r : registrations_) {
    if (r.events & events) due.push_back(r.key);
  }
  // Keeps the control alive until the loop ends, even if an action releases its last other owner.
  // This works only when a shared pointer owns the control.
  auto keep = std::static_pointer_cast<Control>(weak_from_this().lock());
  for (const ActionKey& key : due) {
    // Searched afresh for each key, since an earlier action may have changed the vector and made
    // iterators into it invalid.
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [&key](const Registration& r) { return r.key == key; });
    if (it == registrations_.end() || !(it->events & events)) continue;
    // Runs a copy, because the action may remove its own registration and so destroy the stored
    // function during the call.
    Action action = it->action;
    // Receives the full mask that was sent, not just the part it registered for, and runs once per
    // send even if several events match.
    action(*this, events);
  }
}

}  // namespace platform
