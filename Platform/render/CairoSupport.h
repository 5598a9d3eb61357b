#pragma once
// Internal to the drawing: turning the tree's values (colours, transforms, paths, images) into
// Cairo's.

#include <cairo.h>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/drawing/Image.h"
#include "Platform/ui/drawing/Path.h"
#include "Platform/ui/layout/AffineTransform.h"

namespace platform::render {

// Sets `color` as the source, its alpha multiplied by `alpha`.
void setSourceColor(cairo_t* cairo, const Color& color, Float alpha = 1);

void concatTransform(cairo_t* cairo, const AffineTransform& transform);

// Appends `path`'s elements to the current path.
void appendPath(cairo_t* cairo, const Path& path);

// Appends a rectangle with rounded corners (a plain one for a radius of 0).
void appendRoundedRect(cairo_t* cairo, Rect rect, Float radius);

// Draws `image` scaled into `rect`, its alpha multiplied by `alpha`.
void drawImage(cairo_t* cairo, const Image& image, Rect rect, Float alpha = 1);

}  // namespace platform::render
