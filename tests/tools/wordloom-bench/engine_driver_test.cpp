// The benchmark's driver of the engine object on a small language: loads, answered requests and
// the candidates counted per request (not a running total), and a failed load.
#include <gtest/gtest.h>

#include "Platform/foundation/RunLoop.h"
#include "Wordloom/support/ObjectTestSupport.h"
#include "bench/wordloom-bench/src/EngineDriver.h"
#include "bench/wordloom-bench/src/Typist.h"

namespace wordloom::bench {
namespace {

// The main run loop is shared by the whole process, so it is reset before and after each test to
// keep one test's state out of the next.
class EngineDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::RunLoop::main().reset(); }
  void TearDown() override { platform::RunLoop::main().reset(); }

  objecttest::LanguageFolders folders;
  std::shared_ptr<DisambiguatorLayout> layout = DisambiguatorLayout::basicQwertyLayout2d();
};

TEST_F(EngineDriverTest, RequestsAreAnsweredWithTheirOwnCandidateCounts) {
  EngineDriver driver;
  const LoadOutcome load = driver.load(folders.referenceDir, folders.mutableDir, layout, 30);
  ASSERT_TRUE(load.loaded()) << load.result.message;
  EXPECT_GT(load.seconds, 0);

  const Typist typist(KeyGeometry(layout), 0, 0, 1);
  const auto hello = engineTaps(typist.type("hello", 0, 0));
  const RequestOutcome first = driver.request(hello, "", 2.0, true, false, 10);
  // The checks below read through the results and take the entry at index 0, so both conditions
  // must stop the test when they fail.
  ASSERT_TRUE(first.results);
  ASSERT_GT(first.results->count(), 0u);
  EXPECT_EQ(first.results->resultAtIndex(0).text(), "hello");
  EXPECT_EQ(first.results->originalEntry().text(), "hello");
  EXPECT_GT(first.latencyMs, 0);
  EXPECT_GT(first.candidatesEvaluated, 0);

  // The same taps must cost the same count again. If the first request evaluated 100 candidates, a
  // running total would report 200 here.
  const RequestOutcome again = driver.request(hello, "", 2.0, true, false, 10);
  ASSERT_TRUE(again.results);
  EXPECT_EQ(again.candidatesEvaluated, first.candidatesEvaluated);

  // A warm load over the same mutable folder works as well.
  const LoadOutcome warm = driver.load(folders.referenceDir, folders.mutableDir, layout, 30);
  EXPECT_TRUE(warm.loaded()) << warm.result.message;
}

// The typist needs only the layout, so taps can be made although no language was loaded. The
// request must then come back without results, and the load must carry a message that explains the
// failure.
TEST_F(EngineDriverTest, AFailedLoadSaysWhyAndRequestsGetNoAnswer) {
  EngineDriver driver;
  const LoadOutcome load = driver.load(folders.subdir("empty"), folders.mutableDir, layout, 30);
  EXPECT_FALSE(load.loaded());
  EXPECT_FALSE(load.result.message.empty());
  const Typist typist(KeyGeometry(layout), 0, 0, 1);
  const RequestOutcome request = driver.request(engineTaps(typist.type("hello", 0, 0)), "", 2.0, true, false, 0.5);
  EXPECT_FALSE(request.results);
}

}  // namespace
}  // namespace wordloom::bench
