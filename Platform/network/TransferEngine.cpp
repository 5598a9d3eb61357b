/*
 * Runs a session's HTTP transfers on one worker thread that drives a libcurl multi handle. Callers
 * only queue a command under the mutex and wake the worker, which takes the whole queue, lets curl
 * move data, ends what is done and then looks for time-outs. A transfer is set up in begin, fed by
 * curl's callbacks and closed in finish, which takes it out of the map and hands the outcome to
 * the session. The engine and its thread share the state, so it outlives an engine destroyed on
 * the worker. Task fields that other threads read are written under the task's own mutex.
 */
#include "Platform/network/TransferEngine.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <string_view>
#include <system_error>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/network/DownloadFiles.h"
#include "Platform/network/URLSession.h"

namespace platform {

namespace {

// How often the worker looks at the clock for time-outs while transfers run (real time).
constexpr int kActivePollMilliseconds = 50;
// Only an upper bound on an idle worker's sleep, as each new command wakes the poll.
constexpr int kIdlePollMilliseconds = 1000;

// libcurl is set up as this library loads, on the thread that loads it: its global set-up is not
// thread-safe, and the per-thread state OpenSSL makes for it on a worker thread that lives until
// the process exits is never freed.
const bool curlInitialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;

// The set-up's result is known at load but reported when the first engine is made; the local
// static keeps it to one log line per process.
void initializeCurlOnce() {
  static const bool logged = [] {
    if (!curlInitialized) systemLog("URLSession: libcurl could not be initialised");
    return true;
  }();
  (void)logged;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Strips the line ending along with spaces and tabs, since curl hands over header lines with their
// CR LF.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// One running transfer; the worker thread alone touches it.
struct Transfer {
  std::shared_ptr<URLSessionTask> task;
  // Keeps the session alive while the transfer runs. Dropping a transfer may therefore destroy the
  // session, and its engine with it, on the worker.
  std::shared_ptr<URLSession> session;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  bool isDownload = false;
  bool streamsData = false;  // a data task without a completion handler
  // Filled only for a data task with a completion handler; streamed data and downloads go
  // elsewhere as they arrive.
  std::string body;
  std::FILE* file = nullptr;
  // Non-empty while this transfer is responsible for removing the file; finish clears it when the
  // session takes the file over.
  std::filesystem::path filePath;
  std::shared_ptr<DownloadFileLock> fileLock;  // held until the file is removed
  bool writeFailed = false;
  int writeError = 0;  // errno of the failed write
  bool paused = false;
  double requestTimeout = 0;
  double resourceTimeout = 0;
  double startedAt = 0;
  double lastActivity = 0;
  curl_off_t lastUploaded = 0;
  int64_t written = 0;
  bool responseCaptured = false;
  HTTPURLResponse response;  // headers collected as they arrive

  // The easy handle goes before the header list it points to, and the file is closed before it is
  // removed. The members are destroyed after this body, so the lock is still held during the
  // removal.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    if (file) std::fclose(file);
    if (!filePath.empty()) {
      std::error_code ec;
      std::filesystem::remove(filePath, ec);
    }
  }
};

}  // namespace

struct TransferEngine::State {
  URLSessionConfiguration configuration;
  std::filesystem::path downloadDirectory;
  CURLM* multi = nullptr;

  // Guards the command queue, the stopping flag and the callers' use of multi to wake the worker.
  std::mutex mutex;
  enum class Kind { Start, Pause, Resume, Cancel };
  struct Command {
    Kind kind;
    std::shared_ptr<URLSessionTask> task;
    // When the caller asked: a task's time-outs count from its resume, not from the moment the
    // worker gets to it (which a busy machine can delay past a clock the caller moved).
    double issuedAt = 0;
  };
  std::deque<Command> commands;
  bool stopping = false;

  // Worker only.
  std::map<uint64_t, std::unique_ptr<Transfer>> transfers;

  void work();
  void handle(Command& command);
  void begin(std::shared_ptr<URLSessionTask> task, double issuedAt);
  void finish(uint64_t identifier, CURLcode code, std::optional<URLError> forced);
  void enforceTimeouts();
  void configure(Transfer& transfer, const URLRequest& request);
  bool openDownloadFile(Transfer& transfer);

