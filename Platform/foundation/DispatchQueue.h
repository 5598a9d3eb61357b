#pragma once
// Dispatch queues: the main queue (the main run loop, see RunLoop.h), serial queues that run
// their blocks one at a time in order on a thread of their own, and the global queues of each
// priority, which run blocks concurrently on a few threads. Every method may be called from
// any thread. Tests call waitUntilIdle() to know that a queue has finished what it was given.
#include <functional>
#include <memory>
#include <string>

namespace platform {

enum class QualityOfService { Background, Default };

class DispatchQueue {
 public:
  using Block = std::function<void()>;
  virtual ~DispatchQueue() = default;

  // The main thread's queue. Its blocks run when the main run loop is run or drained.
  static DispatchQueue& main();
  // The process-wide concurrent queue of a priority.
  static DispatchQueue& global(QualityOfService qos = QualityOfService::Default);
  // A new serial queue. Dropping the last reference lets queued blocks finish first.
  static std::shared_ptr<DispatchQueue> makeSerial(std::string label);

  virtual void async(Block block) = 0;
  // Runs `block` after `delaySeconds` of uptime (see Clock.h).
  virtual void asyncAfter(double delaySeconds, Block block) = 0;
  // Runs `block` on the queue and waits for it. Calling it from a block of the same serial
  // queue would wait forever; on the main queue from the main thread it runs in place.
  virtual void sync(Block block) = 0;
  // Waits until no block is queued or running. On the main queue this drains the run loop
  // (main thread only).
  virtual void waitUntilIdle() = 0;

  virtual const std::string& label() const = 0;
};

}  // namespace platform
