// A vertical drag on the reference view turned into a transition: when it begins, what each move
// reports, how a release decides, and what the participants hear, in which order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Controller/support/TransitionTestSupport.h"
#include "Platform/ui/touch/LongPressGestureRecognizer.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"
#include "Platform/ui/views/Window.h"

namespace orvala {
namespace {

using platform::Point;
using platform::Rect;
using testing::PanDriver;
using testing::RecordingParticipant;
using testing::TransitionLog;
using Condition = PanTransitionStateExitCondition;

// Lies inside the reference view, which is 260 points high, so each drag starts on it.
constexpr Point kStart{100, 200};

// Drives real touches through a window onto the reference view. Participants and final callbacks
// write to one shared log, so a single comparison checks both what was reported and in which
// order.
class CoordinatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_->addSubview(reference_);
    // The threshold is a percentage, about 83.3. With the 35 points added at release, a drag over
    // a distance of 100 needs a little more than 48.3 points of travel to complete.
    make(Condition::Up(100), 100 / 1.2);
  }

  // Replaces the coordinator on the same reference view. Participants hear events in the order
  // they are added, so "first" comes before "second" in the expected logs.
  void make(Condition condition, platform::Float threshold) {
    coordinator_ = InteractiveTransitionCoordinator::make(reference_, TransitionState(condition, threshold, "test"));
    coordinator_->addInteractiveTransitionParticipant(first_);
    coordinator_->addInteractiveTransitionParticipant(second_);
    coordinator_->setFinalCompletionCallback([this] { log_.push_back("final.completed"); });
    coordinator_->setFinalCancelationCallback([this] { log_.push_back("final.canceled"); });
  }

  // The log of one drag: up by `travel` points past the recognition, then released.
  TransitionLog dragUpAndRelease(platform::Float travel) {
    // Cleared first, so a test can call this several times and get the log of the latest drag
    // alone. A direction of -1 means upwards, and `travel` counts from the point where the
    // transition was recognised.
    log_.clear();
    pan_.beginTransition(kStart, -1);
    pan_.moveBy(-travel);
    pan_.lift();
    return log_;
  }

  // Members are initialised in this order, so the log must stand before the participants built
  // with it, and the window before the driver that uses it.
  TransitionLog log_;
  std::shared_ptr<platform::Window> window_ = std::make_shared<platform::Window>(Rect(0, 0, 320, 480));
  std::shared_ptr<platform::View> reference_ = std::make_shared<platform::View>(Rect(0, 0, 320, 260));
  std::shared_ptr<RecordingParticipant> first_ = std::make_shared<RecordingParticipant>(log_, "first");
  std::shared_ptr<RecordingParticipant> second_ = std::make_shared<RecordingParticipant>(log_, "second");
  std::shared_ptr<InteractiveTransitionCoordinator> coordinator_;
  PanDriver pan_{*window_};
};

// Distance 100, threshold 100 / 1.2: 40 points after the recognition report 40 and release at
// 75 (cancelled); 50 points release at 85 (completed).
TEST_F(CoordinatorTest, AReleaseCompletesOnlyPastTheThresholdWithThe35PointsAdded) {
  EXPECT_EQ(dragUpAndRelease(40),
            (TransitionLog{"first.began", "second.began", "first.updated(40.0)", "second.updated(40.0)",
                           "first.canceled", "second.canceled", "final.canceled"}));
  EXPECT_FALSE(coordinator_->isTransitioning());
  EXPECT_DOUBLE_EQ(coordinator_->completionPercentage(), 40);  // a release does not store its value
  EXPECT_EQ(dragUpAndRelease(50),
            (TransitionLog{"first.began", "second.began", "first.updated(50.0)", "second.updated(50.0)",
                           "first.completed", "second.completed", "final.completed"}));
  // Far past the distance the percentage stops at 100.
  const TransitionLog far = dragUpAndRelease(180);
  // Entries 0 and 1 are the two "began" lines, so 2 is the first update. 180 points of a distance
  // of 100 are reported as 100.
  EXPECT_EQ(far[2], "first.updated(100.0)");
  EXPECT_EQ(far[4], "first.completed");
}

