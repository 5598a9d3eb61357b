/*
 * Reads /proc/self/status afresh on each call, so a result describes the moment of the call; only
 * the peak has a second source.
 */
#include "bench/wordloom-bench/src/ProcessMemory.h"

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

namespace wordloom::bench {
namespace {

// A "Key:   1234 kB" line of /proc/self/status, in bytes; 0 when missing.
uint64_t statusKilobytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // rfind limited to position 0 is a prefix test, and the colon keeps a key from matching a
    // longer one.
    if (line.rfind(key + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(key.size() + 1));
    uint64_t kb = 0;
    if (fields >> kb) return kb * 1024;
  }
  return 0;
}

}  // namespace

uint64_t currentResidentBytes() { return statusKilobytes("VmRSS"); }

uint64_t peakResidentBytes() {
  if (const uint64_t hwm = statusKilobytes("VmHWM"); hwm > 0) return hwm;
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace wordloom::bench
