/*
 * Renders one finished BenchReport in two forms: reportTable as fixed-width text for reading,
 * reportJson as a JSON object with unrounded values. Both take their figures from the same
 * statistics objects, so the two agree up to rounding and scaling. A savings run changes them
 * differently: the table then shows savings in place of accuracy and latency, while the JSON keeps
 * its settings array and adds the savings to it.
 */
#include "bench/wordloom-bench/src/Report.h"

#include "Wordloom/CDisambiguator.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <sstream>

namespace wordloom::bench {
namespace {

double mebibytes(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// The attribute lets the compiler check the arguments against the pattern. It sits on a separate
// declaration because GCC does not accept it in this position on a definition.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
  // vsnprintf cuts the text at 511 characters and still terminates it, so a row that is widened
  // has to stay below that length.
  char buffer[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(buffer, sizeof buffer, pattern, args);
  va_end(args);
  return buffer;
}

// Equal axes print as one number, however the level was given. Otherwise both are shown with two
// significant digits: 0.25 and 0.123 give "0.25:0.12", which just fills the nine-wide noise
// column.
std::string noiseLabel(const NoiseLevel& noise) {
  return noise.x == noise.y ? format("%g", noise.x) : format("%.2g:%.2g", noise.x, noise.y);
}

// A share of nothing prints as "-", which keeps "no data" apart from a real 0.0% and avoids a
// division by zero.
std::string percent(size_t n, size_t of) {
  return of == 0 ? "-" : format("%.1f%%", 100.0 * static_cast<double>(n) / of);
}

// "93.2% [91.0-95.0]": the share and its 95 % interval.
std::string percentWithInterval(size_t n, size_t of) {
  // Tested first, so that neither wilsonInterval nor the division below is reached with a total of
  // 0.
  if (of == 0) return "-";
  const Interval i = wilsonInterval(n, of);
  return format("%.1f%% [%.1f-%.1f]", 100.0 * static_cast<double>(n) / of, 100.0 * i.low, 100.0 * i.high);
}

// The bounds stay fractions here, lowest first; only the table multiplies them by 100.
nlohmann::json intervalJson(const Interval& i) { return nlohmann::json::array({i.low, i.high}); }

// Prints one row per savings result. The predict, complete and typed columns are all shares of the
// same word count, so they can be compared with each other directly.
void savingsTable(std::ostringstream& out, const BenchReport& report) {
  out << "Keystroke savings (the word is tapped in the bar of " << report.options.bar
      << " as soon as it is shown; savings = 1 - keystrokes / characters typed without help, a space per word;\n"
         "time = one look at the bar, a prediction or a search, ms)\n";
  out << format("  %-5s %-9s %6s %9s %9s %8s | %8s %8s %8s | %8s %8s\n", "mode", "noise", "words", "keys", "unaided",
                "savings", "predict", "complete", "typed", "t.med", "t.p95");
  for (const SavingsResult& s : report.savings) {
    const SavingsStatistics& st = s.stats;
    const Summary t = st.keystrokeTime();
    out << format("  %-5s %-9s %6zu %9zu %9zu %7.1f%% | %8s %8s %8s | %8.2f %8.2f\n", modeName(s.mode),
                  noiseLabel(s.noise).c_str(), st.words(), st.keystrokes(), st.withoutHelp(), 100.0 * st.savings(),
                  percent(st.fromPredictions(), st.words()).c_str(), percent(st.fromCandidates(), st.words()).c_str(),
                  percent(st.typedOut(), st.words()).c_str(), t.median, t.p95);
  }
}

// The one shape for every summary in the JSON, whatever it measures. The unit is not part of it,
// so the enclosing key has to carry it, as latencyMs does.
nlohmann::json summaryJson(const Summary& s) {
  return {{"count", s.count}, {"mean", s.mean}, {"median", s.median}, {"p95", s.p95}, {"p99", s.p99}, {"max", s.max}};
}

// The search budget of the run in milliseconds: the option's, else the engine object's own.
double budgetMs(const Options& o) { return 1000.0 * (o.budget > 0 ? o.budget : CDisambiguator::kSearchBudget); }

// The error key exists only when the load failed, so a reader of the JSON should look at "loaded"
// first.
nlohmann::json loadJson(const LoadOutcome& load) {
  nlohmann::json j = {{"seconds", load.seconds}, {"loaded", load.loaded()}};
  if (!load.loaded()) j["error"] = load.result.message;
  return j;
}

}  // namespace

// Builds the text from top to bottom: run parameters, loads, then either the savings table or the
// accuracy table followed by latency by tap count. Headings and rows are separate patterns that
// line up only because their widths match, so a column has to be changed in both.
std::string reportTable(const BenchReport& report) {
  const Options& o = report.options;
  std::ostringstream out;
  out << "wordloom-bench: " << report.phrases << " phrases of " << report.phraseFile << ", " << report.wordsInPhrases
      << " words; seed " << o.seed << ", aspect ratio " << o.aspectRatio << ", smart space "
      << (o.smartSpace ? "on" : "off") << ", emoji " << (o.includeEmoji ? "on" : "off") << ", language " << o.language
      << (o.learn ? ", learning" : "") << "\n";
  out << "reference " << o.referenceDir << "\n";
  out << "noise: standard deviations, x in key widths and y in row pitches; a level given as one number is the same\n"
         "distance in screen points along both axes (y = x * key width / row pitch)\n\n";

  out << "Loads (call to completion on the main queue)\n";
  out << format("  %-5s %-10s %9s %9s %10s %10s %16s %8s\n", "mode", "layout", "key w", "key h", "cold s", "warm s",
                "RSS after MiB", "no key");
  // Goes by index because untypeableWords is a parallel list in the order of the loads; where it
  // is shorter, the row shows 0.
  for (size_t i = 0; i < report.loads.size(); ++i) {
    const ModeLoads& l = report.loads[i];
    out << format("  %-5s %-10s %9.4f %9.4f %10.3f %10.3f %16.1f %8zu\n", modeName(l.mode), l.layoutName.c_str(),
                  l.keyWidth, l.keyHeight, l.cold.seconds, l.warm.seconds, mebibytes(l.residentAfterLoadBytes),
                  i < report.untypeableWords.size() ? report.untypeableWords[i] : 0);
  }
  out << format("  peak resident memory of the process: %.1f MiB\n\n", mebibytes(report.peakResidentBytes));

  // A savings run ends here with its own run time line, so the accuracy and latency sections below
  // are not printed for it.
  if (o.savings) {
    savingsTable(out, report);
    out << format("\nrun time %.1f s\n", report.seconds);
    return out.str();
  }
  // The budget in this legend and the at.bud column both come from budgetMs, so they cannot
  // disagree. A budget option of 0.05 s is printed as 50.
  out << "Accuracy and latency (one request per word; latency = request to results on the main\n"
         "queue, cpu = processor time of the request, both ms; at.bud = requests whose processor time reached\n"
         "the search budget of " +
             format("%g", budgetMs(o)) + " ms; cand = candidates scored; [95 % interval])\n";
  out << format("  %-5s %-9s %6s %18s %18s %7s %8s | %7s %7s %7s %7s | %7s %7s %7s %7s %6s | %8s %8s %8s\n", "mode",
                "noise", "words", "top-1", "top-3", "literal", "answered", "median", "p95", "p99", "max", "cpu.med",
                "cpu.p95", "cpu.p99", "cpu.max", "at.bud", "cand.med", "cand.p95", "cand.max");
  for (const SettingResult& s : report.settings) {
    const SettingStatistics& st = s.stats;
    // Each summary is taken once per row, since several columns read from it.
    const Summary lat = st.latency();
    const Summary cand = st.candidates();
    const Summary cpu = st.cpu();
    // The shares have different bases: top-1, top-3 and literal are of all words, at.bud is of the
    // answered requests. With 200 words, 190 answered and 19 at the budget, at.bud is 10.0%. The
    // temporary strings behind the c_str() calls live until the whole statement ends, after format
    // has copied them.
    out << format(
        "  %-5s %-9s %6zu %18s %18s %7s %8zu | %7.2f %7.2f %7.2f %7.2f | %7.2f %7.2f %7.2f %7.2f %6s"
        " | %8.0f %8.0f %8.0f\n",
        modeName(s.mode), noiseLabel(s.noise).c_str(), st.words(), percentWithInterval(st.top1(), st.words()).c_str(),
        percentWithInterval(st.top3(), st.words()).c_str(), percent(st.literal(), st.words()).c_str(), st.answered(),
        lat.median, lat.p95, lat.p99, lat.max, cpu.median, cpu.p95, cpu.p99, cpu.max,
        percent(st.cpuAtLeast(budgetMs(o)), st.answered()).c_str(), cand.median, cand.p95, cand.max);
  }

  // Collects the tap counts of all settings, so that a count seen in just one of them still gets a
  // row. The set also sorts them: counts 2 and 5 in one setting and 3 and 5 in another give the
  // rows 2, 3, 5.
  std::set<size_t> tapCounts;
  for (const SettingResult& s : report.settings) {
    for (const auto& [taps, summary] : s.stats.latencyByTaps()) tapCounts.insert(taps);
  }
  out << "\nLatency by tap count (ms: median / p95 / max; n = requests in the first setting)\n";
  out << format("  %-4s %6s", "taps", "n");
  for (const SettingResult& s : report.settings) {
    out << format(" %22s", (std::string(modeName(s.mode)) + " " + noiseLabel(s.noise)).c_str());
  }
  out << "\n";
  for (size_t taps : tapCounts) {
    // Stays 0 when the first setting has no request with this tap count, even if later columns of
    // the row are filled.
    size_t n = 0;
    if (!report.settings.empty()) {
      const auto byTaps = report.settings.front().stats.latencyByTaps();
      if (auto it = byTaps.find(taps); it != byTaps.end()) n = it->second.count;
    }
    out << format("  %-4zu %6zu", taps, n);
    for (const SettingResult& s : report.settings) {
      // Held in a local so that the iterator from find points into a container that is still alive
      // when the cell is printed.
      const auto byTaps = s.stats.latencyByTaps();
      const auto it = byTaps.find(taps);
      if (it == byTaps.end()) {
        out << format(" %22s", "-");
      } else {
        // The inner call joins the three figures into one text, so the outer one can align them as
        // a single 22-wide cell.
        out << format(" %22s", format("%.1f / %.1f / %.1f", it->second.median, it->second.p95, it->second.max).c_str());
      }
    }
    out << "\n";
  }
  out << format("\nrun time %.1f s\n", report.seconds);
  return out.str();
}

// Rates and intervals are written as fractions from 0 to 1 beside the raw counts, so a reader can
// recompute them or pool several runs. Load and run times are in seconds, while the keys with Ms
// in their names hold milliseconds.
nlohmann::json reportJson(const BenchReport& report) {
  const Options& o = report.options;
  nlohmann::json j;
  j["tool"] = "wordloom-bench";
  j["referenceDir"] = o.referenceDir;
  j["phraseFile"] = report.phraseFile;
  j["keyboardDefinitions"] = o.keyboardDefinitions;
  j["phrases"] = report.phrases;
  j["wordsInPhrases"] = report.wordsInPhrases;
  j["seed"] = o.seed;
  j["aspectRatio"] = o.aspectRatio;
  j["smartSpace"] = o.smartSpace;
  j["includeEmoji"] = o.includeEmoji;
  j["language"] = o.language;
  j["peakResidentBytes"] = report.peakResidentBytes;
  j["seconds"] = report.seconds;
  // Set before the loop so that a report without loads has an empty array here; otherwise the key
  // would be absent.
  j["loads"] = nlohmann::json::array();
  for (size_t i = 0; i < report.loads.size(); ++i) {
    const ModeLoads& l = report.loads[i];
    // The library turns a braced list into an object when each entry is a pair that starts with a
    // string. An entry of another form would make the whole list an array.
    j["loads"].push_back({{"mode", modeName(l.mode)},
                          {"layout", l.layoutName},
                          {"keyWidth", l.keyWidth},
                          {"keyHeight", l.keyHeight},
                          {"cold", loadJson(l.cold)},
                          {"warm", loadJson(l.warm)},
                          {"residentAfterLoadBytes", l.residentAfterLoadBytes},
                          {"untypeableWords", i < report.untypeableWords.size() ? report.untypeableWords[i] : 0}});
  }
  j["settings"] = nlohmann::json::array();
  for (const SettingResult& s : report.settings) {
    const SettingStatistics& st = s.stats;
    // Starts as an object so that a setting without requests gives {} and not null. The keys must
    // be strings and the library sorts them as text, so "10" comes before "2"; a reader who needs
    // numeric order has to sort them again.
    nlohmann::json byTaps = nlohmann::json::object();
    for (const auto& [taps, summary] : st.latencyByTaps()) {
      byTaps[std::to_string(taps)] = summaryJson(summary);
    }
    // atBudget is a count here, whereas the table shows it as a share of the answered requests.
    j["settings"].push_back({{"mode", modeName(s.mode)},
                             {"noiseX", s.noise.x},
                             {"noiseY", s.noise.y},
                             {"words", st.words()},
                             {"answered", st.answered()},
                             {"top1", st.top1()},
                             {"top3", st.top3()},
                             {"literal", st.literal()},
                             {"top1Rate", st.top1Rate()},
                             {"top3Rate", st.top3Rate()},
                             {"top1Interval95", intervalJson(st.top1Interval())},
                             {"top3Interval95", intervalJson(st.top3Interval())},
                             {"literalRate", st.literalRate()},
                             {"latencyMs", summaryJson(st.latency())},
                             {"latencyMsByTaps", byTaps},
                             {"cpuMs", summaryJson(st.cpu())},
                             {"atBudget", st.cpuAtLeast(budgetMs(o))},
                             {"candidatesPerRequest", summaryJson(st.candidates())}});
  }
  // The keys bar, learn and savings are present only for a savings run, so a reader can tell the
  // kind of run by them.
  if (o.savings) {
    j["bar"] = o.bar;
    j["learn"] = o.learn;
    j["savings"] = nlohmann::json::array();
    for (const SavingsResult& s : report.savings) {
      const SavingsStatistics& st = s.stats;
      j["savings"].push_back({{"mode", modeName(s.mode)},
                              {"noiseX", s.noise.x},
                              {"noiseY", s.noise.y},
                              {"words", st.words()},
                              {"keystrokes", st.keystrokes()},
                              {"withoutHelp", st.withoutHelp()},
                              {"keystrokeSavings", st.savings()},
                              {"fromPredictions", st.fromPredictions()},
                              {"fromCandidates", st.fromCandidates()},
                              {"typedOut", st.typedOut()},
                              {"keystrokeMs", summaryJson(st.keystrokeTime())}});
    }
  }
  return j;
}

}  // namespace wordloom::bench
