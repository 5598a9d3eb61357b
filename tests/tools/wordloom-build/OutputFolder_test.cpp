#include "tools/wordloom-build/src/OutputFolder.h"

#include <gtest/gtest.h>

#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

size_t entriesIn(const std::filesystem::path& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// A rebuild replaces what the earlier build wrote (a file it no longer writes goes) and keeps
// what someone else put into the folder, files and folders alike.
TEST(OutputFolder, CommitReplacesWhatTheToolWroteAndKeepsTheRest) {
  TempDir dir;
  {
    StagedOutputFolder first(dir / "out");
    writeFile(first.staging() / "reference.db", "old");
    writeFile(first.staging() / "old-only.txt", "old");
    first.commit();
  }
  writeFile(dir / "out" / "notes.txt", "the user's");
  writeFile(dir / "out" / "sub" / "draft.txt", "the user's");
  {
    StagedOutputFolder folder(dir / "out");
    writeFile(folder.staging() / "reference.db", "new");
    EXPECT_EQ(readFile(dir / "out" / "reference.db"), "old");  // not visible before commit
    folder.commit();
  }
  EXPECT_EQ(readFile(dir / "out" / "reference.db"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "old-only.txt"));
  EXPECT_EQ(readFile(dir / "out" / "notes.txt"), "the user's");
  EXPECT_EQ(readFile(dir / "out" / "sub" / "draft.txt"), "the user's");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
  // A folder marked by an older build, whose marker lists nothing: its reference files are the
  // build's, anything else is kept.
  writeFile(dir / "out" / kBuiltFolderMarkerName, "");
  {
    StagedOutputFolder folder(dir / "out");
    writeFile(folder.staging() / "reference.ver", "schema\t3\n");
    folder.commit();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "reference.db"));
  EXPECT_EQ(readFile(dir / "out" / "notes.txt"), "the user's");
  EXPECT_EQ(readFile(dir / "out" / "sub" / "draft.txt"), "the user's");
}

TEST(OutputFolder, AnUncommittedFolderLeavesNothing) {
  TempDir dir;
  {
    StagedOutputFolder folder(dir / "nested" / "out");
    writeFile(folder.staging() / "half.txt", "half");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "nested" / "out"));
  EXPECT_EQ(entriesIn(dir / "nested"), 0u);
}

TEST(OutputFolder, ADestinationThatIsAFileIsRefused) {
  TempDir dir;
  writeFile(dir / "out", "a file");
  EXPECT_THROW(StagedOutputFolder(dir / "out"), BuildError);
  EXPECT_EQ(readFile(dir / "out"), "a file");
}

TEST(OutputFolder, TheNewFolderCarriesTheMarker) {
  TempDir dir;
  StagedOutputFolder folder(dir / "out");
  folder.commit();
  EXPECT_TRUE(isFolderThisToolWrote(dir / "out"));
}

// What may stand at the destination before a build, and whether the build may replace it.
struct DestinationCase {
  const char* name;
  std::vector<std::string> files;  // relative to the destination
  bool replaced;
};

TEST(OutputFolder, OnlyAFolderThisToolWroteOrAnEmptyOneIsReplaced) {
  const DestinationCase cases[] = {
      {"empty", {}, true},
      {"marked", {kBuiltFolderMarkerName, "reference.db", "notes.txt"}, true},
      {"reference files only", {"reference.ver", "reference.db", "ngramsbits", "eval-phrases.txt"}, true},
      {"unrelated files", {"thesis.tex", "photos/cat.jpg"}, false},
      {"reference files and another", {"reference.ver", "reference.db", "thesis.tex"}, false},
      {"reference file in a subfolder", {"reference.ver", "sub/reference.db"}, false},
  };
  for (const DestinationCase& c : cases) {
    TempDir dir;
    std::filesystem::create_directories(dir / "out");
    for (const std::string& f : c.files) writeFile(dir / "out" / f, "kept");
    try {
      StagedOutputFolder folder(dir / "out");
      writeFile(folder.staging() / "new.txt", "new");
      folder.commit();
      EXPECT_TRUE(c.replaced) << c.name;
      EXPECT_EQ(readFile(dir / "out" / "new.txt"), "new") << c.name;
    } catch (const BuildError& e) {
      EXPECT_FALSE(c.replaced) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("did not write"), std::string::npos) << e.what();
      for (const std::string& f : c.files) EXPECT_EQ(readFile(dir / "out" / f), "kept") << c.name << " " << f;
    }
    EXPECT_EQ(entriesIn(dir.path()), 1u) << c.name;  // no staging or older folder left beside it
  }
}

TEST(OutputFolder, AFolderHoldingAnInputIsNeverReplaced) {
  TempDir dir;
  writeFile(dir / "out" / kBuiltFolderMarkerName, "");
  writeFile(dir / "out" / "text" / "a.txt", "input");
  for (const std::filesystem::path& input : {dir / "out" / "text" / "a.txt", dir / "out" / "text", dir / "out"}) {
    EXPECT_THROW(StagedOutputFolder(dir / "out", {input}), BuildError) << input;
    // The same folder named another way ("out/." and a path through "..").
    EXPECT_THROW(StagedOutputFolder(dir / "out" / ".", {input}), BuildError) << input;
    EXPECT_THROW(StagedOutputFolder(dir / "out" / "text" / ".." / ".." / "out", {input}), BuildError) << input;
  }
  EXPECT_EQ(readFile(dir / "out" / "text" / "a.txt"), "input");
  EXPECT_EQ(entriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace wordloombuild
