/*
 * Keeps the process's current clock in one mutex-guarded slot and serves time through it. The
 * shorthands copy the slot's shared_ptr under the lock and query the clock after that lock is
 * released, so a clock replaced meanwhile lives on until its reader is done. VirtualClock has a
 * mutex of its own, under which both readings move together.
 */
#include "Platform/foundation/Clock.h"

#include <time.h>

#include <algorithm>

namespace platform {

namespace {

double readClock(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Never destroyed: other threads read the clock while the process exits (a block they post to
// the main queue reads it), after the exit has run the destructors of static objects.
Mutex& clockMutex() {
  static auto* mutex = new Mutex();
  return *mutex;
}

std::shared_ptr<Clock>& clockSlot() REQUIRES(clockMutex()) {
  static auto* clock = new std::shared_ptr<Clock>(std::make_shared<RealClock>());
  return *clock;
}

}  // namespace

double RealClock::now() const { return readClock(CLOCK_REALTIME); }
double RealClock::uptime() const { return readClock(CLOCK_MONOTONIC); }

VirtualClock::VirtualClock(double startNow, double startUptime) : now_(startNow), uptime_(startUptime) {}

double VirtualClock::now() const {
  MutexLock lock(mutex_);
  return now_;
}

double VirtualClock::uptime() const {
  MutexLock lock(mutex_);
  return uptime_;
}

void VirtualClock::advance(double seconds) {
  // Written as a negation so that NaN is rejected too; adding it would spoil both readings for
  // good.
  if (!(seconds > 0)) return;
  MutexLock lock(mutex_);
  now_ += seconds;
  uptime_ += seconds;
}

void VirtualClock::advanceTo(double uptime) {
  MutexLock lock(mutex_);
  if (uptime > uptime_) {
    // Must come before uptime_ is overwritten, since the step is their difference: from 1000 to
    // 1005, both gain 5.
    now_ += uptime - uptime_;
    uptime_ = uptime;
  }
}

std::shared_ptr<Clock> currentClock() {
  MutexLock lock(clockMutex());
  return clockSlot();
}

void setCurrentClock(std::shared_ptr<Clock> clock) {
  // Null selects the real clock, so the slot is never empty and currentClock() can be dereferenced
  // unchecked.
  if (!clock) clock = std::make_shared<RealClock>();
  MutexLock lock(clockMutex());
  clockSlot() = std::move(clock);
}

double systemUptime() { return currentClock()->uptime(); }
double currentTime() { return currentClock()->now(); }

ScopedClock::ScopedClock(std::shared_ptr<Clock> clock) : previous_(currentClock()) {
  setCurrentClock(std::move(clock));
}

// Nested scopes must end in reverse order, or an inner scope's clock is put back.
ScopedClock::~ScopedClock() { setCurrentClock(std::move(previous_)); }

}  // namespace platform