  // libcurl's callbacks, on the worker.
  static void captureResponse(Transfer& t);
  static size_t onHeader(char* data, size_t size, size_t count, void* user);
  static size_t onWrite(char* data, size_t size, size_t count, void* user);
  static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
};

// Called at the first body bytes, or from finish when no body came. Copies the response into the
// task so that other threads can read it while the transfer still runs.
void TransferEngine::State::captureResponse(Transfer& t) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  // Zero means that no response has arrived, as after a failed connection; responseCaptured then
  // stays false and the completion carries no response.
  if (status <= 0) return;
  char* effective = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
  curl_off_t length = -1;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  t.response.statusCode = static_cast<int>(status);
  // The effective URL is the one reached after redirects, which may differ from the one requested.
  t.response.url = effective ? effective : t.task->originalRequest().url;
  t.response.expectedContentLength = length >= 0 ? static_cast<int64_t>(length) : URLSessionTransferSizeUnknown;
  t.responseCaptured = true;
  std::lock_guard lock(t.task->mutex_);
  t.task->response_ = t.response;
  t.task->expected_ = t.response.expectedContentLength;
}

size_t TransferEngine::State::onHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t length = size * count;
  std::string_view line(data, length);
  t.lastActivity = systemUptime();
  if (line.starts_with("HTTP/")) {
    t.response.headers.clear();  // a new response (after a redirect or a 100 Continue)
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    t.response.headers[lowercase(trim(line.substr(0, colon)))] = std::string(trim(line.substr(colon + 1)));
  }
  // curl takes any other count as a failure and aborts the transfer.
  return length;
}

size_t TransferEngine::State::onWrite(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t length = size * count;
  t.lastActivity = systemUptime();
  // Must come before the progress report below, which uses the expected length that this fills in.
  if (!t.responseCaptured) captureResponse(t);
  if (t.isDownload) {
    if (std::fwrite(data, 1, length, t.file) != length) {
      t.writeFailed = true;
      // Saved at once, before another call can change errno; finish puts it into the error.
      t.writeError = errno;
      return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
  } else if (t.streamsData) {
    // Copied, because curl's buffer is valid only during this callback.
    t.session->postData(t.task, std::string(data, length));
  } else {
    t.body.append(data, length);
  }
  t.written += static_cast<int64_t>(length);
  {
    std::lock_guard lock(t.task->mutex_);
    t.task->received_ = t.written;
  }
  // Reports the chunk and the running total: chunks of 1000 and 500 bytes give 1000 of 1000, then
  // 500 of 1500.
  if (t.isDownload)
    t.session->postProgress(t.task, static_cast<int64_t>(length), t.written, t.response.expectedContentLength);
  return length;
}

int TransferEngine::State::onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  auto& t = *static_cast<Transfer*>(user);
  // curl calls this regularly even when nothing moves, so only a changed upload count is taken as
  // activity. Without it, a long upload with no reply yet would run into the request time-out.
  if (uploaded != t.lastUploaded) {
    t.lastUploaded = uploaded;
    t.lastActivity = systemUptime();
  }
  return 0;
}

namespace {

URLErrorCode codeFor(CURLcode code, const Transfer& t) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLErrorCode::UnsupportedURL;
    case CURLE_URL_MALFORMAT:
      return URLErrorCode::BadURL;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLErrorCode::CannotFindHost;
    case CURLE_COULDNT_CONNECT: {
      // curl gives one code for all failed connections; the system's errno tells a machine without
      // a route to the network from a host that does not answer.
      long osError = 0;
      curl_easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
      return osError == ENETUNREACH ? URLErrorCode::NotConnectedToInternet : URLErrorCode::CannotConnectToHost;
    }
    case CURLE_OPERATION_TIMEDOUT:
      return URLErrorCode::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
      return URLErrorCode::NetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return URLErrorCode::BadServerResponse;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
      return URLErrorCode::SecureConnectionFailed;
    case CURLE_WRITE_ERROR:
      // The flag tells a failed write to the download file from other causes of the same curl
      // code.
      return t.writeFailed ? URLErrorCode::CannotWriteToFile : URLErrorCode::Unknown;
    default:
      return URLErrorCode::Unknown;
  }
}

