/*
 * Drives the main run loop on a virtual clock, so that long waits are tested at exact times, and
 * checks the order and time at which blocks and timers run. The fixture installs the clock and
 * resets the shared main loop before and after each of its tests, so work left by one cannot run
 * in the next. Tests queue blocks, many of them built by record(), then advance the loop with
 * drain, runFor, runUntilDate or runUntil and compare the collected labels. The last test uses no
 * fixture and waits in real time.
 */
#include "Platform/foundation/RunLoop.h"

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"

namespace platform {
namespace {

class RunLoopTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(); }
  void TearDown() override { RunLoop::main().reset(); }

  // Reads the clock at the moment of the call, so once the loop has run it is later than origin.
  // After a run of 2.5 seconds, start() + 10.0 lies 12.5 seconds past origin.
  double start() const { return clock->uptime(); }
  // Records a label with the virtual time (relative to the start) at which it ran.
  std::function<void()> record(std::string label) {
    // The label is copied because the block runs after this call has returned; events and clock
    // are reached through the fixture, which must still exist then.
    return [this, label] {
      // Rounding matters: a difference stored as 49.9999 ms would be cut to 49 by the int
      // conversion alone.
      events.push_back(label + "@" + std::to_string(int(std::lround((clock->uptime() - origin) * 1000))));
    };
  }

  // Must stay declared before scoped and origin, since members are initialised in declaration
  // order and both of those use it.
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  ScopedClock scoped{clock};
  double origin = clock->uptime();
  std::vector<std::string> events;
};

TEST_F(RunLoopTest, AsyncBlocksRunFirstInFirstOutOnDrain) {
  auto& loop = RunLoop::main();
  loop.async(record("a"));
  loop.async([&] {
    events.push_back("b");
    loop.async(record("d"));  // posted while draining: still due now, runs in this drain
  });
  loop.async(record("c"));
  EXPECT_TRUE(events.empty()) << "nothing runs before the loop does";
  // Three blocks were posted up front and "b" adds a fourth, which queues behind "c".
  EXPECT_EQ(loop.drain(), 4u);
  EXPECT_EQ(events, (std::vector<std::string>{"a@0", "b", "c@0", "d@0"}));
}

TEST_F(RunLoopTest, TimersAndDelayedBlocksFireByDateThenCreationOrderAtTheirVirtualTimes) {
  auto& loop = RunLoop::main();
  loop.asyncAfter(0.3, record("late"));
  auto t1 = Timer::scheduledTimer(0.1, false, [&](Timer&) { record("timer1")(); });
  loop.asyncAfter(0.1, record("delayed-same-time"));
  auto t2 = Timer::scheduledTimer(0.05, false, [&](Timer&) { record("timer2")(); });
  loop.async(record("now"));

  EXPECT_EQ(loop.drain(), 1u);  // only the async block is due
  loop.runUntilDate(start() + 1.0);
  // timer1 and the delayed block share the date 0.1, so the one created first goes first, although
  // "late" was queued before both.
  EXPECT_EQ(events,
            (std::vector<std::string>{"now@0", "timer2@50", "timer1@100", "delayed-same-time@100", "late@300"}));
  EXPECT_DOUBLE_EQ(clock->uptime(), origin + 1.0) << "running to a deadline ends at the deadline";
  EXPECT_FALSE(t1->isValid()) << "a one-shot timer is invalid once fired";
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidated) {
  int fired = 0;
  auto timer = Timer::scheduledTimer(10.0, true, [&](Timer& t) {
    record("tick")();
    // The deadline leaves room for ten ticks, so stopping at three shows that a timer can be ended
    // from inside its own block.
    if (++fired == 3) t.invalidate();
  });
  RunLoop::main().runUntilDate(start() + 100.0);
  EXPECT_EQ(events, (std::vector<std::string>{"tick@10000", "tick@20000", "tick@30000"}));
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, InvalidatedTimerNeverFiresAndLaterRunsSkipIt) {
  auto timer = Timer::scheduledTimer(1.0, true, [&](Timer&) { record("tick")(); });
  RunLoop::main().runUntilDate(start() + 2.5);
  timer->invalidate();
  RunLoop::main().runUntilDate(start() + 10.0);
  EXPECT_EQ(events, (std::vector<std::string>{"tick@1000", "tick@2000"}));
  EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
}

TEST_F(RunLoopTest, TimerRescheduledFromItsOwnBlockKeepsOrder) {
  // An invalidate-then-reschedule pattern, as a flush timer restarted on foregrounding.
  std::shared_ptr<Timer> current;
  current = Timer::scheduledTimer(5.0, true, [&](Timer&) { record("first")(); });
  RunLoop::main().runFor(2.0);
  current->invalidate();
  current = Timer::scheduledTimer(5.0, true, [&](Timer&) { record("second")(); });
  // The clock stands at 2 s here, so the second timer is due at 7 and 12, and its next tick at 17
  // lies past the end of the run at 14.5. The first timer was cancelled before its date of 5.
  RunLoop::main().runUntilDate(start() + 12.5);
  EXPECT_EQ(events, (std::vector<std::string>{"second@7000", "second@12000"}));
}

TEST_F(RunLoopTest, RunUntilStopsWhenTheConditionHoldsWithoutPassingTheDeadline) {
  bool done = false;
  RunLoop::main().asyncAfter(0.2, [&] { done = true; });
  RunLoop::main().asyncAfter(5.0, record("never"));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 1.0));
  // The clock stays at the moment the condition became true instead of moving on to the 1.0 limit.
  EXPECT_DOUBLE_EQ(clock->uptime(), origin + 0.2);
  EXPECT_TRUE(events.empty());
}

TEST_F(RunLoopTest, RunUntilReturnsFalseAtTheDeadline) {
  RunLoop::main().asyncAfter(5.0, record("after-deadline"));
  EXPECT_FALSE(RunLoop::main().runUntil([] { return false; }, 1.0, 0.05));
  EXPECT_DOUBLE_EQ(clock->uptime(), origin + 1.0);
  EXPECT_TRUE(events.empty());
}

TEST_F(RunLoopTest, BlocksPostedFromManyThreadsAllRunOnTheMainThread) {
  constexpr int threads = 4, perThread = 250;
  // Atomic because a block run on the wrong thread would count here from that thread; ran can be a
  // plain int as long as blocks stay on the main thread.
  std::atomic<int> ranOffMain{0};
  int ran = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < threads; ++t)
    posters.emplace_back([&] {
      for (int i = 0; i < perThread; ++i)
        RunLoop::main().async([&] {
          if (!isMainThread()) ++ranOffMain;
          ++ran;
        });
    });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return ran == threads * perThread; }, 10.0));
  // A std::thread destroyed while still joinable ends the program, and the posted blocks refer to
  // locals of this test.
  for (auto& poster : posters) poster.join();
  RunLoop::main().drain();
  EXPECT_EQ(ran, threads * perThread);
  EXPECT_EQ(ranOffMain.load(), 0);
}

TEST(RunLoopRealClock, DelayedBlockWaitsForRealTime) {
  RunLoop::main().reset();
  RealClock real;
  const double before = real.uptime();
  bool done = false;
  RunLoop::main().asyncAfter(0.05, [&] { done = true; });
  // The delay has not passed yet, so nothing is due and drain returns without waiting for it.
  EXPECT_EQ(RunLoop::main().drain(), 0u);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 5.0));
  EXPECT_GE(real.uptime() - before, 0.05);
}

}  // namespace
}  // namespace platform
