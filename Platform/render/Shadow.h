#pragma once
// Internal to the drawing: a layer's shadow, the alpha of its shape blurred and offset under it;
// the blurred backdrop under a layer.

#include <cairo.h>

#include <functional>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Path.h"

namespace platform::render {

struct ShadowStyle {
  Color color;
  Float opacity = 0;
  Size offset;
  Float radius = 0;
};

// Paints the shadow of `shape` (layer coordinates).
void paintShadow(cairo_t* cairo, const Path& shape, const ShadowStyle& style);

// Paints the shadow of what `drawShape` paints (its alpha only) within `area` (layer
// coordinates); `drawShape` draws into a context whose user space is the layer's.
void paintShadow(cairo_t* cairo, Rect area, const std::function<void(cairo_t*)>& drawShape, const ShadowStyle& style);

// Blurs what is already painted under `area` (layer coordinates) by `radius` points, as a
// visual-effect view's backdrop; nothing for a radius of 0 or a target that is no picture in
// memory.
void blurBackdrop(cairo_t* cairo, Rect area, Float radius);

}  // namespace platform::render