// The scheme is read as curl reads it, in any letter case.
bool isSecureURL(const std::string& url) {
  static constexpr std::string_view scheme = "https://";
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

void TransferEngine::State::work() {
  for (;;) {
    std::deque<Command> pending;
    {
      std::lock_guard lock(mutex);
      // On stopping, commands still queued are dropped, and the transfers that run are discarded
      // below without a completion.
      if (stopping) break;
      pending.swap(commands);
    }
    // Handled after the lock is released: finish may drop the last reference to the session, and
    // the engine's destructor takes this same mutex.
    for (auto& command : pending) handle(command);
    // Lets go of the tasks now; otherwise they would be kept through the poll, up to a second when
    // idle.
    pending.clear();

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* privateData = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
      // The result is passed by value because finish removes the handle, and the message does not
      // outlive that.
      finish(reinterpret_cast<uintptr_t>(privateData), message->data.result, std::nullopt);
    }
    enforceTimeouts();
    // Returns early on socket activity or a wake-up. A wake-up sent before the poll begins is not
    // lost: it makes the next poll return at once.
    curl_multi_poll(multi, nullptr, 0, transfers.empty() ? kIdlePollMilliseconds : kActivePollMilliseconds, nullptr);
  }
  // libcurl wants the easy handles taken out and cleaned up before the multi handle is.
  for (auto& [identifier, transfer] : transfers) curl_multi_remove_handle(multi, transfer->easy);
  transfers.clear();  // may drop the last reference to the session: not under the lock
  std::lock_guard lock(mutex);
  curl_multi_cleanup(multi);
  // Callers test multi under the mutex before waking it, so from here on they only queue.
  multi = nullptr;
}

void TransferEngine::State::handle(Command& command) {
  // Read first, since Start moves the task out of the command.
  uint64_t identifier = command.task->taskIdentifier();
  auto found = transfers.find(identifier);
  switch (command.kind) {
    case Kind::Start:
      begin(std::move(command.task), command.issuedAt);
      break;
    case Kind::Pause:
    case Kind::Resume:
      // A task whose transfer has already ended, or was not begun, is not in the map, and a late
      // command for it does nothing.
      if (found != transfers.end()) {
        Transfer& t = *found->second;
        t.paused = command.kind == Kind::Pause;
        curl_easy_pause(t.easy, t.paused ? CURLPAUSE_ALL : CURLPAUSE_CONT);
        t.lastActivity = command.issuedAt;  // time spent suspended is not idle time
      }
      break;
    case Kind::Cancel:
      if (found != transfers.end())
        finish(identifier, CURLE_OK, URLError::make(URLErrorCode::Cancelled, command.task->originalRequest().url));
      break;
  }
}

void TransferEngine::State::configure(Transfer& t, const URLRequest& request) {
  CURL* e = t.easy;
  curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
  // Only the web: a URL from a downloaded index must never reach a file or another scheme, and
  // an https request is never redirected down to plain http.
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isSecureURL(request.url) ? "https" : "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  // Keeps curl from using signals for time-outs, which do not suit a process with several threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
  // The progress callback is off by default and runs only with this set to 0.
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  // Carries the task's identifier rather than a pointer, so that the worker finds the transfer
  // through the map.
  curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(t.task->taskIdentifier())));
  // Rounds up so that a tiny time-out does not become 0, which curl reads as its own default:
  // 0.0004 s gives 1 ms and 60 s gives 60001 ms.
  if (t.requestTimeout > 0)
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.requestTimeout * 1000 + 1));
  if (configuration.trustedCertificatesFile) {
    curl_easy_setopt(e, CURLOPT_CAINFO, configuration.trustedCertificatesFile->c_str());
    // Clears the default certificate directory, so that the configured file alone decides which
    // authorities count.
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
  }

  const std::string& method = request.httpMethod;
  if (method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    const std::string body = request.httpBody.value_or("");
    // The size must be set before the body is copied; otherwise curl measures it as a C string and
    // stops at the first zero byte. COPYPOSTFIELDS makes curl keep its own copy, so the local
    // string may go.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
  } else if (method != "GET") {
    // Replaces only the verb: with a body curl prepares a POST but sends, say, PUT. A body given
    // with GET or HEAD is not sent.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (request.httpBody) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.httpBody->size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.httpBody->c_str());
    }
  }
  for (const auto& [name, value] : request.headers)
    t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
  // curl keeps the pointer without copying the list, which is why the transfer owns it until its
  // handle is cleaned up.
  if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
}

