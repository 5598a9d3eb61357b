// network-bench: a 50 MB download from the loopback store through a URL session.
//   build/release/bench/network/network-bench
// bytes_per_second is the transfer's throughput (wall time, from resume to the completion on the
// delegate queue); caller_cpu_ms is the processor time the calling thread spent on the task
// (making it, resuming it, then waiting without spinning); resume_us is the wall time of resume().
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <benchmark/benchmark.h>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/network/URLSession.h"
#include "tools/orvala-store/src/StoreServer.h"

using namespace platform;

namespace {

// Times whole downloads from a store server running in this process. Store writes large.bin and
// serves its folder; each iteration then opens a background session with a new Waiter as its
// delegate. The delegate callbacks record the size and outcome while the benchmark thread sleeps
// in waitDone(). The session is then invalidated, and the thread waits for that too before the
// next iteration makes a session with the same identifier.
constexpr size_t kFileSize = 50 * 1024 * 1024;

// Counts the calling thread only, so the work of the server and the delegate queue on other
// threads stays out. A reading of 2 s and 500,000,000 ns gives 2.5.
double threadCPUSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Drops the store's line per request.
struct QuietLog : LogSink {
  void write(LogChannel, std::string_view) override {}
};

struct Store {
  Store() {
    std::string block(1024 * 1024, '\0');
    // 7 is odd, so the pattern runs through all 256 byte values before it repeats.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
    std::ofstream out(root / "large.bin", std::ios::binary);
    // Writes 50 blocks of 1 MiB. kFileSize must stay a multiple of the block size, or the file
    // would come out shorter than the size waitDone() expects.
    for (size_t i = 0; i < kFileSize / block.size(); ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    // Closing flushes the file before the server starts to offer it.
    out.close();
    orvalastore::StoreServerOptions options;
    options.root = root;
    server = std::make_unique<orvalastore::StoreServer>(options);
    // An empty root is how the benchmark learns that the server did not start. It is a copy of the
    // path, so folder still removes the directory.
    if (!server->start()) root.clear();
  }
  // Destroys the server while the folder it serves still exists.
  ~Store() { server.reset(); }
  platform::TemporaryDirectory folder{"orvala-network-bench"};
  std::filesystem::path root = folder.path();
  std::unique_ptr<orvalastore::StoreServer> server;
};

class Waiter : public URLSessionDelegate {
 public:
  void didWriteData(URLSession&, URLSessionDownloadTask&, int64_t, int64_t total, int64_t) override { total_ = total; }
  void didFinishDownloadingToURL(URLSession&, URLSessionDownloadTask&, const std::filesystem::path& location) override {
    std::error_code ec;
    // With the error code a failure does not throw but yields -1 after the cast, which cannot
    // equal kFileSize, so waitDone() reports it.
    finishedSize_ = static_cast<int64_t>(std::filesystem::file_size(location, ec));
  }
  void didCompleteWithError(URLSession&, URLSessionTask&, const std::optional<URLError>& error) override {
    // Setting done_ under the lock also publishes finishedSize_, which the delegate queue wrote
    // earlier without one; waitDone() reads it only after seeing done_.
    std::lock_guard lock(mutex_);
    failed_ = error.has_value();
    done_ = true;
    changed_.notify_all();
  }
  void didBecomeInvalidWithError(URLSession&, const std::optional<URLError>&) override {
    std::lock_guard lock(mutex_);
    invalid_ = true;
    changed_.notify_all();
  }
  bool waitDone() {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wake-ups and a download that completes before the wait begins.
    changed_.wait(lock, [&] { return done_; });
    return !failed_ && finishedSize_ == static_cast<int64_t>(kFileSize);
  }
  void waitInvalid() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return invalid_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false, failed_ = false, invalid_ = false;
  int64_t total_ = 0, finishedSize_ = 0;  // delegate queue only
};

void BM_Download50MB(benchmark::State& state) {
  setLogSink(std::make_shared<QuietLog>());
  Store store;
  if (store.root.empty()) {
    state.SkipWithError("no loopback store");
    return;
  }
  double callerCPU = 0, resumeWall = 0;
  for (auto _ : state) {
    auto delegate = std::make_shared<Waiter>();
    auto session = URLSession::sessionWithConfiguration(
        URLSessionConfiguration::backgroundSessionConfiguration("bench.download"), delegate);
    // Taken before the task is made, because caller_cpu_ms includes making it; the wall clock
    // below encloses resume() alone.
    double cpuBefore = threadCPUSeconds();
    auto task = session->downloadTaskWithURL(store.server->baseURL() + "large.bin");
    auto wallBefore = std::chrono::steady_clock::now();
    task->resume();
    resumeWall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    bool whole = delegate->waitDone();
    callerCPU += threadCPUSeconds() - cpuBefore;
    // Closing the session is not part of the transfer, so it is left out of the measured time.
    state.PauseTiming();
    session->finishTasksAndInvalidate();
    delegate->waitInvalid();
    state.ResumeTiming();
    if (!whole) state.SkipWithError("the download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  // Turns the summed seconds into milliseconds per iteration: 0.02 s over 5 iterations gives 4.
  state.counters["caller_cpu_ms"] = benchmark::Counter(callerCPU * 1000 / state.iterations());
  state.counters["resume_us"] = benchmark::Counter(resumeWall * 1e6 / state.iterations());
  setLogSink(nullptr);
}
// Real time is needed because the calling thread mostly sleeps, so its processor time would make
// the throughput far too high.
BENCHMARK(BM_Download50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
