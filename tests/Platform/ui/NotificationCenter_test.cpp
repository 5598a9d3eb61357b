/*
 * Checks that posting queues a delivery on the main run loop and that observers are matched when
 * it is delivered, not when it is posted. Handlers made by record() append to one event list, so a
 * test posts, changes the registrations if it wants to, drains the loop and compares the list.
 * Until the drain nothing has been delivered, which leaves room to remove observers, drop owners
 * or destroy the centre in between.
 */
#include "Platform/ui/app/NotificationCenter.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"

namespace platform {
namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(); }
  void TearDown() override { RunLoop::main().reset(); }

  // The label is captured by value and the fixture by pointer, so a handler may run at any time
  // while the fixture lives. Label "any" with notification "Ping" records "any:Ping".
  NotificationCenter::Handler record(std::string label) {
    return [this, label](const Notification& n) { events.push_back(label + ":" + n.name); };
  }

  ScopedClock clock{std::make_shared<VirtualClock>()};
  NotificationCenter center;
  std::vector<std::string> events;
};

TEST_F(NotificationCenterTest, DeliversOnTheMainQueueToMatchingObserversInRegistrationOrder) {
  int senderA = 0;
  int senderB = 0;
  center.addObserver("Ping", nullptr, record("any"));
  center.addObserver("Ping", &senderA, record("fromA"));
  center.addObserver("Pong", nullptr, record("pong"));
  center.addObserver("Ping", nullptr, record("any2"));

  // A null sender in a registration matches any sender. The post from senderB therefore reaches
  // "any" and "any2" but not "fromA", which asks for senderA.
  center.post("Ping", &senderB);
  EXPECT_TRUE(events.empty()) << "delivery waits for the main queue";
  RunLoop::main().drain();
  EXPECT_EQ(events, (std::vector<std::string>{"any:Ping", "any2:Ping"}));

  events.clear();
  center.post("Ping", &senderA);
  center.post("Pong");
  RunLoop::main().drain();
  EXPECT_EQ(events, (std::vector<std::string>{"any:Ping", "fromA:Ping", "any2:Ping", "pong:Pong"}));
}

TEST_F(NotificationCenterTest, RemovalBeforeDeliveryWinsAndLaterRegistrationsMissEarlierPosts) {
  const auto token = center.addObserver("Ping", nullptr, record("removed"));
  center.addObserver("Ping", nullptr, record("kept"));
  center.post("Ping");
  center.removeObserver(token);
  // Registered after the post but before the drain, so it misses this notification although it is
  // present at delivery.
  center.addObserver("Ping", nullptr, record("late"));
  RunLoop::main().drain();
  EXPECT_EQ(events, (std::vector<std::string>{"kept:Ping"}));

  center.removeObserver(token);  // twice is harmless
  center.removeObserver(987654);
  // The two left are "kept" and "late"; the repeated and the unknown token took nothing else away.
  EXPECT_EQ(center.observerCount("Ping"), 2u);
}

TEST_F(NotificationCenterTest, AnOwnedRegistrationEndsWithItsOwnerAndCanBeRemovedByOwner) {
  auto owner = std::make_shared<int>(1);
  auto other = std::make_shared<int>(2);
  center.addObserver(owner, "Ping", nullptr, record("owner-ping"));
  center.addObserver(owner, "Pong", nullptr, record("owner-pong"));
  center.addObserver(other, "Ping", nullptr, record("other"));

  // Naming a notification removes just that registration of the owner; its "Ping" one stays and
  // ends through owner.reset() below.
  center.removeObservers(owner.get(), "Pong");
  center.post("Ping");
  center.post("Pong");
  owner.reset();  // gone before the delivery: its handler must not run
  RunLoop::main().drain();
  EXPECT_EQ(events, (std::vector<std::string>{"other:Ping"}));
  EXPECT_EQ(center.observerCount("Ping"), 1u);

  center.removeObservers(other.get());
  center.post("Ping");
  RunLoop::main().drain();
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(NotificationCenterTest, HandlersMayPostRegisterAndRemoveWhileBeingDelivered) {
  // Filled in after the first handler is registered. The handler captures it by reference and so
  // reads the real token when it runs.
  NotificationObserverToken second = 0;
  center.addObserver("Ping", nullptr, [&](const Notification&) {
    events.push_back("first");
    center.removeObserver(second);
    center.addObserver("Ping", nullptr, record("added"));
    center.post("Pong");
  });
  second = center.addObserver("Ping", nullptr, record("second"));
  center.addObserver("Pong", nullptr, record("pong"));
  center.post("Ping");
  RunLoop::main().drain();
  // The observer removed during the delivery no longer runs, the one added during it is not called
  // for the same notification, and the nested "Pong" arrives within the same drain.
  EXPECT_EQ(events, (std::vector<std::string>{"first", "pong:Pong"}));
}

TEST_F(NotificationCenterTest, PostsFromOtherThreadsAreHandledOnTheMainThread) {
  std::vector<bool> onMain;
  center.addObserver("Ping", nullptr, [&](const Notification&) { onMain.push_back(isMainThread()); });
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) center.post("Ping");
  });
  // Joining first makes sure all three posts are queued before the single drain. The handlers run
  // in that drain on this thread, so the vector needs no lock.
  poster.join();
  RunLoop::main().drain();
  EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
}

TEST_F(NotificationCenterTest, AQueuedDeliveryOutlivingItsCentreDoesNothing) {
  auto local = std::make_unique<NotificationCenter>();
  local->addObserver("Ping", nullptr, record("local"));
  local->post("Ping");
  // Destroys the centre while its delivery is still queued; the drain then runs that entry without
  // reaching the handler.
  local.reset();
  RunLoop::main().drain();
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace platform
