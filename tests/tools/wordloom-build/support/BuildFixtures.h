#pragma once
// Fresh temporary folders, small files and a tiny generated language for the builder's tests.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/foundation/TemporaryDirectory.h"

#include "tools/wordloom-build/src/TokenizedCorpus.h"

namespace wordloombuild::testing {

// A new empty folder under the system's temporary folder, removed with everything in it when
// the object goes away.
class TempDir : public platform::TemporaryDirectory {
 public:
  TempDir() : TemporaryDirectory("wordloom-build-test") {
    if (!valid()) throw std::runtime_error("cannot make a temporary folder");
  }
};

void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);
std::vector<std::string> readLines(const std::filesystem::path& file);
// Rows of a tab-separated file, "#" lines skipped.
std::vector<std::vector<std::string>> readRows(const std::filesystem::path& file);

// A corpus tokenised as the builder does, from sentences.
TokenizedCorpus corpusOf(const std::vector<std::string>& sentences,
                         const std::vector<std::string>& elisionPrefixes = {});

// A made-up language of a few hundred words: a word-count list in the split-at-apostrophe
// style ("s", "t", "don" listed, "What" capitalised as a list made from sentence starts
// would have it), a folder with a plain-text and a JSON-sentence file of generated sentences,
// and an emoji keyword file (🥑 is not among the emoji the engine predicts).
struct FixtureLanguage {
  std::filesystem::path counts;
  std::filesystem::path textFolder;
  std::filesystem::path emoji;
  std::vector<std::string> sentences;  // in reading order
  std::map<std::string, unsigned> listCounts;
};

FixtureLanguage writeFixtureLanguage(const std::filesystem::path& dir, size_t sentenceCount = 400);

}  // namespace wordloombuild::testing
