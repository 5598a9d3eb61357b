#pragma once
// The process's resident memory, in bytes, from /proc/self/status (VmRSS, VmHWM), with
// getrusage's peak as the fallback. 0 when the system says nothing.

#include <cstdint>

namespace wordloom::bench {

uint64_t currentResidentBytes();
uint64_t peakResidentBytes();

}  // namespace wordloom::bench
