#pragma once
// Time for the whole process comes from one replaceable clock: the real clock in programs, a
// virtual clock that tests advance by hand. Timers and delayed blocks of the run loop are
// scheduled against `uptime()`, so advancing a virtual clock is what makes them due.
#include <memory>
#include <mutex>

#include "Platform/foundation/Mutex.h"

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Wall-clock time: seconds since 1970-01-01 UTC.
  virtual double now() const = 0;
  // Monotonic seconds since an arbitrary origin (boot, for the real clock); never goes back.
  virtual double uptime() const = 0;
  // True for a clock that only moves when told to.
  virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
 public:
  double now() const override;
  double uptime() const override;
  bool isVirtual() const override { return false; }
};

// Starts at the given wall time and uptime and moves only by advance()/advanceTo(). Thread-safe.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double startNow = 1'700'000'000.0, double startUptime = 1000.0);
  double now() const override;
  double uptime() const override;
  bool isVirtual() const override { return true; }

  // Moves both readings forward by `seconds` (negative values are ignored).
  void advance(double seconds);
  // Moves uptime forward to `uptime` (and wall time by the same amount); never backwards.
  void advanceTo(double uptime);

 private:
  mutable platform::Mutex mutex_;
  double now_ GUARDED_BY(mutex_);
  double uptime_ GUARDED_BY(mutex_);
};

// The process-wide clock (a RealClock unless replaced).
std::shared_ptr<Clock> currentClock();
void setCurrentClock(std::shared_ptr<Clock> clock);

// Shorthands for currentClock()->uptime() / ->now().
double systemUptime();
double currentTime();

// Installs a clock for the lifetime of the object and restores the previous one afterwards.
class ScopedClock {
 public:
  explicit ScopedClock(std::shared_ptr<Clock> clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  std::shared_ptr<Clock> previous_;
};

}  // namespace platform
