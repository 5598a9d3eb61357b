/*
 * Checks the command line at two levels: some tests call parseCommandLine directly and look at the
 * settings or the UsageError, the others run the built program through the shell. Those runs look
 * at what a caller can see, namely the exit status, the two output streams and the files on disk.
 * Statuses are 0 for success, 1 for bad input or a refused destination, and 2 for wrong usage.
 * Tests that build write a small fixture language into a temporary folder first, then point the
 * program at it.
 */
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
  // The arguments are printed on failure because the line number alone would not tell which list
  // was accepted.
  for (const auto& args : bad) EXPECT_THROW(parseCommandLine(args), UsageError) << ::testing::PrintToString(args);
}

TEST(CommandLine, OptionsReachTheSettings) {
  const CommandLine c =
      parseCommandLine({"xx", "--counts", "c.tsv", "--text", "t", "--out", "o", "--max-order", "3", "--held-out-every",
                        "0", "--max-words", "500", "--data-version", "12", "--quiet"});
  EXPECT_EQ(c.language, "xx");
  // Values differ from the English defaults checked below (3 against 4, 0 against 20, 12 against
  // 1), so an option that was parsed but not stored would be noticed.
  EXPECT_EQ(c.settings.ngrams.maxOrder, 3);
  EXPECT_EQ(c.settings.heldOut.every, 0u);
  EXPECT_EQ(c.settings.vocabulary.maxWords, 500u);
  EXPECT_EQ(c.writer.dataVersion, 12);
  EXPECT_TRUE(c.quiet);
  // English defaults: the scorer's order, one sentence in twenty held out.
  const CommandLine en = parseCommandLine({"en", "--out", "o"});
  EXPECT_EQ(en.settings.ngrams.maxOrder, 4);
  EXPECT_EQ(en.settings.heldOut.every, 20u);
  EXPECT_FALSE(en.isGeneric());
  EXPECT_EQ(en.writer.dataVersion, 1);
}

// Runs the program with both streams discarded. The arguments go into a shell line unquoted, so
// paths with spaces would split. The result of system is a wait status and must be decoded; -1
// stands for a run that did not exit normally and matches no expected status.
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
  EXPECT_EQ(runProgram("--version"), 0);
  EXPECT_TRUE(parseCommandLine({"--version"}).version);
  EXPECT_EQ(runProgram(inputs + " --out " + (dir / "out").string()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "out" / "reference.db"));
  // The command line is well formed here and only the file is missing, hence 1; the last run lacks
  // its inputs altogether, hence 2.
  EXPECT_EQ(runProgram("xx --quiet --counts " + (dir / "none.tsv").string() + " --text " + fixture.textFolder.string() +
                       " --out " + (dir / "bad").string()),
            1);
  EXPECT_FALSE(std::filesystem::exists(dir / "bad"));
  EXPECT_EQ(runProgram("xx --out " + (dir / "usage").string()), 2);
}

// Runs the program in `folder` with its standard error kept in `err`; answers the exit status.
int runProgramIn(const std::filesystem::path& folder, const std::string& args, const std::filesystem::path& err) {
  // The program starts after the cd, so a relative path in the arguments, in `err` or to the
  // program itself is resolved in `folder`. The single quotes allow spaces and control characters
  // in the paths, but not a single quote. If the cd fails, its status is what comes back.
  const std::string line =
      "cd '" + folder.string() + "' && " + WORDLOOM_BUILD_PROGRAM + " " + args + " >/dev/null 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, TheOutputFolderNeverCostsAnInputOrAnUnrelatedFile) {
  TempDir dir;
  const auto fixture = testing::writeFixtureLanguage(dir.path(), 60);
  testing::writeFile(dir / "mine" / "thesis.tex", "years of work");
  const std::string inputs =
      "xx --quiet --counts " + fixture.counts.string() + " --text " + fixture.textFolder.string();
  // Contents are taken before the first run, to compare against after each refusal.
  const std::string counts = testing::readFile(fixture.counts);
  const std::vector<std::string> lines = testing::readLines(fixture.textFolder / "a.txt");
  struct Case {
    std::string out;
    const char* says;
  };
  // The destinations are the folder that contains the fixture, the text folder itself, and a
  // folder with a stranger's file. Replacing any of them would delete something the build did not
  // make.
  for (const Case& c : {Case{".", "holds the input"}, Case{fixture.textFolder.string(), "holds the input"},
                        Case{(dir / "mine").string(), "did not write"}}) {
    EXPECT_EQ(runProgramIn(dir.path(), inputs + " --out " + c.out, dir / "err.txt"), 1) << c.out;
    EXPECT_NE(testing::readFile(dir / "err.txt").find(c.says), std::string::npos) << testing::readFile(dir / "err.txt");
    // The files are checked inside the loop, so damage is found right after the run that did it.
    EXPECT_EQ(testing::readFile(fixture.counts), counts);
    EXPECT_EQ(testing::readLines(fixture.textFolder / "a.txt"), lines);
    EXPECT_EQ(testing::readFile(dir / "mine" / "thesis.tex"), "years of work");
  }
  // A folder it wrote is replaced, again and again.
  EXPECT_EQ(runProgramIn(dir.path(), inputs + " --out built", dir / "err.txt"), 0);
  // The second run meets the folder left by the first and must accept it as its own.
  EXPECT_EQ(runProgramIn(dir.path(), inputs + " --out built", dir / "err.txt"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "built" / "reference.db"));
}

