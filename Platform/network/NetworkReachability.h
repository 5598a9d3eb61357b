#pragma once
// Whether an IPv4 address can be reached now, and how: answered once, synchronously, from the
// machine's routing table (/proc/net/route) and the state of its interfaces. Nothing is
// watched and nothing is cached between calls.
//
// Here the answer is "not reachable" or "reachable through a local network": this machine has
// no cellular interface, so isWWAN is never set, and no link waits to be brought up, so
// connectionRequired is never set either. The zero address (0.0.0.0) stands for the default
// route. Tests replace the answer with ScopedReachabilityOverride.
#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ReachabilityFlags {
  bool reachable = false;
  bool connectionRequired = false;
  bool isWWAN = false;
  // The address is one of this machine's own (loopback).
  bool isLocalAddress = false;

  bool operator==(const ReachabilityFlags&) const = default;
};

class NetworkReachability {
 public:
  // A reference for an IPv4 address; the family must be AF_INET, else there is none.
  static std::optional<NetworkReachability> createWithAddress(const sockaddr_in& address);

  // The flags now, or nothing when the routing table cannot be read.
  std::optional<ReachabilityFlags> getFlags() const;

  // The part that reads no files: the flags for `address` (host byte order) from the text of
  // /proc/net/route and a test of whether an interface is up.
  static std::optional<ReachabilityFlags> flagsFromRouteTable(
      std::string_view routeTable, uint32_t address, const std::function<bool(const std::string&)>& interfaceUp);

 private:
  explicit NetworkReachability(uint32_t address) : address_(address) {}
  uint32_t address_;  // host byte order
};

// Replaces every answer of getFlags() while it lives: the given flags, or nullopt for flags
// that cannot be read. Overrides nest; the innermost wins.
class ScopedReachabilityOverride {
 public:
  explicit ScopedReachabilityOverride(std::optional<ReachabilityFlags> flags);
  ~ScopedReachabilityOverride();
  ScopedReachabilityOverride(const ScopedReachabilityOverride&) = delete;
  ScopedReachabilityOverride& operator=(const ScopedReachabilityOverride&) = delete;

  // Changes the answer while the override lives (a network going away and coming back).
  void set(std::optional<ReachabilityFlags> flags);

 private:
  std::optional<std::optional<ReachabilityFlags>> previous_;
};

}  // namespace platform
