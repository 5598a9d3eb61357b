#include "Platform/foundation/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/foundation/Log.h"

namespace platform {
namespace {

std::uint32_t secureRandom32() {
  std::uint32_t value = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&value);
  std::size_t filled = 0;
  while (filled < sizeof value) {
    const ssize_t n = getrandom(bytes + filled, sizeof value - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Without the kernel's generator there is no secure source to fall back on.
      fatalError(std::string("platform: getrandom: ") + std::strerror(errno));
    }
    filled += static_cast<std::size_t>(n);
  }
  return value;
}

}  // namespace

std::uint32_t secureRandomUniform(std::uint32_t upperBound) {
  if (upperBound < 2) return 0;
  // Reject the values below 2^32 mod upperBound, so each residue is equally likely.
  const std::uint32_t threshold = static_cast<std::uint32_t>(-upperBound) % upperBound;
  for (;;) {
    const std::uint32_t r = secureRandom32();
    if (r >= threshold) return r % upperBound;
  }
}

}  // namespace platform
