#pragma once
// URL sessions: HTTP and HTTPS transfers over libcurl, run on a worker thread of the session's
// own, so no call here blocks its caller for the network.
//
// Callbacks: every delegate call and every data-task completion handler runs on the session's
// delegate queue: the serial queue given at creation, else a serial queue the session makes.
// One task's events arrive in order, its completion last.
//
// Ownership: the session holds its delegate strongly until it is invalidated
// (finishTasksAndInvalidate, invalidateAndCancel), and a task holds its session until the task's
// end has been reported, so a session whose owner lets go still finishes what it started. A
// delegate that owns its session therefore makes a cycle that invalidation breaks: invalidate
// every session you make (the shared session needs none).
//
// Background sessions (a configuration with an identifier) behave as default sessions and live
// as long as the process: on this machine nothing carries a transfer on after the process
// ends, and a session made again with the same identifier starts with no tasks.
//
// Time-outs are measured on the platform clock (Clock.h), so tests move them with a virtual
// clock; the worker looks at the clock at least every 50 ms of real time.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/Mutex.h"
#include "Platform/network/URLSessionConfiguration.h"
#include "Platform/network/URLSessionDelegate.h"
#include "Platform/network/URLSessionTask.h"

namespace platform {

class DownloadFileLock;

class TransferEngine;

class URLSession : public std::enable_shared_from_this<URLSession> {
 public:
  // The process's session for plain requests: default configuration, no delegate, a serial
  // queue of its own for completion handlers. It cannot be invalidated.
  static std::shared_ptr<URLSession> sharedSession();
  static std::shared_ptr<URLSession> sessionWithConfiguration(URLSessionConfiguration configuration,
                                                              std::shared_ptr<URLSessionDelegate> delegate = nullptr,
                                                              std::shared_ptr<DispatchQueue> delegateQueue = nullptr);
  ~URLSession();
  URLSession(const URLSession&) = delete;
  URLSession& operator=(const URLSession&) = delete;

  // Tasks are made suspended: call resume(). On an invalidated session the task completes
  // with URLErrorCode::Cancelled as soon as it is resumed.
  std::shared_ptr<URLSessionDataTask> dataTaskWithURL(const std::string& url,
                                                      URLSessionDataTask::CompletionHandler completionHandler = {});
  std::shared_ptr<URLSessionDataTask> dataTaskWithRequest(URLRequest request,
                                                          URLSessionDataTask::CompletionHandler completionHandler = {});
  std::shared_ptr<URLSessionDownloadTask> downloadTaskWithURL(const std::string& url);
  std::shared_ptr<URLSessionDownloadTask> downloadTaskWithRequest(URLRequest request);

  // Takes no new tasks; once every task made so far has ended, tells the delegate
  // didBecomeInvalidWithError and lets go of it. A task never resumed keeps it waiting.
  void finishTasksAndInvalidate();
  // Cancels every task, then invalidates as above.
  void invalidateAndCancel();
  bool isInvalidated() const;

  const URLSessionConfiguration& configuration() const { return configuration_; }
  const std::shared_ptr<DispatchQueue>& delegateQueue() const { return delegateQueue_; }
  // Tasks made and not yet reported ended.
  size_t outstandingTaskCount() const;

 private:
  friend class URLSessionTask;
  friend class TransferEngine;

  URLSession(URLSessionConfiguration configuration, std::shared_ptr<URLSessionDelegate> delegate,
             std::shared_ptr<DispatchQueue> delegateQueue, bool shared);
  template <typename Task, typename... Extra>
  std::shared_ptr<Task> makeTask(URLRequest request, Extra&&... extra);

  // Called by tasks and the engine.
  void startTask(const std::shared_ptr<URLSessionTask>& task);
  void pauseTask(const std::shared_ptr<URLSessionTask>& task, bool paused);
  void cancelTask(const std::shared_ptr<URLSessionTask>& task);
  // Reports a task's end on the delegate queue (the engine calls it once per task).
  // A downloaded file comes with the lock that keeps other processes' sweeps off it
  // (DownloadFiles.h), held until the file has been handed over and removed.
  void deliverCompletion(const std::shared_ptr<URLSessionTask>& task, std::optional<HTTPURLResponse> response,
                         std::optional<URLError> error, std::string body,
                         std::optional<std::filesystem::path> downloadedFile,
                         std::shared_ptr<DownloadFileLock> fileLock = nullptr);
  void postProgress(const std::shared_ptr<URLSessionTask>& task, int64_t written, int64_t total, int64_t expected);
  void postData(const std::shared_ptr<URLSessionTask>& task, std::string data);
  // On the delegate queue, after a task's last call.
  void taskReported(uint64_t identifier);
  void invalidateIfDone();
  std::shared_ptr<URLSessionDelegate> currentDelegate() const;

  const URLSessionConfiguration configuration_;
  const std::shared_ptr<DispatchQueue> delegateQueue_;
  const bool shared_;
  std::unique_ptr<TransferEngine> engine_;

  mutable platform::Mutex mutex_;
  std::shared_ptr<URLSessionDelegate> delegate_ GUARDED_BY(mutex_);
  std::unordered_map<uint64_t, std::weak_ptr<URLSessionTask>> outstanding_ GUARDED_BY(mutex_);
  uint64_t nextIdentifier_ GUARDED_BY(mutex_) = 1;
  bool invalidating_ GUARDED_BY(mutex_) = false;
  bool invalidated_ GUARDED_BY(mutex_) = false;
};

}  // namespace platform
