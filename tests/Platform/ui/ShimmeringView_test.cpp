// The shimmer's band on the virtual clock: where it is during a pass and the pause, that passes
// repeat, and that stopping or resizing puts the content right.
#include "Platform/ui/controls/ShimmeringView.h"

#include <gtest/gtest.h>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/layers/Transaction.h"

namespace platform {
namespace {

class ShimmeringViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    content = std::make_shared<Label>();
    shimmer->setContentView(content);
    shimmer->layoutIfNeeded();
  }
  void TearDown() override { RunLoop::main().reset(); }
  Float bandCentre() const { return shimmer->shimmerMask()->presentationValues().position.x; }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  ScopedClock scoped{clock};
  std::shared_ptr<ShimmeringView> shimmer = std::make_shared<ShimmeringView>(Rect(0, 0, 200, 40));
  std::shared_ptr<Label> content;
};

TEST_F(ShimmeringViewTest, BandCrossesTheContentThenPausesOutOfSightAndRepeats) {
  EXPECT_EQ(content->frame(), Rect(0, 0, 200, 40));
  EXPECT_FALSE(shimmer->shimmerMask());
  shimmer->setShimmering(true);
  ASSERT_TRUE(shimmer->shimmerMask());
  EXPECT_EQ(content->layer()->mask(), shimmer->shimmerMask());
  Transaction::flush();
  struct Moment {
    double t;
    Float centre;
  };
  const double pass = kShimmerSweepDuration + kShimmerPauseDuration;
  const Moment moments[] = {
      {0, -100},                         // half a width left of the content
      {kShimmerSweepDuration / 2, 100},  // over the middle
      {kShimmerSweepDuration, 300},      // half a width right of it
      {kShimmerSweepDuration + kShimmerPauseDuration / 2, 300 + 400 * kShimmerPauseDuration / 2},
      {pass + kShimmerSweepDuration / 2, 100},  // the next pass
      {10 * pass + kShimmerSweepDuration / 4, 0},
  };
  const double start = clock->uptime();
  for (const Moment& m : moments) {
    clock->advanceTo(start + m.t);
    EXPECT_NEAR(bandCentre(), m.centre, 1e-6) << m.t;
    EXPECT_NEAR(ShimmeringView::bandCentreAt(m.t, 200), m.centre, 1e-6) << m.t;
  }
  // However far the band is, the dim part of the mask still covers the whole content.
  const LayerValues mask = shimmer->shimmerMask()->presentationValues();
  EXPECT_LE(mask.position.x - mask.bounds.size.width / 2, 0);
  EXPECT_GE(mask.position.x + mask.bounds.size.width / 2, 200);
}

TEST_F(ShimmeringViewTest, StoppingRemovesTheMaskAndResizingRemakesIt) {
  shimmer->setShimmering(true);
  const auto first = shimmer->shimmerMask();
  shimmer->setFrame(Rect(0, 0, 300, 40));
  shimmer->layoutIfNeeded();
  ASSERT_TRUE(shimmer->shimmerMask());
  EXPECT_NE(shimmer->shimmerMask(), first);
  EXPECT_EQ(shimmer->shimmerMask()->bounds().size.width, 5 * 300);
  shimmer->setShimmering(false);
  EXPECT_FALSE(shimmer->shimmerMask());
  EXPECT_FALSE(content->layer()->mask());

  shimmer->setShimmering(true);
  auto other = std::make_shared<Label>();
  shimmer->setContentView(other);
  EXPECT_FALSE(content->layer()->mask()) << "the old content shows whole again";
  EXPECT_EQ(other->layer()->mask(), shimmer->shimmerMask());
  EXPECT_FALSE(content->superview());
}

}  // namespace
}  // namespace platform
