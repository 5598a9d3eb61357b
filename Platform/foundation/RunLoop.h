#pragma once
// The main thread's run loop and its queue. Async blocks, delayed blocks and timers all wait in
// one schedule ordered by due time (run-loop uptime, see Clock.h) and then by the order in which
// they were scheduled: async blocks are due at once and so run first-in first-out; timers fire by
// fire date, ties in creation order. Blocks may be posted from any thread; running the loop
// (drain/run*) is for the main thread only.
//
// Due times are read from the current clock (Clock.h) when an item is scheduled: replace the
// clock only while nothing is scheduled (tests call reset() around a clock change).
//
// With a VirtualClock installed, the loop never sleeps for a timer: runUntilDate() and runUntil()
// advance virtual time to each due time in turn, so a test sees every firing at its exact time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "Platform/foundation/Mutex.h"

namespace platform {

// True on the process's main thread (the thread that started the program).
bool isMainThread();

class RunLoop;

// A one-shot or repeating timer on the main run loop. Invalidate it to stop it; the run loop
// drops invalid timers. A repeating timer's next fire date is its previous one plus the
// interval (fire dates that were missed while the loop was busy are skipped, not replayed).
class Timer {
 public:
  using Block = std::function<void(Timer&)>;

  // Schedules on the main run loop; the first firing is `interval` seconds from now.
  static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

  void invalidate();
  bool isValid() const { return valid_.load(); }
  bool repeats() const { return repeats_; }
  double interval() const { return interval_; }
  // Uptime of the next firing (meaningless once invalid).
  double fireDate() const { return fireDate_.load(); }

 private:
  friend class RunLoop;
  Timer(double interval, bool repeats, Block block);

  const double interval_;
  const bool repeats_;
  Block block_;
  std::atomic<bool> valid_{true};
  std::atomic<double> fireDate_{0};
};

class RunLoop {
 public:
  using Block = std::function<void()>;

  // The main thread's run loop.
  static RunLoop& main();

  // Thread-safe. Runs `block` on the next turn of the loop, after every block already posted.
  void async(Block block);
  // Thread-safe. Runs `block` once `delaySeconds` of uptime have passed.
  void asyncAfter(double delaySeconds, Block block);
  // Thread-safe. Schedules a timer (see Timer::scheduledTimer).
  std::shared_ptr<Timer> scheduleTimer(double interval, bool repeats, Timer::Block block);

  // Runs everything that is due now, including what those blocks schedule for now.
  // Returns the number of blocks and timer firings run.
  size_t drain();
  // Runs the loop until uptime `deadline`: every item due by then runs at its due time
  // (virtual clock: time jumps to each due time; real clock: the thread sleeps).
  void runUntilDate(double deadline);
  // Runs for `seconds` of uptime from now.
  void runFor(double seconds) { runUntilDate(nowUptime() + seconds); }
  // Runs the loop until `condition` holds (checked before and after each item) or until
  // `timeoutSeconds` of uptime pass; returns whether the condition held. With a virtual clock
  // and nothing scheduled, it waits up to `realWaitSeconds` of real time for blocks posted
  // by other threads before letting virtual time reach the deadline.
  bool runUntil(const std::function<bool()>& condition, double timeoutSeconds, double realWaitSeconds = 10.0);

  // Number of scheduled items (valid timers included).
  size_t pendingCount() const;
  // Drops every scheduled item and invalidates every timer (test tear-down).
  void reset();

 private:
  struct Item {
    double due;
    uint64_t sequence;
    Block block;                   // for async/delayed blocks
    std::shared_ptr<Timer> timer;  // for timers
  };
  struct Later {
    bool operator()(const Item& a, const Item& b) const {
      return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }
  };

  RunLoop() = default;
  static double nowUptime();
  void schedule(double due, Block block, std::shared_ptr<Timer> timer);
  // Pops and runs one item due by `now`; false when none is.
  bool runOneDue(double now);
  // Due time of the earliest item, or false when there is none.
  bool nextDue(double& due) const;
  uint64_t postCount() const;

  mutable platform::Mutex mutex_;
  std::condition_variable posted_;
  std::priority_queue<Item, std::vector<Item>, Later> items_ GUARDED_BY(mutex_);
  uint64_t nextSequence_ GUARDED_BY(mutex_) = 0;
  uint64_t postCount_ GUARDED_BY(mutex_) = 0;
};

}  // namespace platform
