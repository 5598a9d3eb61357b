#pragma once
// A mutex and its scoped lock that clang's thread-safety analysis can follow (ThreadSafety.h):
// members marked GUARDED_BY(mutex_) are then read and written only under a MutexLock of it.
//
// Waiting on a std::condition_variable goes through the lock (wait, waitUntil, waitFor): the
// mutex is let go while waiting and held again on return, so to the analysis it stays held.
// Wake-ups may be spurious: wait in a loop on the guarded condition, written in the function
// itself (a predicate lambda is a function of its own to the analysis, which cannot see the
// lock held there).
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Platform/foundation/ThreadSafety.h"

namespace platform {

class CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }
  bool try_lock() TRY_ACQUIRE(true) { return mutex_.try_lock(); }

 private:
  friend class MutexLock;
  std::mutex mutex_;
};

// Holds the mutex from construction to destruction, unless let go early with unlock().
class SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) ACQUIRE(mutex) : lock_(mutex.mutex_) {}
  ~MutexLock() RELEASE() {}
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  void unlock() RELEASE() { lock_.unlock(); }
  void lock() ACQUIRE() { lock_.lock(); }

  // Lets go of the mutex until `condition` is notified (or wakes spuriously), then takes it again.
  void wait(std::condition_variable& condition) { condition.wait(lock_); }
  // As wait(), at the latest until `deadline`; false once it has passed.
  template <typename Clock, typename Duration>
  bool waitUntil(std::condition_variable& condition, const std::chrono::time_point<Clock, Duration>& deadline) {
    return condition.wait_until(lock_, deadline) == std::cv_status::no_timeout;
  }
  // As wait(), for at most `timeout`; false once it has passed.
  template <typename Rep, typename Period>
  bool waitFor(std::condition_variable& condition, const std::chrono::duration<Rep, Period>& timeout) {
    return condition.wait_for(lock_, timeout) == std::cv_status::no_timeout;
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

}  // namespace platform
