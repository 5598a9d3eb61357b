#pragma once
// Internal to the drawing: a layer's shadow, the shape blurred and offset under the layer.

#include <cairo.h>

#include "Platform/ui/Color.h"
#include "Platform/ui/Path.h"

namespace platform::render {

// Paints the shadow of `shape` (layer coordinates) in `color` at `opacity`, moved by `offset`
// and blurred by `radius` points, at the resolution of `cairo`'s current transform.
void paintShadow(cairo_t* cairo, const Path& shape, const Color& color, Float opacity, Size offset, Float radius);

}  // namespace platform::render
