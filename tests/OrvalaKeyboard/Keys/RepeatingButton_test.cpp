// Key repeat on the virtual clock: the firing times of a held delete key, what ends a run, and
// that nothing fires once the key or the timer's owner is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/RepeatingButton.h"
#include "OrvalaKeyboard/Keys/SoundManager.h"
#include "OrvalaKeyboard/Keys/support/ButtonTestSupport.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

using platform::Rect;
using platform::TouchPhase;

constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;
constexpr auto Cancelled = TouchPhase::Cancelled;
// The point lies inside the key's frame, which SetUp places at x 260 to 310 and y 160 to 200, so a
// touch here lands on the key.
constexpr platform::Point kOnKey{280, 180};

// Seconds since the clock's start, rounded to the millisecond.
double since(double start) { return std::round((platform::systemUptime() - start) * 1000) / 1000; }

class RepeatingButtonTest : public testing::ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // since() subtracts this value, so the expected times count from zero whatever uptime the
    // clock begins at.
    start = platform::systemUptime();
    // The keyboard's delete key: one character at once, then a word per firing, each followed
    // by the alternate click.
    deleteKey = std::make_shared<RepeatingButton>(Rect());
    deleteKey->setFrame(Rect(260, 160, 50, 40));
    deleteKey->setSingleCallback([this] {
      deletions.push_back("char@" + format(since(start)));
      SoundManager::sharedInstance().playAltSound();
    });
    deleteKey->setRepeatingCallback([this] {
      deletions.push_back("word@" + format(since(start)));
      SoundManager::sharedInstance().playAltSound();
    });
    window->addSubview(deleteKey);
  }
  // "%g" drops trailing zeros, so 1.0 becomes "1" and 2.125 stays "2.125". since() has already
  // rounded to the millisecond, which keeps the short times used here exact in the text.
  static std::string format(double t) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", t);
    return text;
  }
  // Step times count from the clock's start, as those of runTo do, not from the previous call. The
  // clock runs on between steps, so firings that fall due in between happen before the next touch
  // is sent.
  void play(const std::vector<platform::testing::TouchStep>& steps) { clock.play(*window, steps); }

  double start = 0;
  std::shared_ptr<RepeatingButton> deleteKey;
  std::vector<std::string> deletions;
};

TEST_F(RepeatingButtonTest, AHeldDeleteKeyDeletesACharacterAtOnceThenWordsAtTheRepeatTimes) {
  play({{0, 1, Began, kOnKey}});
  EXPECT_TRUE(deletions.empty()) << "the first firing comes on the run loop's next pass, not inside the touch";
  // 1.1 lies after the firing at 1 and before the one that would follow at 1.25, so the lift meets
  // a pending firing and must stop it.
  clock.runTo(1.1);
  play({{1.1, 1, Ended, kOnKey}});
  clock.runTo(3);
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0", "word@0.5", "word@1"}));
  // The key's own click at touch-down, then one per deletion at its time.
  const auto sounds = platform::playedSounds();
  // This has to be an ASSERT: the loop below indexes the four expected times by the recorder's
  // count, and a fifth sound would read past them.
  ASSERT_EQ(sounds.size(), 4u);
  const std::vector<double> at = {0, 0, 0.5, 1};
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    EXPECT_EQ(sounds[i].name, "click-alt.caf");
    // These uptimes are not rounded by since(), so they are compared with a tolerance instead of
    // for equality.
    EXPECT_NEAR(sounds[i].uptime - start, at[i], 1e-9) << i;
  }
  EXPECT_FALSE(deleteKey->repeatingTimer().running());
}

TEST_F(RepeatingButtonTest, HoldingPastTwoSecondsRepeatsEveryEighthOfASecond) {
  play({{0, 1, Began, kOnKey}});
  clock.runTo(2.5);
  // The gaps are 0.5 twice, 0.25 four times and then 0.125, which goes on repeating. The entry at
  // 2.5 shows that runTo also fires what is due exactly at its end time.
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0", "word@0.5", "word@1", "word@1.25", "word@1.5", "word@1.75",
                                                 "word@2", "word@2.125", "word@2.25", "word@2.375", "word@2.5"}));
  play({{2.55, 1, Cancelled, kOnKey}});
  clock.runTo(4);
  EXPECT_EQ(deletions.size(), 11u) << "a cancelled touch ends the run";
}

