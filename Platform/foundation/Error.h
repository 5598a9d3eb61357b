#pragma once
// Failures in the platform layer come back as values: nothing here throws to its callers.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace platform {

struct Error {
  std::string message;
  // The system's error number (errno) when a system call failed, else 0: callers tell a full
  // disk (ENOSPC) from other failures by it.
  int systemError = 0;
};

// Success, or an error with a message. Converts to bool (true = success).
class Status {
 public:
  Status() = default;
  Status(Error error) : error_(std::move(error)) {}
  static Status ok() { return {}; }
  static Status failure(std::string message, int systemError = 0) {
    return Status(Error{std::move(message), systemError});
  }

  bool isOk() const { return !error_; }
  explicit operator bool() const { return isOk(); }
  // Empty on success.
  const std::string& message() const {
    static const std::string none;
    return error_ ? error_->message : none;
  }
  // The failure's system error number, or 0.
  int systemError() const { return error_ ? error_->systemError : 0; }

 private:
  std::optional<Error> error_;
};

// A value or an error. `value()` may be called only when `isOk()`.
template <typename T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}
  static Result failure(std::string message, int systemError = 0) {
    return Result(Error{std::move(message), systemError});
  }

  bool isOk() const { return std::holds_alternative<T>(state_); }
  explicit operator bool() const { return isOk(); }
  const T& value() const& { return std::get<T>(state_); }
  T& value() & { return std::get<T>(state_); }
  T&& value() && { return std::get<T>(std::move(state_)); }
  const T* operator->() const { return &std::get<T>(state_); }
  const T& operator*() const { return std::get<T>(state_); }
  const std::string& message() const {
    static const std::string none;
    return isOk() ? none : std::get<Error>(state_).message;
  }
  // The failure's system error number, or 0.
  int systemError() const { return isOk() ? 0 : std::get<Error>(state_).systemError; }
  std::optional<T> toOptional() const& { return isOk() ? std::optional<T>(value()) : std::nullopt; }

 private:
  std::variant<T, Error> state_;
};

}  // namespace platform
