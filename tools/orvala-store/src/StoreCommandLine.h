#pragma once
// The command line of orvala-store (see its README).
#include <string>
#include <utility>
#include <vector>

#include "Platform/foundation/Error.h"
#include "tools/orvala-store/src/StoreFault.h"
#include "tools/orvala-store/src/StoreServer.h"

namespace orvalastore {

struct StoreCommandLine {
  StoreServerOptions options;
  std::vector<std::pair<std::string, Fault>> faults;  // path (or "*") and fault
  bool help = false;
  bool version = false;
};

platform::Result<StoreCommandLine> parseStoreCommandLine(const std::vector<std::string>& arguments);
std::string storeUsage();

}  // namespace orvalastore
