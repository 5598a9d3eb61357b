// The language store's reachability question: the two answers for each state of the default
// route's flags, and the platform's answer reaching them.
#include "Orvala/LanguagePacks/Reachability.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace orvala {
namespace {

using platform::ReachabilityFlags;

// Availability and type are separate answers. A link that must be brought up first, {true, true,
// false, false}, is not available but still counts as LocalNetwork; without the first flag the
// type is NoNetwork whatever the cellular flag says.
TEST(Reachability, AnswersForEachStateOfTheFlags) {
  struct Case {
    const char* what;
    // Empty when the flags could not be read, which gives the same answers as no flag set.
    std::optional<ReachabilityFlags> flags;
    bool available;
    ReachabilityType type;
  } cases[] = {
      {"unreadable", std::nullopt, false, ReachabilityType::NoNetwork},
      {"not reachable", ReachabilityFlags{}, false, ReachabilityType::NoNetwork},
      {"local network", ReachabilityFlags{true, false, false, false}, true, ReachabilityType::LocalNetwork},
      {"cellular", ReachabilityFlags{true, false, true, false}, true, ReachabilityType::CellularNetwork},
      {"link to bring up first", ReachabilityFlags{true, true, false, false}, false, ReachabilityType::LocalNetwork},
      {"cellular link to bring up", ReachabilityFlags{true, true, true, false}, false,
       ReachabilityType::CellularNetwork},
      {"cellular flag without reachable", ReachabilityFlags{false, false, true, false}, false,
       ReachabilityType::NoNetwork},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Reachability::connectionAvailableForFlags(c.flags), c.available);
    EXPECT_EQ(Reachability::connectionTypeForFlags(c.flags), c.type);
    // Feeds the same flags to the two functions that ask the platform. It lasts for one pass of
    // the loop, so no case sees the flags of another.
    platform::ScopedReachabilityOverride override(c.flags);
    EXPECT_EQ(Reachability::networkConnectionAvailable(), c.available);
    EXPECT_EQ(Reachability::currentConnectionType(), c.type);
  }
}

// The numbers are fixed here, so inserting or reordering a type breaks this test.
TEST(Reachability, TypesAreNumberedInOrderAndHashByNumber) {
  EXPECT_EQ(static_cast<int>(ReachabilityType::CellularNetwork), 0);
  EXPECT_EQ(static_cast<int>(ReachabilityType::LocalNetwork), 1);
  EXPECT_EQ(static_cast<int>(ReachabilityType::NoNetwork), 2);
  EXPECT_EQ(std::hash<ReachabilityType>()(ReachabilityType::NoNetwork), 2u);
  // Equal types hash alike, so the second insertion is dropped.
  std::unordered_set<ReachabilityType> seen{ReachabilityType::LocalNetwork, ReachabilityType::LocalNetwork};
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace orvala
