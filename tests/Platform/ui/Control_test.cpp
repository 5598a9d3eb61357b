/*
 * Checks how a Control stores its registrations and picks the ones to run when events are sent,
 * and how its state flags combine. A registration is identified by target and action together, and
 * its event mask grows and shrinks as events are added and removed. Most tests let the actions
 * write to a journal, whose order then shows the order of the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controls/Control.h"

namespace platform {
namespace {

// A target with two member actions that write into a journal.
struct Target {
  // Borrowed from the test, and shared by several targets so that their calls land in one
  // sequence.
  std::vector<std::string>* journal;
  std::string name;
  void tapped(Control*) { journal->push_back(name + ".tapped"); }
  void changed(Control*) { journal->push_back(name + ".changed"); }
};

struct SendCase {
  const char* name;
  ControlEvents sent;
  std::vector<std::string> expected;
};

TEST(Control, ActionsRunForTheEventsTheyWereAddedFor) {
  std::vector<std::string> journal;
  Target a{&journal, "a"};
  Target b{&journal, "b"};
  auto control = std::make_shared<Control>();
  control->addTarget(&a, &Target::tapped, ControlEventTouchUpInside);
  control->addTarget(&b, &Target::tapped, ControlEventTouchDown | ControlEventTouchUpInside);
  control->addTarget(&a, &Target::changed, ControlEventValueChanged);
  // A block has no identity to compare, so the name takes the place of the member function. It
  // also receives the mask, which the member actions here do not.
  control->addTarget(
      &b, "named", [&](Control&, ControlEvents e) { journal.push_back("b.named " + std::to_string(e)); },
      ControlEventTouchUpOutside);
  // A registration runs when its mask shares a bit with the events sent, in the order of
  // registration, and once however many bits match. The block gets the whole mask that was sent
  // and not just its own bit: 128 for its own event, but 4095 for all touch events.
  const std::vector<SendCase> cases = {
      {"touch up inside", ControlEventTouchUpInside, {"a.tapped", "b.tapped"}},
      {"touch down", ControlEventTouchDown, {"b.tapped"}},
      {"value changed", ControlEventValueChanged, {"a.changed"}},
      {"touch up outside", ControlEventTouchUpOutside, {"b.named 128"}},
      {"an event nobody wants", ControlEventTouchCancel, {}},
      {"all touch events: each action once", ControlEventAllTouchEvents, {"a.tapped", "b.tapped", "b.named 4095"}},
      {"everything", ControlEventAllEvents, {"a.tapped", "b.tapped", "a.changed", "b.named 4294967295"}},
  };
  for (const SendCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The control and its registrations serve all the rows, so only the journal starts afresh.
    journal.clear();
    control->sendActionsForControlEvents(row.sent);
    EXPECT_EQ(journal, row.expected);
  }
}

TEST(Control, TheSameTargetAndActionAreOneRegistration) {
  std::vector<std::string> journal;
  Target a{&journal, "a"};
  auto control = std::make_shared<Control>();
  control->addTarget(&a, &Target::tapped, ControlEventTouchUpInside);
  control->addTarget(&a, &Target::tapped, ControlEventTouchUpInside);
  // The new event joins the existing registration's mask. Sending both events together below
  // therefore calls the action once.
  control->addTarget(&a, &Target::tapped, ControlEventTouchDown);
  EXPECT_EQ(control->registrationCount(), 1u);
  control->sendActionsForControlEvents(ControlEventTouchUpInside | ControlEventTouchDown);
  EXPECT_EQ(journal, std::vector<std::string>{"a.tapped"});

  // Another action of the same target, or the same action of another target, is another one.
  Target b{&journal, "b"};
  control->addTarget(&a, &Target::changed, ControlEventTouchUpInside);
  control->addTarget(&b, &Target::tapped, ControlEventTouchUpInside);
  EXPECT_EQ(control->registrationCount(), 3u);

  // Removing some events keeps the rest; removing the last drops the registration.
  control->removeTarget(&a, &Target::tapped, ControlEventTouchUpInside);
  journal.clear();
  control->sendActionsForControlEvents(ControlEventTouchUpInside);
  // a.tapped is still registered, but for touch down only, so it is silent here.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.changed", "b.tapped"}));
  control->removeTarget(&a, &Target::tapped, ControlEventTouchDown);
  EXPECT_EQ(control->registrationCount(), 2u);
  // A null target matches every target, and this form names no action, so both remaining
  // registrations go.
  control->removeTarget(nullptr, ControlEventAllEvents);
  EXPECT_EQ(control->registrationCount(), 0u);
}

TEST(Control, NamedActionsKeepTheirEvents) {
  int calls = 0;
  auto control = std::make_shared<Control>();
  // Only its address matters, as the target's identity; the value is never read.
  const int target = 0;
  control->addTarget(
      &target, "go", [&](Control&, ControlEvents) { ++calls; }, ControlEventTouchDown);
  // Same target and name, so only the events are merged and this block is discarded. Had it
  // replaced the first, the count would be 100, and had both run, 101.
  control->addTarget(
      &target, "go", [&](Control&, ControlEvents) { calls += 100; }, ControlEventTouchUpInside);
  EXPECT_EQ(control->eventsForTarget(&target, "go"), ControlEventTouchDown | ControlEventTouchUpInside);
  control->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(calls, 1) << "the first action added stays the registration's action";
  control->removeTarget(&target, "go", ControlEventAllEvents);
  // Asking about a registration that no longer exists gives an empty mask.
  EXPECT_EQ(control->eventsForTarget(&target, "go"), 0u);
}

TEST(Control, AnActionMayRemoveTheRegistrationsStillDue) {
  std::vector<std::string> journal;
  auto control = std::make_shared<Control>();
  // Two separate objects, so that the two targets have different addresses.
  const int first = 0, second = 0;
  control->addTarget(
      &first, "first",
      [&](Control& sender, ControlEvents) {
        journal.push_back("first");
        // The second registration matches the events being sent and would be next in line. Sending
        // must therefore notice removals made while it runs and not work blindly through a list
        // drawn up beforehand.
        sender.removeTarget(&second, ControlEventAllEvents);
      },
      ControlEventTouchUpInside);
  control->addTarget(
      &second, "second", [&](Control&, ControlEvents) { journal.push_back("second"); }, ControlEventTouchUpInside);
  control->sendActionsForControlEvents(ControlEventTouchUpInside);
  EXPECT_EQ(journal, std::vector<std::string>{"first"});
}

TEST(Control, StatesCombineIntoBits) {
  struct Watch : Control {
    int changes = 0;
    void stateDidChange() override { ++changes; }
  };
  auto control = std::make_shared<Watch>();
  EXPECT_EQ(control->state(), ControlStateNormal);
  control->setHighlighted(true);
  control->setSelected(true);
  control->setEnabled(false);
  // Repeated on purpose: the control is already disabled, so this call must not count as a change.
  control->setEnabled(false);
  EXPECT_EQ(control->state(), ControlStateHighlighted | ControlStateSelected | ControlStateDisabled);
  EXPECT_EQ(control->changes, 3) << "a setter that changes nothing tells nothing";
  // The key lists the states in a fixed order and not in the order they were set, which was
  // highlighted, selected, disabled.
  EXPECT_EQ(controlStateKey(control->state()), "highlighted+disabled+selected");
  EXPECT_EQ(controlStateKey(ControlStateNormal), "normal");
}

}  // namespace
}  // namespace platform
