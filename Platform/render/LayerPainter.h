#pragma once
// Internal to the drawing: paints a layer tree with Cairo, each layer as its values say —
// background, own content (a view's drawRect, a shape, a gradient, a text), sublayers and
// border, with corner radius, clipping, mask, group opacity, shadow and transform.

#include <cairo.h>

#include "Platform/render/Render.h"
#include "Platform/ui/layers/Layer.h"

namespace platform::render {

// Paints `layer` and its sublayers into `cairo`, whose user space is the layer's superlayer's.
void paintLayer(cairo_t* cairo, Layer& layer, LayerValuesSource source);

}  // namespace platform::render
