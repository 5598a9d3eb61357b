// Keystroke savings: the arithmetic of a word's cost against a scripted bar, and a run on a
// small language where a word offered before any tap costs one keystroke and one never offered
// costs its letters and a space.
#include <sstream>

#include <gtest/gtest.h>

#include "Platform/foundation/RunLoop.h"
#include "Wordloom/support/ObjectTestSupport.h"
#include "bench/wordloom-bench/src/EngineDriver.h"
#include "bench/wordloom-bench/src/Progress.h"
#include "bench/wordloom-bench/src/Savings.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {
namespace {

// A bar that shows `shownAt[k]` after k taps and records which looks were made.
struct ScriptedBar {
  std::vector<std::vector<std::string>> shownAt;
  // Holds each k that was asked for, in order, so a test can see when the search stopped.
  std::vector<size_t> looks;
  // The returned function captures this object, so the bar has to outlive it. Past the end of the
  // script the bar is empty.
  BarContents contents() {
    return [this](size_t k) {
      looks.push_back(k);
      return k < shownAt.size() ? shownAt[k] : std::vector<std::string>{};
    };
  }
};

// The bar is looked at after 0, 1, 2 and more taps, up to all five, and the search ends at the
// first look that shows the word within the bar's size. The cost is the taps so far plus one:
// shown after two taps, "hello" costs 3. Never shown, it costs five letters and a space, 6.
// Without predictions the looks start at one tap.
TEST(SavingsTest, AWordCostsTheTapsBeforeItIsShownAndOneForThePick) {
  const struct {
    const char* name;
    std::vector<std::vector<std::string>> shownAt;
    bool predictions;
    size_t barSize;
    WordSource source;
    size_t keystrokes;
    std::vector<size_t> looks;
  } cases[] = {
      {"predicted before any tap", {{"the", "hello"}}, true, 3, WordSource::Prediction, 1, {0}},
      {"predictions not offered", {{"hello"}, {}, {"hello"}}, false, 3, WordSource::Candidate, 3, {1, 2}},
      {"shown after the second tap", {{}, {"help"}, {"held", "hello"}}, true, 3, WordSource::Candidate, 3, {0, 1, 2}},
      {"shown past the bar's size", {{}, {"a", "b", "c", "hello"}}, true, 3, WordSource::Typed, 6, {0, 1, 2, 3, 4, 5}},
      {"never shown", {}, true, 3, WordSource::Typed, 6, {0, 1, 2, 3, 4, 5}},
      {"shown only after the last tap",
       {{}, {}, {}, {}, {}, {"hello"}},
       true,
       3,
       WordSource::Candidate,
       6,
       {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedBar bar{c.shownAt, {}};
    const WordCost cost = costOfWord("hello", false, 5, c.barSize, c.predictions, bar.contents());
    EXPECT_EQ(cost.source, c.source);
    EXPECT_EQ(cost.keystrokes, c.keystrokes);
    EXPECT_EQ(cost.withoutHelp, 6u) << "five letters and a space";
    // The exact list also proves that no look is made after the word was found.
    EXPECT_EQ(bar.looks, c.looks);
  }
}

// "hello" stands for "Hello" after one tap, so one tap and the pick make 2. In the middle of a
// sentence the case counts, and the word is typed out.
TEST(SavingsTest, AtASentenceStartTheCaseOfTheFirstLetterDoesNotMatter) {
  ScriptedBar bar{{{}, {"hello"}}, {}};
  EXPECT_EQ(costOfWord("Hello", true, 5, 3, true, bar.contents()).keystrokes, 2u);
  ScriptedBar midSentence{{{}, {"hello"}}, {}};
  EXPECT_EQ(costOfWord("Hello", false, 5, 3, true, midSentence.contents()).source, WordSource::Typed);
}

TEST(SavingsTest, StatisticsAddUpTheWords) {
  SavingsStatistics stats;
  // With no words there is nothing to divide by, and the savings are 0.
  EXPECT_EQ(stats.savings(), 0);
  stats.add({WordSource::Prediction, 1, 4});
  stats.add({WordSource::Candidate, 3, 6});
  stats.add({WordSource::Typed, 6, 6});
  EXPECT_EQ(stats.words(), 3u);
  EXPECT_EQ(stats.keystrokes(), 10u);
  EXPECT_EQ(stats.withoutHelp(), 16u);
  // The ratio comes from the sums, 10 keystrokes against 16, which gives 0.375; it is not the mean
  // of the savings of each word.
  EXPECT_DOUBLE_EQ(stats.savings(), 1.0 - 10.0 / 16.0);
  EXPECT_EQ(stats.fromPredictions() + stats.fromCandidates() + stats.typedOut(), 3u);
}

// Both resets keep the process-wide run loop from carrying state between these tests and others.
class SavingsOnASmallLanguage : public ::testing::Test {
 protected:
  void SetUp() override { platform::RunLoop::main().reset(); }
  void TearDown() override { platform::RunLoop::main().reset(); }

  objecttest::LanguageFolders folders;
  std::shared_ptr<DisambiguatorLayout> layout = DisambiguatorLayout::basicQwertyLayout2d();
};

TEST_F(SavingsOnASmallLanguage, AKnownWordIsCompletedAndAnUnknownOneTypedOut) {
  EngineDriver driver;
  ASSERT_TRUE(driver.load(folders.referenceDir, folders.mutableDir, layout, 30).loaded());
  const Typist typist(KeyGeometry(layout), 0, 0, 1);
  // The real engine takes the place of the scripted bar: each look sends the first k taps as a
  // request and shows up to three results. The inner function refers to the local taps, which is
  // valid because costOfWord finishes before they go away.
  auto costOn = [&](const std::string& word) {
    const auto taps = engineTaps(typist.type(word, 0, 0));
    const BarContents bar = [&](size_t k) {
      std::vector<std::string> shown;
      const RequestOutcome outcome =
          driver.request({taps.begin(), taps.begin() + static_cast<std::ptrdiff_t>(k)}, "", 2.0, true, false, 10);
      // A request without results ends the loop at once and counts as an empty bar.
      for (size_t i = 0; outcome.results && i < outcome.results->count() && i < 3; ++i) {
        shown.push_back(outcome.results->resultAtIndex(i).text());
      }
      return shown;
    };
    return costOfWord(word, false, taps.size(), 3, false, bar);
  };
  const WordCost known = costOn("hello");
  EXPECT_EQ(known.source, WordSource::Candidate);
  // Which tap brings the word up depends on the ranking, so only the limit is fixed: five taps and
  // the pick.
  EXPECT_LE(known.keystrokes, 6u);
  const WordCost unknown = costOn("zqxv");
  // The source is left unchecked, since a pick after the fourth tap would cost the same 5 as
  // typing the word out.
  EXPECT_EQ(unknown.keystrokes, 5u) << "four letters and a space";
}

TEST(ProgressTest, CountsShareAndTimeLeft) {
  // 1200 words in 60 seconds leave 4800 at 0.05 seconds each, 240 seconds. With no word done there
  // is no pace to estimate from, and at the end no time is left, so the next two texts stop at the
  // percentage.
  EXPECT_EQ(progressText(1200, 6000, "words", 60), "typed 1200 of 6000 words (20%), about 4 min 0 s left");
  EXPECT_EQ(progressText(0, 6000, "words", 5), "typed 0 of 6000 words (0%)");
  EXPECT_EQ(progressText(6000, 6000, "words", 500), "typed 6000 of 6000 words (100%)");
  EXPECT_EQ(durationText(45), "45 s");
  EXPECT_EQ(durationText(3900), "1 h 5 min");
}

TEST(ProgressTest, PrintsAtMostOneLineAnInterval) {
  double now = 0;
  std::ostringstream out;
  // The meter reads the time through this function, so the test moves the clock itself and never
  // waits.
  ProgressMeter meter(out, 100, "words", 30, [&] { return now; });
  for (int i = 0; i < 100; ++i) {
    now += 1;  // a word a second: lines at 30, 60 and 90 s, and the last
    meter.advance();
  }
  // At 30 seconds 70 words remain at one a second, hence 1 min 10 s. The final line comes only 10
  // seconds after the one before it.
  EXPECT_EQ(out.str(),
            "typed 30 of 100 words (30%), about 1 min 10 s left\n"
            "typed 60 of 100 words (60%), about 40 s left\n"
            "typed 90 of 100 words (90%), about 10 s left\n"
            "typed 100 of 100 words (100%)\n");
  std::ostringstream quick;
  // This clock stands still, so the interval never passes and even the last word prints nothing.
  ProgressMeter shortRun(quick, 3, "words", 30, [] { return 0.0; });
  for (int i = 0; i < 3; ++i) shortRun.advance();
  EXPECT_EQ(quick.str(), "") << "a short run needs no progress lines";
}

}  // namespace
}  // namespace wordloom::bench
