/*
 * Answers whether an IPv4 address is reachable by looking for a matching route in the kernel's
 * table whose interface is up. getFlags first consults the process-wide override, then reads the
 * table and passes it to flagsFromRouteTable, which does the matching on plain text. The override
 * is shared by all threads and guarded by a mutex.
 */
#include "Platform/network/NetworkReachability.h"

#include <arpa/inet.h>

#include <charconv>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform {

namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

std::mutex overrideMutex;
// Two levels: the outer is empty when there is no override, the inner is empty when the override
// says the flags cannot be read.
std::optional<std::optional<ReachabilityFlags>> currentOverride;  // guarded by overrideMutex

// Reads to the end of the stream instead of asking for a size, as files under /proc report a size
// of zero.
std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool interfaceIsUp(const std::string& name) {
  auto state = readWhole("/sys/class/net/" + name + "/operstate");
  if (!state) return false;
  // "unknown" is what virtual and loopback links report while they carry traffic.
  return state->starts_with("up") || state->starts_with("unknown");
}

std::optional<uint32_t> parseHex(std::string_view text) {
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // The whole field must be hexadecimal and fit in 32 bits; "00FFx" or an empty text gives
  // nothing.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<NetworkReachability> NetworkReachability::createWithAddress(const sockaddr_in& address) {
  if (address.sin_family != AF_INET) return std::nullopt;
  return NetworkReachability(ntohl(address.sin_addr.s_addr));
}

std::optional<ReachabilityFlags> NetworkReachability::flagsFromRouteTable(
    std::string_view routeTable, uint32_t address, const std::function<bool(const std::string&)>& interfaceUp) {
  ReachabilityFlags flags;
  if ((address >> 24) == 127) {
    flags.reachable = true;
    flags.isLocalAddress = true;
    return flags;
  }
  std::istringstream lines{std::string(routeTable)};
  std::string line;
  // A text without the heading line is taken as unreadable, which differs from a table with no
  // matching route: that gives flags with reachable false.
  if (!std::getline(lines, line) || line.find("Destination") == std::string::npos) return std::nullopt;
  while (std::getline(lines, line)) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask ...; addresses are hexadecimal in
    // the kernel's (little-endian) byte order.
    std::istringstream fields(line);
    std::string iface, destination, gateway, routeFlags, refCount, use, metric, mask;
    if (!(fields >> iface >> destination >> gateway >> routeFlags >> refCount >> use >> metric >> mask)) continue;
    auto dest = parseHex(destination), netmask = parseHex(mask), bits = parseHex(routeFlags);
    if (!dest || !netmask || !bits || !(*bits & kRouteUp) || iface == "lo") continue;
    uint32_t routeDestination = ntohl(*dest), routeMask = ntohl(*netmask);
    // The zero address asks for the default route itself.
    bool matches = address == 0 ? routeMask == 0 : (address & routeMask) == (routeDestination & routeMask);
    if (matches && interfaceUp(iface)) {
      flags.reachable = true;
      return flags;
    }
  }
  return flags;
}

std::optional<ReachabilityFlags> NetworkReachability::getFlags() const {
  {
    std::lock_guard lock(overrideMutex);
    if (currentOverride) return *currentOverride;
  }
  auto table = readWhole("/proc/net/route");
  if (!table) return std::nullopt;
  return flagsFromRouteTable(*table, address_, interfaceIsUp);
}

ScopedReachabilityOverride::ScopedReachabilityOverride(std::optional<ReachabilityFlags> flags) {
  std::lock_guard lock(overrideMutex);
  previous_ = currentOverride;
  // Assigning flags fills the outer optional even when flags is itself empty, which is how "cannot
  // be read" is stored.
  currentOverride = flags;
}

ScopedReachabilityOverride::~ScopedReachabilityOverride() {
  std::lock_guard lock(overrideMutex);
  // Puts back what was there on construction, so nested overrides must end in reverse order, as
  // scopes do.
  currentOverride = previous_;
}

void ScopedReachabilityOverride::set(std::optional<ReachabilityFlags> flags) {
  std::lock_guard lock(overrideMutex);
  currentOverride = flags;
}

}  // namespace platform
