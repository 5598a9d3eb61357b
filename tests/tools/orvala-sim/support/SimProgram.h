#pragma once
// Runs orvala-sim as a user would, in a platform root of the test's own, with the build's
// English data and the sources' resources.
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"

namespace orvalasim::testing {

// A new empty folder under the system's temporary folder, removed with its contents at the end.
class TempDir : public platform::TemporaryDirectory {
 public:
  TempDir() : TemporaryDirectory("orvala-sim-test") {}
};

struct SimRun {
  int exitCode = -1;
  std::string out;
  std::string err;
  // The lines of standard output that start with `prefix`.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const;
  // The quoted text of the report's "text:" line.
  std::string finalText() const;
  // The final text's lines: the pieces between its line breaks, the piece after the last one too.
  std::vector<std::string> finalLines() const;
};

// The English data the build made (scripts/setup.sh), or empty when there is none.
std::filesystem::path builtEnglishData();

// orvala-sim with `arguments` and `input` on standard input, under the platform root `root`.
SimRun runSim(const std::filesystem::path& root, const std::vector<std::string>& arguments,
              const std::string& input = "");

}  // namespace orvalasim::testing
