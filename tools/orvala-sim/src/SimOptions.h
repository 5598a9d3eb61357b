#pragma once
// The command line of orvala-sim:
//
//   orvala-sim [--type TEXT [--meant TEXT]] [--mode 1d|2d] [--noise SIGMA] [--seed N]
//              [--language CODE] [--device DEVICE] [--landscape] [--theme NAME]
//              [--screenshot FILE.png] [--frames DIR] [--window] [--direct]
//              [--keyboard PLUGIN] [--data DIR] [--resources DIR] [--help] [--version]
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

// The devices the keyboard lays itself out for, by the names it gives them.
enum class SimDevice { iPhone5, iPhone6, iPhone6Plus, iPad };

// "iPhone5", "iPhone6", "iPhone6Plus", "iPad".
const char* deviceName(SimDevice device);
// The hardware model identifier of a phone of that class ("iPhone7,2" for an iPhone6, ...).
const char* hardwareModel(SimDevice device);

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
  // The keyboard plug-in the phone loads.
  std::filesystem::path plugin;
  SimDevice device = SimDevice::iPhone6;
  bool landscape = false;
  std::optional<std::string> theme;
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> frames;
  // Show the phone in a window on the desktop.
  bool window = false;
  // Type into the text engine without the keyboard's views.
  bool direct = false;
  bool help = false;
  bool version = false;
};

// The options, or the one message that says what is wrong with the arguments (without the
// program's name). `defaults` gives the folders used when --data, --resources and --keyboard are
// absent.
platform::Result<SimOptions> parseSimOptions(const std::vector<std::string>& arguments, const SimOptions& defaults);

std::string usageText();

}  // namespace orvalasim