TEST(CommandLine, ControlCharactersFromTheInputAreEscapedInMessages) {
  TempDir dir;
  const auto fixture = testing::writeFixtureLanguage(dir.path(), 60);
  testing::writeFile(fixture.counts, "the\t10\nbad\x1b[2Jword\t5\n");
  // This name holds a bell and the sequence that sets a terminal's title. The folder is not
  // created, so the path comes back in the error message.
  const std::filesystem::path text = dir / "text\x07\x1b]0;title\x07";
  EXPECT_EQ(runProgramIn(dir.path(),
                         "xx --quiet --counts " + fixture.counts.string() + " --text " + fixture.textFolder.string() +
                             " --out out",
                         dir / "err.txt"),
            1);
  std::string err = testing::readFile(dir / "err.txt");
  EXPECT_NE(err.find("bad\\x1B[2Jword"), std::string::npos) << err;
  EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
  EXPECT_EQ(runProgramIn(dir.path(), "xx --counts c.tsv --text '" + text.string() + "' --out out", dir / "err.txt"), 1);
  err = testing::readFile(dir / "err.txt");
  EXPECT_NE(err.find("text\\x07\\x1B]0;title\\x07"), std::string::npos) << err;
  // The cast matters where char is signed: a byte of a UTF-8 character would be negative and fail
  // the comparison with 0x20.
  for (char c : err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
}

TEST(CommandLine, StandardOutputHoldsTheSummaryAloneInAlignedColumns) {
  TempDir dir;
  const auto fixture = testing::writeFixtureLanguage(dir.path(), 60);
  // Only standard output is redirected, so a progress or error line sent there by mistake would
  // land in the summary and break the column check.
  const std::string line = std::string(WORDLOOM_BUILD_PROGRAM) + " xx --quiet --counts " + fixture.counts.string() +
                           " --text " + fixture.textFolder.string() + " --out " + (dir / "out").string() + " >" +
                           (dir / "summary.txt").string();
  ASSERT_EQ(std::system(line.c_str()), 0);
  const std::vector<std::string> lines = testing::readLines(dir / "summary.txt");
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines.front().rfind("language", 0), 0u) << lines.front();
  // Every value starts in the column of the first one, whatever the label.
  const size_t column = lines.front().find_first_not_of(' ', std::string("language").size());
  for (const std::string& l : lines) {
    // This has to be an ASSERT, since the next two checks index the line at that column.
    ASSERT_GT(l.size(), column) << l;
    EXPECT_NE(l[column], ' ') << l;
    EXPECT_EQ(l[column - 1], ' ') << l;
    EXPECT_EQ(l.find("Tries"), std::string::npos) << l;
  }
}

TEST(CommandLine, AFileGivenAsTheTextFolderIsNotAFolder) {
  TempDir dir;
  const auto fixture = testing::writeFixtureLanguage(dir.path(), 60);
  // The counts file exists and is readable, so only the check that the path is a folder can stop
  // the build.
  EXPECT_EQ(runProgramIn(dir.path(),
                         "xx --counts " + fixture.counts.string() + " --text " + fixture.counts.string() + " --out out",
                         dir / "err.txt"),
            1);
  EXPECT_NE(testing::readFile(dir / "err.txt").find("not a folder"), std::string::npos)
      << testing::readFile(dir / "err.txt");
}

}  // namespace
}  // namespace wordloombuild
