#pragma once
// A serial operation queue: block operations run one at a time, in the order added, on the
// queue's own thread. An operation cancelled before it starts never runs and counts as finished
// at once; one cancelled while running keeps running, and its blocks are expected to check
// isCancelled() themselves. All methods are thread-safe.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/foundation/Mutex.h"

namespace platform {

class BlockOperation {
 public:
  using Block = std::function<void()>;

  // An operation with no blocks yet (add them before adding it to a queue), or with one.
  static std::shared_ptr<BlockOperation> create(Block block = nullptr);

  // Ignored once the operation has started.
  void addExecutionBlock(Block block);
  void cancel();
  bool isCancelled() const;
  bool isExecuting() const;
  bool isFinished() const;
  // Blocks until the operation has finished (or, cancelled before starting, at once).
  // Waiting on an operation that was never added to a queue waits forever.
  void waitUntilFinished() const;

 private:
  friend class OperationQueue;
  BlockOperation() = default;
  // Runs the blocks unless cancelled; marks the operation finished.
  void start();

  mutable platform::Mutex mutex_;
  mutable std::condition_variable finished_;
  std::vector<Block> blocks_ GUARDED_BY(mutex_);
  bool cancelled_ GUARDED_BY(mutex_) = false;
  bool executing_ GUARDED_BY(mutex_) = false;
  bool finishedFlag_ GUARDED_BY(mutex_) = false;
};

class OperationQueue {
 public:
  explicit OperationQueue(std::string name = "com.orvala.operation-queue");
  // Cancels what has not started and waits for the running operation.
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  void addOperation(std::shared_ptr<BlockOperation> operation);
  std::shared_ptr<BlockOperation> addOperationWithBlock(BlockOperation::Block block);
  // Cancels every operation queued or running.
  void cancelAllOperations();
  // Operations added and not yet finished.
  size_t operationCount() const;
  void waitUntilAllOperationsAreFinished() const;
  // This queue is serial: at most one operation runs at a time.
  int maxConcurrentOperationCount() const { return 1; }
  const std::string& name() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
