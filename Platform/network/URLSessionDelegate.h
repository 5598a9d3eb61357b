#pragma once
// What a URL session tells its delegate. Every call arrives on the session's delegate queue
// (URLSession.h), one at a time, in the order the events happened; a task's
// didCompleteWithError is always its last call. Every method has an empty default.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "Platform/network/URLError.h"

namespace platform {

class URLSession;
class URLSessionTask;
class URLSessionDownloadTask;

class URLSessionDelegate {
 public:
  virtual ~URLSessionDelegate() = default;

  // The session is invalidated and will call nothing more; it lets go of the delegate after
  // this returns. `error` is empty after finishTasksAndInvalidate and invalidateAndCancel.
  virtual void didBecomeInvalidWithError(URLSession& session, const std::optional<URLError>& error) {}

  // The task has ended: `error` is empty on success, and for an HTTP answer of any status.
  // Also called for a cancelled task, with URLErrorCode::Cancelled. Not called for a data task
  // made with a completion handler (the handler is called instead).
  virtual void didCompleteWithError(URLSession& session, URLSessionTask& task, const std::optional<URLError>& error) {}

  // Bytes of a download's body were written to its temporary file. `totalBytesExpectedToWrite`
  // is URLSessionTransferSizeUnknown when the server sent no length.
  virtual void didWriteData(URLSession& session, URLSessionDownloadTask& task, int64_t bytesWritten,
                            int64_t totalBytesWritten, int64_t totalBytesExpectedToWrite) {}

  // A download's whole body is in the file at `location` (also for a 4xx/5xx answer: the
  // file holds the error page; task.response() has the status). The file is removed as soon as
  // this returns: read or move it before then.
  virtual void didFinishDownloadingToURL(URLSession& session, URLSessionDownloadTask& task,
                                         const std::filesystem::path& location) {}

  // Bytes of a data task made without a completion handler.
  virtual void didReceiveData(URLSession& session, URLSessionTask& task, std::string_view data) {}
};

}  // namespace platform
