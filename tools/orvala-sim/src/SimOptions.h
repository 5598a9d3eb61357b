#pragma once
// The command line of orvala-sim:
//
//   orvala-sim [--type TEXT] [--mode 1d|2d] [--noise SIGMA] [--seed N] [--language CODE]
//              [--data DIR] [--resources DIR]
//
// Without --type the text comes from standard input, one line at a time, with the commands
// ":N", ":del" and ":quit" (TypingScript.h).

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
};

// The options, or the one message that says what is wrong with the arguments (without the
// program's name). `defaults` gives the folders used when --data and --resources are absent.
platform::Result<SimOptions> parseSimOptions(const std::vector<std::string>& arguments, const SimOptions& defaults);

std::string usageText();

}  // namespace orvalasim
