/*
 * Turns the command line into one SimOptions value and supplies the device names, hardware models
 * and help text that go with it. The parser starts from a copy of the defaults and walks the
 * arguments once, left to right, so a repeated option keeps its last value and the first mistake
 * ends the walk with its message. Rules that join several options are checked after the walk,
 * which makes the order of the flags irrelevant to them. Paths are stored as given; nothing here
 * looks at the disk.
 */
#include "tools/orvala-sim/src/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "tools/orvala-sim/src/TypingScript.h"

namespace orvalasim {
namespace {

using platform::Result;

std::optional<double> parseNoise(const std::string& text) {
  // strtod reports "no number" by leaving end at the start, which for an empty text is also its
  // end, so the check below would take "" for 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be used up: for "0.3x" strtod stops at the x and the value is refused.
  // strtod also reads "inf" and "nan", and turns "1e999" into infinity; isfinite refuses all
  // three.
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

// Reads decimal digits only. from_chars skips no blanks and takes no plus sign, and for an
// unsigned type no minus either, so " 7", "+7" and "-1" all fail. A number over
// 18446744073709551615 comes back as an out-of-range error instead of wrapping round, and "12a"
// fails because ptr stops before the a.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// Counts the places where a word begins, so blanks in a row or at either end add nothing: " see
// you " gives 2, and an empty text 0. Only the six ASCII blanks part words; the bytes of accented
// letters count as letters, whatever the locale.
size_t wordCount(const std::string& text) {
  size_t count = 0;
  bool inWord = false;
  for (char c : text) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (!space && !inWord) ++count;
    inWord = !space;
  }
  return count;
}

// Read in both directions: deviceName looks a name up by value, and --device a value by name. The
// message for a wrong --device and the help text spell the names out again, so a device added here
// has to be added there too.
constexpr std::pair<const char*, SimDevice> kDevices[] = {
    {"iPhone5", SimDevice::iPhone5},
    {"iPhone6", SimDevice::iPhone6},
    {"iPhone6Plus", SimDevice::iPhone6Plus},
    {"iPad", SimDevice::iPad},
};

}  // namespace

const char* deviceName(SimDevice device) {
  for (const auto& [name, value] : kDevices) {
    if (value == device) return name;
  }
  // Reached only for a value that has no row in the table; callers thus get a usable string and
  // never null.
  return "iPhone6";
}

const char* hardwareModel(SimDevice device) {
  // The number in the identifier is not the one in the device's name: iPhone6 gives "iPhone7,2".
  // Without a default case, a compiler that checks switches over enums can point at a device added
  // without its model.
  switch (device) {
    case SimDevice::iPhone5:
      return "iPhone6,1";
    case SimDevice::iPhone6:
      return "iPhone7,2";
    case SimDevice::iPhone6Plus:
      return "iPhone7,1";
    case SimDevice::iPad:
      return "iPad4,1";
  }
  return "iPhone7,2";
}

Result<SimOptions> parseSimOptions(const std::vector<std::string>& arguments, const SimOptions& defaults) {
  SimOptions options = defaults;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      // Only noted, and the walk goes on: "--help --bogus" still ends in the error for --bogus.
      options.help = true;
      continue;
    }
    if (flag == "--version") {
      options.version = true;
      continue;
    }
    if (flag == "--landscape" || flag == "--window" || flag == "--direct") {
      (flag == "--landscape" ? options.landscape : flag == "--window" ? options.window : options.direct) = true;
      continue;
    }
    // This list and the chain of branches below must name the same options. The chain's last else
    // takes whatever is left as --frames, so an option added here without its own branch would
    // have its value stored as the frames folder.
    const bool takesValue = flag == "--type" || flag == "--meant" || flag == "--mode" || flag == "--noise" ||
                            flag == "--seed" || flag == "--language" || flag == "--data" || flag == "--resources" ||
                            flag == "--device" || flag == "--theme" || flag == "--screenshot" || flag == "--frames" ||
                            flag == "--keyboard";
    if (!takesValue) {
      // A leading dash decides which message is given. The empty test comes first because an empty
      // argument has no first character to compare; it is reported as an unexpected argument.
      if (!flag.empty() && flag[0] == '-') return Result<SimOptions>::failure("unknown option '" + flag + "'");
      return Result<SimOptions>::failure("unexpected argument '" + flag + "' (the text to type goes after --type)");
    }
    if (i + 1 >= arguments.size()) return Result<SimOptions>::failure(flag + " needs a value");
    // Steps over the value so that the loop does not read it as a flag. It is taken whatever it
    // looks like: "--type --window" types the text "--window" and opens no window.
    const std::string& value = arguments[++i];
    if (flag == "--type") {
      // An empty text is accepted and still counts as given: --type "" sets the option, which
      // differs from leaving --type out, when standard input is read.
      options.text = value;
    } else if (flag == "--meant") {
      options.meant = value;
    } else if (flag == "--mode") {
      if (value == "1d") {
        options.mode = orvala::KeyboardMode::Mode1d;
      } else if (value == "2d") {
        options.mode = orvala::KeyboardMode::Mode2d;
      } else {
        return Result<SimOptions>::failure("--mode is 1d or 2d, not '" + value + "'");
      }
    } else if (flag == "--noise") {
      const auto noise = parseNoise(value);
      if (!noise)
        return Result<SimOptions>::failure("--noise needs a number of key widths, 0 or more, not '" + value + "'");
      options.noise = *noise;
    } else if (flag == "--seed") {
      const auto seed = parseSeed(value);
      if (!seed) return Result<SimOptions>::failure("--seed needs a whole number from 0, not '" + value + "'");
      options.seed = *seed;
    } else if (flag == "--language") {
      if (value.empty()) return Result<SimOptions>::failure("--language needs a language code such as en");
      options.language = value;
    } else if (flag == "--data") {
      options.englishData = value;
    } else if (flag == "--resources") {
      options.resources = value;
    } else if (flag == "--keyboard") {
      options.plugin = value;
    } else if (flag == "--device") {
      // The comparison is exact, capitals included: "ipad" is refused.
      const auto* found = std::find_if(std::begin(kDevices), std::end(kDevices),
                                       [&](const auto& device) { return value == device.first; });
      if (found == std::end(kDevices)) {
        return Result<SimOptions>::failure("--device is iPhone5, iPhone6, iPhone6Plus or iPad, not '" + value + "'");
      }
      options.device = found->second;
    } else if (flag == "--theme") {
      if (value.empty()) return Result<SimOptions>::failure("--theme needs a theme's name, such as Dark");
      options.theme = value;
    } else if (flag == "--screenshot") {
      if (value.empty()) return Result<SimOptions>::failure("--screenshot needs a file name");
      options.screenshot = value;
    } else {
      if (value.empty()) return Result<SimOptions>::failure("--frames needs a folder");
      options.frames = value;
    }
  }
  // The checks from here on look at the finished options, so what `defaults` carried in counts
  // just like what the arguments set.
  if (options.direct && (options.window || options.screenshot || options.frames || options.theme)) {
    return Result<SimOptions>::failure("--direct types without the keyboard's views: it shows no screen");
  }
  if (options.window && options.text) {
    return Result<SimOptions>::failure("--window is typed in by hand: it takes no --type");
  }
  if (options.meant) {
    if (!options.text) return Result<SimOptions>::failure("--meant goes with --type (the words meant by those typed)");
    // The words are paired by position, so the counts must agree: "see you tomorow" and "see you
    // tomorrow" are 3 and 3. A pair written typed=meant holds no blank and counts as one word.
    if (wordCount(*options.meant) != wordCount(*options.text)) {
      return Result<SimOptions>::failure(
          "--meant needs as many words as --type: " + std::to_string(wordCount(*options.meant)) + " for " +
          std::to_string(wordCount(*options.text)));
    }
  }
  return options;
}

