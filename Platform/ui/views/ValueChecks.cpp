/*
 * Repairs numbers that layout cannot use and logs each replacement, so callers get a usable value
 * instead of an error. Points, sizes and rectangles are checked one component at a time, so one
 * bad rectangle can log several lines.
 */
#include "Platform/ui/views/ValueChecks.h"

#include <cmath>
#include <string>

#include "Platform/foundation/Log.h"

namespace platform {

namespace {

void logRepair(std::string_view what, std::string_view problem, Float value, Float replacement) {
  systemLog(std::string(what) + ": " + std::string(problem) + " (" + std::to_string(value) + "), using " +
            std::to_string(replacement));
}

}  // namespace

Float checkedCoordinate(Float value, std::string_view what) {
  if (std::isfinite(value)) return value;
  logRepair(what, "not a finite number", value, 0);
  return 0;
}

// NaN is tested first because it compares false with both bounds and would slip through. With
// bounds 0 and 1, 1.5 gives 1, and NaN or minus infinity gives 0.
Float checkedInRange(Float value, Float low, Float high, std::string_view what) {
  if (std::isnan(value)) {
    logRepair(what, "not a number", value, low);
    return low;
  }
  if (value < low || value > high) {
    const Float clamped = value < low ? low : high;
    logRepair(what, "out of range", value, clamped);
    return clamped;
  }
  return value;
}

// A negative length is mirrored, not clamped: -5 becomes 5. Minus infinity has already become 0.
Float checkedLength(Float value, std::string_view what) {
  value = checkedCoordinate(value, what);
  if (value >= 0) return value;
  logRepair(what, "negative", value, -value);
  return -value;
}

Point checkedPoint(Point point, std::string_view what) {
  return {checkedCoordinate(point.x, what), checkedCoordinate(point.y, what)};
}

Size checkedSize(Size size, std::string_view what) {
  return {checkedLength(size.width, what), checkedLength(size.height, what)};
}

Rect checkedRect(Rect rect, std::string_view what) {
  return Rect(checkedPoint(rect.origin, what), checkedSize(rect.size, what));
}

}  // namespace platform
