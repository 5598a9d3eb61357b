// Animations on layers and views, on the virtual clock: paused scrubbing, replacement under a key,
// begin times fixed at the end of the turn, cycles, ends and view animation completions.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/layers/Animation.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layers/Transaction.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace platform {
namespace {

class Stops final : public AnimationDelegate {
 public:
  void animationDidStart(const Animation&) override { ++starts; }
  void animationDidStop(const Animation&, bool finished) override { stops.push_back(finished); }
  int starts = 0;
  std::vector<bool> stops;
};

class LayerAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override { RunLoop::main().reset(); }
  void TearDown() override { RunLoop::main().reset(); }

  std::shared_ptr<BasicAnimation> move(Point from, Point to, double duration) {
    auto animation = BasicAnimation::animationWithKeyPath("position");
    animation->setFromValue(from);
    animation->setToValue(to);
    animation->setDuration(duration);
    animation->setTimingFunction(MediaTimingFunction::functionWithName(TimingFunctionName::Linear));
    return animation;
  }

  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(1'700'000'000.0, 1000.0);
  ScopedClock scoped{clock};
};

// A key's morph: the group is added, the layer's clock stopped, and each update only moves the
// layer's time offset.
TEST_F(LayerAnimationTest, APausedLayerScrubbedThroughItsTimeOffsetShowsTheEasedMorph) {
  for (TimingFunctionName name : {TimingFunctionName::Linear, TimingFunctionName::EaseOut, TimingFunctionName::EaseIn,
                                  TimingFunctionName::EaseInEaseOut}) {
    auto layer = Layer::make();
    layer->setPosition({10, 10});
    auto scale = BasicAnimation::animationWithKeyPath("transform.scale");
    scale->setFromValue(Float{1});
    scale->setToValue(Float{2});
    auto group = AnimationGroup::animation();
    group->setAnimations({scale, move({10, 10}, {50, 30}, 0)});
    group->setDuration(1);
    group->setAutoreverses(true);
    group->setTimingFunction(MediaTimingFunction::functionWithName(name));
    layer->addAnimation(group, "com.orvala.group.animation");
    layer->setTimeOffset(0);
    layer->setSpeed(0);
    RunLoop::main().drain();  // the turn ends: the group begins at the layer's time, 0
    clock->advance(30);       // a stopped clock ignores time
    const auto curve = MediaTimingFunction::functionWithName(name);
    for (double progress : {0.0, 0.2, 0.5, 0.9, 1.0}) {
      layer->setTimeOffset(progress);
      const LayerValues shown = layer->presentationValues();
      const double eased = curve.valueAt(progress);
      EXPECT_NEAR(shown.position.x, 10 + 40 * eased, 1e-9) << static_cast<int>(name) << " " << progress;
      EXPECT_NEAR(shown.position.y, 10 + 20 * eased, 1e-9);
      EXPECT_NEAR(shown.transform.a, 1 + eased, 1e-9);
      EXPECT_EQ(layer->modelValues().position, (Point{10, 10}));  // the model never moves
    }
    // The group's members read back in order.
    auto held = std::dynamic_pointer_cast<const AnimationGroup>(layer->animationForKey("com.orvala.group.animation"));
    ASSERT_TRUE(held);
    ASSERT_EQ(held->animations().size(), 2u);
    EXPECT_EQ(std::static_pointer_cast<BasicAnimation>(held->animations()[1])->keyPath(), "position");
  }
}

TEST_F(LayerAnimationTest, ABeginTimeOfZeroIsFixedWhenTheTurnEnds) {
  auto layer = Layer::make();
  auto animation = move({0, 0}, {100, 0}, 1);
  layer->addAnimation(animation, "move");
  EXPECT_EQ(layer->presentationValues().position.x, 0);  // not begun: the model shows
  clock->advance(0.5);                                   // the turn is still running
  RunLoop::main().drain();                               // it ends now, half a second later
  EXPECT_DOUBLE_EQ(layer->animationForKey("move")->timing().beginTime, 1000.5);
  EXPECT_EQ(animation->timing().beginTime, 0);  // the layer holds a copy
  clock->advance(0.25);
  EXPECT_NEAR(layer->presentationValues().position.x, 25, 1e-9);

  // Transaction::flush fixes it at once.
  layer->addAnimation(move({0, 0}, {100, 0}, 1), "again");
  Transaction::flush();
  EXPECT_DOUBLE_EQ(layer->animationForKey("again")->timing().beginTime, 1000.75);
}

TEST_F(LayerAnimationTest, ACommitDroppedByAResetRunLoopDoesNotStopLaterOnesFromBeginning) {
  auto layer = Layer::make();
  layer->addAnimation(move({0, 0}, {100, 0}, 1), "dropped");
  RunLoop::main().reset();  // the turn's end never comes
  auto later = Layer::make();
  later->addAnimation(move({0, 0}, {100, 0}, 1), "later");
  RunLoop::main().drain();
  EXPECT_DOUBLE_EQ(later->animationForKey("later")->timing().beginTime, 1000);
  clock->advance(0.5);
  EXPECT_NEAR(later->presentationValues().position.x, 50, 1e-9);
}

TEST_F(LayerAnimationTest, AnAnimationReplacedUnderItsKeyStopsUnfinishedAndTheNewOneEndsFinished) {
  auto layer = Layer::make();
  auto first = std::make_shared<Stops>(), second = std::make_shared<Stops>();
  auto a = move({0, 0}, {100, 0}, 1);
  a->setDelegate(first);
  auto b = move({0, 0}, {0, 100}, 2);
  b->setDelegate(second);
  layer->addAnimation(a, "move");
  RunLoop::main().runFor(0.5);
  layer->addAnimation(b, "move");
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"move"});
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(first->stops, std::vector<bool>{false});
  EXPECT_EQ(second->starts, 1);
  EXPECT_NEAR(layer->presentationValues().position.y, 50, 1e-9);
  RunLoop::main().runFor(1.5);
  EXPECT_EQ(second->stops, std::vector<bool>{true});
  EXPECT_TRUE(layer->animationKeys().empty());  // removed once ended
  EXPECT_EQ(layer->presentationValues().position, (Point{0, 0}));
}

