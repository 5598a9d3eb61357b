/*
 * Parses the command line into an options struct and holds the help text that describes it.
 * Parsing starts from the default paths it is given, walks the arguments once from left to right
 * and stops at the first bad one, leaving a message in the error field; an empty error means the
 * options can be used. Small parsers for numbers, noise lists and modes return no value on bad
 * input, and the caller words the message. Checks that involve two options wait until all
 * arguments are read, so their order does not matter. A repeated option takes its last value.
 */
#include "bench/wordloom-bench/src/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace wordloom::bench {
namespace {

// Keeps empty fields, which std::getline alone would lose at the end: "0.2," gives "0.2" and "",
// so parseNoise can refuse the stray comma. An empty text gives no fields at all.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::optional<double> parseNonNegative(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  // The end pointer must reach the end of the text, so "0.4x" is refused although strtod reads 0.4
  // from it; isfinite refuses "inf" and "nan", which strtod accepts.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) {
    return std::nullopt;
  }
  return v;
}

std::optional<uint64_t> parseUnsigned(const std::string& text) {
  // Digits only, because strtoull would accept a minus sign and wrap the value: "-1" would become
  // the largest unsigned number. A number too large for the type sets errno and is refused below.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return static_cast<uint64_t>(v);
}

std::optional<std::vector<NoiseLevel>> parseNoise(const std::string& text) {
  std::vector<NoiseLevel> levels;
  for (const std::string& item : split(text, ',')) {
    const std::vector<std::string> xy = split(item, ':');
    // An empty item, as in "0.2,,0.4", splits into no parts; "0.2:0.3:0.4" gives three. Either one
    // refuses the whole list.
    if (xy.empty() || xy.size() > 2) return std::nullopt;
    const std::optional<double> x = parseNonNegative(xy[0]);
    const std::optional<double> y = xy.size() == 2 ? parseNonNegative(xy[1]) : x;
    if (!x || !y) return std::nullopt;
    // A lone number is marked as the same distance on both axes: "0.4" gives {0.4, 0.4, true},
    // where y is provisional until forKeys converts it. "0.4:0.3" gives {0.4, 0.3, false} and is
    // kept as typed.
    levels.push_back({*x, *y, xy.size() == 1});
  }
  if (levels.empty()) return std::nullopt;
  return levels;
}

std::optional<std::vector<Mode>> parseModes(const std::string& text) {
  if (text == "1d") return std::vector<Mode>{Mode::OneD};
  if (text == "2d") return std::vector<Mode>{Mode::TwoD};
  // The order here is the order in which the modes are run and reported.
  if (text == "both") return std::vector<Mode>{Mode::TwoD, Mode::OneD};
  return std::nullopt;
}

}  // namespace

// The names match the values of --mode and also go into the names of the mutable folders, so the
// two must differ, or the second mode's cold load would start in the folder the first one filled.
const char* modeName(Mode mode) { return mode == Mode::OneD ? "1d" : "2d"; }

// Converts x from key widths to points and then to row pitches; only the ratio of the two sizes
// matters. With x = 0.4, a width of 30 and a pitch of 60, y = 0.4 x 30 / 60 = 0.2. A level given
// as SDX:SDY, or a pitch that is not positive, comes back unchanged.
NoiseLevel NoiseLevel::forKeys(double keyWidthPoints, double rowPitchPoints) const {
  if (!sameDistance || rowPitchPoints <= 0) return *this;
  return {x, x * keyWidthPoints / rowPitchPoints, true};
}

// Worked out on demand, so it follows the final reference folder, including a change made by
// --language.
std::string Options::effectivePhraseFile() const {
  return phraseFile.empty() ? referenceDir + "/eval-phrases.txt" : phraseFile;
}

