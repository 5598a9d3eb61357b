#pragma once
// The arithmetic of scrolling, as pure functions of values: how far a drag moves the content
// past its edges, where a released drag comes to rest (free or on a page), and where a moving
// offset is at a time. ScrollView drives them from its pan and a frame timer.

#include "Platform/ui/layout/Geometry.h"

namespace platform::scroll {

// Offsets a scroll view may rest at, per axis.
struct Range {
  Float min = 0;
  Float max = 0;
  Float clamp(Float v) const { return v < min ? min : (v > max ? max : v); }
};

// Per millisecond, the fraction of speed kept while decelerating freely.
inline constexpr Float kDecelerationRate = 0.998;
// Seconds a paging snap, a bounce back and an animated offset change take.
inline constexpr double kSettleDuration = 0.3;
// Points per second above which a released drag turns the page in its direction.
inline constexpr Float kPagingFlickSpeed = 250;

// The offset a drag asks for on one axis: inside the range as asked; past an edge at half
// rate when bouncing, else held at the edge.
Float draggedOffset(Float wanted, Range range, bool bounces);

// Where a free deceleration from `offset` with `velocity` (points per second, in offset
// direction) comes to rest, kept inside the range.
Float decelerationTarget(Float offset, Float velocity, Range range);

// The page offset a released drag settles on: the next page in the flick's direction from the
// page the drag started on, else the nearest page; kept inside the range.
Float pagingTarget(Float offset, Float startOffset, Float velocity, Float pageLength, Range range);

// Seconds a free deceleration over `distance` points lasts (until under half a point remains).
double decelerationDuration(Float distance);

// The fraction of a move done at `elapsed` seconds: free deceleration follows the decay of
// `kDecelerationRate`; a settle eases out over `duration`.
Float decelerationProgress(double elapsed, double duration);
Float settleProgress(double elapsed, double duration);

}  // namespace platform::scroll
