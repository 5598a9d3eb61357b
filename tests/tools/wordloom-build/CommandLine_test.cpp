#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "tools/wordloom-build/src/BuildCommand.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::TempDir;

TEST(CommandLine, WrongCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"en"},                                     // no --out
      {"fr", "--out", "x"},                       // no pinned data for fr
      {"xx", "--counts", "c.tsv", "--out", "x"},  // --text missing
      {"en", "--out", "x", "--max-order", "6"},   // beyond the store's order
      {"en", "--out", "x", "--min-count", "-3"},
      {"en", "--out", "x", "--data-version", "0"},  // the engine reads 0 as no version
      {"en", "--out", "x", "--bogus"},
      {"EN!", "--out", "x"},
      {"en", "--out"},
  };
  for (const auto& args : bad) EXPECT_THROW(parseCommandLine(args), UsageError) << ::testing::PrintToString(args);
}

TEST(CommandLine, OptionsReachTheSettings) {
  const CommandLine c =
      parseCommandLine({"xx", "--counts", "c.tsv", "--text", "t", "--out", "o", "--max-order", "3", "--held-out-every",
                        "0", "--max-words", "500", "--data-version", "12", "--quiet"});
  EXPECT_EQ(c.language, "xx");
  EXPECT_EQ(c.settings.ngrams.maxOrder, 3);
  EXPECT_EQ(c.settings.heldOut.every, 0u);
  EXPECT_EQ(c.settings.vocabulary.maxWords, 500u);
  EXPECT_EQ(c.writer.dataVersion, 12);
  EXPECT_TRUE(c.quiet);
  // English defaults: the scorer's order, one sentence in twenty held out.
  const CommandLine en = parseCommandLine({"en", "--out", "o"});
  EXPECT_EQ(en.settings.ngrams.maxOrder, 4);
  EXPECT_EQ(en.settings.heldOut.every, 20u);
  EXPECT_FALSE(en.counts);
  EXPECT_EQ(en.writer.dataVersion, 1);
}

int runProgram(const std::string& args) {
  const int status = std::system((std::string(WORDLOOM_BUILD_PROGRAM) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ExitStatusTellsSuccessBadInputAndUsageApart) {
  TempDir dir;
  const auto fixture = testing::writeFixtureLanguage(dir.path(), 60);
  const std::string inputs =
      "xx --quiet --counts " + fixture.counts.string() + " --text " + fixture.textFolder.string();
  EXPECT_EQ(runProgram("--help"), 0);
  EXPECT_EQ(runProgram(inputs + " --out " + (dir / "out").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "reference.db"));
  EXPECT_EQ(runProgram("xx --quiet --counts " + (dir / "none.tsv").string() + " --text " + fixture.textFolder.string() +
                       " --out " + (dir / "bad").string()),
            1);
  EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
  EXPECT_EQ(runProgram("xx --out " + (dir / "usage").string()), 2);
}

}  // namespace
}  // namespace wordloombuild
