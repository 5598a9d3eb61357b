#include "Platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/foundation/Clock.h"

namespace platform {

namespace {

// Initialised during static initialisation, which runs on the main thread before main().
const std::thread::id kMainThreadId = std::this_thread::get_id();

// A repeating timer needs a positive period, or it would fire forever within one instant.
constexpr double kMinimumRepeatInterval = 0.0001;

VirtualClock* virtualClock(const std::shared_ptr<Clock>& clock) {
  return clock->isVirtual() ? dynamic_cast<VirtualClock*>(clock.get()) : nullptr;
}

}  // namespace

bool isMainThread() { return std::this_thread::get_id() == kMainThreadId; }

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(repeats ? std::max(interval, kMinimumRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      block_(std::move(block)) {}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
  return RunLoop::main().scheduleTimer(interval, repeats, std::move(block));
}

void Timer::invalidate() { valid_.store(false); }

RunLoop& RunLoop::main() {
  static RunLoop* loop = new RunLoop();  // never destroyed: blocks may be posted during exit
  return *loop;
}

double RunLoop::nowUptime() { return currentClock()->uptime(); }

void RunLoop::schedule(double due, Block block, std::shared_ptr<Timer> timer) {
  {
    std::lock_guard lock(mutex_);
    items_.push(Item{due, nextSequence_++, std::move(block), std::move(timer)});
    ++postCount_;
  }
  posted_.notify_all();
}

void RunLoop::async(Block block) { schedule(nowUptime(), std::move(block), nullptr); }

void RunLoop::asyncAfter(double delaySeconds, Block block) {
  schedule(nowUptime() + std::max(delaySeconds, 0.0), std::move(block), nullptr);
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(double interval, bool repeats, Timer::Block block) {
  std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
  double due = nowUptime() + timer->interval();
  timer->fireDate_.store(due);
  schedule(due, nullptr, timer);
  return timer;
}

bool RunLoop::nextDue(double& due) const {
  std::lock_guard lock(mutex_);
  if (items_.empty()) return false;
  due = items_.top().due;
  return true;
}

bool RunLoop::runOneDue(double now) {
  Item item;
  {
    std::lock_guard lock(mutex_);
    if (items_.empty() || items_.top().due > now) return false;
    item = items_.top();
    items_.pop();
  }
  if (!item.timer) {
    if (item.block) item.block();
    return true;
  }
  Timer& timer = *item.timer;
  if (!timer.isValid()) return true;
  if (timer.repeats()) {
    // Reschedule before firing, so the block can still invalidate it.
    double next = item.due + timer.interval();
    if (next <= now) next += std::ceil((now - next) / timer.interval() + 1e-9) * timer.interval();
    timer.fireDate_.store(next);
    schedule(next, nullptr, item.timer);
  }
  if (timer.block_) timer.block_(timer);
  if (!timer.repeats()) timer.invalidate();
  return true;
}

size_t RunLoop::drain() {
  size_t count = 0;
  while (runOneDue(nowUptime())) ++count;
  return count;
}

uint64_t RunLoop::postCount() const {
  std::lock_guard lock(mutex_);
  return postCount_;
}

void RunLoop::runUntilDate(double deadline) {
  for (;;) {
    // Taken before draining, so a post made from now on ends the wait below at once.
    const uint64_t seen = postCount();
    drain();
    auto clock = currentClock();
    double now = clock->uptime();
    if (now >= deadline) return;
    double due = 0;
    bool hasNext = nextDue(due) && due <= deadline;
    double target = hasNext ? due : deadline;
    if (VirtualClock* virt = virtualClock(clock)) {
      virt->advanceTo(target);
      if (!hasNext) {
        drain();
        return;
      }
      continue;
    }
    std::unique_lock lock(mutex_);
    posted_.wait_for(lock, std::chrono::duration<double>(target - now), [&] { return postCount_ != seen; });
  }
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double timeoutSeconds, double realWaitSeconds) {
  const double deadline = nowUptime() + std::max(timeoutSeconds, 0.0);
  auto realLimit = std::chrono::steady_clock::now() + std::chrono::duration<double>(realWaitSeconds);
  for (;;) {
    if (condition()) return true;
    const uint64_t seen = postCount();  // see runUntilDate
    auto clock = currentClock();
    double now = clock->uptime();
    if (runOneDue(now)) continue;
    if (now >= deadline) return condition();
    double due = 0;
    bool hasNext = nextDue(due) && due <= deadline;
    VirtualClock* virt = virtualClock(clock);
    if (virt && hasNext) {
      virt->advanceTo(due);
      continue;
    }
    // Nothing due before the deadline: wait for a post from another thread (or, on the
    // real clock, for the next due time).
    std::unique_lock lock(mutex_);
    bool gotPost;
    if (virt) {
      gotPost = posted_.wait_until(lock, realLimit, [&] { return postCount_ != seen; });
      lock.unlock();
      if (!gotPost) {
        virt->advanceTo(deadline);
        drain();
        return condition();
      }
    } else {
      double target = hasNext ? due : deadline;
      // Wake regularly: the condition may be changed by other threads without a post.
      double wait = std::min(target - now, 0.01);
      posted_.wait_for(lock, std::chrono::duration<double>(wait), [&] { return postCount_ != seen; });
    }
  }
}

size_t RunLoop::pendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void RunLoop::reset() {
  std::vector<Item> dropped;
  {
    std::lock_guard lock(mutex_);
    while (!items_.empty()) {
      dropped.push_back(items_.top());
      items_.pop();
    }
  }
  for (auto& item : dropped)
    if (item.timer) item.timer->invalidate();
  // `dropped` releases the blocks outside the lock.
}

}  // namespace platform
