#include "Platform/ui/lists/ScrollPhysics.h"

#include <cmath>

namespace platform::scroll {

Float draggedOffset(Float wanted, Range range, bool bounces) {
  if (wanted < range.min) return bounces ? range.min - (range.min - wanted) / 2 : range.min;
  if (wanted > range.max) return bounces ? range.max + (wanted - range.max) / 2 : range.max;
  return wanted;
}

Float decelerationTarget(Float offset, Float velocity, Range range) {
  // The sum of the decaying per-millisecond steps: v/1000 · r/(1 − r).
  const Float travel = velocity / 1000 * kDecelerationRate / (1 - kDecelerationRate);
  return range.clamp(offset + travel);
}

Float pagingTarget(Float offset, Float startOffset, Float velocity, Float pageLength, Range range) {
  if (!(pageLength > 0)) return range.clamp(offset);
  const Float startPage = std::round(startOffset / pageLength);
  Float page = std::round(offset / pageLength);
  if (velocity > kPagingFlickSpeed) {
    page = startPage + 1;
  } else if (velocity < -kPagingFlickSpeed) {
    page = startPage - 1;
  }
  Float target = page * pageLength;
  // The last page may be partial: its offset is the range's end.
  return range.clamp(target);
}

double decelerationDuration(Float distance) {
  const Float d = std::fabs(distance);
  if (d <= 0.5) return 0;
  return std::log(0.5 / d) / (1000 * std::log(kDecelerationRate));
}

Float decelerationProgress(double elapsed, double duration) {
  if (elapsed >= duration || duration <= 0) return 1;
  const Float left = std::pow(kDecelerationRate, 1000 * elapsed);
  const Float leftAtEnd = std::pow(kDecelerationRate, 1000 * duration);
  return (1 - left) / (1 - leftAtEnd);
}

Float settleProgress(double elapsed, double duration) {
  if (elapsed >= duration || duration <= 0) return 1;
  const Float x = elapsed / duration;
  return 1 - (1 - x) * (1 - x) * (1 - x);  // cubic ease-out
}

}  // namespace platform::scroll