TEST_F(CoordinatorTest, TheTransitionBeginsOnlyPastTheGateInItsDirection) {
  pan_.land(kStart);
  pan_.moveBy(-12);  // the pan begins here: its first recognised position
  pan_.moveBy(-34);
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(coordinator_->isTransitioning());
  // The gate counts from where the pan began, not from the landing: 12 points start the pan and 34
  // + 1 pass the gate. That puts the transition's start point 12 + 35 = 47 above kStart.
  pan_.moveBy(-1);  // 35 points above it
  EXPECT_EQ(log_, (TransitionLog{"first.began", "second.began"}));
  EXPECT_TRUE(coordinator_->isTransitioning());
  EXPECT_TRUE(coordinator_->transitionRecognized());
  EXPECT_EQ(coordinator_->transitionStartPoint(), (Point{kStart.x, kStart.y - 47}));
  // The travel counts from the recognition, where the percentage is not computed.
  EXPECT_DOUBLE_EQ(coordinator_->completionPercentage(), 0);
  pan_.moveBy(-10);
  EXPECT_EQ(log_.back(), "second.updated(10.0)");
  pan_.lift();
}

TEST_F(CoordinatorTest, DownIgnoresDragsUpwardsAndShortOnes) {
  // The update below reports 50.0, exactly the threshold, so it is the 35 points added at release
  // that carry this drag past it.
  make(Condition::Down(60), 50);
  pan_.land(kStart);
  pan_.moveBy(-12);
  pan_.moveBy(-150);
  pan_.lift();
  EXPECT_TRUE(log_.empty());

  pan_.land(kStart);
  pan_.moveBy(12);
  pan_.moveBy(34);
  EXPECT_TRUE(log_.empty());
  pan_.moveBy(1);
  pan_.moveBy(30);  // 30 of 60
  pan_.lift();      // (30 + 35) / 60 is past 50 %
  EXPECT_EQ(log_, (TransitionLog{"first.began", "second.began", "first.updated(50.0)", "second.updated(50.0)",
                                 "first.completed", "second.completed", "final.completed"}));
}

TEST_F(CoordinatorTest, LeftAndRightNeverReportAnything) {
  // Both drags are vertical and go 80 points past the pan's start, more than the gate of 35 asks
  // for. The low threshold of 10 shows that the condition's direction, not the distance, keeps the
  // log empty.
  for (Condition condition : {Condition::Left(100), Condition::Right(100)}) {
    make(condition, 10);
    pan_.land(kStart);
    pan_.moveBy(-12);
    pan_.moveBy(-80);
    pan_.lift();
    pan_.land(kStart);
    pan_.moveBy(12);
    pan_.moveBy(80);
    pan_.lift();
  }
  EXPECT_TRUE(log_.empty());
}

TEST_F(CoordinatorTest, TravelBackPastTheRecognitionReportsZeroAndCancels) {
  pan_.beginTransition(kStart, -1);
  pan_.moveBy(-20);
  // 20 up and 30 down leave the finger 10 points on the wrong side, which is reported as 0 and not
  // as a negative percentage.
  pan_.moveBy(30);  // 10 points below the recognition
  EXPECT_EQ(log_.back(), "second.updated(0.0)");
  pan_.lift();  // no 35 points for travel the wrong way
  EXPECT_EQ(log_.back(), "final.canceled");

  log_.clear();
  pan_.beginTransition(kStart, -1);
  pan_.lift();  // no travel at all since the recognition
  EXPECT_EQ(log_,
            (TransitionLog{"first.began", "second.began", "first.canceled", "second.canceled", "final.canceled"}));
}

// Past 30 % the pan takes the touches from the views under it; at exactly 30 % it does not.
TEST_F(CoordinatorTest, TouchesAreCancelledOnlyAbove30Percent) {
  // A distance of 1000 makes each point worth 0.1 %, so 300 points land exactly on 30 % and one
  // more passes it.
  make(Condition::Up(1000), 50);
  pan_.beginTransition(kStart, -1);
  pan_.moveBy(-300);
  EXPECT_EQ(log_.back(), "second.updated(30.0)");
  EXPECT_FALSE(coordinator_->gestureRecognizer()->cancelsTouchesInView());
  pan_.moveBy(-1);
  EXPECT_EQ(log_.back(), "second.updated(30.1)");
  EXPECT_TRUE(coordinator_->gestureRecognizer()->cancelsTouchesInView());
  pan_.lift();
  // The flag is cleared at the end of the drag; otherwise the next touch would be taken from the
  // views from its very start.
  EXPECT_FALSE(coordinator_->gestureRecognizer()->cancelsTouchesInView());
}

TEST_F(CoordinatorTest, NoUpdateWhileTheReferenceViewMoves) {
  pan_.beginTransition(kStart, -1);
  pan_.moveBy(-20);
  const std::size_t before = log_.size();
  // The view moves up by 10 together with the finger's next move, and that move is not reported.
  // Afterwards the finger has gone 20 + 10 + 10 = 40 points up and the view 10, so the travel
  // reported is 30.
  reference_->setFrame(Rect(0, -10, 320, 260));
  pan_.moveBy(-10);
  EXPECT_EQ(log_.size(), before);
  pan_.moveBy(-10);  // the view stands still again: the travel makes up for its move
  EXPECT_EQ(log_.back(), "second.updated(30.0)");
  pan_.lift();
}

