/*
 * Checks when dispatch_after_delay runs its block and which delays it refuses. A virtual clock is
 * put in place before any time is read or any block is posted, and the main run loop is then
 * driven to chosen moments, so the order and timing of the blocks can be checked exactly.
 */
#include "OrvalaKeyboard/Foundation/DispatchHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/DispatchQueue.h"
#include "Platform/foundation/RunLoop.h"

namespace orvala {
namespace {

// The longer delay is posted first, so the blocks must run by due time and not by order of
// posting.
TEST(DispatchHelpers, RunsOnceOnTheQueueAfterTheDelay) {
  auto clock = std::make_shared<platform::VirtualClock>();
  platform::ScopedClock scoped(clock);
  const double start = platform::systemUptime();
  std::vector<double> ranAt;
  dispatch_after_delay(1.5, platform::DispatchQueue::main(),
                       [&] { ranAt.push_back(platform::systemUptime() - start); });
  dispatch_after_delay(0.25, platform::DispatchQueue::main(),
                       [&] { ranAt.push_back(platform::systemUptime() - start); });

  platform::RunLoop::main().drain();
  EXPECT_TRUE(ranAt.empty());  // nothing is due yet
  platform::RunLoop::main().runUntilDate(start + 1.0);
  EXPECT_EQ(ranAt, std::vector<double>{0.25});
  platform::RunLoop::main().runUntilDate(start + 10.0);
  // Still two entries well after both due times, so neither block ran twice.
  ASSERT_EQ(ranAt.size(), 2u);
  EXPECT_DOUBLE_EQ(ranAt[1], 1.5);
}

TEST(DispatchHelpers, DelaysOutsideTheNanosecondRangeStopTheProcess) {
  auto never = [] {};
  EXPECT_DEATH(dispatch_after_delay(std::numeric_limits<double>::infinity(), platform::DispatchQueue::main(), never),
               "does not fit");
  EXPECT_DEATH(dispatch_after_delay(std::numeric_limits<double>::quiet_NaN(), platform::DispatchQueue::main(), never),
               "does not fit");
  // A finite delay can overflow too: 1e10 seconds is 1e19 nanoseconds, above the signed 64-bit
  // limit of about 9.22e18.
  EXPECT_DEATH(dispatch_after_delay(1e10, platform::DispatchQueue::main(), never), "does not fit");
}

}  // namespace
}  // namespace orvala
