#pragma once
// Reading a painted canvas in the render tests: colours within a tolerance, ink and colour
// counts in a region, and small PNG fixtures.

#include <filesystem>
#include <string>

#include "Platform/render/Render.h"

namespace platform {

bool closeTo(const RGBA& a, const RGBA& b, double tolerance);
std::string describe(const RGBA& c);

// Pixels in `rect` (points) darker than mid-grey.
int countInk(const Canvas& canvas, Rect rect);
// Pixels in `rect` whose channels differ a lot (colour rather than black, white or grey).
int countColourful(const Canvas& canvas, Rect rect);
// The columns (in points, at pixel resolution) of the leftmost and rightmost ink in `rect`;
// {-1, -1} when there is none.
std::pair<double, double> inkColumns(const Canvas& canvas, Rect rect);

// Writes the picture as "<name>.png" for a person to look at, when ORVALA_RENDER_OUT names a
// folder.
void keepForLooking(const Canvas& canvas, const std::string& name);

// A PNG of 2·scale square pixels: quadrants red, green, blue and black at half alpha.
void writeQuadrantPNG(const std::filesystem::path& path, int scale);

}  // namespace platform
