// The circular progress view: the arc grows clockwise from twelve o'clock, moves along a view
// animation's curve, is clamped; the spin is one animation however often it is started; the
// centre icon can be replaced, emptied and hidden; the tint colours everything.
#include "Platform/ui/controls/CircularProgressView.h"

#include <gtest/gtest.h>

#include <limits>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/views/ViewAnimation.h"
#include "support/Pixels.h"

namespace platform {
namespace {

// Points on the ring (radius 13 around (15, 15)) in each quarter, clockwise from twelve.
const Point kQuarters[] = {{24.2, 5.8}, {24.2, 24.2}, {5.8, 24.2}, {5.8, 5.8}};
const Color kBlue = Color::fromRGBA(0, 0, 1, 1);

class CircularProgressViewTest : public ::testing::Test {
 protected:
  CircularProgressViewTest() : scoped(clock) {
    RunLoop::main().reset();
    ring->setTintColor(kBlue);
  }
  ~CircularProgressViewTest() override { RunLoop::main().reset(); }
  std::unique_ptr<Canvas> draw() {
    auto canvas = std::make_unique<Canvas>(Size{30, 30}, 4);
    canvas->paint(*ring);
    return canvas;
  }
  static bool blue(const Canvas& canvas, Point p) { return closeTo(canvas.colorAt(p), RGBA{0, 0, 1, 1}, 0.3); }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  ScopedClock scoped;
  std::shared_ptr<CircularProgressView> ring = CircularProgressView::make(Rect(0, 0, 30, 30));
};

TEST_F(CircularProgressViewTest, TheArcGrowsClockwiseFromTwelveAndIsClamped) {
  struct Case {
    Float progress;
    bool filled[4];
    Float stored;
  } cases[] = {
      {0, {false, false, false, false}, 0},
      {0.25, {true, false, false, false}, 0.25},
      {0.5, {true, true, false, false}, 0.5},
      {0.75, {true, true, true, false}, 0.75},
      {1, {true, true, true, true}, 1},
      {-1, {false, false, false, false}, 0},
      {3, {true, true, true, true}, 1},
      {std::numeric_limits<Float>::quiet_NaN(), {false, false, false, false}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    ring->setProgress(c.progress);
    EXPECT_FLOAT_EQ(ring->progress(), c.stored);
    auto canvas = draw();
    for (int q = 0; q < 4; ++q) EXPECT_EQ(blue(*canvas, kQuarters[q]), c.filled[q]) << "quarter " << q;
    if (c.progress == 0.75f) keepForLooking(*canvas, "CircularProgressThreeQuarters");
  }
}

TEST_F(CircularProgressViewTest, InsideAViewAnimationTheArcMovesAlongTheCurve) {
  ring->setProgress(0.2f);
  ViewAnimation::animateWithDuration(1.0, 0, ViewAnimationOptionCurveLinear, [&] { ring->setProgress(0.6f); });
  EXPECT_FLOAT_EQ(ring->progress(), 0.6f);
  RunLoop::main().drain();  // the animation begins when the turn commits it
  EXPECT_FLOAT_EQ(ring->displayedProgress(), 0.2f);
  clock->advance(0.5);
  EXPECT_NEAR(ring->displayedProgress(), 0.4, 0.01);
  clock->advance(0.6);
  EXPECT_FLOAT_EQ(ring->displayedProgress(), 0.6f);
  // Outside a block it jumps.
  ring->setProgress(0.9f);
  EXPECT_FLOAT_EQ(ring->displayedProgress(), 0.9f);
}

TEST_F(CircularProgressViewTest, StartingTheSpinTwiceKeepsOneSpin) {
  EXPECT_FALSE(ring->isSpinning());
  EXPECT_TRUE(ring->spinnerLayer()->isHidden());
  ring->startSpinning();
  ring->startSpinning();
  EXPECT_TRUE(ring->isSpinning());
  EXPECT_EQ(ring->spinnerLayer()->animationKeys(), std::vector<std::string>{CircularProgressView::kSpinAnimationKey});
  // It turns once a second: the quarter arc from twelve to three is, a quarter second later,
  // the one from three to six.
  RunLoop::main().drain();
  auto before = draw();
  EXPECT_TRUE(blue(*before, kQuarters[0]));
  EXPECT_FALSE(blue(*before, kQuarters[1]));
  clock->advance(0.25);
  auto after = draw();
  EXPECT_FALSE(blue(*after, kQuarters[0]));
  EXPECT_TRUE(blue(*after, kQuarters[1]));
  ring->stopSpinning();
  EXPECT_FALSE(ring->isSpinning());
  EXPECT_TRUE(ring->spinnerLayer()->animationKeys().empty());
  EXPECT_TRUE(ring->spinnerLayer()->isHidden());
}

TEST_F(CircularProgressViewTest, TheCentreIconCanBeReplacedEmptiedAndHidden) {
  EXPECT_TRUE(blue(*draw(), {15, 15}));  // the default stop square
  ring->hideIcons();
  EXPECT_FALSE(blue(*draw(), {15, 15}));
  ring->showIcons();
  ring->setCentreIconPath(Path::ellipseInRect(Rect(0, 0, 0, 0)));
  EXPECT_FALSE(blue(*draw(), {15, 15}));
  ring->setCentreIconPath(Path::ellipseInRect(Rect(-6, -6, 12, 12)));
  auto canvas = draw();
  EXPECT_TRUE(blue(*canvas, {15, 15}));
  EXPECT_TRUE(blue(*canvas, {19.5, 15}));
  // A new tint colours the icon too.
  ring->setTintColor(Color::fromRGBA(1, 0, 0, 1));
  EXPECT_TRUE(closeTo(draw()->colorAt({15, 15}), RGBA{1, 0, 0, 1}, 0.3));
}

}  // namespace
}  // namespace platform
