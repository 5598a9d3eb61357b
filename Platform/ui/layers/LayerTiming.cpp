/*
 * Converts times between a parent's clock and a timed object's own, and turns an animation's local
 * time into a phase, an iteration and a fraction of progress. The two conversions undo each other,
 * up to rounding, while the speed is finite and nonzero. The state function expects local time
 * already converted, and compares it with the active duration built from cycle length and cycle
 * count. Nothing is stored between calls.
 */
#include "Platform/ui/layers/LayerTiming.h"

#include <algorithm>
#include <cmath>

namespace platform {

double localTimeFromParent(double parentTime, const MediaTiming& timing) {
  return (parentTime - timing.beginTime) * timing.speed + timing.timeOffset;
}

std::optional<double> parentTimeFromLocal(double localTime, const MediaTiming& timing) {
  if (timing.speed == 0 || !std::isfinite(timing.speed)) return std::nullopt;
  return (localTime - timing.timeOffset) / timing.speed + timing.beginTime;
}

namespace {

double cycleLength(const MediaTiming& timing) { return timing.duration * (timing.autoreverses ? 2 : 1); }

double cycleCount(const MediaTiming& timing) {
  return timing.repeatCount > 0 ? timing.repeatCount : 1;  // NaN and negatives count as one
}

bool fillsForwards(FillMode mode) { return mode == FillMode::Forwards || mode == FillMode::Both; }
bool fillsBackwards(FillMode mode) { return mode == FillMode::Backwards || mode == FillMode::Both; }

}  // namespace

double activeDuration(const MediaTiming& timing) {
  const double count = cycleCount(timing);
  if (std::isinf(count)) return std::numeric_limits<double>::infinity();
  return cycleLength(timing) * count;
}

ActiveState activeStateAt(double time, const MediaTiming& timing) {
  ActiveState state;
  const double duration = timing.duration > 0 ? timing.duration : 0;
  if (std::isnan(time) || time < 0) {
    state.phase = ActivePhase::Before;
    state.fraction = 0;
    state.showsValue = fillsBackwards(timing.fillMode);
    return state;
  }
  const double total = activeDuration(timing);
  if (duration == 0 || time >= total) {
    state.phase = ActivePhase::After;
    const double count = cycleCount(timing);
    // Where the last cycle stopped: a fractional count stops part-way through it.
    const double whole = std::floor(count);
    // A count of 2.5 without autoreversing leaves a part of 0.5, so the state ends at iteration 2,
    // fraction 0.5. A count of 3 leaves no part, so it ends at iteration 2, fraction 1.
    const double part = count - whole;
    state.iteration = part > 0 ? static_cast<long>(whole) : static_cast<long>(std::max(0.0, whole - 1));
    double within = (part > 0 ? part : 1.0) * (timing.autoreverses ? 2 : 1);  // in durations
    state.fraction = within <= 1 ? within : 2 - within;
    state.showsValue = fillsForwards(timing.fillMode);
    return state;
  }
  const double cycle = cycleLength(timing);
  const double index = std::floor(time / cycle);
  const double within = time - index * cycle;
  state.phase = ActivePhase::Active;
  state.iteration = static_cast<long>(index);
  // Autoreversing with a duration of 2, time 7 has a cycle of 4, index 1 and within 3, so the
  // fraction is 1 - (3 - 2) / 2 = 0.5 on the way back.
  state.fraction = within < duration ? within / duration : 1 - (within - duration) / duration;
  state.fraction = std::clamp(state.fraction, 0.0, 1.0);
  state.showsValue = true;
  return state;
}

}  // namespace platform
