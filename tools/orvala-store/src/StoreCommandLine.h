#pragma once
// The command line of orvala-store (see its README).
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/Error.h"
#include "tools/orvala-store/src/StoreFault.h"
#include "tools/orvala-store/src/StoreServer.h"

namespace orvalastore {

// Where the store listens when no --port is given: the app's default store (a build setting).
inline constexpr int kDefaultPort = ORVALA_DEFAULT_STORE_PORT;

struct StoreCommandLine {
  StoreServerOptions options;
  std::vector<std::pair<std::string, Fault>> faults;  // path (or "*") and fault
  bool help = false;
  bool version = false;
};

platform::Result<StoreCommandLine> parseStoreCommandLine(const std::vector<std::string>& arguments);
std::string storeUsage();

}  // namespace orvalastore
