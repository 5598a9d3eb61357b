#include "Platform/render/CairoSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

void drawImage(cairo_t* cairo, const Image& image, Rect rect, Float alpha) {
  const Rect r = rect.standardized();
  if (r.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0) return;
  cairo_surface_t* surface = surfaceOf(image);
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_save(cairo);
    cairo_rectangle(cairo, r.origin.x, r.origin.y, r.size.width, r.size.height);
    cairo_clip(cairo);
    cairo_translate(cairo, r.origin.x, r.origin.y);
    cairo_scale(cairo, r.size.width / image.pixelWidth(), r.size.height / image.pixelHeight());
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cairo, std::clamp<Float>(alpha, 0, 1));
    cairo_restore(cairo);
  }
  cairo_surface_destroy(surface);
}

}  // namespace platform::render
