#include "OrvalaKeyboard/Foundation/DispatchHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "Platform/foundation/DispatchQueue.h"

#include "Platform/foundation/Log.h"

namespace orvala {

void dispatch_after_delay(double delay, platform::DispatchQueue& queue, std::function<void()> block) {
  const double nanoseconds = delay * 1e9;
  if (!(nanoseconds >= -9223372036854775808.0 && nanoseconds < 9223372036854775808.0)) {
    platform::fatalError("dispatch_after_delay: a delay of " + (std::ostringstream() << delay).str() +
                         " s does not fit in nanoseconds");
  }
  const auto whole = static_cast<std::int64_t>(nanoseconds);
  queue.asyncAfter(static_cast<double>(whole) / 1e9, std::move(block));
}

}  // namespace orvala
