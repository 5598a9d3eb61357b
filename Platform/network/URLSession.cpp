/*
 * Creates tasks, hands their transfers to the engine and reports results on the delegate queue. A
 * started task goes through startTask to the engine; every ending shown here goes through
 * deliverCompletion, which queues the callbacks and then calls taskReported to strike the task off
 * outstanding_. Invalidation is two-step: invalidating_ turns new tasks away, and invalidated_ is
 * set once outstanding_ is empty. The session's mutex_ guards those flags, the task table and the
 * delegate, while each task's own mutex guards its state; callbacks run with neither held.
 */
#include "Platform/network/URLSession.h"

#include <system_error>
#include <vector>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/network/TransferEngine.h"

namespace platform {

namespace {

// A background session of an app group keeps its downloads in the group's container while they
// run; every other session in the system's temporary folder.
std::filesystem::path downloadDirectoryFor(const URLSessionConfiguration& configuration) {
  if (!configuration.sharedContainerIdentifier.empty()) {
    if (auto container = appGroupContainer(configuration.sharedContainerIdentifier))
      return *container / "Library" / "Caches" / "URLSessionDownloads";
    systemLog("URLSession: no container for " + configuration.sharedContainerIdentifier +
              "; downloads go to the temporary folder");
  }
  // The error_code overload reports a missing temporary folder through ec instead of throwing, and
  // /tmp then stands in.
  std::error_code ec;
  auto temporary = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : temporary;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order listed here. engine_
// reads configuration_, so configuration_ must stay declared before it.
URLSession::URLSession(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
                       std::shared_ptr<DispatchQueue> delegateQueue, bool shared)
    : configuration_(std::move(configuration)),
      delegateQueue_(std::move(delegateQueue)),
      shared_(shared),
      engine_(std::make_unique<TransferEngine>(configuration_, downloadDirectoryFor(configuration_))),
      delegate_(std::move(delegate)) {}

URLSession::~URLSession() = default;

std::shared_ptr<URLSession> URLSession::sharedSession() {
  // Never destroyed: completion blocks may still run while the process exits.
  static auto* session =
      new std::shared_ptr<URLSession>(new URLSession(URLSessionConfiguration::defaultSessionConfiguration(), nullptr,
                                                     DispatchQueue::makeSerial("com.orvala.URLSession.shared"), true));
  return *session;
}

std::shared_ptr<URLSession> URLSession::sessionWithConfiguration(URLSessionConfiguration configuration,
                                                                 std::shared_ptr<URLSessionDelegate> delegate,
                                                                 std::shared_ptr<DispatchQueue> delegateQueue) {
  // A serial queue keeps progress, data and completion calls in the order they were posted. A
  // caller that passes its own queue decides that order itself.
  if (!delegateQueue)
    delegateQueue = DispatchQueue::makeSerial("com.orvala.URLSession." + (configuration.identifier.empty()
                                                                              ? std::string("default")
                                                                              : configuration.identifier));
  // The session must be owned by a shared_ptr from the start, because makeTask and every posted
  // block call shared_from_this().
  return std::shared_ptr<URLSession>(
      new URLSession(std::move(configuration), std::move(delegate), std::move(delegateQueue), false));
}

// Numbers the task and registers it in one locked step. Once invalidation has begun, the task is
// still returned but marked refused and left out of outstanding_, so it cannot delay the
// invalidation; starting it reports a cancellation. Here the session's mutex is taken before the
// task's, so code holding a task's mutex must not go on to take the session's.
template <typename Task, typename... Extra>
std::shared_ptr<Task> URLSession::makeTask(URLRequest request, Extra&&... extra) {
  std::shared_ptr<Task> task;
  MutexLock lock(mutex_);
  uint64_t identifier = nextIdentifier_++;
  task.reset(new Task(shared_from_this(), identifier, std::move(request), std::forward<Extra>(extra)...));
  if (invalidating_) {
    MutexLock taskLock(task->mutex_);
    task->refused_ = true;
  } else {
    outstanding_[identifier] = task;
  }
  return task;
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithURL(
    const std::string& url, URLSessionDataTask::CompletionHandler completionHandler) {
  return dataTaskWithRequest(URLRequest::withURL(url), std::move(completionHandler));
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTaskWithRequest(
    URLRequest request, URLSessionDataTask::CompletionHandler completionHandler) {
  return makeTask<URLSessionDataTask>(std::move(request), std::move(completionHandler));
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithURL(const std::string& url) {
  return downloadTaskWithRequest(URLRequest::withURL(url));
}

std::shared_ptr<URLSessionDownloadTask> URLSession::downloadTaskWithRequest(URLRequest request) {
  return makeTask<URLSessionDownloadTask>(std::move(request));
}

void URLSession::finishTasksAndInvalidate() {
  // The shared session ignores invalidation, since unrelated callers depend on it.
  if (shared_) return;
  {
    MutexLock lock(mutex_);
    invalidating_ = true;
  }
  invalidateIfDone();
}

void URLSession::invalidateAndCancel() {
  if (shared_) return;
  std::vector<std::shared_ptr<URLSessionTask>> running;
  {
    MutexLock lock(mutex_);
    // Setting the flag and collecting the tasks under one lock leaves no gap: a task made on
    // another thread is either in this list or refused.
    invalidating_ = true;
    for (auto& [identifier, weak] : outstanding_)
      if (auto task = weak.lock()) running.push_back(std::move(task));
  }
  // Cancelling happens after the lock is released, so that the calls it leads to can take mutex_
  // themselves.
  for (auto& task : running) task->cancel();
  // Drops these references before the check, so tasks that only this list kept alive are gone by
  // then. Tasks whose completion is still queued remain in outstanding_, and the last taskReported
  // finishes the invalidation.
  running.clear();
  invalidateIfDone();
}

bool URLSession::isInvalidated() const {
  MutexLock lock(mutex_);
  return invalidated_;
}

size_t URLSession::outstandingTaskCount() const {
  MutexLock lock(mutex_);
  return outstanding_.size();
}

std::shared_ptr<URLSessionDelegate> URLSession::currentDelegate() const {
  MutexLock lock(mutex_);
  return delegate_;
}

void URLSession::startTask(const std::shared_ptr<URLSessionTask>& task) {
  bool refused = false;
  {
    MutexLock lock(task->mutex_);
    // Copied out so that the lock is released before deliverCompletion, which takes the same
    // mutex.
    refused = task->refused_;
  }
  if (refused) {
    deliverCompletion(
        task, std::nullopt,
        URLError::make(URLErrorCode::Cancelled, task->originalRequest().url, "the session is invalidated"), {},
        std::nullopt);
    return;
  }
  engine_->start(task);
}

void URLSession::pauseTask(const std::shared_ptr<URLSessionTask>& task, bool paused) { engine_->pause(task, paused); }

void URLSession::cancelTask(const std::shared_ptr<URLSessionTask>& task) {
  bool started = false;
  {
    MutexLock lock(task->mutex_);
    // A started transfer belongs to the engine, which has to stop it. A task that never started
    // has nothing to stop, so its cancellation is reported directly.
    started = task->started_ && !task->refused_;
  }
  if (started)
    engine_->cancel(task);
  else
    deliverCompletion(task, std::nullopt, URLError::make(URLErrorCode::Cancelled, task->originalRequest().url), {},
                      std::nullopt);
}

// Records the outcome on the calling thread at once and queues the callbacks, so a task can read
// as Completed before its handler has run. The error is copied into the task before the block
// takes it by move. The block holds the session and the task, keeping both alive until it has run.
void URLSession::deliverCompletion(const std::shared_ptr<URLSessionTask>& task, std::optional<HTTPURLResponse> response,
                                   std::optional<URLError> error, std::string body,
                                   std::optional<std::filesystem::path> downloadedFile,
                                   std::shared_ptr<DownloadFileLock> fileLock) {
  {
    MutexLock lock(task->mutex_);
    task->state_ = URLSessionTaskState::Completed;
    task->error_ = error;
    if (response) task->response_ = response;
  }
  delegateQueue_->async([self = shared_from_this(), task, response = std::move(response), error = std::move(error),
                         body = std::move(body), file = std::move(downloadedFile),
                         fileLock = std::move(fileLock)]() mutable {
    // Looked up when the block runs, not when it was queued; it is null once the session is
    // invalidated.
    auto delegate = self->currentDelegate();
    if (task->isDownloadTask()) {
      auto& download = static_cast<URLSessionDownloadTask&>(*task);
      if (file) {
        // The file exists only for the duration of this call, so the delegate must move or copy it
        // before returning. A file already moved away makes the removal a harmless no-op, and the
        // lock is let go only after that.
        if (delegate) delegate->didFinishDownloadingToURL(*self, download, *file);
        std::error_code ec;
        std::filesystem::remove(*file, ec);
        fileLock.reset();
      }
      if (delegate) delegate->didCompleteWithError(*self, *task, error);
    } else {
      auto& data = static_cast<URLSessionDataTask&>(*task);
      // A completion handler takes the place of the delegate's completion call. It is moved out
      // first, so it runs once and whatever it captured is freed when this branch ends.
      if (data.handler_) {
        auto handler = std::move(data.handler_);
        data.handler_ = nullptr;
        std::optional<std::string> received;
        // On an error any partial body is dropped and the handler gets no value; a successful
        // empty answer gives an empty string instead.
        if (!error) received = std::move(body);
        handler(std::move(received), std::move(response), error);
      } else if (delegate) {
        delegate->didCompleteWithError(*self, *task, error);
      }
    }
    {
      MutexLock lock(task->mutex_);
      task->session_.reset();
    }
    // Comes after the callbacks, so the delegate hears of this task before it can hear that the
    // session became invalid.
    self->taskReported(task->taskIdentifier());
  });
}

// The task must be a download task, because the block casts it without a check.
void URLSession::postProgress(const std::shared_ptr<URLSessionTask>& task, int64_t written, int64_t total,
                              int64_t expected) {
  delegateQueue_->async([self = shared_from_this(), task, written, total, expected] {
    if (auto delegate = self->currentDelegate())
      delegate->didWriteData(*self, static_cast<URLSessionDownloadTask&>(*task), written, total, expected);
  });
}

void URLSession::postData(const std::shared_ptr<URLSessionTask>& task, std::string data) {
  delegateQueue_->async([self = shared_from_this(), task, data = std::move(data)] {
    if (auto delegate = self->currentDelegate()) delegate->didReceiveData(*self, *task, data);
  });
}

void URLSession::taskReported(uint64_t identifier) {
  {
    MutexLock lock(mutex_);
    outstanding_.erase(identifier);
  }
  // Called after the lock is released, as invalidateIfDone locks mutex_ again.
  invalidateIfDone();
}

// Runs after each report and each invalidation request, and acts once. With two tasks outstanding,
// finishTasksAndInvalidate returns here early, as does the first report; the second empties the
// table and closes the session.
void URLSession::invalidateIfDone() {
  std::shared_ptr<URLSessionDelegate> delegate;
  {
    MutexLock lock(mutex_);
    if (!invalidating_ || invalidated_ || !outstanding_.empty()) return;
    invalidated_ = true;
    // Taking the delegate out means later blocks find none, and the session no longer keeps it
    // alive after its last call.
    delegate = std::move(delegate_);
    delegate_ = nullptr;
  }
  if (!delegate) return;
  // Queued behind every call already posted, so it is the delegate's last.
  delegateQueue_->async([self = shared_from_this(), delegate = std::move(delegate)] {
    delegate->didBecomeInvalidWithError(*self, std::nullopt);
  });
}

}  // namespace platform
