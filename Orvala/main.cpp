// The Orvala app on this machine. Headless, it runs a script (or the commands on standard
// input) against the app and prints what each screen shows; in a window, a person uses it with
// the mouse as a finger. Either way it keeps its files under $ORVALA_ROOT, where orvala-sim's
// keyboard finds the settings the app writes. `orvala --help` lists the options.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "Orvala/Program/AppSession.h"
#include "Orvala/Program/WindowFrontEnd.h"

namespace {

// Printed to stdout for --help, and to stderr after the message about a bad option.
constexpr const char* kUsage =
    "usage: orvala [--script FILE] [--screenshot FILE] [--frames DIR] [--window]\n"
    "              [--device MODEL] [--keyboard PLUGIN|none] [--resources DIR]\n"
    "  --script FILE      run the commands of FILE (default: those on standard input)\n"
    "  --screenshot FILE  draw the last screen to FILE (PNG); with --window, what it shows on quitting\n"
    "  --frames DIR       draw the screen after every command into DIR/frame-NNN.png\n"
    "  --window           show the app in a window; the mouse is a finger (Ctrl: two), Escape quits\n"
    "  --device MODEL     the phone's model identifier (default iPhone7,2; $ORVALA_DEVICE_MODEL)\n"
    "  --keyboard PLUGIN  the keyboard plug-in shown in text fields (default: the build's; none: no keyboard)\n"
    "  --resources DIR    the app's pictures (default: the sources' Resources/App)\n"
    "Commands: tap NAME | tap X,Y | tap row S[.R] | tap item S.I | tap header S NAME | swipe left|right|down |\n"
    "  swipe row S.R | scroll X[,Y] |\n"
    "  type TEXT | back | wait SECONDS | wait-for TEXT | idle SECONDS | background | foreground | add-keyboard |\n"
    "  remove-keyboard | forget-keyboards | install-app SCHEME | share TEXT | screenshot FILE | show | quit\n";

}  // namespace

// Exits with 2 for a bad command line, 1 when the start, the script or the screenshot fails, and 0
// otherwise; a window run returns whatever runInWindow gives. Options are handled left to right,
// so a repeated one takes its last value, and --help ends the run as soon as it is reached.
int main(int argc, char** argv) {
  orvala::program::SessionOptions options;
  // The build's defaults go in before the loop, so that options on the command line replace them.
  options.pictures = ORVALA_APP_PICTURES_DIR;
  options.keyboardPlugin = ORVALA_DEFAULT_KEYBOARD_PLUGIN;
  options.keyboardResources = ORVALA_KEYBOARD_RESOURCES_DIR;
  options.keyboardData = ORVALA_KEYBOARD_DATA_DIR;
  std::optional<std::string> script, screenshot;
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option by advancing the loop's own i, which is why it captures
    // by reference. For `--script a.txt --window`, i goes from 1 to 2 here and the loop goes on at
    // 3. The next argument is taken as it is, even if it begins with dashes.
    const auto value = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "orvala: %s needs a value\n%s", arg.c_str(), kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--script") {
      script = value();
    } else if (arg == "--screenshot") {
      screenshot = value();
    } else if (arg == "--frames") {
      options.framesFolder = value();
    } else if (arg == "--window") {
      window = true;
    } else if (arg == "--device") {
      options.deviceModel = value();
    } else if (arg == "--keyboard") {
      const std::string plugin = value();
      // An empty path stands for no keyboard, so a plug-in file that is itself called "none" has
      // to be given as ./none.
      options.keyboardPlugin = plugin == "none" ? std::filesystem::path() : std::filesystem::path(plugin);
    } else if (arg == "--resources") {
      options.pictures = value();
    } else {
      std::fprintf(stderr, "orvala: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // The fixed model applies only when neither the option nor the environment variable is there;
  // with the variable set, deviceModel stays unset here.
  if (!options.deviceModel && !std::getenv("ORVALA_DEVICE_MODEL")) options.deviceModel = "iPhone7,2";

  // The window branch returns before any script is opened, so --script and standard input play no
  // part in it. An empty path tells runInWindow that no screenshot was asked for.
  if (window) {
    options.virtualTime = false;
    return orvala::program::runInWindow(options, screenshot.value_or(std::filesystem::path()));
  }
  orvala::program::AppSession session;
  if (const platform::Status started = session.start(options); !started) {
    std::fprintf(stderr, "orvala: %s\n", started.message().c_str());
    return 1;
  }
  bool ok = true;
  if (script) {
    std::ifstream in(*script);
    if (!in) {
      std::fprintf(stderr, "orvala: cannot read the script %s\n", script->c_str());
      return 1;
    }
    ok = session.runScript(in);
  } else {
    ok = session.runScript(std::cin);
  }
  // Drawn even after a script that failed, since the last screen may show why; a failed drawing
  // only changes the exit code, and finish() still runs.
  if (screenshot && !session.drawScreen(*screenshot)) ok = false;
  session.finish();
  return ok ? 0 : 1;
}
