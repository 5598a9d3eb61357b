#pragma once
// The timing model shared by layers and animations, as pure functions of the timing values and a
// time: no clock is read here.
//
// Every timed object (a layer, an animation) has a local time derived from its parent's:
//     local = (parent - beginTime) * speed + timeOffset
// The root's time is the process's uptime (platform::systemUptime, the "media time"). A speed of
// 0 stops an object's clock, and its time offset then chooses the moment shown (scrubbing).
//
// An animation's local time runs through its cycles: one cycle is `duration`, twice that when it
// autoreverses (forward, then back); `repeatCount` cycles make its active duration (0 counts as
// one; fractions stop part-way; infinity never ends).

#include <limits>
#include <optional>

namespace platform {

// What an animation shows outside its active time.
enum class FillMode { Removed, Forwards, Backwards, Both };

struct MediaTiming {
  double beginTime = 0;  // in the parent's time
  double duration = 0;
  double speed = 1;
  double timeOffset = 0;
  double repeatCount = 0;
  bool autoreverses = false;
  FillMode fillMode = FillMode::Removed;
  friend bool operator==(const MediaTiming&, const MediaTiming&) = default;
};

// The local time of an object with `timing` at its parent's time `parentTime`.
double localTimeFromParent(double parentTime, const MediaTiming& timing);
// The parent's time at which the object's local time is `localTime`; nothing for a stopped clock.
std::optional<double> parentTimeFromLocal(double localTime, const MediaTiming& timing);

// The length of all cycles of an animation: duration × cycles (× 2 when it autoreverses).
// Infinity for an infinite repeat count.
double activeDuration(const MediaTiming& timing);

enum class ActivePhase { Before, Active, After };

// Where an animation stands at its local time `time` (after its own begin time, speed and
// offset were applied: `time` 0 is its start).
struct ActiveState {
  ActivePhase phase = ActivePhase::Before;
  // The fraction of the way from the from-value to the to-value, before the timing function:
  // rising in a forward half, falling in a reversed one. Outside the active time it is the start
  // (0) before and the end after (1, or 0 for an autoreversing animation).
  double fraction = 0;
  // The completed cycles (for cumulative animations).
  long iteration = 0;
  // Whether the animation shows anything now (its fill mode outside its active time).
  bool showsValue = false;
};

ActiveState activeStateAt(double time, const MediaTiming& timing);

}  // namespace platform
