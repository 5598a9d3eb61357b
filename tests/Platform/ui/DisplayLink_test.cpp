// The display link on the virtual clock: frames at multiples of 1/60 s, every N-th frame.
#include "Platform/ui/app/DisplayLink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"

namespace platform {
namespace {

// The main run loop is shared by the whole process, so it is reset on both sides of a test; a link
// left over from one would otherwise fire in the next.
class DisplayLinkTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(); }
  void TearDown() override { RunLoop::main().reset(); }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(1'700'000'000.0, 1000.0);
  // Built from the clock, so it must be declared after it. Members are destroyed in reverse, which
  // ends the scope before this reference to the clock goes.
  ScopedClock scoped{clock};
};

// Frame numbers (uptime × 60) of the calls.
std::vector<long> framesOf(const std::vector<double>& times) {
  std::vector<long> frames;
  // Rounded, as a time multiplied by 60 need not come out as a whole number.
  for (double t : times) frames.push_back(std::lround(t * 60));
  return frames;
}

TEST_F(DisplayLinkTest, EveryFourthFrameAtSixtyHertz) {
  std::vector<double> calls;
  auto link = DisplayLink::displayLinkWithBlock([&](DisplayLink& l) { calls.push_back(l.timestamp()); });
  link->setFrameInterval(4);
  link->addToRunLoop();
  // The run ends at frame 60030, so 60028 is the last multiple of 4 within it.
  RunLoop::main().runFor(0.5);  // 30 frames
  // 1000 s is frame 60000, a multiple of 4: the next calls are 60004, 60008, ...
  const std::vector<long> expected{60004, 60008, 60012, 60016, 60020, 60024, 60028};
  EXPECT_EQ(framesOf(calls), expected);
  // The duration stays that of one frame, whatever the interval.
  EXPECT_DOUBLE_EQ(link->duration(), 1.0 / 60);
}

TEST_F(DisplayLinkTest, PausedAndInvalidatedLinksAreNotCalled) {
  int calls = 0;
  auto link = DisplayLink::displayLinkWithBlock([&](DisplayLink&) { ++calls; });
  link->addToRunLoop();
  // Stopping half a frame past the second keeps the count clear of rounding at a frame's edge. The
  // later runs of 1 s and 1/60 s keep that half-frame offset.
  RunLoop::main().runFor(2.5 / 60);
  EXPECT_EQ(calls, 2);
  link->setPaused(true);
  RunLoop::main().runFor(1);
  EXPECT_EQ(calls, 2);
  link->setPaused(false);
  RunLoop::main().runFor(1.0 / 60);
  EXPECT_EQ(calls, 3);
  link->invalidate();
  link->addToRunLoop();  // too late: invalid for good
  RunLoop::main().runFor(1);
  EXPECT_EQ(calls, 3);
  // An invalidated link must leave nothing scheduled behind.
  EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
}

TEST_F(DisplayLinkTest, ABlockMayInvalidateItsOwnLinkAndDropTheLastReference) {
  int calls = 0;
  std::shared_ptr<DisplayLink> link;
  link = DisplayLink::displayLinkWithBlock([&](DisplayLink& l) {
    ++calls;
    l.invalidate();
    // The test's reference goes while the link is still calling this block, so the link has to
    // survive until the call returns.
    link.reset();
  });
  link->addToRunLoop();
  RunLoop::main().runFor(0.2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace platform
