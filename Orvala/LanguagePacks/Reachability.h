#pragma once
// Whether the device can reach the network now, and through what kind of link: the reachability
// of the IPv4 zero address, which stands for the default route. Asked once per call,
// synchronously; nothing is cached or watched. Callable from any thread.

#include <cstddef>
#include <optional>

#include "Platform/network/NetworkReachability.h"

namespace orvala {

enum class ReachabilityType : int { CellularNetwork = 0, LocalNetwork = 1, NoNetwork = 2 };

class Reachability {
 public:
  // Reachable now without a link that must first be brought up. False when the state cannot be
  // read, or no reachability reference can be made.
  static bool networkConnectionAvailable();
  // Cellular when reachable through it, local when reachable otherwise, else no network. Does
  // not look at whether a connection must first be set up.
  static ReachabilityType currentConnectionType();

  // The two answers for flags already read (none: the flags could not be read).
  static bool connectionAvailableForFlags(const std::optional<platform::ReachabilityFlags>& flags);
  static ReachabilityType connectionTypeForFlags(const std::optional<platform::ReachabilityFlags>& flags);
};

}  // namespace orvala

template <>
struct std::hash<orvala::ReachabilityType> {
  size_t operator()(orvala::ReachabilityType type) const noexcept { return static_cast<size_t>(type); }
};
