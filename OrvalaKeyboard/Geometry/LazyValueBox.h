#pragma once
// A box that computes its value from a closure on the first read and keeps it.
//
// Thread-safe: the first reads may come from several threads at once (the main thread and a
// background layout computation); the check and the store are one step under the box's lock, so
// the closure runs once and every reader gets the one complete value. The closure runs under
// that lock and must not read this same box.

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "Platform/foundation/Mutex.h"

namespace orvala {

template <class T>
class LazyValueBox {
 public:
  explicit LazyValueBox(std::function<T()> closure) : initializingClosure_(std::move(closure)) {}

  LazyValueBox(const LazyValueBox&) = delete;
  LazyValueBox& operator=(const LazyValueBox&) = delete;

  // The value, computed on the first read.
  T value() {
    platform::MutexLock lock(mutex_);
    if (!_value) _value = initializingClosure_();
    return *_value;
  }

  const std::function<T()>& initializingClosure() const { return initializingClosure_; }

  // The stored value as it is: empty until the first read of value() or a store.
  std::optional<T> storedValue() const {
    platform::MutexLock lock(mutex_);
    return _value;
  }
  void setStoredValue(std::optional<T> value) {
    platform::MutexLock lock(mutex_);
    _value = std::move(value);
  }

 private:
  const std::function<T()> initializingClosure_;
  mutable platform::Mutex mutex_;
  std::optional<T> _value GUARDED_BY(mutex_);
};

}  // namespace orvala
