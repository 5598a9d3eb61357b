#pragma once
// The command line of wordloom-build and the whole run: inputs, stages, the writer, the
// staged output folder and the summary.
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/wordloom-build/src/BuildPipeline.h"
#include "tools/wordloom-build/src/PackWriter.h"
#include "tools/wordloom-build/src/ReferenceFolderWriter.h"

namespace wordloombuild {

// A command line that cannot be run (exit status 2).
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The pack command's own options (PackWriter.h).
struct PackOptions {
  std::filesystem::path store;
  std::string name;  // empty: the keyboard's display name of the language
  std::string date;  // empty: today (UTC)
};

struct CommandLine {
  std::string language;
  std::filesystem::path out;
  std::optional<std::filesystem::path> dataDir;  // pinned packages, English only
  SourcePaths sources;                           // empty for the pinned English data
  std::optional<PackOptions> pack;
  BuildSettings settings;
  WriterOptions writer;
  bool quiet = false;
  bool help = false;
  bool version = false;

  bool isGeneric() const { return !sources.counts.empty() || !sources.words.empty() || !sources.presage.empty(); }
};

// args without the program name. Throws UsageError.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

// The pinned English sources, or the files the command line names.
LanguageSources resolveSources(const CommandLine& command);

// Every file and folder the build reads, which the output folder must not hold.
std::vector<std::filesystem::path> inputPaths(const CommandLine& command, const LanguageSources& sources);

struct BuildReport {
  LanguageData data;
  std::filesystem::path folder;  // where the folder now is
  std::vector<WrittenFile> files;
  std::vector<uint64_t> storedNgrams;  // per order, from 2
  std::optional<PackDescriptor> pack;  // the pack command's entry in the store index
  std::filesystem::path archive;
  double seconds = 0;
};

// The pack's descriptor, without the archive's hash.
PackDescriptor describePack(const CommandLine& command);

// Builds and writes the folder; progress goes to `progress` (none when null). Throws BuildError.
BuildReport runBuild(const CommandLine& command, std::ostream* progress, bool redrawProgress = false);

void printSummary(std::ostream& out, const BuildReport& report);

}  // namespace wordloombuild