ParsedOptions parseOptions(const std::vector<std::string>& args, const Defaults& defaults) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  o.referenceDir = defaults.referenceDir;
  o.keyboardDefinitions = defaults.keyboardDefinitions;
  // Returns a copy of what was parsed so far with the error set. The message must not be empty,
  // since an empty error stands for success.
  auto fail = [&](const std::string& message) {
    parsed.error = message;
    return parsed;
  };
  bool referenceGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only, so a path may contain more of them: "--reference=a=b" gives
    // "a=b". Arguments without a leading "--" are not split.
    if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    const bool takesValue = flag == "--phrase-file" || flag == "--reference" || flag == "--keyboards" ||
                            flag == "--mode" || flag == "--noise" || flag == "--seed" || flag == "--phrases" ||
                            flag == "--aspect-ratio" || flag == "--budget" || flag == "--results-out" ||
                            flag == "--language" || flag == "--bar";
    std::string value;
    if (takesValue) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Takes the next argument whatever it looks like, so "--phrase-file --json" reads a file
        // named --json; stepping i keeps it from being parsed as an option.
        value = args[++i];
      } else {
        return fail("the option " + flag + " needs a value");
      }
    } else if (inlineValue) {
      return fail("the option " + flag + " takes no value");
    }

    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--version") {
      o.version = true;
    } else if (flag == "--json") {
      o.json = true;
    } else if (flag == "--no-smart-space") {
      o.smartSpace = false;
    } else if (flag == "--no-emoji") {
      o.includeEmoji = false;
    } else if (flag == "--savings") {
      o.savings = true;
    } else if (flag == "--learn") {
      o.learn = true;
    } else if (flag == "--bar") {
      auto n = parseUnsigned(value);
      if (!n || *n == 0 || *n > 10)
        return fail("--bar must be a number of candidates from 1 to 10, not '" + value + "'");
      o.bar = static_cast<size_t>(*n);
    } else if (flag == "--language") {
      // The code becomes a folder name beside the default reference folder, so characters that
      // could make it a path of several parts or a step upwards, such as "..", are refused.
      if (value.empty() || value.find_first_of("/\\.") != std::string::npos) {
        return fail("--language needs a language code such as en or de, not '" + value + "'");
      }
      o.language = value;
    } else if (flag == "--phrase-file") {
      if (value.empty()) return fail("--phrase-file needs a path");
      o.phraseFile = value;
    } else if (flag == "--reference") {
      if (value.empty()) return fail("--reference needs a folder");
      o.referenceDir = value;
      referenceGiven = true;
    } else if (flag == "--keyboards") {
      if (value.empty()) return fail("--keyboards needs a path");
      o.keyboardDefinitions = value;
    } else if (flag == "--mode") {
      auto modes = parseModes(value);
      if (!modes) return fail("--mode must be 1d, 2d or both, not '" + value + "'");
      o.modes = *modes;
    } else if (flag == "--noise") {
      auto noise = parseNoise(value);
      if (!noise) {
        return fail(
            "--noise must be a comma-separated list of SD or SDX:SDY (non-negative "
            "numbers), not '" +
            value + "'");
      }
      o.noise = *noise;
    } else if (flag == "--seed") {
      auto seed = parseUnsigned(value);
      if (!seed) return fail("--seed must be a non-negative integer, not '" + value + "'");
      o.seed = *seed;
    } else if (flag == "--phrases") {
      auto n = parseUnsigned(value);
      if (!n || *n == 0) return fail("--phrases must be a positive integer, not '" + value + "'");
      o.phrases = static_cast<size_t>(*n);
    } else if (flag == "--budget") {
      auto b = parseNonNegative(value);
      // Zero is refused because the engine driver reads a budget of 0 as the engine's own limit.
      if (!b || *b == 0) return fail("--budget must be a positive number of seconds, not '" + value + "'");
      o.budget = *b;
    } else if (flag == "--results-out") {
      if (value.empty()) return fail("--results-out needs a path");
      o.resultsFile = value;
    } else if (flag == "--aspect-ratio") {
      auto r = parseNonNegative(value);
      if (!r || *r == 0) return fail("--aspect-ratio must be a positive number, not '" + value + "'");
      o.aspectRatio = *r;
    } else {
      return fail("unknown option '" + args[i] + "'");
    }
  }
  if (o.learn && !o.savings) return fail("--learn goes with --savings");
  // Moves from the default folder to its sibling: ".../bundle/en" with --language de becomes
  // ".../bundle/de". A folder given with --reference is kept, whatever the language.
  if (!referenceGiven && o.language != "en" && !o.referenceDir.empty()) {
    o.referenceDir = (std::filesystem::path(o.referenceDir).parent_path() / o.language).string();
  }
  return parsed;
}

