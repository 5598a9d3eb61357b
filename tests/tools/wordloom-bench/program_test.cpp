// The program's exit statuses and messages: a bad command line is one line on standard error
// and status 2; a run that cannot start is status 1; --help is status 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

ProgramRun runProgram(const std::string& arguments) {
  ProgramRun run;
  const std::string command = std::string(WORDLOOM_BENCH_PROGRAM) + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(ProgramTest, ExitStatusesAndMessages) {
  const ProgramRun help = runProgram("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* flag : {"--phrase-file", "--reference", "--mode", "--noise", "--seed", "--phrases", "--json"}) {
    EXPECT_NE(help.output.find(flag), std::string::npos) << flag;
  }

  const ProgramRun version = runProgram("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output.rfind("wordloom-bench ", 0), 0u) << version.output;

  const ProgramRun bad = runProgram("--noise 0.2,banana");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.output,
            "wordloom-bench: --noise must be a comma-separated list of SD or SDX:SDY "
            "(non-negative numbers), not '0.2,banana' (see --help)\n");

  const ProgramRun noData = runProgram("--reference /nonexistent/folder");
  EXPECT_EQ(noData.status, 1);
  EXPECT_NE(noData.output.find("no reference.db"), std::string::npos) << noData.output;
}

}  // namespace
