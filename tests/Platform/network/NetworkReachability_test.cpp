/*
 * Checks how reachability flags are worked out from the text of a route table and the state of its
 * interfaces, and how an override replaces them. The first test uses made-up tables, so its
 * results do not depend on the machine's network. The second asks the real machine, whose answer
 * is unknown beforehand, so it only compares that answer with itself before and after the
 * override.
 */
#include "Platform/network/NetworkReachability.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

// A table without this line counts as unreadable and gives no flags, while the header alone is a
// valid table with no routes.
constexpr const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// A default route through eth0 and the local 10.0.2.0/24 network (kernel byte order).
constexpr const char* kDefaultRoute = "eth0\t00000000\t0202000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
constexpr const char* kLocalNetwork = "eth0\t0002000A\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
// Flags 0002 has the gateway bit without the up bit 0001; the usable default route has both, 0003.
constexpr const char* kRouteDown = "eth0\t00000000\t0202000A\t0002\t0\t0\t100\t00000000\t0\t0\t0\n";

uint32_t ip(const char* text) {
  in_addr address{};
  inet_pton(AF_INET, text, &address);
  return ntohl(address.s_addr);
}

TEST(NetworkReachability, FlagsComeFromTheRouteTableAndTheInterfaces) {
  struct Case {
    std::string name, table, address;
    bool interfaceUp;
    std::optional<bool> reachable;  // nullopt: flags unreadable
  };
  const std::string withDefault = std::string(kHeader) + kLocalNetwork + kDefaultRoute;
  const std::string localOnly = std::string(kHeader) + kLocalNetwork;
  for (const Case& c : {
           Case{"default route", withDefault, "0.0.0.0", true, true},
           Case{"no default route", localOnly, "0.0.0.0", true, false},
           Case{"default route's interface down", withDefault, "0.0.0.0", false, false},
           Case{"default route not up", std::string(kHeader) + kRouteDown, "0.0.0.0", true, false},
           Case{"address on the local network", localOnly, "10.0.2.7", true, true},
           Case{"address elsewhere without a default route", localOnly, "192.0.2.1", true, false},
           Case{"loopback needs no route", std::string(kHeader), "127.0.0.1", false, true},
           Case{"no table header", "garbage\n", "0.0.0.0", true, std::nullopt},
           Case{"empty table", "", "0.0.0.0", true, std::nullopt},
           Case{"malformed rows are skipped", std::string(kHeader) + "eth0 zz 0 1\n" + kDefaultRoute, "0.0.0.0", true,
                true},
       }) {
    SCOPED_TRACE(c.name);
    // The lambda gives one answer for every interface name, so a case cannot mix interfaces that
    // are up and down.
    auto flags = NetworkReachability::flagsFromRouteTable(c.table, ip(c.address.c_str()),
                                                          [&](const std::string&) { return c.interfaceUp; });
    // Must come first: it ensures that the expected value exists wherever the flags do, so it can
    // be dereferenced below.
    ASSERT_EQ(flags.has_value(), c.reachable.has_value());
    if (!flags) continue;
    EXPECT_EQ(flags->reachable, *c.reachable);
    EXPECT_FALSE(flags->connectionRequired);
    EXPECT_FALSE(flags->isWWAN);
  }
}

TEST(NetworkReachability, TheZeroAddressOfThisMachineAnswersAndAnOverrideTurnsItOffAndOn) {
  sockaddr_in zero{};
  zero.sin_family = AF_INET;
  auto reference = NetworkReachability::createWithAddress(zero);
  ASSERT_TRUE(reference.has_value());
  auto machine = reference->getFlags();  // whatever this machine's routes say; readable on Linux
  ASSERT_TRUE(machine.has_value());
  {
    ScopedReachabilityOverride offline(ReachabilityFlags{});
    EXPECT_FALSE(reference->getFlags()->reachable);
    offline.set(ReachabilityFlags{.reachable = true});
    EXPECT_TRUE(reference->getFlags()->reachable);
    // An empty override stands for flags that cannot be read, which differs from flags that say
    // unreachable.
    offline.set(std::nullopt);
    EXPECT_FALSE(reference->getFlags().has_value());
  }
  // The override ended with its scope, so the machine's own flags are back; this holds as long as
  // its routes have not changed in between.
  EXPECT_EQ(reference->getFlags(), machine);

  sockaddr_in other{};
  other.sin_family = AF_INET6;
  EXPECT_FALSE(NetworkReachability::createWithAddress(other).has_value());
}

}  // namespace
}  // namespace platform
