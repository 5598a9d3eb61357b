#pragma once
// Delayed dispatch.

#include <functional>

namespace platform {
class DispatchQueue;
}

namespace orvala {

// Runs `block` once on `queue` when `delay` seconds have passed from now. The delay must be a
// finite number of seconds whose count of nanoseconds fits a signed 64-bit integer; anything
// else stops the process, as an impossible conversion would.
void dispatch_after_delay(double delay, platform::DispatchQueue& queue, std::function<void()> block);

}  // namespace orvala
