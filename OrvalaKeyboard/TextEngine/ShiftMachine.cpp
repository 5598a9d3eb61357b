/*
 * Drives the shift key from a table of transitions and tells weakly held observers when the state
 * changes. Presses and steps go in as events on the inner machine, whose transition callback does
 * the reporting. Automatic capitalisation takes another path: evalAutoshift asks the text engine
 * and assigns the state itself, so it has to report the change on its own. Both paths end in
 * notifyObservers, which turns the state's key back into a name.
 */
#include "OrvalaKeyboard/TextEngine/ShiftMachine.h"

#include <utility>

namespace orvala {

ShiftMachine::ShiftMachine(AutoshiftDecider& engine) : textEngine(engine) {
  // Each state's key is its ShiftState raw value; notifyObservers and currentShiftState rely on
  // this to read the state back.
  normalState = machine.createState(rawValue(ShiftState::normal));
  autoShiftState = machine.createState(rawValue(ShiftState::autoShift));
  shiftState = machine.createState(rawValue(ShiftState::shift));
  capsLockState = machine.createState(rawValue(ShiftState::capsLock));
  lowerState = machine.createState(rawValue(ShiftState::lower));
  shiftEvent = machine.createEvent("Shift");
  capsLockEvent = machine.createEvent("CapsLock");
  stepEvent = machine.createEvent("Step");
  machine.setStartState(normalState);

  struct Row {
    StatePtr from, onStep, onShift, onCapsLock;
  };
  const Row rows[] = {
      {normalState, normalState, shiftState, capsLockState}, {autoShiftState, normalState, lowerState, capsLockState},
      {shiftState, normalState, lowerState, capsLockState},  {capsLockState, capsLockState, lowerState, lowerState},
      {lowerState, normalState, shiftState, capsLockState},
  };
  for (const Row& row : rows) {
    (row.from >> row.onStep | stepEvent);
    (row.from >> row.onShift | shiftEvent);
    (row.from >> row.onCapsLock | capsLockEvent);
  }

  // The machine is a member, so `this` outlives the callback.
  machine.afterEventTransitionCallback = [this](const StatePtr& from, const StatePtr&, const StatePtr& to,
                                                const EventPtr&, const std::any&) -> StatePtr {
    // Transitions that stay put are silent: a step in CapsLock leads to CapsLock and reports
    // nothing.
    if (from->key != to->key) notifyObservers(to);
    return to;
  };
}

StatePtr ShiftMachine::getAutoshiftState() {
  const StatePtr& current = machine.currentState;
  if (current != normalState && current != autoShiftState) return nullptr;
  return textEngine.shouldAutoshift() ? autoShiftState : normalState;
}

void ShiftMachine::evalAutoshift() {
  StatePtr target = getAutoshiftState();
  if (!target) return;
  // Observers are told before the change is stored, so one that calls currentShiftState()
  // meanwhile still gets the old state; the name passed is the new one.
  if (target != machine.currentState) notifyObservers(target);
  machine.currentState = target;
}

bool ShiftMachine::shouldCapitalize() const {
  return machine.currentState != normalState && machine.currentState != lowerState;
}

void ShiftMachine::onPressShift() { machine.processEvent(shiftEvent); }

void ShiftMachine::onPressCapsLock() { machine.processEvent(capsLockEvent); }

void ShiftMachine::step() { machine.processEvent(stepEvent); }

void ShiftMachine::notifyObservers(const StatePtr& state) {
  auto shift = shiftStateFromRawValue(state->key);
  if (!shift) return;
  const std::string name = rawValue(*shift);
  // A copy: an observer may add another while being told.
  const auto boxes = observers;
  for (const auto& box : boxes) {
    if (auto observer = box.value()) observer->shiftStateChanged(name);
  }
}

void ShiftMachine::addObserver(const std::shared_ptr<ShiftStateChangedObserver>& observer) {
  // Duplicates are kept: an observer added twice is told twice.
  observers.emplace_back(observer);
}

std::optional<ShiftState> ShiftMachine::currentShiftState() const {
  if (!machine.currentState) return std::nullopt;
  return shiftStateFromRawValue(machine.currentState->key);
}

}  // namespace orvala