TEST_F(CoordinatorTest, AParticipantReleasedMidwayHearsNothingMore) {
  auto third = std::make_shared<RecordingParticipant>(log_, "third");
  coordinator_->addInteractiveTransitionParticipant(third);
  pan_.beginTransition(kStart, -1);
  // The fixture holds the only owning pointer, since the coordinator does not keep its
  // participants alive. The released one is passed over, and the others keep their order.
  second_.reset();
  log_.clear();
  pan_.moveBy(-60);
  pan_.lift();
  EXPECT_EQ(log_, (TransitionLog{"first.updated(60.0)", "third.updated(60.0)", "first.completed", "third.completed",
                                 "final.completed"}));
}

TEST_F(CoordinatorTest, CancellingInCodeEndsTheTransitionWithTheFingerDown) {
  pan_.beginTransition(kStart, -1);
  pan_.moveBy(-60);
  log_.clear();
  // The finger is still down, yet its later move and release add nothing: the log stays at three
  // entries until a new drag begins.
  coordinator_->cancelTransitionInProgress();
  EXPECT_EQ(log_, (TransitionLog{"first.canceled", "second.canceled", "final.canceled"}));
  EXPECT_FALSE(coordinator_->isTransitioning());
  pan_.moveBy(-10);
  pan_.lift();
  EXPECT_EQ(log_.size(), 3u);
  // The next drag works as before.
  EXPECT_EQ(dragUpAndRelease(50).back(), "final.completed");
}

// A release can pass the gate before any changed event recognised the transition (the finger
// lifts 35 points away right after the pan began): nothing began, so nothing ends.
TEST_F(CoordinatorTest, AReleasePastTheGateWithoutARecognisedChangeEndsSilently) {
  pan_.land(kStart);
  pan_.moveBy(-12);
  // 80 points plus the 35 would be well past the threshold, so only the missing recognition keeps
  // this release from completing.
  pan_.liftAt({kStart.x, kStart.y - 12 - 80});
  EXPECT_TRUE(log_.empty());
  EXPECT_FALSE(coordinator_->isTransitioning());
  EXPECT_FALSE(coordinator_->transitionRecognized());
  // The same for a cancellation in that state.
  pan_.land(kStart);
  pan_.moveBy(-12);
  pan_.cancelTouchAt({kStart.x, kStart.y - 12 - 80});
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(dragUpAndRelease(50).back(), "final.completed");
}

TEST_F(CoordinatorTest, ADiagonalDragDoesNotBegin) {
  pan_.land(kStart);
  // Sideways and vertical travel are equal here, and that is enough to refuse the pan. The larger
  // move that follows does not start it either, so the recogniser is still in the Possible state
  // after the lift.
  pan_.moveTo({kStart.x + 12, kStart.y - 12});
  pan_.moveTo({kStart.x + 60, kStart.y - 60});
  pan_.lift();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(coordinator_->gestureRecognizer()->state(), platform::GestureRecognizerState::Possible);
}

TEST_F(CoordinatorTest, ParticipantsAreListedDepthFirstEachBeforeWhatItBrings) {
  TransitionLog log;
  auto a = std::make_shared<RecordingParticipant>(log, "a");
  auto b = std::make_shared<RecordingParticipant>(log, "b");
  auto c = std::make_shared<RecordingParticipant>(log, "c");
  auto d = std::make_shared<RecordingParticipant>(log, "d");
  // a brings b and d, and b brings c, which gives a, b, c, d; the separate add of d makes five
  // entries. Repeats are kept, so d hears each event twice.
  b->brings = std::vector<std::shared_ptr<InteractiveTransitionParticipant>>{c};
  a->brings = std::vector<std::shared_ptr<InteractiveTransitionParticipant>>{b, d};
  coordinator_->removeAllTransitionParticipants();
  coordinator_->addInteractiveTransitionParticipant(a);
  coordinator_->addInteractiveTransitionParticipant(d);  // listed twice
  // Participants are asked for what they bring when they are added. After the clear below, the
  // start of the transition logs no further asking.
  EXPECT_EQ(log, (TransitionLog{"a.asked", "b.asked"}));
  EXPECT_EQ(coordinator_->participantCount(), 5u);
  log.clear();
  pan_.beginTransition(kStart, -1);
  EXPECT_EQ(log, (TransitionLog{"a.began", "b.began", "c.began", "d.began", "d.began"}));
  // Removing d takes out both of its entries, so the count goes from 5 to 3, even in the middle of
  // a transition.
  coordinator_->removeInteractiveTransitionParticipant(d.get());
  EXPECT_EQ(coordinator_->participantCount(), 3u);
  pan_.lift();
}