TEST_F(RepeatingButtonTest, ALiftBeforeTheFirstPassFiresOnceAtTheLift) {
  // Both within one pass of the loop, as a quick click can arrive.
  window->sendTouch(platform::systemUptime(), 1, Began, kOnKey);
  window->sendTouch(platform::systemUptime(), 1, Ended, kOnKey);
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0"})) << "at the lift";
  clock.runTo(2);
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0"})) << "and never again";
  // A press that leaves the key before the first pass is no press: nothing.
  window->sendTouch(platform::systemUptime(), 2, Began, kOnKey);
  window->sendTouch(platform::systemUptime(), 2, Moved, {150, 180});
  window->sendTouch(platform::systemUptime(), 2, Ended, {150, 180});
  clock.runTo(4);
  // The count still stands at the one deletion from the first press. A lift outside the key drops
  // the waiting firing, where the lift on the key delivered it at once.
  EXPECT_EQ(deletions.size(), 1u);
}

TEST_F(RepeatingButtonTest, DraggingOffTheKeyStopsTheRunAndComingBackDoesNotResumeIt) {
  // The tracking area reaches 70 points past the key; (150, 180) is beyond it.
  play({{0, 1, Began, kOnKey}, {0.6, 1, Moved, {150, 180}}, {0.9, 1, Moved, kOnKey}});
  // The finger left at 0.6, between the firings at 0.5 and 1, and is back on the key from 0.9.
  // Waiting until 2 leaves ample time for a resumed run to show itself.
  clock.runTo(2);
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0", "word@0.5"}));
  EXPECT_TRUE(deleteKey->isHighlighted()) << "the highlight follows the finger on its own";
  play({{2, 1, Ended, kOnKey}});
  clock.runTo(3);
  EXPECT_EQ(deletions.size(), 2u);
}

TEST_F(RepeatingButtonTest, AKeyRemovedWhileHeldFiresNothingMore) {
  play({{0, 1, Began, kOnKey}});
  // Stopping at 0.6 leaves the firing for 1 pending, so removing the key has something to cancel.
  clock.runTo(0.6);
  deleteKey->removeFromSuperview();
  clock.runTo(2);
  EXPECT_EQ(deletions, (std::vector<std::string>{"char@0", "word@0.5"}));
  EXPECT_FALSE(deleteKey->repeatingTimer().running());

  // Taken out with its container: it leaves the window.
  auto container = std::make_shared<platform::View>(Rect(0, 0, 320, 216));
  window->addSubview(container);
  // The container starts at the window's origin, so the key's frame gives the same window
  // coordinates as before and kOnKey still hits it.
  container->addSubview(deleteKey);
  // Finger 1 is still down from the first half, so it is lifted before finger 2 begins a fresh
  // run. That run fires at 3 and 3.5, and the container goes at 3.6.
  play({{2.5, 1, Ended, kOnKey}, {3, 2, Began, kOnKey}});
  clock.runTo(3.6);
  container->removeFromSuperview();
  clock.runTo(5);
  // Two deletions come from the first half and two from the second, with nothing after the
  // container left.
  EXPECT_EQ(deletions.size(), 4u);
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);
}

TEST_F(RepeatingButtonTest, ReleasingTheKeyWhileHeldEndsTheChain) {
  play({{0, 1, Began, kOnKey}});
  clock.runTo(0.6);
  std::weak_ptr<RepeatingButton> watched = deleteKey;
  window = std::make_shared<platform::Window>(Rect(0, 0, 320, 216));  // the old window and its touch go
  // The window's view tree and the fixture both hold the key, so both must let go before it can
  // expire. A scheduled tick that owned the key would keep it alive and fail the next check.
  deleteKey.reset();
  EXPECT_TRUE(watched.expired());
  clock.runTo(3);
  EXPECT_EQ(deletions.size(), 2u);
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u) << "no tick is left scheduled";
}

TEST_F(RepeatingButtonTest, WithoutASingleCallbackEveryFiringRepeats) {
  // With no single callback the firing at 0 goes to the repeating callback instead of being
  // skipped, so the first entry reads "word@0".
  deleteKey->setSingleCallback(nullptr);
  play({{0, 1, Began, kOnKey}});
  clock.runTo(0.5);
  play({{0.6, 1, Ended, kOnKey}});
  EXPECT_EQ(deletions, (std::vector<std::string>{"word@0", "word@0.5"}));
}

