#pragma once
// The system's cryptographic random source.

#include <cstdint>

namespace platform {

// A uniform draw from 0 to upperBound - 1, without modulo bias; 0 when upperBound is below 2.
std::uint32_t secureRandomUniform(std::uint32_t upperBound);

}  // namespace platform