bool TransferEngine::State::openDownloadFile(Transfer& t) {
  auto created = createDownloadFile(downloadDirectory);
  if (!created) return false;
  // On success the stream owns the descriptor. On failure both descriptor and file are dealt with
  // here, as filePath is not yet set and the transfer's destructor would not know of them.
  t.file = fdopen(created->fd, "wb");
  if (!t.file) {
    ::close(created->fd);
    std::error_code ec;
    std::filesystem::remove(created->path, ec);
    return false;
  }
  t.filePath = created->path;
  t.fileLock = std::move(created->lock);
  return true;
}

void TransferEngine::State::begin(std::shared_ptr<URLSessionTask> task, double issuedAt) {
  auto t = std::make_unique<Transfer>();
  t->task = task;
  {
    std::lock_guard lock(task->mutex_);
    t->session = task->session_;
  }
  // With the session gone there is nobody to report to, so the task is dropped without a
  // completion.
  if (!t->session) return;
  const URLRequest& request = task->originalRequest();
  t->isDownload = task->isDownloadTask();
  if (!t->isDownload) t->streamsData = !static_cast<URLSessionDataTask&>(*task).handler_;
  // A request's own time-out wins when it is above zero; otherwise the configuration's applies.
  t->requestTimeout = request.timeoutInterval > 0 ? request.timeoutInterval : configuration.timeoutIntervalForRequest;
  t->resourceTimeout = configuration.timeoutIntervalForResource;
  t->startedAt = t->lastActivity = issuedAt;
  t->easy = curl_easy_init();
  uint64_t identifier = task->taskIdentifier();
  // Placed in the map before anything can fail, so that the failures below end through finish like
  // any other. The Transfer stays at one address on the heap, which matters because curl is given
  // pointers to it.
  transfers[identifier] = std::move(t);
  Transfer& placed = *transfers[identifier];
  if (!placed.easy) {
    finish(identifier, CURLE_OK, URLError::make(URLErrorCode::Unknown, request.url, "no transfer handle"));
    return;
  }
  if (placed.isDownload && !openDownloadFile(placed)) {
    finish(identifier, CURLE_OK,
           URLError::make(URLErrorCode::CannotWriteToFile, request.url,
                          "no temporary file in " + downloadDirectory.string()));
    return;
  }
  configure(placed, request);
  curl_multi_add_handle(multi, placed.easy);
}

void TransferEngine::State::finish(uint64_t identifier, CURLcode code, std::optional<URLError> forced) {
  // Taking the entry out first means that a transfer is completed once; a later call for the same
  // identifier finds nothing.
  auto node = transfers.extract(identifier);
  if (node.empty()) return;
  std::unique_ptr<Transfer> t = std::move(node.mapped());
  if (t->easy) {
    curl_multi_remove_handle(multi, t->easy);
    // A HEAD request or an empty body does not reach onWrite, so the response is collected here.
    if (!t->responseCaptured) captureResponse(*t);
  }
  // A forced error takes precedence over the curl code, and callers that pass one give CURLE_OK
  // merely as a filler.
  std::optional<URLError> error = std::move(forced);
  if (!error && code != CURLE_OK) {
    std::string detail = curl_easy_strerror(code);
    if (t->errorBuffer[0]) detail += std::string(": ") + t->errorBuffer;
    const std::string& url = t->task->originalRequest().url;
    // An https URL passed the protocol check, so a refused protocol is that of a redirect.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && isSecureURL(url))
      error = URLError::make(URLErrorCode::SecureConnectionRequired, url,
                             "refused a redirect away from https (" + detail + ")");
    else
      error = URLError::make(codeFor(code, *t), url, detail);
    if (error->code == URLErrorCode::CannotWriteToFile) error->systemError = t->writeError;
  }
  {
    std::lock_guard lock(t->task->mutex_);
    // Cancelling wins over both success and other errors, for a task cancelled while its last
    // bytes came in. The Cancel command still in the queue then finds no transfer.
    if (t->task->state_ == URLSessionTaskState::Canceling)
      error = URLError::make(URLErrorCode::Cancelled, t->task->originalRequest().url);
  }
  std::optional<std::filesystem::path> location;
  if (t->file) {
    // Closing writes out what stdio still buffers, so a full disk may show only here, after curl
    // has reported success.
    if (std::fclose(t->file) != 0 && !error) {
      const int closeError = errno;
      error = URLError::make(URLErrorCode::CannotWriteToFile, t->task->originalRequest().url, "closing the download");
      error->systemError = closeError;
    }
    t->file = nullptr;
  }
  if (t->isDownload && !error && !t->filePath.empty()) {
    location = t->filePath;
    t->filePath.clear();  // the session removes it after the delegate has seen it
  } else if (!t->filePath.empty()) {
    // A failed download's partial file goes before anyone hears of the failure.
    std::error_code ec;
    std::filesystem::remove(t->filePath, ec);
    t->filePath.clear();
  }
  std::optional<HTTPURLResponse> response;
  if (t->responseCaptured) response = t->response;
  // The lock travels with the file, so the sweep below spares the delivered download for as long
  // as the session holds it.
  t->session->deliverCompletion(t->task, std::move(response), std::move(error), std::move(t->body), location,
                                location ? std::move(t->fileLock) : nullptr);
  // What a process killed or quit mid-download left behind goes as soon as a transfer ends.
  if (t->isDownload) {
    t.reset();
    removeOrphanedDownloads(downloadDirectory);
  }
}