// The final callback may replace the coordinator, as the keyboard view does after a mode change.
TEST_F(CoordinatorTest, TheFinalCallbackMayReleaseTheCoordinator) {
  // The callback runs from inside the coordinator that it replaces, so the coordinator must not
  // depend on the fixture's pointer to stay alive until the call returns.
  coordinator_->setFinalCompletionCallback([this] {
    log_.push_back("final.completed");
    coordinator_->removeGestureRecognizer();
    coordinator_ =
        InteractiveTransitionCoordinator::make(reference_, TransitionState(Condition::Down(100), 50, "back"));
  });
  EXPECT_EQ(dragUpAndRelease(60).back(), "final.completed");
  // One recogniser means that the old pan is gone and only the new coordinator's is attached. Two
  // pans on the view would both follow the next drag.
  EXPECT_EQ(reference_->gestureRecognizers().size(), 1u);
  EXPECT_EQ(coordinator_->transitionState().identifier, "back");
  // Releasing the coordinator also takes its recogniser off the view, so a test can replace it
  // through make() without a clean-up of its own.
  coordinator_.reset();
  EXPECT_TRUE(reference_->gestureRecognizers().empty());
}

TEST_F(CoordinatorTest, ThePanWaitsOnlyForLongPresses) {
  auto longPress = std::make_shared<platform::LongPressGestureRecognizer>();
  auto tap = std::make_shared<platform::TapGestureRecognizer>();
  auto& pan = *coordinator_->gestureRecognizer();
  // The coordinator answers only for its own pan: it waits for a long press but not for a tap.
  // Asked about a foreign recogniser, it demands no failure and lets it begin.
  EXPECT_TRUE(coordinator_->shouldRequireFailureOf(pan, *longPress));
  EXPECT_FALSE(coordinator_->shouldRequireFailureOf(pan, *tap));
  EXPECT_FALSE(coordinator_->shouldRequireFailureOf(*tap, *longPress));
  EXPECT_TRUE(coordinator_->gestureRecognizerShouldBegin(*tap));
  EXPECT_FALSE(pan.cancelsTouchesInView());
  EXPECT_EQ(pan.view(), reference_.get());
}

// The modifier is in points and is added to the travel before the division: (40 + 35) / 100 gives
// 75. It counts only for travel in the condition's direction, so wrong or no travel stays 0.
// Results stop at 100, as with (90 + 35) / 80. For a distance of 0, any travel the right way gives
// 100 and none gives 0, so nothing is divided by zero.
TEST(CompletionPercentage, FromTravelConditionAndModifier) {
  struct Case {
    Point travel;
    Condition condition;
    platform::Float modifier;
    platform::Float expected;
  };
  const Case cases[] = {
      {{0, -40}, Condition::Up(100), 0, 40},   {{0, -40}, Condition::Up(100), 35, 75},
      {{0, 40}, Condition::Up(100), 35, 0},    {{0, 0}, Condition::Up(100), 35, 0},
      {{0, 40}, Condition::Down(80), 0, 50},   {{0, -40}, Condition::Down(80), 35, 0},
      {{0, 90}, Condition::Down(80), 35, 100}, {{50, -40}, Condition::Left(100), 0, 0},
      {{0, -40}, Condition::Right(100), 0, 0}, {{0, -5}, Condition::Up(0), 0, 100},
      {{0, 0}, Condition::Up(0), 35, 0},
  };
  for (const Case& c : cases) {
    // The expected values are compared as doubles, and the message names the condition, travel and
    // modifier, because the cases share this one line.
    EXPECT_DOUBLE_EQ(InteractiveTransitionCoordinator::calculateCompletionPercentage(c.travel, c.condition, c.modifier),
                     c.expected)
        << c.condition.description() << " travel " << c.travel.y << " modifier " << c.modifier;
  }
}

// Whole distances are printed with one decimal, so 100 becomes "100.0". The state's text leaves
// out the threshold: the 2.5 does not appear in it.
TEST(TransitionState, Descriptions) {
  EXPECT_EQ(Condition::Up(100).description(), ".Up(100.0)");
  EXPECT_EQ(Condition::Down(12.5).description(), ".Down(12.5)");
  EXPECT_EQ(Condition::Left(0).description(), ".Left(0.0)");
  EXPECT_EQ(TransitionState(Condition::Right(3), 2.5, "transition to 2D").description(),
            "TransitionState identifier: transition to 2D condition: .Right(3.0)");
}

}  // namespace
}  // namespace orvala
