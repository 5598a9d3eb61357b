#pragma once
// The command line of wordloom-bench.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wordloom::bench {

enum class Mode { OneD, TwoD };
const char* modeName(Mode mode);  // "1d", "2d"

// Standard deviations of the tap noise: x in key widths, y in row pitches. A level given as one
// number (`sameDistance`) means the same distance in screen points along both axes, as people's
// errors are: y then follows from the layout, y = x × key width ÷ row pitch (NoiseLevel::forKeys).
struct NoiseLevel {
  double x = 0;
  double y = 0;
  bool sameDistance = false;
  friend bool operator==(const NoiseLevel&, const NoiseLevel&) = default;

  // The level for keys of these sizes in points; a level with both axes given stays as it is.
  NoiseLevel forKeys(double keyWidthPoints, double rowPitchPoints) const;
};

struct Options {
  std::string language = "en";      // whose letter layout is typed on
  std::string referenceDir;         // the language's reference folder
  std::string phraseFile;           // empty: <referenceDir>/eval-phrases.txt
  std::string keyboardDefinitions;  // the keyboard-definition file with the English layouts
  std::vector<Mode> modes{Mode::TwoD, Mode::OneD};
  std::vector<NoiseLevel> noise{{0.2, 0.2, true}, {0.4, 0.4, true}, {0.6, 0.6, true}};
  uint64_t seed = 1;
  size_t phrases = 500;      // at most this many phrases from the start of the file
  double aspectRatio = 2.0;  // key layout width / height, sent with every request
  bool smartSpace = true;    // the keyboard's defaults
  bool includeEmoji = true;
  bool json = false;
  double budget = 0;        // the search budget in seconds; 0: the engine's own
  std::string resultsFile;  // when set, every request's results are written there
  bool savings = false;     // measure keystroke savings instead of decoding
  size_t bar = 3;           // candidates the bar shows (savings)
  bool learn = false;       // learn each committed word (savings)
  bool help = false;
  bool version = false;

  std::string effectivePhraseFile() const;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is valid
};

// The folders and files used when the command line names none. The reference folder of a
// language other than English is the folder of that name beside the English one.
struct Defaults {
  std::string referenceDir;  // English's
  std::string keyboardDefinitions;
};

// Parses argv[1..].
ParsedOptions parseOptions(const std::vector<std::string>& args, const Defaults& defaults);

std::string usageText(const Defaults& defaults);

}  // namespace wordloom::bench
