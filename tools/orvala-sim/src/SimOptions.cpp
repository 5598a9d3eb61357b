#include "tools/orvala-sim/src/SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tools/orvala-sim/src/TypingScript.h"

namespace orvalasim {
namespace {

using platform::Result;

std::optional<double> parseNoise(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
  return value;
}

std::optional<std::uint64_t> parseSeed(const std::string& text) {
  std::uint64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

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

}  // namespace

Result<SimOptions> parseSimOptions(const std::vector<std::string>& arguments, const SimOptions& defaults) {
  SimOptions options = defaults;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    if (flag == "--help" || flag == "-h") {
      options.help = true;
      continue;
    }
    if (flag == "--version") {
      options.version = true;
      continue;
    }
    const bool takesValue = flag == "--type" || flag == "--meant" || flag == "--mode" || flag == "--noise" ||
                            flag == "--seed" || flag == "--language" || flag == "--data" || flag == "--resources";
    if (!takesValue) {
      if (!flag.empty() && flag[0] == '-') return Result<SimOptions>::failure("unknown option '" + flag + "'");
      return Result<SimOptions>::failure("unexpected argument '" + flag + "' (the text to type goes after --type)");
    }
    if (i + 1 >= arguments.size()) return Result<SimOptions>::failure(flag + " needs a value");
    const std::string& value = arguments[++i];
    if (flag == "--type") {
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
    } else {
      options.resources = value;
    }
  }
  if (options.meant) {
    if (!options.text) return Result<SimOptions>::failure("--meant goes with --type (the words meant by those typed)");
    if (wordCount(*options.meant) != wordCount(*options.text)) {
      return Result<SimOptions>::failure(
          "--meant needs as many words as --type: " + std::to_string(wordCount(*options.meant)) + " for " +
          std::to_string(wordCount(*options.text)));
    }
  }
  return options;
}

std::string usageText() {
  return std::string(
             "usage: orvala-sim [--type TEXT [--meant TEXT]] [--mode 1d|2d] [--noise SIGMA] [--seed N]\n"
             "                  [--language CODE] [--data DIR] [--resources DIR] [--help] [--version]\n"
             "\n"
             "Plays the phone: an app with a text field, the system that loads the keyboard, and a\n"
             "person who types on it with imprecise taps.\n"
             "\n"
             "  --type TEXT       type TEXT, a space after each word, and report each word; a word\n"
             "                    written typed=meant is typed as the first and judged by the second\n"
             "  --meant TEXT      the words meant by those of --type, one for each (to show\n"
             "                    autocorrection: --type \"see you tomorow\" --meant \"see you tomorrow\")\n"
             "  --mode 1d|2d      the letter layout: one line of keys (1d) or the usual rows (2d, default)\n"
             "  --noise SIGMA     spread of the taps around the keys, in key widths (default 0.3)\n"
             "  --seed N          seed of the typist's noise (default 1)\n"
             "  --language CODE   the keyboard language (default en); others must be installed packs\n"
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
