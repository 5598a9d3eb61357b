// orvala-sim: the phone's part on this machine: an app with a text field, the system that loads
// the keyboard into it, and a person typing (see --help).
#include <unistd.h>

#include <time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "tools/orvala-sim/src/DirectKeyboard.h"
#include "tools/orvala-sim/src/PhoneKeyboard.h"
#include "tools/orvala-sim/src/PhoneWindow.h"
#include "tools/orvala-sim/src/SimOptions.h"
#include "tools/orvala-sim/src/SimulatedApp.h"
#include "tools/orvala-sim/src/SimulatedDevice.h"
#include "tools/orvala-sim/src/SimulatedTypist.h"
#include "tools/orvala-sim/src/TypingScript.h"

namespace {

// The local time now, "2026-12-31 07:05:09.123".
std::string timeStamp() {
  // strftime returns the length without the closing null, so the milliseconds are written over
  // that null: 19 characters of date and time, then ".123" from 123999999 ns, since the division
  // cuts and does not round up.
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
    // The separator is written without the lock, as no other thread can hold this object before
    // its constructor returns.
    out_ << "==== orvala-sim run, " << timeStamp() << ", process " << getpid() << " ====\n";
    out_.flush();
  }
  void write(platform::LogChannel, std::string_view line) override {
    // Log lines may come from more than one thread. The time is read under the same lock as the
    // write, so the stamps stand in the file in the order they were taken, and the flush hands
    // each line on before the next is accepted.
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << timeStamp() << " " << line << "\n";
    out_.flush();
  }

 private:
  std::mutex mutex_;
  std::ofstream out_;
};

// Returns the exit status as well as printing, so that a caller can write `return fail(...)`. 1
// stands for a run that went wrong, while main uses 2 for a command line it cannot parse.
int fail(const std::string& message) {
  std::cerr << "orvala-sim: " << message << "\n";
  return 1;
}

// Puts the phone's screen in place: its size for the device, turned on its side or not.
void chooseScreen(const orvalasim::SimOptions& options) {
  platform::Device::setHardwareModelIdentifier(orvalasim::hardwareModel(options.device));
  platform::Screen::mainScreen().setOrientation(options.landscape ? platform::InterfaceOrientation::LandscapeLeft
                                                                  : platform::InterfaceOrientation::Portrait);
}