std::string usageText() {
  // The first literal is made a std::string so that + can append the script's help, which is kept
  // with the script commands and not repeated here. The defaults named in the text (2d, 0.3, 1,
  // en, iPhone6) repeat the initial values in SimOptions and must change with them.
  return std::string(
             "usage: orvala-sim [--type TEXT [--meant TEXT]] [--mode 1d|2d] [--noise SIGMA] [--seed N]\n"
             "                  [--language CODE] [--device DEVICE] [--landscape] [--theme NAME]\n"
             "                  [--screenshot FILE.png] [--frames DIR] [--window] [--direct]\n"
             "                  [--keyboard PLUGIN] [--data DIR] [--resources DIR] [--help] [--version]\n"
             "\n"
             "Plays the phone: an app with a text field, the system that loads the keyboard plug-in\n"
             "under it, and a person who types on it with imprecise touches on its keys.\n"
             "\n"
             "  --type TEXT       type TEXT, a space after each word, and report each word; a word\n"
             "                    written typed=meant is typed as the first and judged by the second\n"
             "  --meant TEXT      the words meant by those of --type, one for each (to show\n"
             "                    autocorrection: --type \"see you tomorow\" --meant \"see you tomorrow\")\n"
             "  --mode 1d|2d      the letter layout: one line of keys (1d) or the usual rows (2d, default)\n"
             "  --noise SIGMA     spread of the taps around the keys, in key widths (default 0.3)\n"
             "  --seed N          seed of the typist's noise (default 1)\n"
             "  --language CODE   the keyboard language (default en); others must be installed packs\n"
             "  --device DEVICE   the phone: iPhone5, iPhone6 (default), iPhone6Plus or iPad\n"
             "  --landscape       the phone turned on its side\n"
             "  --theme NAME      the keyboard's theme (a built-in one: default, Dark)\n"
             "  --screenshot FILE write a picture of the screen (PNG) at the end\n"
             "  --frames DIR      write a picture of the screen after every step into DIR\n"
             "  --window          show the phone in a window: the mouse is a finger (Ctrl: two), the\n"
             "                    computer's keys type letters as taps on the keyboard's keys; Escape\n"
             "                    or the close box ends it (needs a display, or xvfb-run)\n"
             "  --direct          type into the keyboard's text engine without its views (to compare)\n"
             "  --keyboard FILE   the keyboard plug-in (default: the build's)\n"
             "  --data DIR        the English language data to bundle (default: the build's bundle/en)\n"
             "  --resources DIR   the keyboard's resources to bundle (default: the sources' Resources)\n"
             "  --version         print the version and end\n"
             "\n"
             "Without --type each line of standard input is typed; a line may instead be a command:\n") +
         kScriptHelp +
         "\n"
         "Everything the device keeps (bundle, app-group container, settings, learned words)\n"
         "lives under $ORVALA_ROOT (default ~/.local/share/orvala); learned words persist there\n"
         "between runs. The keyboard's own log lines go to its console file there.\n";
}

}  // namespace orvalasim
