#pragma once
// The one error type of the language builder: a message that names the file (and where useful
// the line) that stopped the build. main() prints it and exits non-zero.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace wordloombuild {

class BuildError : public std::runtime_error {
 public:
  explicit BuildError(const std::string& message) : std::runtime_error(message) {}

  // "<file>: <what>" or "<file>:<line>: <what>".
  static BuildError inFile(const std::filesystem::path& file, const std::string& what, size_t line = 0) {
    std::string where = file.string();
    if (line > 0) where += ":" + std::to_string(line);
    return BuildError(where + ": " + what);
  }
};

}  // namespace wordloombuild
