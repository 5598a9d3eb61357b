// The benchmark's figures: nearest-rank percentiles and the counting of outcomes.
#include <gtest/gtest.h>

#include <vector>

#include "bench/wordloom-bench/src/Statistics.h"

namespace wordloom::bench {
namespace {

TEST(PercentileTest, NearestRankOfUnsortedSamples) {
  // The samples are out of order, so percentile has to rank them itself instead of indexing the
  // input as given.
  const std::vector<double> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
  struct Case {
    std::vector<double> values;
    double p;
    double expected;
  };
  // The nearest rank is p percent of the count, rounded up: p95 of ten gives 9.5, so rank 10,
  // while p90 gives exactly 9 and must not move on to 10. One sample answers for any p asked here,
  // and no samples give 0.
  for (const Case& c : {Case{ten, 50, 5}, Case{ten, 95, 10}, Case{ten, 90, 9}, Case{ten, 10, 1}, Case{ten, 100, 10},
                        Case{ten, 1, 1}, Case{{42}, 99, 42}, Case{{3, 1, 2}, 50, 2}, Case{{}, 50, 0}}) {
    EXPECT_EQ(percentile(c.values, c.p), c.expected) << "p" << c.p << " of " << c.values.size();
  }
}

TEST(PercentileTest, SummaryOfAHundredValues) {
  std::vector<double> values;
  for (int i = 100; i >= 1; --i) values.push_back(i);
  // The median is 50 although the mean is 50.5, because nearest rank returns a sample and does not
  // average the middle pair.
  const Summary s = summarize(values);
  EXPECT_EQ(s.count, 100u);
  EXPECT_DOUBLE_EQ(s.mean, 50.5);
  EXPECT_EQ(s.median, 50);
  EXPECT_EQ(s.p95, 95);
  EXPECT_EQ(s.p99, 99);
  EXPECT_EQ(s.max, 100);
  const Summary empty = summarize({});
  EXPECT_EQ(empty.count, 0u);
  EXPECT_EQ(empty.max, 0);
}

TEST(SettingStatisticsTest, UnansweredRequestsAreMissesAndCarryNoTimings) {
  SettingStatistics stats;
  WordOutcome right{true, true, true, true, 3, 2.0, 1.5, 100};
  WordOutcome secondBest{true, false, true, false, 3, 4.0, 3.5, 300};
  WordOutcome wrong{true, false, false, true, 5, 8.0, 7.5, -1};
  WordOutcome lost{false, true, true, true, 5, 10000.0, 1.0, 5};  // flags of a lost request
  // Literal counts right and wrong, top3 counts right and secondBest; the lost word would add one
  // to each if its flags were read.
  for (const WordOutcome& o : {right, secondBest, wrong, lost}) stats.add(o);

  EXPECT_EQ(stats.words(), 4u);
  EXPECT_EQ(stats.answered(), 3u);
  EXPECT_EQ(stats.top1(), 1u);
  EXPECT_EQ(stats.top3(), 2u);
  EXPECT_EQ(stats.literal(), 2u);
  // Rates divide by all four words, not by the three answered, so a lost request lowers them: 1/4
  // and 2/4.
  EXPECT_DOUBLE_EQ(stats.top1Rate(), 0.25);
  EXPECT_DOUBLE_EQ(stats.top3Rate(), 0.5);
  EXPECT_EQ(stats.latency().count, 3u);
  EXPECT_EQ(stats.latency().max, 8.0);
  EXPECT_EQ(stats.cpu().max, 7.5);
  // The budget's share counts answered requests only (the lost one used 1 ms), at the bound too.
  EXPECT_EQ(stats.cpuAtLeast(3.5), 2u);
  EXPECT_EQ(stats.cpuAtLeast(1.0), 3u);
  // The request without a candidate count is left out of the candidates' figures.
  EXPECT_EQ(stats.candidates().count, 2u);
  EXPECT_EQ(stats.candidates().max, 300);

  const auto byTaps = stats.latencyByTaps();
  ASSERT_EQ(byTaps.size(), 2u);
  EXPECT_EQ(byTaps.at(3).count, 2u);
  // Two latencies, 2.0 and 4.0: half of two is rank 1, so the lower one is the median.
  EXPECT_EQ(byTaps.at(3).median, 2.0);
  EXPECT_EQ(byTaps.at(5).count, 1u);
  EXPECT_EQ(byTaps.at(5).max, 8.0);
}

// With no words the rates would divide by zero; they must come out as 0, not NaN.
TEST(SettingStatisticsTest, NoWordsGiveZeroRates) {
  SettingStatistics stats;
  EXPECT_EQ(stats.top1Rate(), 0);
  EXPECT_EQ(stats.literalRate(), 0);
  EXPECT_TRUE(stats.latencyByTaps().empty());
}

TEST(WilsonIntervalTest, KnownIntervalsStayInsideZeroAndOne) {
  const struct {
    size_t successes, trials;
    double low, high;
  } cases[] = {
      {50, 100, 0.4038, 0.5962}, {0, 10, 0.0, 0.2775}, {10, 10, 0.7225, 1.0}, {203, 227, 0.8475, 0.9279}, {0, 0, 0, 1},
  };
  // No trials say nothing about the rate, so the interval is the whole range from 0 to 1. None or
  // all of ten pins one end at the bound and leaves the other open.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.successes) + " of " + std::to_string(c.trials));
    const Interval i = wilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(i.low, c.low, 5e-4);
    EXPECT_NEAR(i.high, c.high, 5e-4);
  }
}

}  // namespace
}  // namespace wordloom::bench
