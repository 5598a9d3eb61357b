// wordloom-bench: measures the word engine as the keyboard uses it. See --help.
#include <iostream>
#include <string>
#include <vector>

#include "bench/wordloom-bench/src/BenchRun.h"
#include "bench/wordloom-bench/src/Options.h"
#include "bench/wordloom-bench/src/Report.h"

int main(int argc, char** argv) {
  using namespace wordloom::bench;
  const Defaults defaults{WORDLOOM_BENCH_DEFAULT_REFERENCE_DIR, WORDLOOM_BENCH_DEFAULT_KEYBOARDS};
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc), defaults);
  if (!parsed.error.empty()) {
    std::cerr << "wordloom-bench: " << parsed.error << " (see --help)\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << usageText(defaults);
    return 0;
  }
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
