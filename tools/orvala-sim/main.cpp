// orvala-sim: the phone's part on this machine: an app with a text field, the system that loads
// the keyboard into it, and a person typing (see --help).
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "tools/orvala-sim/src/KeyboardSession.h"
#include "tools/orvala-sim/src/SimOptions.h"
#include "tools/orvala-sim/src/SimulatedApp.h"
#include "tools/orvala-sim/src/SimulatedDevice.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"
#include "tools/orvala-sim/src/TypingScript.h"

namespace {

// The local time now, "2026-12-31 07:05:09.123".
std::string timeStamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[64];
  const size_t n = strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(stamp + n, sizeof stamp - n, ".%03ld", now.tv_nsec / 1000000);
  return stamp;
}

// The keyboard's own log lines go to its console, a file beside its folders, as a phone keeps
// them in its console rather than on the screen; standard output stays the report. Each line
// carries its time, and each run starts with a separator line, as the file grows over runs.
class KeyboardConsole : public platform::LogSink {
 public:
  explicit KeyboardConsole(const std::filesystem::path& file) : out_(file, std::ios::app) {
    out_ << "==== orvala-sim run, " << timeStamp() << ", process " << getpid() << " ====\n";
    out_.flush();
  }
  void write(platform::LogChannel, std::string_view line) override {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << timeStamp() << " " << line << "\n";
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

int fail(const std::string& message) {
  std::cerr << "orvala-sim: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvalasim;
  SimOptions defaults;
  defaults.englishData = platform::installedDataPath("bundle/en", ORVALA_SIM_DEFAULT_DATA_DIR);
  defaults.resources = platform::installedDataPath("Resources", ORVALA_SIM_DEFAULT_RESOURCES_DIR);
  const auto parsed = parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed) {
    std::cerr << "orvala-sim: " << parsed.message() << "\n(orvala-sim --help shows the usage)\n";
    return 2;
  }
  const SimOptions& options = parsed.value();
  if (options.help) {
    std::cout << usageText();
    return 0;
  }
  if (options.version) {
    std::cout << "orvala-sim " << ORVALA_VERSION << "\n";
    return 0;
  }

  const auto device = prepareDevice(options.englishData, options.resources);
  if (!device) return fail(device.message());
  platform::setLogSink(std::make_shared<KeyboardConsole>(device->console));

  auto app = std::make_shared<SimulatedApp>();
  auto started = KeyboardSession::start(app, options.language, options.mode);
  if (!started) return fail(started.message());
  std::shared_ptr<KeyboardSession> session = started.value();

  const SimulatedTypist typist(session->engineLayout(), session->languageModel()->normalizedLayoutForMode(options.mode),
                               options.noise, options.seed);
  std::cout << "orvala-sim: " << options.language << ", "
            << (options.mode == orvala::KeyboardMode::Mode2d ? "2-D" : "1-D") << " layout, noise " << options.noise
            << " key widths, seed " << options.seed << "\n"
            << "  learned words in " << session->languageModel()->mutableDirectoryPath().value_or("(none)") << "\n"
            << "  keyboard's console: " << device->console.string() << "\n";
  TypingScript script(*session, typist, std::cout);
  if (options.text) {
    script.typeLine(*options.text, options.meant ? wordsOf(*options.meant) : std::vector<std::string>{});
  } else {
    script.runLines(std::cin, isatty(STDIN_FILENO) != 0);
  }
  script.printSummary();
  session->finish();
  platform::setLogSink(nullptr);
  return 0;
}
