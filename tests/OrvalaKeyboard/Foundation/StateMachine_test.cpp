/*
 * Drives StateMachine with events and checks how a transition is chosen and which callbacks see
 * it. Edges are written as `from >> to | event` and may carry a guard and an action. An event is
 * matched in the current state, or in the state that its beforeExit redirects to, and then along
 * the chain of fallback states. The after hook sees the outcome and may replace it. Events posted
 * during a step wait in a queue until that step ends. A start or current state must be set first,
 * or events are ignored.
 */
#include "OrvalaKeyboard/Foundation/StateMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvala {
namespace {

// Gives "-" for a null state, so a failed check prints a readable mismatch and does not
// dereference null.
std::string keyOf(const StatePtr& s) { return s ? s->key : "-"; }

// The edge for `e` exists, so the missing current state is the only reason that nothing happens.
// Neither hook may run in that case.
TEST(StateMachine, IgnoresEventsWithoutStartOrCurrentState) {
  StateMachine m;
  auto a = m.createState("a");
  auto e = m.createEvent("e");
  (a >> a | e);
  int hooks = 0;
  m.beforeEventTransitionCallback = [&](auto&&...) { ++hooks; };
  m.afterEventTransitionCallback = [&](auto&&...) -> StatePtr {
    ++hooks;
    return nullptr;
  };
  m.processEvent(e);
  EXPECT_EQ(hooks, 0);
  EXPECT_EQ(m.currentState, nullptr);
}

// setStartState fills currentState only when it is empty. Here it stays at b, so the event takes
// b's edge to c; had it been reset to a, the machine would have ended in a.
TEST(StateMachine, StartStateDoesNotReplaceExistingCurrentState) {
  StateMachine m;
  auto a = m.createState("a");
  auto b = m.createState("b");
  auto c = m.createState("c");
  auto e = m.createEvent("e");
  (b >> c | e);
  (a >> a | e);
  m.currentState = b;
  m.setStartState(a);
  EXPECT_EQ(m.startState, a);
  m.processEvent(e);
  EXPECT_EQ(m.currentState, c);
}

TEST(StateMachine, FirstHoldingTransitionInOwnThenFallbackOrderWins) {
  // root <- mid <- leaf; each level has an edge on `e` whose guard is switched per case.
  struct Case {
    const char* name;
    bool leafHolds, leafSecondHolds, midHolds, rootHolds;
    const char* expected;
  };
  const Case cases[] = {
      {"own first edge wins over own second", true, true, true, true, "leafTarget"},
      {"own second edge when first fails", false, true, true, true, "leafSecondTarget"},
      {"nearest fallback next", false, false, true, true, "midTarget"},
      {"farthest fallback last", false, false, false, true, "rootTarget"},
      {"nothing holds: back to leaf", false, false, false, false, "leaf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateMachine m;
    auto root = m.createState("root");
    auto mid = m.createState("mid", root);
    auto leaf = m.createState("leaf", mid);
    auto e = m.createEvent("e");
    std::vector<std::string> guardsCalled;
    // The returned guard runs after this factory has returned, so it copies `n` and `holds`. Only
    // `guardsCalled` is captured by reference, and it lives as long as the machine in this pass.
    auto guard = [&](const char* n, bool holds) {
      return [&guardsCalled, n, holds] {
        guardsCalled.push_back(n);
        return holds;
      };
    };
    (leaf >> m.createState("leafTarget") | e)->when(guard("leaf", c.leafHolds));
    (leaf >> m.createState("leafSecondTarget") | e)->when(guard("leaf2", c.leafSecondHolds));
    (mid >> m.createState("midTarget") | e)->when(guard("mid", c.midHolds));
    (root >> m.createState("rootTarget") | e)->when(guard("root", c.rootHolds));
    m.setStartState(leaf);
    m.processEvent(e);
    EXPECT_EQ(keyOf(m.currentState), c.expected);
    // Guards are tried in order and stop at the first that holds.
    const std::vector<std::string> order = {"leaf", "leaf2", "mid", "root"};
    const bool holds[] = {c.leafHolds, c.leafSecondHolds, c.midHolds, c.rootHolds};
    // Starts at 4 because all the guards are tried when none holds. With only mid and root
    // holding, the loop stops at i = 2 and sets 3, so "leaf", "leaf2" and "mid" are expected and
    // "root" is not.
    std::size_t called = 4;
    for (std::size_t i = 0; i < 4; ++i) {
      if (holds[i]) {
        called = i + 1;
        break;
      }
    }
    std::vector<std::string> expectedCalls(order.begin(), order.begin() + called);
    EXPECT_EQ(guardsCalled, expectedCalls);
  }
}

TEST(StateMachine, DestroyedFallbackEndsTheSearch) {
  // These states are built without a machine, so the local pointer in the block below is the only
  // owner of the fallback.
  auto leaf = std::make_shared<State>("leaf");
  auto target = std::make_shared<State>("target");
  auto e = std::make_shared<Event>("e");
  {
    auto fallback = std::make_shared<State>("fallback");
    (fallback >> target | e);
    // A state does not own its fallback. While the fallback lives, its edge is the one found,
    // since leaf has none of its own; after the block the link reads as empty and the search ends
    // there.
    leaf->deferToState = fallback;
    EXPECT_EQ(leaf->getTransitionCallbacks(*e).size(), 1u);
  }
  EXPECT_TRUE(leaf->getTransitionCallbacks(*e).empty());
}

TEST(StateMachine, EventsMatchByKeyWhicheverObjectCarriesThem) {
  StateMachine m;
  auto a = m.createState("a");
  auto b = m.createState("b");
  (a >> b | m.createEvent("go"));
  m.setStartState(a);
  // A new Event object with the same key finds the edge, because matching compares keys and not
  // pointers.
  m.processEvent(std::make_shared<Event>("go"));
  EXPECT_EQ(m.currentState, b);
  EXPECT_EQ(*a, State("a"));
  // Equal events must have equal hashes for unordered containers to work, so the hash depends on
  // the key alone.
  EXPECT_EQ(std::hash<Event>()(Event("go")), std::hash<std::string>()("go"));
}

// Holds the arguments of the latest after hook call, with a running count of the calls.
struct Observed {
  StatePtr from, via, to;
  int afterCalls = 0;
};

// beforeExit moves the search to another state: the edges of r are used in place of a's. The after
// hook still gets a as the origin, with r reported separately as the state passed through.
TEST(StateMachine, BeforeExitRedirectsMatchingAndReportsVia) {
  StateMachine m;
  auto a = m.createState("a");
  auto r = m.createState("r");
  auto t = m.createState("t");
  auto e = m.createEvent("e");
  auto other = m.createEvent("other");
  (r >> t | e);
  (a >> a | e);  // must not be used: the redirect matches in r
  a->beforeExit = [&](const StatePtr& from, const EventPtr& ev) {
    EXPECT_EQ(from, a);
    EXPECT_TRUE(ev);
    return r;
  };
  Observed seen;
  m.afterEventTransitionCallback = [&](const StatePtr& from, const StatePtr& via, const StatePtr& to, const EventPtr&,
                                       const std::any&) -> StatePtr {
    // The right side is built in full before the assignment, so the old count is read before it is
    // overwritten.
    seen = {from, via, to, seen.afterCalls + 1};
    return nullptr;
  };
  m.setStartState(a);
  m.processEvent(e);
  EXPECT_EQ(m.currentState, t);
  EXPECT_EQ(seen.from, a);
  EXPECT_EQ(seen.via, r);
  EXPECT_EQ(seen.to, t);

  // Nothing matches in the redirected state: the machine ends where the event found it.
  m.currentState = a;
  // Here r has no edge for `other`. The machine falls back to a and does not stay in r, yet the
  // after hook still runs and reports r as the state passed through.
  m.processEvent(other);
  EXPECT_EQ(m.currentState, a);
  EXPECT_EQ(seen.via, r);
  EXPECT_EQ(seen.to, a);
  EXPECT_EQ(seen.afterCalls, 2);
}

// The returned state is a different object with the same key. States compare by key, so this
// counts as staying put, and the search goes on in a as usual.
TEST(StateMachine, BeforeExitReturningAnEqualStateIsNoRedirection) {
  StateMachine m;
  auto a = m.createState("a");
  auto twin = std::make_shared<State>("a");
  auto b = m.createState("b");
  auto e = m.createEvent("e");
  (a >> b | e);
  a->beforeExit = [&](const StatePtr&, const EventPtr&) { return twin; };
  // Starts as a non-null state, so the null check at the end proves that the hook ran and was
  // given no intermediate state.
  StatePtr via = b;
  m.afterEventTransitionCallback = [&](const StatePtr&, const StatePtr& v, const StatePtr&, const EventPtr&,
                                       const std::any&) -> StatePtr {
    via = v;
    return nullptr;
  };
  m.setStartState(a);
  m.processEvent(e);
  EXPECT_EQ(via, nullptr);
  EXPECT_EQ(m.currentState, b);
}

// The hook runs whether or not an edge matched. A state it returns becomes the current one, and
// null leaves the result as it was: b after a match, a without one.
TEST(StateMachine, AfterHookMayOverruleTheResult) {
  struct Case {
    const char* name;
    bool matches;
    bool overrule;
    const char* expected;
  };
  const Case cases[] = {
      {"matched, hook returns nothing", true, false, "b"},
      {"matched, hook returns a state", true, true, "x"},
      {"unmatched, hook returns a state", false, true, "x"},
      {"unmatched, hook returns nothing", false, false, "a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StateMachine m;
    auto a = m.createState("a");
    auto b = m.createState("b");
    auto x = m.createState("x");
    auto e = m.createEvent("e");
    (a >> b | e)->when([&] { return c.matches; });
    m.afterEventTransitionCallback = [&](auto&&...) -> StatePtr { return c.overrule ? x : nullptr; };
    m.setStartState(a);
    m.processEvent(e);
    EXPECT_EQ(keyOf(m.currentState), c.expected);
  }
}

// A payload given to processEvent reaches the before hook, guard, action and after hook, in that
// order. When none is given they receive a DummyPayload, so the std::any they see is not empty.
TEST(StateMachine, PayloadReachesGuardActionAndHooks) {
  StateMachine m;
  auto a = m.createState("a");
  auto b = m.createState("b");
  auto e = m.createEvent("e");
  std::vector<std::string> seen;
  // Names the payload by the type it holds. The type is checked before any_cast, which would throw
  // on a mismatch, and any unexpected type is logged as "?" and fails the final comparison.
  auto note = [&](const char* who, const std::any& p) {
    if (p.type() == typeid(DummyPayload))
      seen.push_back(std::string(who) + ":dummy");
    else if (p.type() == typeid(int))
      seen.push_back(std::string(who) + ":" + std::to_string(std::any_cast<int>(p)));
    else
      seen.push_back(std::string(who) + ":?");
  };
  (a >> b | e)
      ->when([&](const std::any& p) {
        note("guard", p);
        return true;
      })
      ->action([&](const std::any& p) { note("action", p); });
  m.beforeEventTransitionCallback = [&](const StatePtr&, const EventPtr&, const std::any& p) { note("before", p); };
  m.afterEventTransitionCallback = [&](const StatePtr&, const StatePtr&, const StatePtr&, const EventPtr&,
                                       const std::any& p) -> StatePtr {
    note("after", p);
    return nullptr;
  };
  m.setStartState(a);
  m.processEvent(e);
  // The first event left the machine in b, which has no edge for `e`, so it is put back before the
  // second.
  m.currentState = a;
  m.processEvent(e, 7);
  EXPECT_EQ(seen, (std::vector<std::string>{"before:dummy", "guard:dummy", "action:dummy", "after:dummy", "before:7",
                                            "guard:7", "action:7", "after:7"}));
}

// While the action runs, currentState is the state whose edge matched, here the redirected r. The
// target t is set only afterwards, so an action that reads currentState does not see where the
// machine is going.
TEST(StateMachine, ActionSeesTheMatchingStateNotTheTarget) {
  StateMachine m;
  auto a = m.createState("a");
  auto r = m.createState("r");
  auto t = m.createState("t");
  auto e = m.createEvent("e");
  a->beforeExit = [&](auto&&...) { return r; };
  StatePtr duringAction;
  (r >> t | e)->action([&] { duringAction = m.currentState; });
  m.setStartState(a);
  m.processEvent(e);
  EXPECT_EQ(duringAction, r);
  EXPECT_EQ(m.currentState, t);
}

TEST(StateMachine, EventFromInsideAnActionIsHandledAfterTheOuterStep) {
  StateMachine m;
  auto idle = m.createState("idle");
  auto busy = m.createState("busy");
  auto done = m.createState("done");
  auto start = m.createEvent("start");
  auto finish = m.createEvent("finish");
  std::vector<std::string> log;
  StatePtr stateWhenInnerPosted;
  (idle >> busy | start)->action([&] {
    // Called during a step, processEvent only queues the event and returns. `finish` has its edge
    // in busy, which the machine has not yet reached; handled at once it would be looked up in
    // idle and match nothing.
    m.processEvent(finish);
    // Queued, not yet handled.
    stateWhenInnerPosted = m.currentState;
    log.push_back("outer action");
  });
  (busy >> done | finish)->action([&] { log.push_back("inner action"); });
  m.afterEventTransitionCallback = [&](const StatePtr& from, const StatePtr&, const StatePtr& to, const EventPtr& ev,
                                       const std::any&) -> StatePtr {
    log.push_back(ev->key + ": " + from->key + " -> " + to->key);
    return nullptr;
  };
  m.setStartState(idle);
  // The outer call also works through the queue, so both steps are complete when it returns. The
  // log shows that the after hook of `start` comes before the action of `finish`.
  m.processEvent(start);
  EXPECT_EQ(stateWhenInnerPosted, idle);
  EXPECT_EQ(log,
            (std::vector<std::string>{"outer action", "start: idle -> busy", "inner action", "finish: busy -> done"}));
  EXPECT_EQ(m.currentState, done);
}

TEST(StateMachine, AThrowingGuardLeavesTheMachineTakingEvents) {
  StateMachine m;
  auto idle = m.createState("idle");
  auto busy = m.createState("busy");
  auto start = m.createEvent("start");
  auto later = m.createEvent("later");
  bool fail = true;
  int laterHandled = 0;
  (idle >> busy | start)->when([&] {
    if (fail) {
      m.processEvent(later);  // queued behind the failing step
      throw std::runtime_error("guard failed");
    }
    return true;
  });
  (idle >> idle | later)->action([&] { ++laterHandled; });
  m.setStartState(idle);
  // The exception passes out of processEvent. On the way the queue must be emptied and the machine
  // must stop counting itself as busy; otherwise later events would only be queued and never
  // handled.
  EXPECT_THROW(m.processEvent(start), std::runtime_error);
  EXPECT_EQ(laterHandled, 0);  // dropped with the failed step

  fail = false;
  m.processEvent(later);
  // One and not two: the copy queued before the throw did not linger to run along with this event.
  EXPECT_EQ(laterHandled, 1);
  m.processEvent(start);
  EXPECT_EQ(m.currentState, busy);
}

TEST(StateMachine, EventsPostedFromHooksKeepTheirOrder) {
  StateMachine m;
  // The states form a chain in which each event has an edge in one state only, so s3 is reached
  // only if e1, e2 and e3 are handled in that order. With e3 before e2, it would find no edge in
  // s1 and the machine would end in s2.
  auto s0 = m.createState("s0");
  auto s1 = m.createState("s1");
  auto s2 = m.createState("s2");
  auto s3 = m.createState("s3");
  auto e1 = m.createEvent("e1");
  auto e2 = m.createEvent("e2");
  auto e3 = m.createEvent("e3");
  (s0 >> s1 | e1);
  (s1 >> s2 | e2);
  (s2 >> s3 | e3);
  bool posted = false;
  m.beforeEventTransitionCallback = [&](auto&&...) {
    // The hook runs for the queued events as well. Without this flag each of them would post two
    // more, and processEvent would never return.
    if (!posted) {
      posted = true;
      m.processEvent(e2);
      // Posted with a payload, unlike e2, to show that both kinds of call share one queue.
      m.processEvent(e3, 1);
    }
  };
  m.setStartState(s0);
  m.processEvent(e1);
  EXPECT_EQ(m.currentState, s3);
}

// evaluateState asks the current state's beforeExit where to go and moves there directly, without
// searching edges or calling the after hook. There is no event in this case, so beforeExit gets a
// null one and must not dereference it unchecked.
TEST(StateMachine, EvaluateStateRunsBeforeExitOnly) {
  StateMachine m;
  m.evaluateState();  // no current state: nothing
  EXPECT_EQ(m.currentState, nullptr);

  auto a = m.createState("a");
  auto b = m.createState("b");
  m.setStartState(a);
  m.evaluateState();  // no beforeExit: nothing
  EXPECT_EQ(m.currentState, a);

  bool eventWasNull = false;
  int hooks = 0;
  m.afterEventTransitionCallback = [&](auto&&...) -> StatePtr {
    ++hooks;
    return nullptr;
  };
  a->beforeExit = [&](const StatePtr& from, const EventPtr& ev) {
    eventWasNull = (ev == nullptr) && from == a;
    return b;
  };
  m.evaluateState();
  EXPECT_TRUE(eventWasNull);
  EXPECT_EQ(m.currentState, b);
  EXPECT_EQ(hooks, 0);
}

// when() and action() can be chained, but an edge keeps one guard and one action. The first guard
// returns false, so the machine could not reach b if it were kept or combined with the second.
TEST(StateMachine, SecondWhenOrActionReplacesTheFirst) {
  StateMachine m;
  auto a = m.createState("a");
  auto b = m.createState("b");
  auto e = m.createEvent("e");
  std::string ran;
  (a >> b | e)->when([] { return false; })->when([] { return true; })->action([&] { ran = "first"; })->action([&] {
    ran = "second";
  });
  m.setStartState(a);
  m.processEvent(e);
  EXPECT_EQ(m.currentState, b);
  EXPECT_EQ(ran, "second");
}

// createState makes a new object even when the name is taken. The two states therefore differ as
// pointers but are equal by key, and both are kept in `states`.
TEST(StateMachine, CreatesKeepOrderAndAllowDuplicateNames) {
  StateMachine m;
  auto a1 = m.createState("a");
  auto a2 = m.createState("a");
  auto e = m.createEvent("e");
  ASSERT_EQ(m.states.size(), 2u);
  EXPECT_NE(a1, a2);
  EXPECT_EQ(*a1, *a2);
  EXPECT_EQ(m.events, (std::vector<EventPtr>{e}));
  EXPECT_TRUE(truth());
}

}  // namespace
}  // namespace orvala
