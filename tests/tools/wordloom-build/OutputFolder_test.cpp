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

TEST(OutputFolder, CommitReplacesAnOlderFolderWhole) {
  TempDir dir;
  writeFile(dir / "out" / "old-only.txt", "old");
  {
    StagedOutputFolder folder(dir / "out");
    writeFile(folder.staging() / "new.txt", "new");
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "new.txt"));  // not visible before commit
    folder.commit();
  }
  EXPECT_EQ(readFile(dir / "out" / "new.txt"), "new");
  EXPECT_FALSE(std::filesystem::exists(dir / "out" / "old-only.txt"));
  EXPECT_EQ(entriesIn(dir.path()), 1u);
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

}  // namespace
}  // namespace wordloombuild
