/*
 * Serves files to network tests over loopback and carries the results of asynchronous calls back
 * to the test's thread. The store writes its files first and then starts the server, so they are
 * there for the first request. Callbacks record what they get under a mutex and signal a condition
 * variable; the test waits on it for a bounded time and reads a copy. The recording objects must
 * outlive the callbacks that write into them. Thread ids are kept so that a test can compare them
 * with the thread of a queue.
 */
#pragma once
// A loopback store with a few files, started by the test on an ephemeral port, and a delegate
// that records what a URL session tells it.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/FileManager.h"
#include "Platform/network/URLSession.h"
#include "Platform/support/TempRoot.h"
#include "tools/orvala-store/src/StoreServer.h"

namespace platform::testing {

// Bytes that differ from position to position, so a shifted or truncated copy shows.
inline std::string patternBytes(size_t size) {
  std::string bytes(size, '\0');
  // i * 131 alone repeats every 256 bytes; adding i / 251 breaks that. Byte 0 is 0 and byte 256 is
  // 1, so a copy shifted by 256 bytes shows as well.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  return bytes;
}

class LoopbackStore {
 public:
  static constexpr size_t kLargeSize = 300 * 1024;

  explicit LoopbackStore(bool tls = false) {
    root_ = temp_.path() / "store";
    std::filesystem::create_directories(root_ / "packs");
    write("index-3.json", R"({"packs":[]})");
    write("packs/large.bin", patternBytes(kLargeSize));
    orvalastore::StoreServerOptions options;
    options.root = root_;
    options.tls = tls;
    server_ = std::make_unique<orvalastore::StoreServer>(options);
    auto started = server_->start();
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(started.isOk()) << started.message();
  }

  // The parent folder must exist, since an ofstream creates none; the constructor makes the root
  // and packs. An existing file is replaced, and the temporary stream is closed by the end of the
  // statement, so a request made afterwards finds the new contents.
  void write(const std::string& relative, const std::string& contents) {
    std::ofstream(root_ / relative, std::ios::binary) << contents;
  }
  std::string url(const std::string& path) const { return server_->baseURL() + path; }
  orvalastore::StoreServer& server() { return *server_; }
  const std::filesystem::path& root() const { return root_; }
  TempRoot& platformRoot() { return temp_; }

 private:
  // Declared before the server and so destroyed after it: the directory outlasts the server that
  // reads from it.
  TempRoot temp_;
  std::filesystem::path root_;
  std::unique_ptr<orvalastore::StoreServer> server_;
};

// Everything a session tells its delegate, in order, with the thread each call came on.
class RecordingDelegate : public URLSessionDelegate {
 public:
  struct Progress {
    int64_t written, total, expected;
  };
  // events and threads grow together, so the same index in both describes one call. progress has
  // entries for the progress events only and needs its own index.
  struct Snapshot {
    std::vector<std::string> events;
    std::vector<Progress> progress;
    std::vector<std::thread::id> threads;
    std::optional<URLError> completionError;
    std::optional<std::string> downloadedContents;
    std::filesystem::path location;
    bool locationExistedDuringCallback = false;
    bool completed = false;
    bool invalidated = false;
  };

  void didBecomeInvalidWithError(URLSession&, const std::optional<URLError>&) override {
    note("invalid", [](Snapshot& s) { s.invalidated = true; });
  }
  void didCompleteWithError(URLSession&, URLSessionTask&, const std::optional<URLError>& error) override {
    note("complete", [&](Snapshot& s) {
      s.completionError = error;
      s.completed = true;
    });
  }
  void didWriteData(URLSession&, URLSessionDownloadTask&, int64_t written, int64_t total, int64_t expected) override {
    note("progress", [&](Snapshot& s) { s.progress.push_back({written, total, expected}); });
  }
  void didFinishDownloadingToURL(URLSession&, URLSessionDownloadTask&, const std::filesystem::path& location) override {
    // Read inside the callback, because a session's download file is only temporary, and before
    // the lock is taken, so that reading a large file does not hold up a waiting test.
    auto contents = FileManager::defaultManager().readFile(location);
    bool exists = std::filesystem::exists(location);
    note("finish", [&](Snapshot& s) {
      s.location = location;
      s.locationExistedDuringCallback = exists;
      if (contents) s.downloadedContents = contents.value();
    });
  }

  // Waits (real time, bounded) for the task's completion, or for invalidation.
  bool waitForCompletion(double seconds = 20) {
    return waitFor([](const Snapshot& s) { return s.completed; }, seconds);
  }
  bool waitForInvalidation(double seconds = 20) {
    return waitFor([](const Snapshot& s) { return s.invalidated; }, seconds);
  }
  Snapshot snapshot() const {
    std::lock_guard lock(mutex_);
    return snapshot_;
  }

 private:
  // Name, thread and change go in under one lock, so a waiter that sees completed also sees the
  // error stored with it. The change must not call snapshot() or note() itself: the mutex is not
  // recursive.
  template <typename Change>
  void note(const char* event, Change change) {
    std::lock_guard lock(mutex_);
    snapshot_.events.push_back(event);
    snapshot_.threads.push_back(std::this_thread::get_id());
    change(snapshot_);
    changed_.notify_all();
  }
  // The condition is tested before the first sleep, so an event that came before the wait is not
  // missed. Returns false if the time runs out first.
  template <typename Condition>
  bool waitFor(Condition condition, double seconds) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return condition(snapshot_); });
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Snapshot snapshot_;
};

// The outcome of a data task's completion handler, waited for.
struct DataOutcome {
  std::optional<std::string> data;
  std::optional<HTTPURLResponse> response;
  std::optional<URLError> error;
  std::thread::id thread;
};

// Holds a single outcome: a second call of the handler replaces it, and a further wait returns the
// stored one at once. The handler keeps a pointer to this object, so use one waiter per task.
class DataWaiter {
 public:
  URLSessionDataTask::CompletionHandler handler() {
    return [this](std::optional<std::string> data, std::optional<HTTPURLResponse> response,
                  std::optional<URLError> error) {
      // Notified under the lock: the waiter may be destroyed as soon as it sees the outcome.
      std::lock_guard lock(mutex_);
      outcome_ = DataOutcome{std::move(data), std::move(response), std::move(error), std::this_thread::get_id()};
      changed_.notify_all();
    };
  }
  // Returns a copy, or nullopt when the time runs out; a failed request still gives an outcome,
  // with its error inside.
  std::optional<DataOutcome> wait(double seconds = 20) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return outcome_.has_value(); });
    return outcome_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<DataOutcome> outcome_;
};

// The thread that runs a serial queue's blocks.
inline std::thread::id threadOf(DispatchQueue& queue) {
  std::thread::id id;
  // sync returns only after the block has run, so the local can be captured by reference and is
  // set when it is returned.
  queue.sync([&] { id = std::this_thread::get_id(); });
  return id;
}

}  // namespace platform::testing
