// `orvala-sim --window` used as a person would, under a virtual display (xdotool): a mouse click
// on a key reaches the keyboard as a finger, the computer's keys type as taps on the phone's
// keys, and the screenshot written on closing shows what a headless run of the same taps shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/render/support/DesktopWindowSession.h"
#include "tools/orvala-sim/support/SimProgram.h"

namespace orvalasim::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::shareOfPixelsAlike;

class SimWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    data = builtEnglishData();
    if (data.empty()) GTEST_SKIP() << "no English data in the build (scripts/setup.sh builds it)";
  }
  platform::testing::DesktopWindowRun windowed(const std::vector<std::string>& actions, const fs::path& shot,
                                               const std::string& mode = "2d") {
    platform::testing::DesktopWindowSession session;
    session.program = {"env",
                       "ORVALA_ROOT=" + (folder.path() / ("window-" + mode)).string(),
                       "ORVALA_SOUND=off",
                       ORVALA_SIM_PROGRAM,
                       "--data",
                       data.string(),
                       "--mode",
                       mode,
                       "--window",
                       "--screenshot",
                       shot.string()};
    session.screenshot = shot;
    session.title = "orvala-sim";
    session.actions = actions;
    return platform::testing::runDesktopWindowSession(session);
  }

  fs::path data;
  TempDir folder;
};

TEST_F(SimWindow, AClickOnAKeyAndTheComputersKeysTypeAsAHeadlessRunOfTheSameTapsDoes) {
  const fs::path headless = folder.path() / "headless.png";
  fs::create_directories(folder.path() / "headless");
  const SimRun same =
      runSim(folder.path() / "headless", {"--data", data.string(), "--noise", "0", "--screenshot", headless.string()},
             ":keys hello\n:space\n:keys there\n");
  ASSERT_EQ(same.exitCode, 0) << same.err;
  ASSERT_EQ(same.finalText(), "Hello there") << same.out;

  const fs::path shot = folder.path() / "window.png";
  // The "h" key of the 2-D letters on the default phone (375 x 667 points), then the rest typed
  // on the computer's keyboard: a letter too many taken back with Backspace.
  const auto run = windowed({"click:224,536", "type:ello", "key:space", "type:therr", "key:BackSpace", "type:e"}, shot);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("text: \"Hello there\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("screenshot: " + shot.string()), std::string::npos) << run.output;
  // The window showed the phone's screen at its size, the bar and the field as they were (a
  // different sentence in the field and the bar still leaves 98 % of the pixels alike).
  EXPECT_GT(shareOfPixelsAlike(shot, headless), 0.999) << run.output;
}

TEST_F(SimWindow, ReturnIsTheReturnKeyDigitsComeFromTheNumbersAndTheOneLineKeyboardTypesToo) {
  const fs::path shot = folder.path() / "window.png";
  const auto run = windowed({"type:hello", "key:Return", "type:you 42"}, shot, "1d");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1-D layout"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("text: \"Hello\\nYou 42\""), std::string::npos) << run.output;
}

}  // namespace
}  // namespace orvalasim::testing
