/*
 * Serves GET requests for files under one folder through httplib, bending the answer by the fault
 * set for its path. start() binds, then runs the accept loop on thread_. answer() counts the
 * arrival, picks the fault, resolves the file and installs a provider that httplib calls for the
 * body after answer() has returned. Faults, records and counters are shared under mutex_, and
 * changed_ wakes both waitForRequests() and held requests. stop() leaves stopping_ and server_
 * set, so one object serves one run.
 */
#include "tools/orvala-store/src/StoreServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <system_error>

#include "Platform/foundation/Log.h"
#include "tools/orvala-store/src/SelfSignedCertificate.h"

namespace orvalastore {

namespace {

// Bounds what one provider call holds in memory, however large the file.
constexpr size_t kChunkSize = 64 * 1024;

bool isLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

std::string contentTypeFor(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".zip") return "application/zip";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".plist" || extension == ".txt") return "text/plain";
  return "application/octet-stream";
}

// Reads up to `length` bytes at `offset` of an open file into the sink.
bool sendFrom(std::ifstream& file, size_t offset, size_t length, httplib::DataSink& sink) {
  // Sending less than asked is fine: httplib calls the provider again with the offset moved on.
  std::string buffer(std::min(length, kChunkSize), '\0');
  file.seekg(static_cast<std::streamoff>(offset));
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  std::streamsize got = file.gcount();
  // Nothing was read though bytes were due, as when the file shrank after its size was taken;
  // false makes httplib give up the connection.
  if (got <= 0) return false;
  return sink.write(buffer.data(), static_cast<size_t>(got));
}

}  // namespace

StoreServer::StoreServer(StoreServerOptions options) : options_(std::move(options)) {}

// A std::thread destroyed while joinable ends the process, and the handlers use this object, so
// the thread must be joined first.
StoreServer::~StoreServer() { stop(); }

platform::Status StoreServer::start() {
  if (server_) return platform::Status::failure("the store is already running");
  if (!isLoopback(options_.host))
    return platform::Status::failure("the store serves loopback only, not " + options_.host);
  std::error_code ec;
  if (!std::filesystem::is_directory(options_.root, ec))
    return platform::Status::failure("not a folder: " + options_.root.string());
  // resolve() compares this path part by part with a canonical file path, so a root reached
  // through a link has to be resolved too.
  options_.root = std::filesystem::canonical(options_.root, ec);

  if (options_.tls) {
    auto made = SelfSignedCertificate::make();
    if (!made) return platform::Status::failure(made.message());
    std::filesystem::path directory = options_.certificateDirectory;
    if (directory.empty()) {
      // Kept in a member so that the PEM file lasts as long as the store, not just this call.
      madeCertificateDirectory_ = std::make_unique<platform::TemporaryDirectory>("orvala-store");
      if (!madeCertificateDirectory_->valid()) return platform::Status::failure("no folder for the certificate");
      directory = madeCertificateDirectory_->path();
    }
    certificatePath_ = directory / "orvala-store-certificate.pem";
    if (auto written = made->writeCertificatePEM(certificatePath_); !written) return written;
    // OpenSSL's context takes its own references to both, so `made` may go at the end of this
    // block.
    server_ = std::make_unique<httplib::SSLServer>(made->certificate.get(), made->key.get());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  if (!server_->is_valid()) return platform::Status::failure("the server could not be set up");

  server_->Get(".*",
               [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
  if (options_.closeConnections) server_->set_keep_alive_max_count(1);
  if (options_.host == "::1") server_->set_address_family(AF_INET6);
  if (options_.port == 0) {
    port_ = server_->bind_to_any_port(options_.host);
  } else {
    // A failed bind becomes -1, which the check below treats like a failed bind_to_any_port.
    port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  }
  if (port_ <= 0) {
    // Dropping the server lets start() be tried again.
    server_.reset();
    return platform::Status::failure("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
  }
  // The raw pointer stays valid because server_ is not reset while this thread runs.
  thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
  // A stop() before the thread has begun listening would be lost (the server then listens on
  // and stop() waits for it forever): return only once it listens.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return platform::Status::ok();
}

void StoreServer::stop() {
  {
    std::lock_guard lock(mutex_);
    // The flag is set and announced before the join, since a stalled or paused request would
    // otherwise keep its thread, and so the join, waiting.
    stopping_ = true;
  }
  changed_.notify_all();
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string StoreServer::baseURL() const {
  // An IPv6 address needs brackets in a URL to set it apart from the port.
  std::string host = options_.host == "::1" ? "[::1]" : options_.host;
  return std::string(options_.tls ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + "/";
}

void StoreServer::setFault(const std::string& path, Fault fault) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier fault for the same path. A request that has already fetched its fault
  // keeps its own copy.
  faults_[path] = fault;
}

void StoreServer::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

void StoreServer::releaseStalled() {
  {
    std::lock_guard lock(mutex_);
    // A counter rather than a flag, so nothing has to be reset: a request that arrived at 3 goes
    // on once it reads 4, and one arriving afterwards waits for 5.
    ++releases_;
  }
  changed_.notify_all();
}

std::vector<RequestRecord> StoreServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

size_t StoreServer::arrivedCount() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

bool StoreServer::waitForRequests(size_t count, double timeoutSeconds) const {
  std::unique_lock lock(mutex_);
  // The count runs from the store's creation, not from this call, so it returns at once if enough
  // requests have already come.
  return changed_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return arrived_ >= count; });
}

Fault StoreServer::faultFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  if (auto found = faults_.find(path); found != faults_.end()) return found->second;
  if (auto all = faults_.find("*"); all != faults_.end()) return all->second;
  return {};
}

bool StoreServer::waitWhileStalled(uint64_t seen) {
  std::unique_lock lock(mutex_);
  // Has no time limit: only a release or stop() ends it, and stop() wins if both have happened.
  changed_.wait(lock, [&] { return stopping_ || releases_ != seen; });
  return !stopping_;
}

bool StoreServer::holdPaused(double seconds, uint64_t& seen) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping_ || releases_ != seen; });
  // Takes over the current count so that the release which ended this pause does not end the next
  // one as well. Running out of time also returns true.
  seen = releases_;
  return !stopping_;
}

