// `orvala --window` used as a person would, under a virtual display: the mouse drags and clicks
// (xdotool) reach the app as fingers, the window redraws, and the screenshot it writes on
// quitting shows what a headless run of the same steps from the same start shows.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/foundation/TemporaryDirectory.h"
#include "Platform/render/support/DesktopWindowSession.h"

namespace orvala::program {
namespace {

namespace fs = std::filesystem;
using platform::testing::DesktopWindowSession;
using platform::testing::runDesktopWindowSession;
using platform::testing::shareOfPixelsAlike;
using platform::testing::shellQuoted;

class WindowFrontEnd : public ::testing::Test {
 protected:
  // A platform root where the app starts as it does after `launches` headless starts, the
  // keyboard added in the first.
  fs::path preparedRoot(const std::string& name, int launches) {
    const fs::path root = folder_.path() / name;
    fs::create_directories(root);
    for (int i = 0; i < launches; ++i) EXPECT_EQ(headless(root, i == 0 ? "add-keyboard\n" : "show\n", ""), 0);
    return root;
  }
  // A copy of `root`, so that two runs start from the same files.
  fs::path copyOf(const fs::path& root, const std::string& name) {
    const fs::path copy = folder_.path() / name;
    fs::copy(root, copy, fs::copy_options::recursive);
    return copy;
  }
  int headless(const fs::path& root, const std::string& script, const std::string& screenshot) {
    const fs::path file = folder_.path() / "script.txt";
    std::ofstream(file) << script;
    std::string command = "ORVALA_ROOT=" + shellQuoted(root.string()) + " " + shellQuoted(ORVALA_APP_PROGRAM) +
                          " --keyboard none --script " + shellQuoted(file.string());
    if (!screenshot.empty()) command += " --screenshot " + shellQuoted(screenshot);
    return std::system((command + " >/dev/null 2>&1").c_str());
  }
  DesktopWindowSession windowed(const fs::path& root, const fs::path& screenshot) {
    DesktopWindowSession session;
    session.program = {"env",
                       "ORVALA_ROOT=" + root.string(),
                       ORVALA_APP_PROGRAM,
                       "--window",
                       "--keyboard",
                       "none",
                       "--screenshot",
                       screenshot.string()};
    session.screenshot = screenshot;
    return session;
  }
  fs::path picture(const std::string& name) const { return folder_.path() / (name + ".png"); }

  platform::TemporaryDirectory folder_{"orvala-window-test"};
};

TEST_F(WindowFrontEnd, AMouseDragTurnsTheTutorialsPageAsAHeadlessSwipeDoes) {
  const fs::path root = preparedRoot("root", 1);
  ASSERT_EQ(headless(copyOf(root, "before"), "", picture("before").string()), 0);
  ASSERT_EQ(headless(copyOf(root, "after"), "swipe left\nwait 3\n", picture("after").string()), 0);

  auto session = windowed(root, picture("window"));
  session.actions = {"drag:300,400,60,400", "wait:2"};
  const auto run = runDesktopWindowSession(session);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_GT(shareOfPixelsAlike(picture("window"), picture("after")), 0.98) << run.output;
  EXPECT_LT(shareOfPixelsAlike(picture("window"), picture("before")), 0.8) << "the page did not turn";
}

TEST_F(WindowFrontEnd, AClickOnTheAlertsButtonReachesTheAlertAndTheWindowShowsItGone) {
  // The third start shows the main screen under the full-access alert.
  const fs::path root = preparedRoot("root", 2);
  ASSERT_EQ(headless(copyOf(root, "before"), "", picture("before").string()), 0);
  ASSERT_EQ(headless(copyOf(root, "after"), "tap OK\nwait 2\n", picture("after").string()), 0);
  ASSERT_LT(shareOfPixelsAlike(picture("before"), picture("after")), 0.8) << "the alert is not up at the start";

  auto session = windowed(root, picture("window"));
  session.actions = {"click:187,470", "wait:1"};
  const auto run = runDesktopWindowSession(session);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_GT(shareOfPixelsAlike(picture("window"), picture("after")), 0.98) << run.output;
}

}  // namespace
}  // namespace orvala::program