TEST_F(RepeatingButtonTest, TheHighlightSwapsTheBackgroundColour) {
  const auto grey = platform::Color::fromRGBA(0.5, 0.5, 0.5, 1);
  const auto blue = platform::Color::fromRGBA(0, 0, 1, 1);
  deleteKey->setBackgroundColor(grey);
  // Highlighting puts the current grey aside as the default and shows the highlighted colour,
  // which is still unset here.
  deleteKey->setHighlighted(true);
  EXPECT_EQ(deleteKey->backgroundColor(), std::nullopt) << "no highlighted colour set: none";
  // If a second call with true saved the background again, it would store the empty colour over
  // the grey, and the grey could not be restored.
  deleteKey->setHighlighted(true);
  EXPECT_EQ(deleteKey->_defaultBackgroundColor(), grey) << "the same value leaves the colours alone";
  deleteKey->setHighlighted(false);
  EXPECT_EQ(deleteKey->backgroundColor(), grey);
  deleteKey->setHighlightedBackgroundColor(blue);
  play({{0, 1, Began, kOnKey}});
  EXPECT_EQ(deleteKey->backgroundColor(), blue);
  play({{0.1, 1, Ended, kOnKey}});
  EXPECT_EQ(deleteKey->backgroundColor(), grey);
}

// Drives the timer without a button and records, for each firing, its time and the timer's count
// as seen from inside the callback.
class RepeatingTimerTest : public testing::ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    start = platform::systemUptime();
  }
  double start = 0;
  std::vector<double> firings;
  std::vector<int> counts;
  // The timer is declared last, so it is destroyed before the vectors its callback writes to. The
  // callback reads the timer member only when it fires, by which time the member has been set.
  std::unique_ptr<RepeatingMultiIntervalTimer> timer = std::make_unique<RepeatingMultiIntervalTimer>([this] {
    firings.push_back(since(start));
    counts.push_back(timer->count());
  });
};

TEST_F(RepeatingTimerTest, StartWhilePendingBeginsOneNewRun) {
  timer->start();
  clock.runTo(0.7);
  // The first run still has a firing due at 1. Starting again must drop it, or 1 would appear
  // between 0.7 and 1.2, and the count begins again from 1.
  timer->start();
  clock.runTo(1.3);
  EXPECT_EQ(firings, (std::vector<double>{0, 0.5, 0.7, 1.2}));
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 2}));
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 1u) << "one run, one pending firing";
}

TEST_F(RepeatingTimerTest, CancelOnAnIdleTimerAndTwiceChangesNothing) {
  timer->cancel();
  EXPECT_FALSE(timer->running());
  EXPECT_EQ(timer->timer(), nullptr);
  timer->start();
  clock.runTo(0.5);
  timer->cancel();
  timer->cancel();
  EXPECT_FALSE(timer->running());
  // The callback saw counts 1 and 2. Arming the next firing raised the count to 3, and cancelling
  // does not wind it back.
  EXPECT_EQ(timer->count(), 3) << "the count stays: two firings and the third one armed";
  clock.runTo(2);
  EXPECT_EQ(firings, (std::vector<double>{0, 0.5}));
}

TEST_F(RepeatingTimerTest, ACustomTableOfOneEntryRepeatsIt) {
  // With this table the first firing comes after 0.1 instead of at once. since() rounds to the
  // millisecond, so the sum of three steps of 0.1 still compares equal to 0.3.
  timer->setIntervals({0.1});
  timer->start();
  clock.runTo(0.35);
  EXPECT_EQ(firings, (std::vector<double>{0.1, 0.2, 0.3}));
}

TEST_F(RepeatingTimerTest, ACallbackThatCancelsOrReleasesItsTimerEndsTheRun) {
  timer->setCallback([this] {
    firings.push_back(since(start));
    // The cancel comes from within the second firing, so the timer must not arm a third one after
    // the callback returns.
    if (firings.size() == 2) timer->cancel();
  });
  timer->start();
  clock.runTo(2);
  EXPECT_EQ(firings, (std::vector<double>{0, 0.5}));
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);

  // This callback destroys the timer during its own firing, so that firing has to finish without
  // scheduling another for an object that is gone.
  timer->setCallback([this] { timer.reset(); });
  timer->start();
  clock.runTo(3);
  EXPECT_EQ(timer, nullptr);
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);
}

TEST_F(RepeatingTimerTest, ReleasingTheTimerWithAFiringPendingEndsTheChain) {
  timer->start();
  clock.runTo(0.2);
  timer.reset();
  clock.runTo(2);
  EXPECT_EQ(firings, std::vector<double>{0});
  EXPECT_EQ(platform::RunLoop::main().pendingCount(), 0u);
}

TEST_F(RepeatingTimerTest, AnEmptyTableRunsNothingAndSaysSo) {
  platform::LogCapture log;
  // An empty table has no first interval to wait for and no last one to repeat, so start() must
  // leave the timer idle and log the reason.
  timer->setIntervals({});
  timer->start();
  EXPECT_FALSE(timer->running());
  clock.runTo(1);
  EXPECT_TRUE(firings.empty());
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "no intervals"));
}

}  // namespace
}  // namespace orvala