std::optional<std::filesystem::path> StoreServer::resolve(const std::string& path) const {
  if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) return std::nullopt;
  // Without its leading slash the path is joined below the root instead of replacing it.
  // Normalizing folds "a/../b" into "b", so a ".." that is left would climb out of the folder.
  std::filesystem::path relative = std::filesystem::path(path.substr(1)).lexically_normal();
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  std::error_code ec;
  // Accepts names that do not exist, which then fail the regular file check below.
  std::filesystem::path candidate = std::filesystem::weakly_canonical(options_.root / relative, ec);
  if (ec) return std::nullopt;
  // A link inside the folder must not lead out of it.
  auto [rootEnd, candidateEnd] =
      std::mismatch(options_.root.begin(), options_.root.end(), candidate.begin(), candidate.end());
  // Whole parts are compared, so with the root /srv/store a file in /srv/store-old does not match.
  if (rootEnd != options_.root.end()) return std::nullopt;
  if (!std::filesystem::is_regular_file(candidate, ec)) return std::nullopt;
  return candidate;
}

void StoreServer::record(const httplib::Request& request, int status) {
  // Printed before the lock is taken, so that output does not hold up other requests.
  platform::printLine("orvala-store: " + request.method + " " + request.path + " " + std::to_string(status));
  std::lock_guard lock(mutex_);
  requests_.push_back({request.method, request.path, status});
}

