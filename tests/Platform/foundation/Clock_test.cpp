#include "Platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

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

// Worker threads read the clock until the process is gone; its exit must not pull the clock
// away under them (a block posted to the main queue during exit reads it). The child process
// starts afresh, and the handler registered before its first reading of the clock runs after
// whatever the exit destroys of the clock, with the thread still reading.
TEST(ClockDeathTest, ThreadsReadingTheClockWhileTheProcessExitsDoNotCrashIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The race is not met every time: ten exits.
  for (int run = 0; run < 10; ++run) {
    EXPECT_EXIT(
        {
          std::atexit([] {
            // Memory the exit freed is handed out again and written over, as it would be later
            // (kept reachable, so that LeakSanitizer has nothing to report).
            static auto* kept = new std::vector<char*>();
            for (int i = 0; i < 1000; ++i) kept->push_back(static_cast<char*>(std::memset(new char[24], 0, 24)));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          });
          std::atomic<bool> reading{false};
          std::thread([&reading] {
            for (;;) {
              systemUptime();
              reading.store(true);
            }
          }).detach();
          while (!reading.load()) std::this_thread::yield();
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "exit " << run;
  }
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
