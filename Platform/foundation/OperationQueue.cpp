/*
 * Runs operations one after another on a worker thread that takes them from the front of a deque.
 * The queue object and the worker share a State, whose mutex guards the deque, the running
 * operation and the stop flag; each operation guards its own flags with its own mutex.
 * operationCount() takes the queue's mutex and then an operation's, so the two must not be taken
 * the other way round. Blocks run with neither held and may therefore add or cancel operations.
 */
#include "Platform/foundation/OperationQueue.h"

#include <deque>
#include <thread>

namespace platform {

std::shared_ptr<BlockOperation> BlockOperation::create(Block block) {
  std::shared_ptr<BlockOperation> operation(new BlockOperation());
  MutexLock lock(operation->mutex_);
  if (block) operation->blocks_.push_back(std::move(block));
  return operation;
}

void BlockOperation::addExecutionBlock(Block block) {
  MutexLock lock(mutex_);
  if (!executing_ && !finishedFlag_ && block) blocks_.push_back(std::move(block));
}

void BlockOperation::cancel() {
  // Declared outside the locked scope, so the blocks are destroyed after the mutex is released;
  // destroying what they captured may run code that calls back into this operation.
  std::vector<Block> dropped;
  {
    MutexLock lock(mutex_);
    cancelled_ = true;
    if (executing_ || finishedFlag_) return;
    // Not started: it never will, so it is finished now.
    finishedFlag_ = true;
    dropped.swap(blocks_);
  }
  finished_.notify_all();
}

bool BlockOperation::isCancelled() const {
  MutexLock lock(mutex_);
  return cancelled_;
}

bool BlockOperation::isExecuting() const {
  MutexLock lock(mutex_);
  return executing_;
}

bool BlockOperation::isFinished() const {
  MutexLock lock(mutex_);
  return finishedFlag_;
}

void BlockOperation::waitUntilFinished() const {
  MutexLock lock(mutex_);
  while (!finishedFlag_) lock.wait(finished_);
}

void BlockOperation::start() {
  std::vector<Block> blocks;
  {
    MutexLock lock(mutex_);
    if (finishedFlag_) return;  // cancelled while waiting
    executing_ = true;
    blocks.swap(blocks_);
  }
  for (auto& block : blocks) block();
  // Captured objects go before the operation counts as finished, so a waiter does not wake while
  // they are still held here.
  blocks.clear();
  {
    MutexLock lock(mutex_);
    executing_ = false;
    finishedFlag_ = true;
  }
  finished_.notify_all();
}

struct OperationQueue::State {
  std::string name;
  mutable Mutex mutex;
  std::condition_variable wake;
  mutable std::condition_variable idle;
  std::deque<std::shared_ptr<BlockOperation>> waiting GUARDED_BY(mutex);
  std::shared_ptr<BlockOperation> running GUARDED_BY(mutex);
  bool stopping GUARDED_BY(mutex) = false;
  std::thread worker;

  void work() {
    MutexLock lock(mutex);
    for (;;) {
      while (!stopping && waiting.empty()) lock.wait(wake);
      // Stopping alone does not end the loop: what still waits is taken first, and cancelled
      // operations return from start() at once.
      if (waiting.empty()) return;
      std::shared_ptr<BlockOperation> operation = std::move(waiting.front());
      waiting.pop_front();
      // Set under the same lock as the pop, so that counting, cancelling and waiting never miss an
      // operation between the two.
      running = operation;
      lock.unlock();
      operation->start();
      lock.lock();
      running.reset();
      if (waiting.empty()) idle.notify_all();
    }
  }
};

OperationQueue::OperationQueue(std::string name) : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
  // The worker shares the state, so it may outlive the queue object (see the destructor).
  state_->worker = std::thread([state = state_] { state->work(); });
}

OperationQueue::~OperationQueue() {
  // Must precede the stop flag's effect: the worker empties the deque before it ends, so an
  // operation left uncancelled would still run.
  cancelAllOperations();
  {
    MutexLock lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  if (state_->worker.get_id() == std::this_thread::get_id()) {
    // Destroyed by one of its own operations: the worker ends on its own after it.
    state_->worker.detach();
  } else {
    state_->worker.join();
  }
}

void OperationQueue::addOperation(std::shared_ptr<BlockOperation> operation) {
  if (!operation) return;
  {
    MutexLock lock(state_->mutex);
    state_->waiting.push_back(std::move(operation));
  }
  state_->wake.notify_one();
}

std::shared_ptr<BlockOperation> OperationQueue::addOperationWithBlock(BlockOperation::Block block) {
  auto operation = BlockOperation::create(std::move(block));
  addOperation(operation);
  return operation;
}

void OperationQueue::cancelAllOperations() {
  std::vector<std::shared_ptr<BlockOperation>> all;
  {
    MutexLock lock(state_->mutex);
    all.assign(state_->waiting.begin(), state_->waiting.end());
    if (state_->running) all.push_back(state_->running);
  }
  // Cancelled with the queue's mutex released. An operation that started since the copy was made
  // is only flagged and runs on.
  for (auto& operation : all) operation->cancel();
}

size_t OperationQueue::operationCount() const {
  MutexLock lock(state_->mutex);
  size_t count = state_->running ? 1 : 0;
  // Cancelled operations stay in the deque until the worker pops them, so finished ones are
  // skipped: one running and three waiting, one of those cancelled, count as 3.
  for (auto& operation : state_->waiting)
    if (!operation->isFinished()) ++count;
  return count;
}

void OperationQueue::waitUntilAllOperationsAreFinished() const {
  // A block of this queue must not call this: its own operation is still the running one, so the
  // wait would not end.
  MutexLock lock(state_->mutex);
  while (!state_->waiting.empty() || state_->running) lock.wait(state_->idle);
}

// Needs no lock, as the name is set before the worker starts and not changed afterwards.
const std::string& OperationQueue::name() const { return state_->name; }

}  // namespace platform
