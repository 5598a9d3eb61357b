/*
 * Pins down what callers may rely on from serial, global and main queues: order, mutual exclusion,
 * delayed blocks and what happens when a queue is released. Blocks capture the tests' locals by
 * reference, so a test has to wait for its blocks, or for the queue's destruction, before it reads
 * results or returns. The main run loop is shared by the process, so the tests that use it reset
 * it first.
 */
#include "Platform/foundation/DispatchQueue.h"

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"

namespace platform {
namespace {

TEST(DispatchQueue, SerialQueueRunsBlocksInOrderOneAtATimeOffTheMainThread) {
  auto queue = DispatchQueue::makeSerial("test.serial");
  std::vector<int> order;  // touched only by the queue's blocks, one at a time
  std::atomic<int> concurrent{0}, maxConcurrent{0};
  std::atomic<bool> onMain{false};
  for (int i = 0; i < 100; ++i)
    queue->async([&, i] {
      // The count goes up on entry and down on exit, so a peak of 1 shows that no two blocks
      // overlapped.
      int now = ++concurrent;
      maxConcurrent = std::max(maxConcurrent.load(), now);
      if (isMainThread()) onMain = true;
      order.push_back(i);
      --concurrent;
    });
  queue->waitUntilIdle();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(maxConcurrent.load(), 1);
  EXPECT_FALSE(onMain.load());
}

TEST(DispatchQueue, GlobalQueuesRunEveryBlockAndWaitUntilIdle) {
  for (auto qos : {QualityOfService::Background, QualityOfService::Default}) {
    auto& queue = DispatchQueue::global(qos);
    std::atomic<int> ran{0};
    for (int i = 0; i < 200; ++i) queue.async([&] { ++ran; });
    queue.waitUntilIdle();
    EXPECT_EQ(ran.load(), 200);
  }
  // Equal addresses show that the global queue of one quality of service is a single shared
  // object.
  EXPECT_EQ(&DispatchQueue::global(QualityOfService::Background), &DispatchQueue::global(QualityOfService::Background));
}

TEST(DispatchQueue, SyncReturnsAfterTheBlockRan) {
  auto queue = DispatchQueue::makeSerial("test.sync");
  int value = 0;
  queue->async([&] { value = 1; });
  // 0 becomes 1 and then 11, which needs the earlier async block to run first.
  queue->sync([&] { value += 10; });
  EXPECT_EQ(value, 11);
}

TEST(DispatchQueue, BackgroundWorkReportsBackOnTheMainQueue) {
  RunLoop::main().reset();
  auto queue = DispatchQueue::makeSerial("test.report");
  std::vector<int> results;  // main thread only
  for (int i = 0; i < 50; ++i) queue->async([&, i] { DispatchQueue::main().async([&, i] { results.push_back(i); }); });
  // The serial queue is waited for first because its blocks fill the main queue. In the other
  // order the main queue could be idle before the results are posted.
  queue->waitUntilIdle();
  DispatchQueue::main().waitUntilIdle();
  ASSERT_EQ(results.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(results[i], i);
}

TEST(DispatchQueue, AsyncAfterOnASerialQueueWaitsForVirtualTime) {
  RunLoop::main().reset();
  auto clock = std::make_shared<VirtualClock>();
  ScopedClock scoped(clock);
  auto queue = DispatchQueue::makeSerial("test.after");
  std::atomic<bool> ran{false};
  queue->asyncAfter(2.0, [&] { ran = true; });
  // 1.9 virtual seconds fall short of the 2.0 delay, and 0.2 more pass it. Waiting for the queue
  // after each step lets a block already handed over finish before the flag is read.
  RunLoop::main().runFor(1.9);
  queue->waitUntilIdle();
  EXPECT_FALSE(ran.load());
  RunLoop::main().runFor(0.2);
  queue->waitUntilIdle();
  EXPECT_TRUE(ran.load());
}

TEST(DispatchQueue, DroppingTheLastReferenceFinishesQueuedBlocks) {
  std::atomic<int> ran{0};
  {
    auto queue = DispatchQueue::makeSerial("test.drop");
    for (int i = 0; i < 20; ++i) queue->async([&] { ++ran; });
  }
  // Nothing waits explicitly: leaving the scope is what has to run the remaining blocks.
  EXPECT_EQ(ran.load(), 20);
}

TEST(DispatchQueue, ABlockMayDropTheLastReferenceToItsOwnQueue) {
  auto queue = DispatchQueue::makeSerial("test.self");
  std::atomic<bool> released{false}, done{false};
  // The block owns a second reference and spins until the outer one is gone, which makes its own
  // reset the final release.
  queue->async([q = queue, &released, &done]() mutable {
    while (!released) std::this_thread::yield();
    q.reset();  // the last reference: the queue is destroyed on its own thread
    done = true;
  });
  queue.reset();
  released = true;
  // The queue can no longer be waited on, so the flag is polled for about five seconds at least
  // before giving up.
  for (int i = 0; i < 5000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(done.load());
}

}  // namespace
}  // namespace platform
