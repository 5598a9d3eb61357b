#pragma once
// Options of a view animation. Only the timing curve is modelled: two bits at bit 16.

#include <cstdint>

namespace platform {

using ViewAnimationOptions = std::uint64_t;

inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseInOut = 0;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr ViewAnimationOptions ViewAnimationOptionCurveLinear = 3 << 16;

}  // namespace platform
