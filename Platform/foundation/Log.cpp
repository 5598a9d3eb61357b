/*
 * Sends each line to one process-wide sink, the console until setLogSink() swaps it. logSink()
 * copies the shared pointer out under the slot's mutex, so writing happens outside that mutex and
 * a sink replaced meanwhile lives until its last writer is done. LogCapture puts a forwarder in
 * the slot and on destruction puts back the sink it found, so nested captures must end in reverse
 * order.
 */
#include "Platform/foundation/Log.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Platform/foundation/Directories.h"

namespace platform {

namespace {

class ConsoleSink final : public LogSink {
 public:
  void write(LogChannel channel, std::string_view line) override {
    // Held across the separate writes of text and newline, so that two threads cannot mix inside a
    // line.
    std::lock_guard lock(mutex_);
    if (channel == LogChannel::StandardOutput) {
      fwrite(line.data(), 1, line.size(), stdout);
      fputc('\n', stdout);
      fflush(stdout);
      return;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char stamp[64];
    strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // The length goes in as the precision because a string_view need not end in NUL. 45000000 ns
    // prints as ".045".
    fprintf(stderr, "%s.%03ld %s[%d] %.*s\n", stamp, ts.tv_nsec / 1000000, processName().c_str(), int(getpid()),
            int(line.size()), line.data());
    fflush(stderr);
  }

 private:
  std::mutex mutex_;
};

Mutex& sinkMutex() {
  // Never destroyed, like the slot below, so lines logged by static destructors at exit still find
  // both alive.
  static auto* mutex = new Mutex();
  return *mutex;
}

std::shared_ptr<LogSink>& sinkSlot() REQUIRES(sinkMutex()) {
  static auto* slot = new std::shared_ptr<LogSink>(std::make_shared<ConsoleSink>());
  return *slot;
}

}  // namespace

void setLogSink(std::shared_ptr<LogSink> sink) {
  if (!sink) sink = std::make_shared<ConsoleSink>();
  MutexLock lock(sinkMutex());
  sinkSlot() = std::move(sink);
}

std::shared_ptr<LogSink> logSink() {
  MutexLock lock(sinkMutex());
  return sinkSlot();
}

void printLine(std::string_view line) { logSink()->write(LogChannel::StandardOutput, line); }
void systemLog(std::string_view line) { logSink()->write(LogChannel::SystemLog, line); }

void fatalError(std::string_view line) {
  const std::shared_ptr<LogSink> sink = logSink();
  sink->write(LogChannel::SystemLog, line);
  // The cast recognises the console, which has already printed the line; any other sink gets this
  // second copy on standard error.
  if (dynamic_cast<ConsoleSink*>(sink.get()) == nullptr) ConsoleSink().write(LogChannel::SystemLog, line);
  std::abort();
}

// The capture is owned by the test, so the sink slot holds a forwarder that does not own it;
// a thread still holding the forwarder after the capture ends writes nowhere.
struct LogCapture::Forwarder final : LogSink {
  explicit Forwarder(LogCapture* target) : target(target) {}
  void write(LogChannel channel, std::string_view line) override {
    // Held during the forwarded write, so detach() waits for one in progress and the capture
    // cannot vanish under it.
    MutexLock lock(mutex);
    if (target) target->write(channel, line);
  }
  void detach() {
    MutexLock lock(mutex);
    target = nullptr;
  }
  Mutex mutex;
  LogCapture* target GUARDED_BY(mutex);
};

LogCapture::LogCapture() : previous_(logSink()), forwarder_(std::make_shared<Forwarder>(this)) {
  setLogSink(forwarder_);
}

LogCapture::~LogCapture() {
  // Restoring comes first, so new lines go straight to the previous sink; detaching then cuts off
  // threads that fetched the forwarder earlier.
  setLogSink(previous_);
  forwarder_->detach();
}

void LogCapture::write(LogChannel channel, std::string_view line) {
  MutexLock lock(mutex_);
  lines_.emplace_back(channel, std::string(line));
}

std::vector<std::string> LogCapture::lines(LogChannel channel) const {
  MutexLock lock(mutex_);
  std::vector<std::string> result;
  for (const auto& [c, line] : lines_)
    if (c == channel) result.push_back(line);
  return result;
}

bool LogCapture::contains(LogChannel channel, std::string_view text) const {
  MutexLock lock(mutex_);
  for (const auto& [c, line] : lines_)
    if (c == channel && line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace platform
