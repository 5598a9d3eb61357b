#pragma once
// The command line of orvala-sim:
//
//   orvala-sim [--type TEXT [--meant TEXT]] [--mode 1d|2d] [--noise SIGMA] [--seed N]
//              [--language CODE] [--data DIR] [--resources DIR] [--help] [--version]
//
// Without --type the text comes from standard input, one line at a time, with the commands of
// TypingScript.h (":help" lists them).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/foundation/Error.h"

namespace orvalasim {

struct SimOptions {
  // The text to type; none: read lines from standard input.
  std::optional<std::string> text;
  // The words meant by those of `text`, one for each, when they differ from what is typed.
  std::optional<std::string> meant;
  orvala::KeyboardMode mode = orvala::KeyboardMode::Mode2d;
  // Standard deviation of each tap around its key's centre, in key widths (and row pitches).
  double noise = 0.3;
  std::uint64_t seed = 1;
  std::string language = "en";
  // The English reference data the bundle carries ("reference.db", "reference.ver", n-grams).
  std::filesystem::path englishData;
  // The keyboard's bundled resources (keyboard definitions, themes).
  std::filesystem::path resources;
  bool help = false;
  bool version = false;
};

// The options, or the one message that says what is wrong with the arguments (without the
// program's name). `defaults` gives the folders used when --data and --resources are absent.
platform::Result<SimOptions> parseSimOptions(const std::vector<std::string>& arguments, const SimOptions& defaults);

std::string usageText();

}  // namespace orvalasim