void TransferEngine::State::enforceTimeouts() {
  // An idle worker reads no clock: the shared session's worker outlives the process's statics.
  if (transfers.empty()) return;
  double now = systemUptime();
  // Collected first and finished afterwards, because finish removes entries from the map being
  // walked.
  std::vector<std::pair<uint64_t, std::string>> expired;
  for (auto& [identifier, t] : transfers) {
    // A suspension counts from the call, before this thread has paused the transfer.
    if (t->paused || t->task->state() == URLSessionTaskState::Suspended) continue;
    // Idle time is counted from the last data in either direction: with a time-out of 60 and
    // activity at 100, the transfer expires once the clock is past 160. Time spent paused does not
    // count, as resuming resets lastActivity.
    bool idle = t->requestTimeout > 0 && now - t->lastActivity > t->requestTimeout;
    // Measured from the start and not reset by a pause, so suspended time counts here once the
    // transfer runs again.
    bool tooLong = t->resourceTimeout > 0 && now - t->startedAt > t->resourceTimeout;
    if (idle || tooLong)
      expired.emplace_back(identifier, idle ? "no data within the request time-out" : "the resource time-out ran out");
  }
  for (auto& [identifier, why] : expired) {
    const std::string& url = transfers[identifier]->task->originalRequest().url;
    finish(identifier, CURLE_OK, URLError::make(URLErrorCode::TimedOut, url, why));
  }
}

TransferEngine::TransferEngine(URLSessionConfiguration configuration, std::filesystem::path downloadDirectory)
    : state_(std::make_shared<State>()) {
  initializeCurlOnce();
  state_->configuration = std::move(configuration);
  state_->downloadDirectory = std::move(downloadDirectory);
  removeOrphanedDownloads(state_->downloadDirectory);
  state_->multi = curl_multi_init();
  // curl reads 0 as no limit, so a configured value of zero or less becomes one connection.
  curl_multi_setopt(state_->multi, CURLMOPT_MAX_HOST_CONNECTIONS,
                    static_cast<long>(std::max(1, state_->configuration.HTTPMaximumConnectionsPerHost)));
  // The thread has its own reference to the state, and it starts last, when the fields it reads
  // without the lock are set.
  worker_ = std::thread([state = state_] { state->work(); });
}

TransferEngine::~TransferEngine() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    // Without the wake-up the join below could wait for a whole poll interval.
    if (state_->multi) curl_multi_wakeup(state_->multi);
  }
  // The last reference to a session may go on its own worker (a transfer held it).
  if (worker_.get_id() == std::this_thread::get_id())
    worker_.detach();
  else
    worker_.join();
}

void TransferEngine::start(std::shared_ptr<URLSessionTask> task) {
  // Taken before the lock, so that waiting for it does not shorten the wait the time-outs count
  // from.
  const double now = systemUptime();
  std::lock_guard lock(state_->mutex);
  state_->commands.push_back({State::Kind::Start, std::move(task), now});
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

void TransferEngine::pause(std::shared_ptr<URLSessionTask> task, bool paused) {
  const double now = systemUptime();
  std::lock_guard lock(state_->mutex);
  state_->commands.push_back({paused ? State::Kind::Pause : State::Kind::Resume, std::move(task), now});
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

void TransferEngine::cancel(std::shared_ptr<URLSessionTask> task) {
  std::lock_guard lock(state_->mutex);
  // Carries no time, since handling a cancel does not read one. The queue is worked in order, so a
  // cancel that follows a start finds the transfer begun.
  state_->commands.push_back({State::Kind::Cancel, std::move(task)});
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

}  // namespace platform
