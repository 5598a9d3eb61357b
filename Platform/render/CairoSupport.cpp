#include "Platform/render/CairoSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform::render {

void setSourceColor(cairo_t* cairo, const Color& color, Float alpha) {
  const RGBA c = color.getRGBA().value_or(RGBA{});
  cairo_set_source_rgba(cairo, c.red, c.green, c.blue, c.alpha * alpha);
}

void concatTransform(cairo_t* cairo, const AffineTransform& t) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
  // A singular matrix would put the context in an error state for good; such a layer draws
  // nothing, which the zero scale shows anyway.
  if (t.a * t.d - t.b * t.c == 0 || !std::isfinite(t.a * t.d - t.b * t.c)) {
    cairo_matrix_init(&m, 1e-9, 0, 0, 1e-9, t.tx, t.ty);
  }
  cairo_transform(cairo, &m);
}

void appendPath(cairo_t* cairo, const Path& path) {
  for (const PathElement& e : path.elements()) {
    switch (e.kind) {
      case PathElement::Kind::MoveTo:
        cairo_move_to(cairo, e.points[0].x, e.points[0].y);
        break;
      case PathElement::Kind::LineTo:
        cairo_line_to(cairo, e.points[0].x, e.points[0].y);
        break;
      case PathElement::Kind::CurveTo:
        cairo_curve_to(cairo, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x, e.points[2].y);
        break;
      case PathElement::Kind::Arc:
        // Cairo's angles grow clockwise on a y-down screen.
        if (e.clockwise) {
          cairo_arc(cairo, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
        } else {
          cairo_arc_negative(cairo, e.points[0].x, e.points[0].y, e.radius, e.startAngle, e.endAngle);
        }
        break;
      case PathElement::Kind::Close:
        cairo_close_path(cairo);
        break;
    }
  }
}

void appendRoundedRect(cairo_t* cairo, Rect rect, Float radius) {
  if (radius <= 0) {
    const Rect s = rect.standardized();
    cairo_rectangle(cairo, s.origin.x, s.origin.y, s.size.width, s.size.height);
    return;
  }
  appendPath(cairo, Path::roundedRect(rect, radius));
}

namespace {

// Cairo's pixels: native-endian 32-bit ARGB with premultiplied alpha.
cairo_surface_t* surfaceOf(const Image& image) {
  const int width = static_cast<int>(image.pixelWidth());
  const int height = static_cast<int>(image.pixelHeight());
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return surface;
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* rgba = image.rgbaPixels().data();
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x, rgba += 4) {
      const std::uint32_t a = rgba[3];
      const auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply(rgba[0]) << 16) | (premultiply(rgba[1]) << 8) | premultiply(rgba[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

}  // namespace

namespace {

// Paints the pixels `from` (whole pixel coordinates) of `surface` scaled into `to` (points). The
// patch is sampled on its own, so the smoothing of a stretched patch never pulls in the colours
// of its neighbours.
void paintPatch(cairo_t* cairo, cairo_surface_t* surface, Rect from, Rect to, Float alpha) {
  if (from.size.width <= 0 || from.size.height <= 0 || to.size.width <= 0 || to.size.height <= 0) return;
  cairo_surface_t* patch =
      cairo_surface_create_for_rectangle(surface, from.origin.x, from.origin.y, from.size.width, from.size.height);
  if (cairo_surface_status(patch) == CAIRO_STATUS_SUCCESS) {
    cairo_save(cairo);
    cairo_rectangle(cairo, to.origin.x, to.origin.y, to.size.width, to.size.height);
    cairo_clip(cairo);
    cairo_translate(cairo, to.origin.x, to.origin.y);
    cairo_scale(cairo, to.size.width / from.size.width, to.size.height / from.size.height);
    cairo_set_source_surface(cairo, patch, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cairo, std::clamp<Float>(alpha, 0, 1));
    cairo_restore(cairo);
  }
  cairo_surface_destroy(patch);
}

// The two caps of one axis for a drawn length: as given, but shrunk in proportion when the
// length cannot hold both (and never beyond the image).
std::pair<Float, Float> fittedCaps(Float first, Float second, Float imageLength, Float drawnLength) {
  first = std::clamp<Float>(first, 0, imageLength);
  second = std::clamp<Float>(second, 0, imageLength - first);
  const Float total = first + second;
  if (total > drawnLength && total > 0) {
    const Float shrink = drawnLength / total;
    return {first * shrink, second * shrink};
  }
  return {first, second};
}

}  // namespace

void drawImage(cairo_t* cairo, const Image& image, Rect rect, Float alpha) {
  const Rect r = rect.standardized();
  if (r.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0) return;
  cairo_surface_t* surface = surfaceOf(image);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const EdgeInsets caps = image.capInsets();
    const Float w = image.pixelWidth();
    const Float h = image.pixelHeight();
    if (caps == EdgeInsets{}) {
      paintPatch(cairo, surface, Rect(0, 0, w, h), r, alpha);
    } else {
      // Nine patches: the corners at their size, the edges stretched along them, the middle both
      // ways. Source caps are in pixels, drawn ones in points.
      const Size size = image.size();
      const auto [left, right] = fittedCaps(caps.left, caps.right, size.width, r.size.width);
      const auto [top, bottom] = fittedCaps(caps.top, caps.bottom, size.height, r.size.height);
      const auto [imageLeft, imageRight] = fittedCaps(caps.left, caps.right, size.width, size.width);
      const auto [imageTop, imageBottom] = fittedCaps(caps.top, caps.bottom, size.height, size.height);
      const Float s = image.scale();
      // Whole pixels, so that every patch is one sub-image.
      const Float fromX[4] = {0, std::round(imageLeft * s), w - std::round(imageRight * s), w};
      const Float fromY[4] = {0, std::round(imageTop * s), h - std::round(imageBottom * s), h};
      const Float toX[4] = {r.minX(), r.minX() + left, r.maxX() - right, r.maxX()};
      const Float toY[4] = {r.minY(), r.minY() + top, r.maxY() - bottom, r.maxY()};
      // Pixel-exact patch edges, so neighbouring patches neither overlap nor leave a seam.
      const cairo_antialias_t antialias = cairo_get_antialias(cairo);
      cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
      for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
          paintPatch(cairo, surface,
                     Rect(fromX[column], fromY[row], fromX[column + 1] - fromX[column], fromY[row + 1] - fromY[row]),
                     Rect(toX[column], toY[row], toX[column + 1] - toX[column], toY[row + 1] - toY[row]), alpha);
        }
      }
      cairo_set_antialias(cairo, antialias);
    }
  }
  cairo_surface_destroy(surface);
}

}  // namespace platform::render
