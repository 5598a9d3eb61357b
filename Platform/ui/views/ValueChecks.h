#pragma once
// The checks the view tree's setters put their input through: a NaN or infinite coordinate
// becomes 0, a negative size its absolute value, and each repair is logged (Log.h) with the
// name of the setter, so bad input shows up without stopping the program.

#include <string_view>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

Float checkedCoordinate(Float value, std::string_view what);
// In [low, high]; NaN becomes `low`.
Float checkedInRange(Float value, Float low, Float high, std::string_view what);
// Finite and not negative.
Float checkedLength(Float value, std::string_view what);
Point checkedPoint(Point point, std::string_view what);
Size checkedSize(Size size, std::string_view what);
Rect checkedRect(Rect rect, std::string_view what);

}  // namespace platform