TEST_F(LayerAnimationTest, RepeatCountAndAutoreverseOnTheLayersClock) {
  auto layer = Layer::make();
  auto bounce = move({0, 0}, {10, 0}, 1);
  bounce->setAutoreverses(true);
  bounce->setRepeatCount(2);
  auto stops = std::make_shared<Stops>();
  bounce->setDelegate(stops);
  layer->setSpeed(2);  // the layer's clock runs twice as fast: 4 s of animation in 2 s
  layer->addAnimation(bounce, "");
  RunLoop::main().drain();
  const struct {
    double after;  // seconds since the begin
    double x;
  } rows[] = {{0.25, 5}, {0.5, 10}, {0.75, 5}, {1.25, 5}, {1.5, 10}, {1.75, 5}};
  double now = 0;
  for (const auto& row : rows) {
    RunLoop::main().runFor(row.after - now);
    now = row.after;
    EXPECT_NEAR(layer->presentationValues().position.x, row.x, 1e-9) << row.after;
  }
  EXPECT_TRUE(stops->stops.empty());
  RunLoop::main().runFor(0.3);
  EXPECT_EQ(stops->stops, std::vector<bool>{true});
  EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(LayerAnimationTest, AnAnimationOfAnUnknownKeyPathIsNotAdded) {
  auto layer = Layer::make();
  LogCapture log;
  layer->addAnimation(BasicAnimation::animationWithKeyPath("frame"), "bad");
  EXPECT_TRUE(layer->animationKeys().empty());
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "frame"));
}

