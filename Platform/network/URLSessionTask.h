#pragma once
// One transfer of a URL session. A task is made suspended; resume() starts it. Its methods may
// be called from any thread. It ends exactly once: completed, failed or cancelled, and the
// session then reports it on its delegate queue (URLSessionDelegate.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/foundation/Mutex.h"
#include "Platform/network/URLError.h"
#include "Platform/network/URLRequest.h"

namespace platform {

class URLSession;
class TransferEngine;

enum class URLSessionTaskState { Running, Suspended, Canceling, Completed };

class URLSessionTask : public std::enable_shared_from_this<URLSessionTask> {
 public:
  // A task dropped before it ever ran counts as ended for its session's invalidation.
  virtual ~URLSessionTask();
  URLSessionTask(const URLSessionTask&) = delete;
  URLSessionTask& operator=(const URLSessionTask&) = delete;

  // Unique within the session, from 1.
  uint64_t taskIdentifier() const { return identifier_; }
  const URLRequest& originalRequest() const { return request_; }
  virtual bool isDownloadTask() const = 0;

  // Starts a new task or continues a suspended one; does nothing once cancelled or completed.
  void resume();
  // Holds the transfer where it is (the connection stays open); resume() continues it. A
  // suspended transfer does not time out.
  void suspend();
  // Stops the task; it completes with URLErrorCode::Cancelled unless it had already ended.
  void cancel();

  URLSessionTaskState state() const;
  // The response once its headers have arrived.
  std::optional<HTTPURLResponse> response() const;
  // Set when the task has completed with an error.
  std::optional<URLError> error() const;
  int64_t countOfBytesReceived() const;
  // The announced body length, or URLSessionTransferSizeUnknown.
  int64_t countOfBytesExpectedToReceive() const;

 protected:
  URLSessionTask(std::shared_ptr<URLSession> session, uint64_t identifier, URLRequest request);

 private:
  friend class URLSession;
  friend class TransferEngine;

  const uint64_t identifier_;
  const URLRequest request_;

  mutable platform::Mutex mutex_;
  // Held from creation until the session has reported the task's end; then dropped.
  std::shared_ptr<URLSession> session_ GUARDED_BY(mutex_);
  URLSessionTaskState state_ GUARDED_BY(mutex_) = URLSessionTaskState::Suspended;
  bool started_ GUARDED_BY(mutex_) = false;
  bool refused_ GUARDED_BY(mutex_) = false;  // made after its session began invalidating
  std::optional<HTTPURLResponse> response_ GUARDED_BY(mutex_);
  std::optional<URLError> error_ GUARDED_BY(mutex_);
  int64_t received_ GUARDED_BY(mutex_) = 0;
  int64_t expected_ GUARDED_BY(mutex_) = URLSessionTransferSizeUnknown;
};

class URLSessionDataTask final : public URLSessionTask {
 public:
  // Called once on the delegate queue: the body (also of a 4xx/5xx answer) and the response,
  // or an error and no body.
  using CompletionHandler = std::function<void(std::optional<std::string> data, std::optional<HTTPURLResponse> response,
                                               std::optional<URLError> error)>;
  bool isDownloadTask() const override { return false; }

 private:
  friend class URLSession;
  friend class TransferEngine;
  URLSessionDataTask(std::shared_ptr<URLSession> session, uint64_t identifier, URLRequest request,
                     CompletionHandler handler)
      : URLSessionTask(std::move(session), identifier, std::move(request)), handler_(std::move(handler)) {}
  CompletionHandler handler_;  // touched on the delegate queue only, once
};

class URLSessionDownloadTask final : public URLSessionTask {
 public:
  bool isDownloadTask() const override { return true; }

 private:
  friend class URLSession;
  URLSessionDownloadTask(std::shared_ptr<URLSession> session, uint64_t identifier, URLRequest request)
      : URLSessionTask(std::move(session), identifier, std::move(request)) {}
};

}  // namespace platform
