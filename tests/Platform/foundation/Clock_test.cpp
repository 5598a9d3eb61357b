#include "Platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Log.h"

namespace platform {
namespace {

TEST(Clock, VirtualClockMovesOnlyWhenAdvancedAndNeverBack) {
  auto clock = std::make_shared<VirtualClock>(1000.0, 50.0);
  {
    ScopedClock scoped(clock);
    EXPECT_EQ(currentClock(), clock);
    EXPECT_EQ(systemUptime(), 50.0);
    clock->advance(0.25);
    EXPECT_EQ(systemUptime(), 50.25);
    EXPECT_EQ(currentTime(), 1000.25);
    clock->advance(-5);
    clock->advanceTo(10.0);
    EXPECT_EQ(systemUptime(), 50.25) << "time never goes back";
    clock->advanceTo(60.0);
    EXPECT_EQ(currentTime(), 1010.0);
  }
  EXPECT_FALSE(currentClock()->isVirtual()) << "the real clock is back after the scope";
}

TEST(Clock, RealClockIsMonotonicAndNearTheSystemTime) {
  RealClock real;
  double a = real.uptime(), b = real.uptime();
  EXPECT_LE(a, b);
  EXPECT_GT(real.now(), 1.6e9);
}

TEST(Log, LinesGoToTheCapturingSinkByChannel) {
  {
    LogCapture capture;
    printLine("cache load completed");
    systemLog("Deinitializing the TextEngine");
    EXPECT_EQ(capture.lines(LogChannel::StandardOutput), std::vector<std::string>{"cache load completed"});
    EXPECT_EQ(capture.lines(LogChannel::SystemLog), std::vector<std::string>{"Deinitializing the TextEngine"});
    EXPECT_TRUE(capture.contains(LogChannel::SystemLog, "TextEngine"));
    EXPECT_FALSE(capture.contains(LogChannel::StandardOutput, "TextEngine"));
  }
  // After the capture ends, a sink kept by another thread writes nowhere instead of crashing.
  std::shared_ptr<LogSink> kept;
  {
    LogCapture capture;
    kept = logSink();
  }
  kept->write(LogChannel::SystemLog, "late line");
}

TEST(LogDeathTest, AFatalErrorReachesStandardErrorEvenUnderACapture) {
  EXPECT_DEATH(
      {
        LogCapture capture;
        fatalError("the system font is not installed");
      },
      "\\[[0-9]+\\] the system font is not installed");
}

}  // namespace
}  // namespace platform
