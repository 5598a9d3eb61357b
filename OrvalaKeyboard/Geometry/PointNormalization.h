#pragma once
// Conversions between a key area and the unit square in which the word engine places its glyphs.
//
// A pair is made from the key area's size and four insets: the inset rectangle r (x = left,
// y = top, width = size.width - left - right, height likewise) becomes the unit square, so that
// normalising p gives ((p.x - r.x) / |r.width|, (p.y - r.y) / |r.height|) and denormalising q
// gives back r.x + |r.width| * q.x (and the same down). Nothing is clamped: a point outside r
// normalises below 0 or above 1 and goes to the engine so.
//
// A rectangle of negative width or height arises only for a key area narrower (or lower) than
// its paddings; its absolute extent is used both ways, so the pair stays exact inverses. On an
// axis where r has no extent every point normalises to 0.5, the middle, never to a division by
// zero; denormalising then gives r's edge.
//
// The functions hold their size and insets by value and change nothing: any thread may apply
// them at any time.

#include <functional>

#include "Platform/ui/layout/Geometry.h"

namespace orvala {

using PointConversion = std::function<platform::Point(platform::Point)>;

PointConversion normalizerForRectWithSize(platform::Size size, platform::EdgeInsets insets);
PointConversion denormalizerForRectWithSize(platform::Size size, platform::EdgeInsets insets);

// The conversion that returns its argument.
PointConversion identityPointConversion();

}  // namespace orvala
