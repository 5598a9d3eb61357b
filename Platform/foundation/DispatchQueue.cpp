#include "Platform/foundation/DispatchQueue.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/foundation/RunLoop.h"

namespace platform {

namespace {

class MainQueue final : public DispatchQueue {
 public:
  void async(Block block) override { RunLoop::main().async(std::move(block)); }
  void asyncAfter(double delaySeconds, Block block) override {
    RunLoop::main().asyncAfter(delaySeconds, std::move(block));
  }
  void sync(Block block) override {
    if (isMainThread()) {
      block();
      return;
    }
    std::promise<void> done;
    auto future = done.get_future();
    async([&] {
      block();
      done.set_value();
    });
    future.wait();
  }
  void waitUntilIdle() override { RunLoop::main().drain(); }
  const std::string& label() const override { return label_; }

 private:
  std::string label_ = "com.orvala.main-thread";
};

// A queue served by a fixed number of threads: one makes a serial queue. The workers share the
// queue's state, so a worker outlives the queue object safely when a block drops the last
// reference to its own queue.
class ThreadQueue final : public DispatchQueue, public std::enable_shared_from_this<ThreadQueue> {
 public:
  ThreadQueue(std::string label, int threads) : label_(std::move(label)), state_(std::make_shared<State>()) {
    for (int i = 0; i < threads; ++i) workers_.emplace_back([state = state_] { work(*state); });
  }

  ~ThreadQueue() override {
    {
      std::lock_guard lock(state_->mutex);
      state_->stopping = true;
    }
    state_->wake.notify_all();
    for (auto& worker : workers_) {
      if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
      else
        worker.join();
    }
  }

  void async(Block block) override {
    {
      std::lock_guard lock(state_->mutex);
      state_->blocks.push_back(std::move(block));
    }
    state_->wake.notify_one();
  }

  void asyncAfter(double delaySeconds, Block block) override {
    // The main run loop keeps the time and hands the block over when it is due. Global
    // queues are not owned by a shared_ptr and live forever.
    std::weak_ptr<ThreadQueue> weak = weak_from_this();
    ThreadQueue* forever = weak.expired() ? this : nullptr;
    RunLoop::main().asyncAfter(delaySeconds, [weak, forever, block = std::move(block)]() mutable {
      if (forever) {
        forever->async(std::move(block));
      } else if (auto queue = weak.lock()) {
        queue->async(std::move(block));
      }
    });
  }

  void sync(Block block) override {
    std::promise<void> done;
    auto future = done.get_future();
    async([&] {
      block();
      done.set_value();
    });
    future.wait();
  }

  void waitUntilIdle() override {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->blocks.empty() && state_->running == 0; });
  }

  const std::string& label() const override { return label_; }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Block> blocks;
    int running = 0;
    bool stopping = false;
  };

  static void work(State& state) {
    std::unique_lock lock(state.mutex);
    for (;;) {
      state.wake.wait(lock, [&] { return state.stopping || !state.blocks.empty(); });
      if (state.blocks.empty()) return;  // stopping, and everything queued has run
      Block block = std::move(state.blocks.front());
      state.blocks.pop_front();
      ++state.running;
      lock.unlock();
      block();
      block = nullptr;  // release the captures before reporting idle
      lock.lock();
      --state.running;
      if (state.blocks.empty() && state.running == 0) state.idle.notify_all();
    }
  }

  std::string label_;
  std::shared_ptr<State> state_;
  std::vector<std::thread> workers_;
};

constexpr int kGlobalQueueThreads = 4;

}  // namespace

DispatchQueue& DispatchQueue::main() {
  static MainQueue* queue = new MainQueue();
  return *queue;
}

DispatchQueue& DispatchQueue::global(QualityOfService qos) {
  // Never destroyed: their threads may still be running blocks while the process exits.
  static ThreadQueue* background = new ThreadQueue("com.orvala.global.background", kGlobalQueueThreads);
  static ThreadQueue* standard = new ThreadQueue("com.orvala.global.default", kGlobalQueueThreads);
  return qos == QualityOfService::Background ? *background : *standard;
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
  return std::make_shared<ThreadQueue>(std::move(label), 1);
}

}  // namespace platform