void StoreServer::answer(const httplib::Request& request, httplib::Response& response) {
  uint64_t releasesAtArrival = 0;
  {
    // A release that comes after the arrival is seen, however soon.
    std::lock_guard lock(mutex_);
    ++arrived_;
    releasesAtArrival = releases_;
  }
  // Wakes waitForRequests(), whose caller may then release this request even before it starts to
  // wait.
  changed_.notify_all();
  Fault fault = faultFor(request.path);
  // Once released, a stalled request matches none of the faults below and gets the file through
  // the default case.
  if (fault.kind == FaultKind::Stall && !waitWhileStalled(releasesAtArrival)) {
    response.status = 503;
    record(request, response.status);
    return;
  }
  if (fault.kind == FaultKind::Redirect) {
    response.status = 302;
    response.set_header("Location", fault.location);
    record(request, response.status);
    return;
  }
  if (fault.kind == FaultKind::Status) {
    response.status = fault.status;
    response.set_content("orvala-store: status " + std::to_string(fault.status) + " for " + request.path + "\n",
                         "text/plain");
    record(request, response.status);
    return;
  }
  auto file = resolve(request.path);
  if (!file) {
    response.status = 404;
    response.set_content("orvala-store: no such file " + request.path + "\n", "text/plain");
    record(request, response.status);
    return;
  }
  std::error_code ec;
  size_t size = static_cast<size_t>(std::filesystem::file_size(*file, ec));
  // The provider outlives this call and must be copyable, which an ifstream is not, so the stream
  // is shared.
  auto stream = std::make_shared<std::ifstream>(*file, std::ios::binary);
  std::string type = contentTypeFor(*file);
  response.status = 200;
  // An empty file has no body for the remaining faults to act on.
  if (size == 0) {
    response.set_content("", type);
    record(request, response.status);
    return;
  }
  switch (fault.kind) {
    case FaultKind::NoLength:
      response.set_chunked_content_provider(type, [stream, size](size_t offset, httplib::DataSink& sink) {
        if (offset >= size) {
          // A chunked body has no announced length, so its end must be signalled.
          sink.done();
          return true;
        }
        return sendFrom(*stream, offset, size - offset, sink);
      });
      break;
    case FaultKind::DropHalfway:
      response.set_content_provider(size, type, [stream, size](size_t offset, size_t length, httplib::DataSink& sink) {
        // For 10 bytes the header announces 10, 5 are sent, and the next call returns false.
        size_t half = size / 2;
        if (offset >= half) return false;  // closes the connection mid-body
        return sendFrom(*stream, offset, std::min(length, half - offset), sink);
      });
      break;
    case FaultKind::Slow: {
      // One tick is a tenth of a second: 65536 bytes a second gives 6553 a tick. The minimum of 1
      // keeps rates below 10 moving.
      size_t perTick = std::max<size_t>(1, fault.bytesPerSecond / 10);
      response.set_content_provider(
          size, type, [this, stream, perTick](size_t offset, size_t length, httplib::DataSink& sink) {
            {
              std::unique_lock lock(mutex_);
              // Waiting on changed_ instead of sleeping lets stop() cut the tick short.
              if (changed_.wait_for(lock, std::chrono::milliseconds(100), [&] { return stopping_; })) return false;
            }
            return sendFrom(*stream, offset, std::min(length, perTick), sink);
          });
      break;
    }
    case FaultKind::Pause: {
      // Each pause is held once, when the body sent so far reaches it.
      struct Progress {
        std::vector<size_t> stops;
        size_t held = 0;
        uint64_t releasesSeen = 0;
      };
      // Starting from the count at arrival lets a release made before the first stop end that
      // pause.
      auto progress = std::make_shared<Progress>(Progress{pauseOffsets(fault, size), 0, releasesAtArrival});
      const double seconds = fault.pauseSeconds;
      response.set_content_provider(
          size, type, [this, stream, progress, seconds](size_t offset, size_t length, httplib::DataSink& sink) {
            auto& p = *progress;
            while (p.held < p.stops.size() && p.stops[p.held] <= offset) {
              if (!holdPaused(seconds, p.releasesSeen)) return false;
              ++p.held;
            }
            // Cuts the write at the next stop. With stops at 25 and 50 of 100 bytes, the first
            // call sends 25, the call at offset 25 holds and then sends up to 50, and after the
            // last hold the rest goes out.
            const size_t end = p.held < p.stops.size() ? p.stops[p.held] : offset + length;
            return sendFrom(*stream, offset, std::min(length, end - offset), sink);
          });
      break;
    }
    default:
      response.set_content_provider(size, type, [stream](size_t offset, size_t length, httplib::DataSink& sink) {
        return sendFrom(*stream, offset, length, sink);
      });
      break;
  }
  // Runs before httplib sends the body, so a download cut halfway is still recorded as 200.
  record(request, response.status);
}

}  // namespace orvalastore
