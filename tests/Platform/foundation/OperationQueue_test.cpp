/*
 * Checks that an OperationQueue runs its operations one at a time in order, and what cancellation
 * means before, during and after a block runs. Most cancellation tests park the queue's thread
 * inside a Gate, so that operations added later are certain to be still queued when they are
 * cancelled. The gate is opened only afterwards, and the test then waits before it reads the
 * results.
 */
#include "Platform/foundation/OperationQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Holds the queue's thread inside an operation until released.
class Gate {
 public:
  // Announces the arrival before sleeping. Both directions share one condition variable, so each
  // side waits on its own flag and ignores wakeups meant for the other.
  void wait() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }
  void waitUntilEntered() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return entered_; });
  }
  // The flag stays set, so a gate opens once and for good: a wait that comes after it returns
  // without blocking.
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false, open_ = false;
};

TEST(OperationQueue, OperationsRunSeriallyInOrder) {
  OperationQueue queue;
  EXPECT_EQ(queue.maxConcurrentOperationCount(), 1);
  std::vector<int> order;
  std::atomic<int> concurrent{0}, maxConcurrent{0};
  for (int i = 0; i < 50; ++i)
    queue.addOperationWithBlock([&, i] {
      int now = ++concurrent;
      maxConcurrent = std::max(maxConcurrent.load(), now);
      order.push_back(i);
      --concurrent;
    });
  // The vector has no lock, so it may be read only once the operations have finished.
  queue.waitUntilAllOperationsAreFinished();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(maxConcurrent.load(), 1);
  EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, CancelledOperationDoesNotRunAndIsFinished) {
  OperationQueue queue;
  Gate gate;
  // Occupies the queue, which runs one operation at a time, so the next two cannot start before
  // the cancel.
  queue.addOperationWithBlock([&] { gate.wait(); });
  gate.waitUntilEntered();
  std::atomic<bool> cancelledRan{false}, nextRan{false};
  auto cancelled = queue.addOperationWithBlock([&] { cancelledRan = true; });
  auto next = queue.addOperationWithBlock([&] { nextRan = true; });
  cancelled->cancel();
  EXPECT_TRUE(cancelled->isCancelled());
  EXPECT_TRUE(cancelled->isFinished()) << "a cancelled operation that never started is finished at once";
  cancelled->waitUntilFinished();  // returns although the queue is still busy
  gate.open();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_FALSE(cancelledRan.load());
  EXPECT_TRUE(nextRan.load());
  EXPECT_TRUE(next->isFinished());
  EXPECT_FALSE(next->isCancelled());
}

TEST(OperationQueue, CancelAllStopsQueuedWorkAndFlagsTheRunningOperation) {
  OperationQueue queue;
  Gate gate;
  std::atomic<bool> sawCancel{false};
  // Created empty because the block needs a pointer to the operation that will hold it.
  std::shared_ptr<BlockOperation> running = BlockOperation::create();
  // A shared pointer captured in the operation's own block would be a cycle and keep the operation
  // alive for good.
  std::weak_ptr<BlockOperation> weak = running;
  running->addExecutionBlock([&, weak] {
    gate.wait();
    if (auto self = weak.lock()) sawCancel = self->isCancelled();
  });
  queue.addOperation(running);
  gate.waitUntilEntered();
  std::atomic<int> queuedRan{0};
  std::vector<std::shared_ptr<BlockOperation>> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(queue.addOperationWithBlock([&] { ++queuedRan; }));
  // The running operation counts too: one inside the gate plus five queued.
  EXPECT_EQ(queue.operationCount(), 6u);
  EXPECT_TRUE(running->isExecuting());
  // Has to come before the gate opens, otherwise the running block could read its flag too early
  // and queued blocks could start.
  queue.cancelAllOperations();
  gate.open();
  running->waitUntilFinished();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(sawCancel.load()) << "the running block sees its own cancellation";
  EXPECT_EQ(queuedRan.load(), 0);
  for (auto& op : queued) EXPECT_TRUE(op->isFinished());
  // The queue still serves operations added afterwards.
  std::atomic<bool> after{false};
  queue.addOperationWithBlock([&] { after = true; })->waitUntilFinished();
  EXPECT_TRUE(after.load());
}

TEST(OperationQueue, OperationCancelledBeforeAddingNeverRuns) {
  OperationQueue queue;
  std::atomic<bool> ran{false};
  auto op = BlockOperation::create([&] { ran = true; });
  op->cancel();
  // An operation that is already cancelled can still be added. It ends up finished without running
  // its block, so waiting on the queue does not hang.
  queue.addOperation(op);
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_FALSE(ran.load());
  EXPECT_TRUE(op->isFinished());
}

TEST(OperationQueue, DestroyingTheQueueCancelsWhatHasNotStarted) {
  // The two blocks add 1 and 100, so a final 1 shows that only the first ran, and 101 would show
  // that the pending one did as well.
  std::atomic<int> ran{0};
  std::shared_ptr<BlockOperation> pending;
  Gate gate;
  // Declared outside the scope because the queue's destructor waits for the gate, which this
  // thread opens. Joining can happen only after that.
  std::thread opener;
  {
    OperationQueue queue;
    queue.addOperationWithBlock([&] {
      gate.wait();
      ++ran;
    });
    gate.waitUntilEntered();
    pending = queue.addOperationWithBlock([&] { ran += 100; });
    // The destructor cancels `pending`, then waits for the running operation.
    opener = std::thread([&] {
      while (!pending->isCancelled()) std::this_thread::yield();
      // Opening earlier would free the queue to start the pending operation before the destructor
      // cancels it.
      gate.open();
    });
  }
  opener.join();
  EXPECT_EQ(ran.load(), 1);
  EXPECT_TRUE(pending->isFinished());
}

}  // namespace
}  // namespace platform
