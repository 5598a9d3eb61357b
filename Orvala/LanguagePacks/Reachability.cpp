#include "Orvala/LanguagePacks/Reachability.h"

#include <netinet/in.h>

#include <cstring>

namespace orvala {
namespace {

std::optional<platform::ReachabilityFlags> flagsOfZeroAddress() {
  sockaddr_in zeroAddress;
  std::memset(&zeroAddress, 0, sizeof(zeroAddress));
  zeroAddress.sin_family = AF_INET;
  auto reference = platform::NetworkReachability::createWithAddress(zeroAddress);
  if (!reference) return std::nullopt;
  return reference->getFlags();
}

}  // namespace

// Stricter than the type below: flags that are reachable with a connection still required give
// false here, yet connectionTypeForFlags names a cellular or local link for them.
bool Reachability::connectionAvailableForFlags(const std::optional<platform::ReachabilityFlags>& flags) {
  return flags && flags->reachable && !flags->connectionRequired;
}

ReachabilityType Reachability::connectionTypeForFlags(const std::optional<platform::ReachabilityFlags>& flags) {
  if (!flags || !flags->reachable) return ReachabilityType::NoNetwork;
  return flags->isWWAN ? ReachabilityType::CellularNetwork : ReachabilityType::LocalNetwork;
}

bool Reachability::networkConnectionAvailable() { return connectionAvailableForFlags(flagsOfZeroAddress()); }

ReachabilityType Reachability::currentConnectionType() { return connectionTypeForFlags(flagsOfZeroAddress()); }

}  // namespace orvala
