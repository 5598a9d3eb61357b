#include "Platform/foundation/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace platform {
namespace {

TEST(SecureRandom, UniformBelowTheBound) {
  EXPECT_EQ(secureRandomUniform(0), 0u);
  EXPECT_EQ(secureRandomUniform(1), 0u);
  std::array<int, 26> counts{};
  const int draws = 26000;
  for (int i = 0; i < draws; ++i) {
    const auto r = secureRandomUniform(26);
    ASSERT_LT(r, 26u);
    ++counts[r];
  }
  // Each letter is expected 1000 times; 700..1300 is more than nine standard deviations wide.
  for (int c : counts) {
    EXPECT_GT(c, 700);
    EXPECT_LT(c, 1300);
  }
}

}  // namespace
}  // namespace platform