TEST_F(LayerAnimationTest, AViewAnimationMovesTheModelAtOnceAndCompletesOnceWithTheRightFlag) {
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  std::vector<bool> completions;
  ViewAnimation::animateWithDuration(
      1, 0, ViewAnimationOptionCurveLinear,
      [&] {
        view->setCenter({105, 5});
        view->setAlpha(0.5);
      },
      [&](bool finished) { completions.push_back(finished); });
  EXPECT_EQ(view->center(), (Point{105, 5}));  // the model changed at once
  RunLoop::main().runFor(0.5);
  EXPECT_NEAR(view->layer()->presentationValues().position.x, 55, 1e-9);
  EXPECT_NEAR(view->layer()->presentationValues().opacity, 0.75, 1e-9);
  RunLoop::main().runFor(0.6);
  EXPECT_EQ(completions, std::vector<bool>{true});  // once, for both animations

  // Replaced half way by a new animation of the same value: the first finishes with false.
  completions.clear();
  std::vector<bool> second;
  ViewAnimation::animateWithDuration(
      1,
      [&] {
        view->setCenter({5, 5});
      },
      [&](bool f) { completions.push_back(f); });
  RunLoop::main().runFor(0.5);
  ViewAnimation::animateWithDuration(
      1, 0, ViewAnimationOptionBeginFromCurrentState,
      [&] {
        view->setCenter({205, 5});
      },
      [&](bool f) { second.push_back(f); });
  RunLoop::main().runFor(0.01);
  EXPECT_EQ(completions, std::vector<bool>{false});
  // Begun from what was shown (half way to 5, eased), not from the old model value.
  EXPECT_LT(view->layer()->presentationValues().position.x, 100);
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(second, std::vector<bool>{true});
  EXPECT_EQ(completions.size(), 1u);

  // A block that changes nothing animatable completes on the next turn.
  bool called = false;
  ViewAnimation::animateWithDuration(
      1, [] {}, [&](bool f) { called = f; });
  EXPECT_FALSE(called);
  RunLoop::main().drain();
  EXPECT_TRUE(called);
}

// With nothing running, beginning from the current state starts from the value shown before the
// change, not from the new model value.
TEST_F(LayerAnimationTest, BeginningFromTheCurrentStateWithNothingRunningStartsFromTheOldValue) {
  auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
  ViewAnimation::animateWithDuration(1, 0, ViewAnimationOptionBeginFromCurrentState | ViewAnimationOptionCurveLinear,
                                     [&] { view->setAlpha(0); });
  RunLoop::main().runFor(0.25);
  EXPECT_NEAR(view->layer()->presentationValues().opacity, 0.75, 1e-9);
}

// A block that sets a value already at its model target, while an earlier animation is still on
// the way there: from the current state it takes over from where the value stands; without that
// option nothing changes in the model, so nothing is planned and the earlier one runs on.
TEST_F(LayerAnimationTest, ATargetSetAgainDuringItsAnimationGoesOnFromWhereItStands) {
  for (const bool fromCurrent : {true, false}) {
    SCOPED_TRACE(fromCurrent ? "from the current state" : "from the model");
    auto view = std::make_shared<View>(Rect(0, 0, 10, 10));
    std::vector<bool> first;
    std::vector<bool> second;
    ViewAnimation::animateWithDuration(
        1, 0, ViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); }, [&](bool f) { first.push_back(f); });
    RunLoop::main().runFor(0.5);
    ViewAnimation::animateWithDuration(
        1, 0, ViewAnimationOptionCurveLinear | (fromCurrent ? ViewAnimationOptionBeginFromCurrentState : 0),
        [&] { view->setAlpha(0); }, [&](bool f) { second.push_back(f); });
    RunLoop::main().runFor(0.25);
    const double expected = fromCurrent ? 0.5 * 0.75 : 0.25;  // a new second from 0.5, or the first one's last quarter
    EXPECT_NEAR(view->layer()->presentationValues().opacity, expected, 1e-9);
    RunLoop::main().runFor(1);
    EXPECT_EQ(first, std::vector<bool>{!fromCurrent}) << "replaced, or run to its end";
    EXPECT_EQ(second, std::vector<bool>{true});
  }
}

}  // namespace
}  // namespace platform
