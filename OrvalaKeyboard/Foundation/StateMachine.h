#pragma once
// A small, generic, event-driven state machine on which the keyboard's input logic is written.
//
// States and events are named objects that compare and hash by name. A transition carries a
// guard and an action. Every event may carry an opaque payload (a std::any) that the machine
// hands to guards, actions and hooks without looking at it.
//
// What sets it apart:
// - transitions are looked up in the current state's own list first and then along its chain of
//   fallback states (`deferToState`), so shared behaviour is written once on a fallback state;
// - a state may redirect the machine before an event is matched (`beforeExit`);
// - the first transition whose guard holds wins;
// - an event without a matching transition sends the machine back to the state it was in when
//   the event arrived;
// - a machine-wide after-hook sees where the event came from, where it was redirected and where
//   it went, and may overrule the result.
//
// Edges read left to right — source, target, event, guard, action:
//
//     (idle >> typing | keyEvent)->when([] { return enabled; })->action([](const std::any& p) {...});
//
// Ownership: the machine owns its states and events; a transition's target and a state's fallback
// are not owned, so every state must be made with `createState` (or be kept alive by the client)
// for as long as the machine is used. A machine is used from one thread at a time.

#include <any>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvala {

class State;
class Event;
class Transition;
using StatePtr = std::shared_ptr<State>;
using EventPtr = std::shared_ptr<Event>;
using TransitionPtr = std::shared_ptr<Transition>;

// The payload of an event processed without one.
struct DummyPayload {};

using Guard = std::function<bool(const std::any& payload)>;
using Action = std::function<void(const std::any& payload)>;

// The default guard of every transition: always holds.
bool truth(const std::any& param = std::any());

// Adapt a guard or an action that takes no argument to one that takes the payload and ignores it.
Guard wrap(std::function<bool()> guard);
Action wrap(std::function<void()> action);

// A named event. Two events are equal, and hash alike, exactly when their keys are equal.
class Event {
 public:
  explicit Event(std::string key) : key(std::move(key)) {}
  std::string key;
};
bool operator==(const Event& a, const Event& b);

// One guarded edge out of a state.
class Transition : public std::enable_shared_from_this<Transition> {
 public:
  // Guard `truth`, no action.
  explicit Transition(const StatePtr& nextState);
  Transition(Guard condition, Action callback, const StatePtr& nextState);

  Guard condition;
  Action callback;
  // The target; not owned (the machine that made the state keeps it alive).
  std::weak_ptr<State> nextState;

  // Replace the guard (a second call replaces the first; guards are not combined). Accepts a
  // guard that takes the payload or one that takes nothing. Returns this transition.
  template <class F>
  TransitionPtr when(F&& guard) {
    if constexpr (std::is_invocable_r_v<bool, F, const std::any&>) {
      condition = Guard(std::forward<F>(guard));
    } else {
      condition = wrap(std::function<bool()>(std::forward<F>(guard)));
    }
    return shared_from_this();
  }

  // Replace the action, with the same two forms as `when`. Returns this transition.
  template <class F>
  TransitionPtr action(F&& act) {
    if constexpr (std::is_invocable_v<F, const std::any&>) {
      callback = Action(std::forward<F>(act));
    } else {
      callback = wrap(std::function<void()>(std::forward<F>(act)));
    }
    return shared_from_this();
  }
};

// A named state. Two states are equal, and hash alike, exactly when their keys are equal.
class State {
 public:
  // Redirects the machine before an event is matched. `event` is null when called from
  // `evaluateState`. Returning the current state (or null) means no redirection.
  using BeforeExit = std::function<StatePtr(const StatePtr& from, const EventPtr& event)>;
  // Transitions by event key, each list in the order added.
  using TransitionTable = std::unordered_map<std::string, std::vector<TransitionPtr>>;

  explicit State(std::string key);
  State(std::string key, const StatePtr& deferToState);

  std::string key;
  // The fallback state; weak, so it reads as empty once that state is gone.
  std::weak_ptr<State> deferToState;
  TransitionTable transitions;
  BeforeExit beforeExit;

  // Appends a new transition to `toState` (default guard and action) to this state's list for
  // the event and returns it for configuration with `when` and `action`.
  TransitionPtr addTransition(const EventPtr& onEvent, const StatePtr& toState);

  // This state's own transitions for the event, then those of its fallback, and so on up the
  // chain: nearest first. Empty when there are none. A fallback that is gone ends the chain.
  std::vector<TransitionPtr> getTransitionCallbacks(const Event& forEvent) const;
};
bool operator==(const State& a, const State& b);

class StateMachine {
 public:
  using BeforeEventTransitionCallback =
      std::function<void(const StatePtr& from, const EventPtr& event, const std::any& payload)>;
  // Returns the state to make current, or null to keep `to`.
  using AfterEventTransitionCallback = std::function<StatePtr(
      const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr& event, const std::any& payload)>;

  StateMachine() = default;
  virtual ~StateMachine() = default;
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;

  // Writable by clients; assigning it runs nothing.
  StatePtr currentState;
  StatePtr startState;
  std::vector<StatePtr> states;
  std::vector<EventPtr> events;
  BeforeEventTransitionCallback beforeEventTransitionCallback;
  AfterEventTransitionCallback afterEventTransitionCallback;

  // Make a state (optionally with a fallback) or an event and keep it in `states` / `events`.
  // Names are not checked: a second state of one name is another object equal to the first.
  StatePtr createState(const std::string& key);
  StatePtr createState(const std::string& key, const StatePtr& deferToState);
  EventPtr createEvent(const std::string& key);

  // Sets the start state; it also becomes current when there is no current state yet.
  void setStartState(const StatePtr& state);

  // Runs the current state's `beforeExit` (with no event), if any, and makes its result current.
  void evaluateState();

  // Processes one event: before-hook, `beforeExit`, the first transition whose guard holds
  // (own transitions, then fallbacks'), its action, the state change, then the after-hook.
  // Without a matching transition the machine returns to the state the event found.
  //
  // An event processed from inside another event's step (a guard, action, hook or `beforeExit`)
  // is queued and handled as soon as the outer step has finished, so the outer step cannot
  // overwrite the inner event's result. In that case this call returns before the event is
  // handled. An exception from a guard, action, hook or `beforeExit` passes out of the outer
  // call, drops the events queued behind it and leaves the machine taking events again.
  void processEvent(const EventPtr& event, std::any withPayload);
  // The same with a DummyPayload.
  void processEvent(const EventPtr& event);

 private:
  void step(const EventPtr& event, const std::any& payload);

  bool processing_ = false;
  std::deque<std::pair<EventPtr, std::any>> pending_;
};

// Edge builders: `from >> to` pairs the two states; `pair | event` adds the transition on the
// source and returns it.
struct StatePair {
  StatePtr from;
  StatePtr to;
};
StatePair operator>>(const StatePtr& from, const StatePtr& to);
TransitionPtr operator|(const StatePair& pair, const EventPtr& event);

}  // namespace orvala

template <>
struct std::hash<orvala::Event> {
  std::size_t operator()(const orvala::Event& e) const noexcept { return std::hash<std::string>()(e.key); }
};
template <>
struct std::hash<orvala::State> {
  std::size_t operator()(const orvala::State& s) const noexcept { return std::hash<std::string>()(s.key); }
};