// Types what the options say into `keyboard`, reporting to standard output.
void typeScript(orvalasim::SimKeyboard& keyboard, const orvalasim::SimOptions& options,
                const orvalasim::Typists& typists, std::function<std::string()> describe) {
  using namespace orvalasim;
  // An empty `describe` is passed on as it is; main leaves it empty when there are no views to
  // describe.
  TypingScript script(keyboard, typists, std::cout, std::move(describe));
  if (options.text) {
    // Without meant words the list is empty, and the text alone goes to the script.
    script.typeLine(*options.text, options.meant ? wordsOf(*options.meant) : std::vector<std::string>{});
  } else {
    // The flag tells the script whether a terminal or a pipe or file feeds standard input.
    script.runLines(std::cin, isatty(STDIN_FILENO) != 0);
  }
  script.printSummary();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvalasim;
  // The defaults are filled in first because parsing starts from them: an option that is not given
  // keeps the value set here.
  SimOptions defaults;
  defaults.englishData = platform::installedDataPath("bundle/en", ORVALA_SIM_DEFAULT_DATA_DIR);
  defaults.resources = platform::installedDataPath("Resources", ORVALA_SIM_DEFAULT_RESOURCES_DIR);
  defaults.plugin = ORVALA_SIM_DEFAULT_KEYBOARD_PLUGIN;
  const auto parsed = parseSimOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed) {
    std::cerr << "orvala-sim: " << parsed.message() << "\n(orvala-sim --help shows the usage)\n";
    return 2;
  }
  // A reference into `parsed`, which lives until main returns. Help and version are answered
  // before the device is prepared, so neither needs language data.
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
  // Set after prepareDevice, which supplies the console's path, and before a keyboard starts, so
  // that lines logged while the language loads reach the file too.
  platform::setLogSink(std::make_shared<KeyboardConsole>(device->console));
  // The screen must have its size and orientation before a keyboard starts: DirectKeyboard::start
  // measures the screen for the aspect ratio it gives the text engine, once.
  chooseScreen(options);
  auto app = std::make_shared<SimulatedApp>();

  // Exactly one of `direct` and `phone` is set when the branches below are through. The code after
  // them tests `phone` to tell which.
  std::shared_ptr<DirectKeyboard> direct;
  std::unique_ptr<PhoneKeyboard> phone;
  std::shared_ptr<orvala::LanguageModel> model;
  if (options.direct) {
    auto started = DirectKeyboard::start(app, options.language, options.mode);
    if (!started) return fail(started.message());
    direct = started.value();
    model = direct->languageModel();
  } else {
    PhoneOptions phoneOptions;
    phoneOptions.plugin = options.plugin;
    phoneOptions.language = options.language;
    phoneOptions.mode = options.mode;
    phoneOptions.theme = options.theme;
    if (options.frames) phoneOptions.framesFolder = *options.frames;
    phoneOptions.realTime = options.window;
    auto started = PhoneKeyboard::start(app, phoneOptions);
    if (!started) return fail(started.message());
    phone = std::move(started.value());
    // The model the running keyboard uses, so that the typists aim at the same layout the keys
    // have.
    model = phone->views().controller()->languageModel();
  }
  // The cast gives both arms of the choice a common type. The reference must not be used after the
  // resets at the end.
  SimKeyboard& keyboard = phone ? static_cast<SimKeyboard&>(*phone) : *direct;
  const Typists typists(*model, options.noise, options.seed);

  const platform::Size screen = platform::Screen::mainScreen().bounds().size;
  // The layout the language's preferences chose (the app's language screen sets it).
  std::cout << "orvala-sim: " << options.language << " (" << model->layoutIdentifier << "), "
            << (options.mode == orvala::KeyboardMode::Mode2d ? "2-D" : "1-D") << " layout, noise " << options.noise
            << " key widths, seed " << options.seed << "\n";
  if (phone) {
    std::cout << "  the keyboard plug-in " << options.plugin.string() << " on an " << deviceName(options.device) << " ("
              << static_cast<int>(screen.width) << " x " << static_cast<int>(screen.height) << " points"
              << (options.landscape ? ", landscape" : "") << ")\n";
  } else {
    std::cout << "  typed into the text engine directly, without the keyboard's views\n";
  }
  std::cout << "  learned words in " << model->mutableDirectoryPath().value_or("(none)") << "\n"
            << "  keyboard's console: " << device->console.string() << "\n";
  if (options.frames) std::cout << "  a picture after every step in " << options.frames->string() << "\n";

  // From here on a problem changes the exit status but does not return early, so the keyboard is
  // still finished in order.
  int status = 0;
  if (options.window) {
    std::cout << "  the phone in a window: the mouse is a finger, the computer's keys type on the keys;\n"
              << "  Escape or the close box ends it\n"
              << std::flush;
    // The window run fills `problem` for an end other than Closed. The flush above shows the
    // instructions before the window takes over.
    std::string problem;
    const PhoneWindowEnd end = runPhoneInWindow(*phone, options.screenshot.value_or(std::filesystem::path()), problem);
    if (end != PhoneWindowEnd::Closed) {
      std::cerr << "orvala-sim: " << problem << "\n";
      status = 1;
    } else if (options.screenshot) {
      std::cout << "screenshot: " << options.screenshot->string() << "\n";
    }
    // A window that opened and then ended with a problem still has typed text to report; one that
    // never opened has none.
    if (end != PhoneWindowEnd::NotOpened) std::cout << "text: " << quotedForDisplay(app->textField().text()) << "\n";
  } else {
    std::function<std::string()> describe;
    // Captures `phone` by reference, which holds because the function is used within typeScript,
    // before the reset below.
    if (phone) describe = [&phone] { return phone->shownKeyboard(); };
    typeScript(keyboard, options, typists, describe);
  }
  // The window run was handed the screenshot path itself, so this covers scripted typing. The
  // picture is taken before finish, while the keyboard is still up.
  if (phone && options.screenshot && !options.window) {
    if (phone->drawScreen(*options.screenshot)) {
      std::cout << "screenshot: " << options.screenshot->string() << "\n";
    } else {
      std::cerr << "orvala-sim: cannot write the screenshot " << options.screenshot->string() << "\n";
      status = 1;
    }
  }
  if (phone && options.frames)
    std::cout << "frames: " << phone->framesWritten() << " in " << options.frames->string() << "\n";
  // The order matters: finish while the sink is in place, so that closing log lines reach the
  // console, then let go of the keyboard, and remove the sink last. The frame count above is read
  // from `phone` before it goes.
  keyboard.finish();
  phone.reset();
  direct.reset();
  platform::setLogSink(nullptr);
  return status;
}
