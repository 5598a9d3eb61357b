#pragma once
// Log lines: printLine() for standard output, systemLog() for the system log (standard error,
// stamped with the time and process name). Every line goes through the current sink; tests
// install a LogCapture to see them.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Mutex.h"

namespace platform {

enum class LogChannel { StandardOutput, SystemLog };

class LogSink {
 public:
  virtual ~LogSink() = default;
  // Called from any thread, one whole line at a time (without the newline).
  virtual void write(LogChannel channel, std::string_view line) = 0;
};

void printLine(std::string_view line);
void systemLog(std::string_view line);
// For a state the process cannot go on from: logs `line` to the system log (and to standard
// error as well when another sink is in place, so the reason is never lost), then aborts.
[[noreturn]] void fatalError(std::string_view line);

// The sink in use (the console unless replaced). Passing nullptr restores the console.
void setLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> logSink();

// Collects lines while it lives, then restores the previous sink.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void write(LogChannel channel, std::string_view line) override;
  std::vector<std::string> lines(LogChannel channel) const;
  bool contains(LogChannel channel, std::string_view text) const;

 private:
  struct Forwarder;
  mutable platform::Mutex mutex_;
  std::vector<std::pair<LogChannel, std::string>> lines_ GUARDED_BY(mutex_);
  std::shared_ptr<LogSink> previous_;
  std::shared_ptr<Forwarder> forwarder_;
};

}  // namespace platform
