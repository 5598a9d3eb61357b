// wordloom-build: builds a language's reference folder for the word engine (see --help).
#include <unistd.h>

#include <iostream>

#include "tools/wordloom-build/src/BuildCommand.h"
#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/Utf8Text.h"

// Parsing and building have separate try blocks so that the exit code tells them apart: 2 for a
// command line that cannot be used, 1 for a failed build, 0 for success, help or version.
int main(int argc, char** argv) {
  using namespace wordloombuild;
  CommandLine command;
  try {
    command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "wordloom-build: " << escapeControlCharacters(e.what())
              << "\n(wordloom-build --help shows the usage)\n";
    return 2;
  }
  if (command.help) {
    std::cout << usageText();
    return 0;
  }
  if (command.version) {
    std::cout << "wordloom-build " << ORVALA_VERSION << "\n";
    return 0;
  }
  try {
    // The build is given standard error, or null when quiet, which leaves standard output to the
    // summary.
    const BuildReport report = runBuild(command, command.quiet ? nullptr : &std::cerr, isatty(STDERR_FILENO));
    printSummary(std::cout, report);
    return 0;
  } catch (const BuildError& e) {
    std::cerr << "wordloom-build: error: " << escapeControlCharacters(e.what()) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "wordloom-build: internal error: " << escapeControlCharacters(e.what()) << "\n";
  }
  // Both handlers above fall through to this exit code.
  return 1;
}
