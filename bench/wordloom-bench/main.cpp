// wordloom-bench: measures the word engine as the keyboard uses it. See --help.
#include <iostream>
#include <string>
#include <vector>

#include "Platform/foundation/Directories.h"
#include "bench/wordloom-bench/src/BenchRun.h"
#include "bench/wordloom-bench/src/Options.h"
#include "bench/wordloom-bench/src/Report.h"

// Turns the command line into one benchmark run and its exit status: 2 for a command line that
// cannot be used, 1 for a run that failed, 0 otherwise. The error is tested before help and
// version, so `--help --bogus` prints the error and not the usage.
int main(int argc, char** argv) {
  using namespace wordloom::bench;
  const Defaults defaults{
      platform::installedDataPath("bundle/en", WORDLOOM_BENCH_DEFAULT_REFERENCE_DIR).string(),
      platform::installedDataPath("Resources/orvala_keyboards_ios.plist", WORDLOOM_BENCH_DEFAULT_KEYBOARDS).string()};
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed.error.empty()) {
    std::cerr << "wordloom-bench: " << parsed.error << " (see --help)\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << usageText(defaults);
    return 0;
  }
  if (parsed.options.version) {
    std::cout << "wordloom-bench " << ORVALA_VERSION << "\n";
    return 0;
  }
  // Progress and errors go to stderr, which leaves stdout with the report alone, so --json output
  // can be piped into another program.
  const BenchRunResult run = runBenchmark(parsed.options, std::cerr);
  if (!run.error.empty()) {
    std::cerr << "wordloom-bench: " << run.error << "\n";
    return 1;
  }
  if (parsed.options.json) {
    std::cout << reportJson(run.report).dump(2) << "\n";
  } else {
    std::cout << reportTable(run.report);
  }
  return 0;
}
