#include "Platform/render/LayerPainter.h"

#include <algorithm>
#include <cmath>

#include "Platform/render/CairoGraphicsContext.h"
#include "Platform/render/CairoSupport.h"
#include "Platform/render/Shadow.h"
#include "Platform/ui/text/Typesetter.h"

namespace platform::render {

namespace {

LayerValues valuesOf(const Layer& layer, LayerValuesSource source) {
  return source == LayerValuesSource::Model ? layer.modelValues() : layer.presentationValues();
}

bool isVisible(const Color& color) { return color.getRGBA().value_or(RGBA{}).alpha > 0; }

// From the layer's own coordinates (its bounds) to its superlayer's: the anchor point sits at
// the position, and the transform turns the layer about it.
AffineTransform toSuperlayer(const LayerValues& v) {
  const Rect& b = v.bounds;
  const Point anchor{b.origin.x + v.anchorPoint.x * b.size.width, b.origin.y + v.anchorPoint.y * b.size.height};
  return AffineTransform::translation(-anchor.x, -anchor.y)
      .concat(v.transform)
      .concat(AffineTransform::translation(v.position.x, v.position.y));
}

void paintShape(cairo_t* cairo, const ShapeLayer& shape) {
  if (!shape.path() || shape.path()->isEmpty()) return;
  cairo_new_path(cairo);
  appendPath(cairo, *shape.path());
  if (shape.fillColor() && isVisible(*shape.fillColor())) {
    cairo_set_fill_rule(cairo,
                        shape.fillRule() == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    setSourceColor(cairo, *shape.fillColor());
    cairo_fill_preserve(cairo);
  }
  if (shape.strokeColor() && isVisible(*shape.strokeColor()) && shape.lineWidth() > 0) {
    cairo_set_line_width(cairo, shape.lineWidth());
    setSourceColor(cairo, *shape.strokeColor());
    cairo_stroke_preserve(cairo);
  }
  cairo_new_path(cairo);
}

void paintGradient(cairo_t* cairo, const GradientLayer& gradient, Rect bounds) {
  if (gradient.colors().empty()) return;
  const auto at = [&](Point unit) {
    return Point{bounds.origin.x + unit.x * bounds.size.width, bounds.origin.y + unit.y * bounds.size.height};
  };
  const Point start = at(gradient.startPoint()), end = at(gradient.endPoint());
  cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
  const std::vector<Float> locations = gradient.effectiveLocations();
  for (std::size_t i = 0; i < gradient.colors().size() && i < locations.size(); ++i) {
    const RGBA c = gradient.colors()[i].getRGBA().value_or(RGBA{});
    cairo_pattern_add_color_stop_rgba(pattern, std::clamp<Float>(locations[i], 0, 1), c.red, c.green, c.blue, c.alpha);
  }
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_rectangle(cairo, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_set_source(cairo, pattern);
  cairo_fill(cairo);
  cairo_pattern_destroy(pattern);
}

LineBreakMode lineBreakOf(const TextLayer& text) {
  switch (text.truncationMode()) {
    case TextLayerTruncation::Start:
      return LineBreakMode::ByTruncatingHead;
    case TextLayerTruncation::Middle:
      return LineBreakMode::ByTruncatingMiddle;
    case TextLayerTruncation::End:
      return LineBreakMode::ByTruncatingTail;
    case TextLayerTruncation::None:
      break;
  }
  return text.isWrapped() ? LineBreakMode::ByWordWrapping : LineBreakMode::ByClipping;
}

void paintText(cairo_t* cairo, const TextLayer& text, Rect bounds) {
  if (text.string().empty()) return;
  TextLayoutOptions options;
  options.maxWidth = bounds.size.width;
  options.maxHeight = bounds.size.height;
  options.numberOfLines = text.isWrapped() ? 0 : 1;
  options.lineBreakMode = lineBreakOf(text);
  options.alignment = text.alignmentMode();
  options.defaultFont = text.font();
  options.defaultColor = text.foregroundColor();
  typesetter::draw(cairo, text.string(), bounds.origin, options);
}

// The layer's own content, in its coordinates: a shape, a gradient or a text by its kind, then
// what the layer draws itself (its view's drawRect), kept within the bounds as a backing
// store would keep it.
void paintContent(cairo_t* cairo, Layer& layer, const LayerValues& v) {
  if (const auto* shape = dynamic_cast<const ShapeLayer*>(&layer)) paintShape(cairo, *shape);
  if (const auto* gradient = dynamic_cast<const GradientLayer*>(&layer)) paintGradient(cairo, *gradient, v.bounds);
  if (const auto* text = dynamic_cast<const TextLayer*>(&layer)) paintText(cairo, *text, v.bounds);
  if (layer.view() == nullptr) return;
  cairo_save(cairo);
  cairo_rectangle(cairo, v.bounds.origin.x, v.bounds.origin.y, v.bounds.size.width, v.bounds.size.height);
  cairo_clip(cairo);
  {
    CairoGraphicsContext context(cairo);
    layer.drawInContext(context);
  }
  cairo_restore(cairo);
}

void paintBorder(cairo_t* cairo, const LayerValues& v) {
  if (v.borderWidth <= 0 || !isVisible(v.borderColor)) return;
  const Rect b = v.bounds.standardized();
  const Float w = std::min({v.borderWidth, b.size.width / 2, b.size.height / 2});
  if (w <= 0) return;
  // Drawn inside the bounds: the stroke's middle runs half its width in from the edge.
  const Rect inner(b.origin.x + w / 2, b.origin.y + w / 2, b.size.width - w, b.size.height - w);
  cairo_new_path(cairo);
  appendRoundedRect(cairo, inner, std::max<Float>(0, v.cornerRadius - w / 2));
  cairo_set_line_width(cairo, w);
  setSourceColor(cairo, v.borderColor);
  cairo_stroke(cairo);
}

// Everything of the layer but its shadow, opacity and mask, in its own coordinates.
void paintBody(cairo_t* cairo, Layer& layer, const LayerValues& v, LayerValuesSource source) {
  if (isVisible(v.backgroundColor)) {
    cairo_new_path(cairo);
    appendRoundedRect(cairo, v.bounds, v.cornerRadius);
    setSourceColor(cairo, v.backgroundColor);
    cairo_fill(cairo);
  }
  cairo_save(cairo);
  if (v.masksToBounds) {
    cairo_new_path(cairo);
    appendRoundedRect(cairo, v.bounds, v.cornerRadius);
    cairo_clip(cairo);
  }
  paintContent(cairo, layer, v);
  // A copy: a drawRect may not change the tree, but the list must not move under the loop.
  const std::vector<std::shared_ptr<Layer>> sublayers = layer.sublayers();
  for (const auto& sublayer : sublayers) paintLayer(cairo, *sublayer, source);
  cairo_restore(cairo);
  paintBorder(cairo, v);
}

// The shadow follows the shadow path when there is one, the rounded bounds of an opaque
// background (which covers all else the layer paints), and otherwise the alpha of everything
// the layer paints (a label's glyphs, a shape, its sublayers within its bounds).
void paintLayerShadow(cairo_t* cairo, Layer& layer, const LayerValues& v, LayerValuesSource source) {
  const ShadowStyle style{v.shadowColor, v.shadowOpacity, v.shadowOffset, v.shadowRadius};
  if (v.shadowPath) {
    paintShadow(cairo, *v.shadowPath, style);
  } else if (v.backgroundColor.getRGBA().value_or(RGBA{}).alpha >= 1) {
    paintShadow(cairo, Path::roundedRect(v.bounds, v.cornerRadius), style);
  } else {
    paintShadow(
        cairo, v.bounds, [&](cairo_t* shadow) { paintBody(shadow, layer, v, source); }, style);
  }
}

}  // namespace

void paintLayer(cairo_t* cairo, Layer& layer, LayerValuesSource source) {
  const LayerValues v = valuesOf(layer, source);
  if (v.hidden || v.opacity <= 0) return;
  cairo_save(cairo);
  concatTransform(cairo, toSuperlayer(v));

  if (v.shadowOpacity > 0 && isVisible(v.shadowColor)) paintLayerShadow(cairo, layer, v, source);
  if (layer.backdropBlurRadius() > 0) blurBackdrop(cairo, v.bounds, layer.backdropBlurRadius());

  const Layer* mask = layer.mask().get();
  const bool grouped = v.opacity < 1 || mask != nullptr;
  // Opacity applies to the layer and its sublayers as one picture, not to each in turn.
  if (grouped) cairo_push_group(cairo);
  paintBody(cairo, layer, v, source);
  if (grouped) {
    cairo_pattern_t* body = cairo_pop_group(cairo);
    if (mask != nullptr) {
      // Only where the mask's pixels are opaque does the layer show.
      cairo_push_group(cairo);
      paintLayer(cairo, *layer.mask(), source);
      cairo_pattern_t* alpha = cairo_pop_group(cairo);
      cairo_push_group(cairo);
      cairo_set_source(cairo, body);
      cairo_mask(cairo, alpha);
      cairo_pattern_destroy(alpha);
      cairo_pattern_destroy(body);
      body = cairo_pop_group(cairo);
    }
    cairo_set_source(cairo, body);
    cairo_paint_with_alpha(cairo, v.opacity);
    cairo_pattern_destroy(body);
  }
  cairo_restore(cairo);
}

}  // namespace platform::render
