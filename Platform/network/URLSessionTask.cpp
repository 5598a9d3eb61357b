/*
 * Keeps a task's state and passes each accepted change on to its session. The control calls share
 * one pattern: under the mutex they check the state, set the new one and copy session_, then call
 * the session after unlocking. The getters return copies taken under the same mutex.
 */
#include "Platform/network/URLSessionTask.h"

#include "Platform/network/URLSession.h"

namespace platform {

URLSessionTask::URLSessionTask(std::shared_ptr<URLSession> session, uint64_t identifier, URLRequest request)
    : identifier_(identifier), request_(std::move(request)), session_(std::move(session)) {}

URLSessionTask::~URLSessionTask() {
  // Only a task that never ran still holds its session here.
  if (session_) session_->taskReported(identifier_);
}

void URLSessionTask::resume() {
  // This copy keeps the session alive through the call below, even if session_ is dropped once the
  // lock is released.
  std::shared_ptr<URLSession> session;
  bool first = false;
  {
    MutexLock lock(mutex_);
    if (state_ != URLSessionTaskState::Suspended || !session_) return;
    state_ = URLSessionTaskState::Running;
    session = session_;
    // Only the first resume starts the transfer; after a suspend, resume goes through pauseTask
    // with false instead.
    first = !started_;
    started_ = true;
  }
  if (first)
    session->startTask(shared_from_this());
  else
    session->pauseTask(shared_from_this(), false);
}

void URLSessionTask::suspend() {
  std::shared_ptr<URLSession> session;
  {
    MutexLock lock(mutex_);
    if (state_ != URLSessionTaskState::Running || !session_) return;
    state_ = URLSessionTaskState::Suspended;
    session = session_;
  }
  session->pauseTask(shared_from_this(), true);
}

void URLSessionTask::cancel() {
  std::shared_ptr<URLSession> session;
  {
    MutexLock lock(mutex_);
    // A task never resumed passes this check too, and as its state is then no longer Suspended, a
    // later resume does nothing.
    if (state_ == URLSessionTaskState::Completed || state_ == URLSessionTaskState::Canceling || !session_) return;
    state_ = URLSessionTaskState::Canceling;
    session = session_;
  }
  session->cancelTask(shared_from_this());
}

URLSessionTaskState URLSessionTask::state() const {
  MutexLock lock(mutex_);
  return state_;
}

std::optional<HTTPURLResponse> URLSessionTask::response() const {
  MutexLock lock(mutex_);
  return response_;
}

std::optional<URLError> URLSessionTask::error() const {
  MutexLock lock(mutex_);
  return error_;
}

int64_t URLSessionTask::countOfBytesReceived() const {
  MutexLock lock(mutex_);
  return received_;
}

int64_t URLSessionTask::countOfBytesExpectedToReceive() const {
  MutexLock lock(mutex_);
  return expected_;
}

}  // namespace platform
