/*
 * Runs events through a graph of named states. Edges are stored on their source state under the
 * event's key, and an event gathers its candidates from the current state and its fallbacks, then
 * takes the first whose guard accepts the payload. The outermost processEvent call drains a queue,
 * so steps run one after another and never nest. Within a step the order of hooks, guard, action
 * and state change is fixed, because each part may read or replace what the part before it left in
 * currentState.
 */
#include "OrvalaKeyboard/Foundation/StateMachine.h"

#include <unordered_set>

#include "OrvalaKeyboard/Foundation/BuildFlags.h"
#include "Platform/foundation/Log.h"

namespace orvala {

bool truth(const std::any&) { return true; }

Guard wrap(std::function<bool()> guard) {
  return [guard = std::move(guard)](const std::any&) { return guard(); };
}

Action wrap(std::function<void()> action) {
  return [action = std::move(action)](const std::any&) { action(); };
}

bool operator==(const Event& a, const Event& b) { return a.key == b.key; }
bool operator==(const State& a, const State& b) { return a.key == b.key; }

Transition::Transition(const StatePtr& nextState)
    : condition([](const std::any& p) { return truth(p); }), callback([](const std::any&) {}), nextState(nextState) {}

Transition::Transition(Guard condition, Action callback, const StatePtr& nextState)
    : condition(std::move(condition)), callback(std::move(callback)), nextState(nextState) {}

State::State(std::string key) : key(std::move(key)) {}

State::State(std::string key, const StatePtr& deferToState) : key(std::move(key)), deferToState(deferToState) {}

TransitionPtr State::addTransition(const EventPtr& onEvent, const StatePtr& toState) {
  auto transition = std::make_shared<Transition>(toState);
  // Filed under the event's key, not the object, so two events of one name share a list. Appending
  // matters: among edges whose guards hold, the one added earlier wins.
  transitions[onEvent->key].push_back(transition);
  return transition;
}

// Returns a copy of the list, so a guard or action that adds transitions during a step cannot
// disturb the loop over the candidates.
std::vector<TransitionPtr> State::getTransitionCallbacks(const Event& forEvent) const {
  std::vector<TransitionPtr> result;
  // Fallback chains are meant to be acyclic; remembering the states seen keeps a faulty chain
  // from looping forever.
  std::unordered_set<const State*> seen;
  StatePtr holder;  // keeps the fallback being read alive
  const State* state = this;
  while (state != nullptr && seen.insert(state).second) {
    auto found = state->transitions.find(forEvent.key);
    if (found != state->transitions.end()) {
      result.insert(result.end(), found->second.begin(), found->second.end());
    }
    // The right side is evaluated before `holder` releases the previous fallback, so `state` is
    // still valid while its link is read.
    holder = state->deferToState.lock();
    state = holder.get();
  }
  return result;
}

StatePtr StateMachine::createState(const std::string& key) {
  auto state = std::make_shared<State>(key);
  states.push_back(state);
  return state;
}

StatePtr StateMachine::createState(const std::string& key, const StatePtr& deferToState) {
  auto state = std::make_shared<State>(key, deferToState);
  states.push_back(state);
  return state;
}

EventPtr StateMachine::createEvent(const std::string& key) {
  auto event = std::make_shared<Event>(key);
  events.push_back(event);
  return event;
}

void StateMachine::setStartState(const StatePtr& state) {
  startState = state;
  if (!currentState) currentState = state;
}

void StateMachine::evaluateState() {
  if (!currentState || !currentState->beforeExit) return;
  // This copy keeps the state, and with it the running `beforeExit`, alive even if the callback
  // replaces currentState.
  StatePtr current = currentState;
  StatePtr next = current->beforeExit(current, nullptr);
  if (next) currentState = next;
}

void StateMachine::processEvent(const EventPtr& event) { processEvent(event, std::any(DummyPayload{})); }

void StateMachine::processEvent(const EventPtr& event, std::any withPayload) {
  // A nested call only queues its event; the loop of the outermost call below picks it up in
  // arrival order.
  if (processing_) {
    pending_.emplace_back(event, std::move(withPayload));
    return;
  }
  // Also when a guard, action or hook throws: the machine takes events again, and the events
  // queued behind the failed one, posted against an outcome that never came, are dropped.
  struct ProcessingScope {
    StateMachine& machine;
    explicit ProcessingScope(StateMachine& m) : machine(m) { machine.processing_ = true; }
    // On a normal return the queue is already empty, so clearing it has an effect only when an
    // exception unwinds.
    ~ProcessingScope() {
      machine.processing_ = false;
      machine.pending_.clear();
    }
  } scope(*this);
  step(event, withPayload);
  while (!pending_.empty()) {
    // Taken out of the queue before the step, since the step may append further events to it.
    auto [next, payload] = std::move(pending_.front());
    pending_.pop_front();
    step(next, payload);
  }
}

namespace {
[[maybe_unused]] std::string keyOrNil(const StatePtr& state) { return state ? state->key : std::string("(nil)"); }
}  // namespace

void StateMachine::step(const EventPtr& event, const std::any& payload) {
  // A machine without a current state begins at the start state; with neither, the event is
  // dropped before any hook runs.
  if (!currentState) currentState = startState;
  if (!currentState) return;
  const StatePtr from = currentState;

  if (beforeEventTransitionCallback) beforeEventTransitionCallback(from, event, payload);

  // The before-hook may have moved the machine: match in whatever is current now.
  StatePtr via;
  StatePtr matching = currentState;
  if (matching && matching->beforeExit) {
    // `from` is the state in which the event arrived, which differs from `matching` if the
    // before-hook moved the machine. The redirection happens once: the new state's own
    // `beforeExit` is not called.
    StatePtr redirected = matching->beforeExit(from, event);
    if (redirected && !(*redirected == *matching)) {
      currentState = redirected;
      matching = redirected;
      via = redirected;
    }
  }

  TransitionPtr taken;
  if (matching) {
    for (const auto& transition : matching->getTransitionCallbacks(*event)) {
      if (transition->condition(payload)) {
        taken = transition;
        break;
      }
    }
  }

  StatePtr to;
  if (taken) {
    // Runs while currentState is still the source or redirected state. A state the action assigns
    // there is overwritten below.
    taken->callback(payload);
    to = taken->nextState.lock();
    if constexpr (DEBUG_STATES) {
      platform::systemLog("from: " + keyOrNil(currentState) + " to " + keyOrNil(to) + " on " + event->key);
    }
    // A target that no longer exists cannot be entered; stay where the event found the machine.
    if (!to) to = from;
  } else {
    // Undoes a move by the before-hook or a redirection too: arriving in A, redirected to B and
    // unmatched there, the machine ends in A, and the after-hook sees B as `via`.
    to = from;
    if constexpr (DEVELOPMENT) {
      platform::systemLog("Did not find a matching transition from state " + keyOrNil(currentState) + " on event " +
                          event->key);
    }
  }

  // Set before the after-hook, so that hook already finds the machine in `to`.
  currentState = to;

  if (afterEventTransitionCallback) {
    if (StatePtr overruled = afterEventTransitionCallback(from, via, to, event, payload)) {
      currentState = overruled;
    }
  }
}

StatePair operator>>(const StatePtr& from, const StatePtr& to) { return StatePair{from, to}; }

TransitionPtr operator|(const StatePair& pair, const EventPtr& event) {
  return pair.from->addTransition(event, pair.to);
}

}  // namespace orvala