// The two default paths are inserted, so the help shows the ones that parsing starts from. The
// other defaults are literal text and have to be changed together with the options' initial
// values.
std::string usageText(const Defaults& defaults) {
  return "Usage: wordloom-bench [options]\n"
         "\n"
         "Types phrases with a simulated typist through the engine object, as the keyboard uses\n"
         "it, and reports word accuracy, search latency, candidates per request, peak memory and\n"
         "load times. Each word of a phrase is typed as taps drawn around its keys with Gaussian\n"
         "noise; the text before the word is the context. One request per word, with all its\n"
         "taps; nothing is learned.\n"
         "\n"
         "With --savings it measures the taps that predictions and completions save instead: the\n"
         "typist types each word letter by letter and, before each tap, looks at what the bar\n"
         "shows (the first N candidates, and the next-word predictions before the first letter);\n"
         "as soon as the word is there it taps it (one keystroke, the space included). Savings =\n"
         "1 - keystrokes used / characters typed without help, counting a space per word.\n"
         "\n"
         "Options:\n"
         "  --reference DIR      the language's reference folder (reference.db, reference.ver,\n"
         "                       n-gram files); default " +
         defaults.referenceDir +
         "\n"
         "  --keyboards PATH     the keyboard-definition file whose letter layouts are typed\n"
         "                       on; default " +
         defaults.keyboardDefinitions +
         "\n"
         "  --language CODE      type on this language's default letter layout (default en);\n"
         "                       the reference folder defaults to the folder CODE beside the\n"
         "                       English one\n"
         "  --phrase-file PATH   phrases to type, one a line; default DIR/eval-phrases.txt (the\n"
         "                       held-out evaluation phrases that wordloom-build writes)\n"
         "  --phrases N          type at most the first N phrases (default 500)\n"
         "  --mode MODE          1d, 2d or both (default both)\n"
         "  --noise LIST         comma-separated noise levels, each SD or SDX:SDY: standard\n"
         "                       deviations of the taps, x in key widths and y in row pitches,\n"
         "                       drawn apart. One number SD is the same distance in screen\n"
         "                       points along both axes, as people's errors are: y = SD x key\n"
         "                       width / row pitch in points (default 0.2,0.4,0.6)\n"
         "  --seed N             seed of the typist (default 1); the same seed gives the same taps\n"
         "  --aspect-ratio R     key layout width / height sent with each request (default 2)\n"
         "  --no-smart-space     requests without two-word readings (the keyboard's default is on)\n"
         "  --no-emoji           requests without emoji results (the keyboard's default is on)\n"
         "  --budget S           processor time of each search in seconds (default the engine's\n"
         "                       0.1); a large one (10) lets no search be cut\n"
         "  --results-out PATH   write every request's results to PATH, one line a request: mode,\n"
         "                       noise, phrase and word number, then the results' texts in order;\n"
         "                       two such files compare with bench/wordloom-bench/compare-results.sh\n"
         "  --savings            measure keystroke savings instead of decoding (see above)\n"
         "  --bar N              candidates the bar shows, for --savings (default 3)\n"
         "  --learn              with --savings, learn each word as it is committed, as the\n"
         "                       keyboard does (a second pass then shows what learning changes)\n"
         "  --json               print one JSON object instead of the table\n"
         "  --help               show this text\n"
         "  --version            print the version\n"
         "\n"
         "A word counts as right only when the engine's result is the intended word (compared in\n"
         "NFC; at a sentence start the first letter's case is ignored, as automatic\n"
         "capitalisation sets it). Exit status: 0 on success, 1 when the run fails, 2 for a bad\n"
         "command line.\n";
}

}  // namespace wordloom::bench
