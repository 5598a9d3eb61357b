#pragma once
// Inside URLSession: the worker thread that runs a session's transfers with one libcurl multi
// handle. Commands (start, pause, cancel) come from any thread through a queue and a wake-up;
// everything libcurl touches stays on the worker. Finished transfers go back to the session,
// which reports them on its delegate queue. Not for use outside Platform/network.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/network/URLSessionConfiguration.h"

namespace platform {

class URLSessionTask;

class TransferEngine {
 public:
  // Downloads are written to temporary files in `downloadDirectory`.
  TransferEngine(URLSessionConfiguration configuration, std::filesystem::path downloadDirectory);
  // Stops the worker; transfers still running end without a report.
  ~TransferEngine();
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

  void start(std::shared_ptr<URLSessionTask> task);
  void pause(std::shared_ptr<URLSessionTask> task, bool paused);
  void cancel(std::shared_ptr<URLSessionTask> task);

  struct State;

 private:
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace platform
