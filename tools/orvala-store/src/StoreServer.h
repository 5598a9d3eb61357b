#pragma once
// The loopback store: serves the files of one folder over HTTP, or HTTPS with a certificate made
// at start, on 127.0.0.1 (port 0 picks a free one). Every request is logged (Platform's
// Log.h) and recorded. Faults can be set per path while it runs (StoreFault.h).
//
// Threads: requests are answered on the server's own threads; every method may be called from
// any thread. stop() (and the destructor) releases stalled requests and waits for the threads.
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Mutex.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "tools/orvala-store/src/StoreFault.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace orvalastore {

struct StoreServerOptions {
  std::filesystem::path root;
  // Loopback only: 127.0.0.1 or ::1.
  std::string host = "127.0.0.1";
  int port = 0;
  bool tls = false;
  // Where the certificate's PEM file goes (https only); empty: a new temporary folder.
  std::filesystem::path certificateDirectory;
  // Closes each connection after its answer, so that stop() never waits for a client's idle
  // connection (a process-wide session keeps its connections open).
  bool closeConnections = false;
};

struct RequestRecord {
  std::string method;
  std::string path;
  int status = 0;
};

class StoreServer {
 public:
  explicit StoreServer(StoreServerOptions options);
  ~StoreServer();
  StoreServer(const StoreServer&) = delete;
  StoreServer& operator=(const StoreServer&) = delete;

  // Binds and starts answering. Fails for a host that is not loopback, a root that is not a
  // folder, a port that is taken, or a certificate that cannot be made.
  platform::Status start();
  void stop();

  int port() const { return port_; }
  // "http://127.0.0.1:PORT/" (or https); what the app's store settings point at.
  std::string baseURL() const;
  // The PEM file of the certificate clients should trust (https only).
  const std::filesystem::path& certificatePath() const { return certificatePath_; }

  // `path` is a request path ("/packs/en.zip") or "*" for every path; an exact path wins.
  void setFault(const std::string& path, Fault fault);
  void clearFaults();
  // Lets stalled requests go on and be answered normally, and paused ones go on to their next
  // pause.
  void releaseStalled();

  // The requests answered so far.
  std::vector<RequestRecord> requests() const;
  // Requests that have arrived, answered or not (a stalled one counts).
  size_t arrivedCount() const;
  // Waits (real time) until arrivedCount() reaches `count`; false on time-out.
  bool waitForRequests(size_t count, double timeoutSeconds) const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);
  Fault faultFor(const std::string& path) const;
  // Until a release after `seen` releases, or the server stops (false).
  bool waitWhileStalled(uint64_t seen);
  // Up to `seconds`, or until a release after `seen` (which it then updates); false when the
  // server stops.
  bool holdPaused(double seconds, uint64_t& seen);
  std::optional<std::filesystem::path> resolve(const std::string& path) const;
  void record(const httplib::Request& request, int status);

  StoreServerOptions options_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::filesystem::path certificatePath_;
  // The folder made for the certificate when none was given; removed with the server.
  std::unique_ptr<platform::TemporaryDirectory> madeCertificateDirectory_;

  mutable platform::Mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<std::string, Fault> faults_ GUARDED_BY(mutex_);
  std::vector<RequestRecord> requests_ GUARDED_BY(mutex_);
  size_t arrived_ GUARDED_BY(mutex_) = 0;
  uint64_t releases_ GUARDED_BY(mutex_) = 0;
  bool stopping_ GUARDED_BY(mutex_) = false;
};

}  // namespace orvalastore
