#pragma once
// The shift key's five states (ShiftState) as a state machine, and automatic capitalisation.
//
// Events and where they lead (every state answers all three):
//
//   from \ event | Step     | Shift | CapsLock
//   Normal       | Normal   | Shift | CapsLock
//   AutoShift    | Normal   | Lower | CapsLock
//   Shift        | Normal   | Lower | CapsLock
//   CapsLock     | CapsLock | Lower | Lower
//   Lower        | Normal   | Shift | CapsLock
//
// So shift is one-shot (the next letter's step returns to Normal), a second shift press gives
// Lower, caps lock lasts until shift or caps lock is pressed, and shift during an automatic
// shift makes the next letter lower case. Automatic capitalisation (`evalAutoshift`) only moves
// between Normal and AutoShift; it never overrides the user's shift, caps lock or lower case.
//
// Every real change of state is reported by its raw value ("Shift", ...) to the observers, which
// are held weakly, in the order they were added. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Foundation/StateMachine.h"
#include "OrvalaKeyboard/Foundation/WeakBox.h"
#include "OrvalaKeyboard/TextEngine/ShiftState.h"

namespace orvala {

// Told the raw value of every new shift state.
class ShiftStateChangedObserver {
 public:
  virtual ~ShiftStateChangedObserver() = default;
  virtual void shiftStateChanged(const std::string& rawValue) = 0;
};

// What the shift machine asks of its text engine: whether automatic capitalisation calls for an
// upper-case letter at the cursor now (see Autocapitalization.h). The text engine implements it.
class AutoshiftDecider {
 public:
  virtual ~AutoshiftDecider() = default;
  virtual bool shouldAutoshift() = 0;
};

// The machine it derives from stays empty; the shift states live in `machine`.
class ShiftMachine : public StateMachine {
 public:
  // The text engine that owns this machine (a member of it): it outlives the machine.
  explicit ShiftMachine(AutoshiftDecider& textEngine);

  // Its current state is the shift state.
  StateMachine machine;
  AutoshiftDecider& textEngine;
  StatePtr normalState;
  StatePtr autoShiftState;
  StatePtr shiftState;
  StatePtr capsLockState;
  StatePtr lowerState;
  EventPtr shiftEvent;
  EventPtr capsLockEvent;
  EventPtr stepEvent;
  std::vector<Weak<ShiftStateChangedObserver>> observers;

  // The state automatic capitalisation calls for: none when the user's own shift, caps lock or
  // lower case is in force; else AutoShift or Normal.
  virtual StatePtr getAutoshiftState();
  // Moves to that state directly (no event), reporting it when it differs from the current one.
  virtual void evalAutoshift();
  // Whether the next letter is upper case: in Shift, CapsLock and AutoShift.
  virtual bool shouldCapitalize() const;
  virtual void onPressShift();
  virtual void onPressCapsLock();
  // Reports `state` to every observer still alive.
  virtual void notifyObservers(const StatePtr& state);
  virtual void addObserver(const std::shared_ptr<ShiftStateChangedObserver>& observer);
  // After a letter or a chosen candidate.
  virtual void step();

  // The current state as a ShiftState.
  std::optional<ShiftState> currentShiftState() const;
};

}  // namespace orvala
