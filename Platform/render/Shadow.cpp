/*
 * Draws shadows and blurs backdrops on the CPU, working directly on the bytes of Cairo image
 * surfaces. A shadow with a blur is drawn into a temporary alpha-only image, blurred there and
 * then used as a mask for the shadow's colour, while a backdrop is blurred in place in the surface
 * being drawn to. Both share one box blur, run three times in each direction, with a width derived
 * from the radius and the current transform's scale. Direct pixel access has to sit between a
 * surface flush and a mark-dirty call, so that Cairo and the bytes agree.
 */
#include "Platform/render/Shadow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/render/CairoSupport.h"

namespace platform::render {

namespace {

// The largest side of a shadow's pixels; a larger shadow is drawn at a coarser resolution.
constexpr Float kMaximumShadowPixels = 2048;

// One pass of a box blur of half-width `r` along rows (step 1) or columns (step stride). Beyond
// the ends a line is transparent, or with `extendEdges` its end pixels go on.
void boxBlur(std::vector<std::uint8_t>& pixels, int width, int height, int stride, int r, bool horizontal,
             bool extendEdges = false) {
  const int lines = horizontal ? height : width;
  const int length = horizontal ? width : height;
  const int step = horizontal ? 1 : stride;
  // The unblurred line is kept aside because the results overwrite the pixels that later windows
  // still have to read.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(length));
  for (int l = 0; l < lines; ++l) {
    std::uint8_t* start = pixels.data() + (horizontal ? static_cast<std::ptrdiff_t>(l) * stride : l);
    for (int i = 0; i < length; ++i) line[static_cast<std::size_t>(i)] = start[static_cast<std::ptrdiff_t>(i) * step];
    int sum = 0;
    const auto at = [&](int i) {
      if (extendEdges) return static_cast<int>(line[static_cast<std::size_t>(std::clamp(i, 0, length - 1))]);
      return (i < 0 || i >= length) ? 0 : static_cast<int>(line[static_cast<std::size_t>(i)]);
    };
    for (int i = -r; i <= r; ++i) sum += at(i);
    const int window = 2 * r + 1;
    for (int i = 0; i < length; ++i) {
      // Adding half the window rounds to nearest; plain truncation would darken the picture a
      // little with each pass.
      start[static_cast<std::ptrdiff_t>(i) * step] = static_cast<std::uint8_t>((sum + window / 2) / window);
      sum += at(i + r + 1) - at(i - r);
    }
  }
}

}  // namespace

void paintShadow(cairo_t* cairo, const Path& shape, const ShadowStyle& style) {
  if (shape.isEmpty()) return;
  // Written as a negation so that a NaN radius also takes this branch.
  if (!(style.radius > 0)) {
    // A sharp shadow is the shape itself, moved.
    cairo_save(cairo);
    cairo_translate(cairo, style.offset.width, style.offset.height);
    const RGBA c = style.color.getRGBA().value_or(RGBA{});
    cairo_set_source_rgba(cairo, c.red, c.green, c.blue, c.alpha * std::clamp<Float>(style.opacity, 0, 1));
    cairo_new_path(cairo);
    appendPath(cairo, shape);
    cairo_fill(cairo);
    cairo_restore(cairo);
    return;
  }
  paintShadow(
      cairo, shape.bounds(),
      [&](cairo_t* shadow) {
        // No source is set here: the overload below has already chosen opaque black, and only the
        // alpha is kept.
        appendPath(shadow, shape);
        cairo_fill(shadow);
      },
      style);
}

void paintShadow(cairo_t* cairo, Rect area, const std::function<void(cairo_t*)>& drawShape, const ShadowStyle& style) {
  // The alpha is drawn and blurred in pixels at the drawing's scale, then laid under the layer
  // as a mask.
  const Float radius = std::max<Float>(0, std::isfinite(style.radius) ? style.radius : 0);
  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  // Room around the area for the blur to spread, in layer units. A radius of 10 at scale 2 gives a
  // box half-width of 10, so three passes reach 30 pixels, within the 42 pixels of padding.
  const Float pad = 2 * radius + 1;
  const Rect b = area.standardized();
  // The square root of the determinant is the transform's mean scale, which rotation leaves alone;
  // scaling by 1 and 4 along the axes gives 2.
  Float scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
  const Float side = std::max(b.size.width, b.size.height) + 2 * pad;
  // A collapsed transform has determinant 0, and dividing by that scale further down would fail.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  // The padded side counts here: 1000 units at scale 3 would need 3000 pixels, so the scale drops
  // to 2.048.
  scale = std::min(scale, kMaximumShadowPixels / side);
  const int width = std::max(1, static_cast<int>(std::ceil((b.size.width + 2 * pad) * scale)));
  const int height = std::max(1, static_cast<int>(std::ceil((b.size.height + 2 * pad) * scale)));

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
  cairo_t* shadow = cairo_create(surface);
  cairo_scale(shadow, scale, scale);
  // A layer point p lands at pixel (p - origin + pad) * scale, which puts the area's corner pad
  // units in from the image's edge.
  cairo_translate(shadow, pad - b.origin.x, pad - b.origin.y);
  cairo_set_source_rgba(shadow, 0, 0, 0, 1);
  drawShape(shadow);
  cairo_destroy(shadow);
  cairo_surface_flush(surface);

  if (radius > 0) {
    // Three box blurs come close to a Gaussian of sigma radius / 2.
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::ptrdiff_t>(stride) * height);
    const Float sigma = radius * scale / 2;
    // Three boxes of width w have a combined variance of (w * w - 1) / 4; setting that to sigma
    // squared gives w = sqrt(4 * sigma * sigma + 1), and the half-width is (w - 1) / 2. The
    // minimum of 1 keeps a tiny radius from turning into no blur.
    const int box = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
      boxBlur(pixels, width, height, stride, box, true);
      boxBlur(pixels, width, height, stride, box, false);
    }
    std::copy(pixels.begin(), pixels.end(), data);
    cairo_surface_mark_dirty(surface);
  }

  cairo_save(cairo);
  const RGBA c = style.color.getRGBA().value_or(RGBA{});
  cairo_set_source_rgba(cairo, c.red, c.green, c.blue, c.alpha * std::clamp<Float>(style.opacity, 0, 1));
  // The inverse of the mapping used to draw the mask, plus the offset: the mask's first pixel goes
  // to the padded corner, and the scale that follows turns its pixels back into layer units.
  cairo_translate(cairo, style.offset.width + b.origin.x - pad, style.offset.height + b.origin.y - pad);
  cairo_scale(cairo, 1 / scale, 1 / scale);
  cairo_mask_surface(cairo, surface, 0, 0);
  cairo_restore(cairo);
  cairo_surface_destroy(surface);
}

void blurBackdrop(cairo_t* cairo, Rect area, Float radius) {
  if (!(radius > 0) || !std::isfinite(radius)) return;
  // Inside a pushed group this is the group's own surface, so only what has been painted into that
  // group so far is blurred. Callers must therefore call this before painting the layer that lies
  // over the backdrop.
  cairo_surface_t* target = cairo_get_group_target(cairo);
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  // The loops below step four bytes per pixel, which holds for these two formats.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return;
  // The area's extent in the target's pixels (device space moved by the group's offset).
  const Rect b = area.standardized();
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // All four corners are mapped, since under a rotation any of them can be the outermost.
  for (const auto& [x, y] : {std::pair{b.minX(), b.minY()}, std::pair{b.maxX(), b.minY()},
                             std::pair{b.minX(), b.maxY()}, std::pair{b.maxX(), b.maxY()}}) {
    double dx = x, dy = y;
    cairo_user_to_device(cairo, &dx, &dy);
    minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
  }
  // A group's surface may cover just part of the device: with an offset of -40, device x 50 is
  // column 10.
  double offsetX = 0, offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  const int surfaceWidth = cairo_image_surface_get_width(target);
  const int surfaceHeight = cairo_image_surface_get_height(target);
  // Rounding outwards takes in partly covered pixels, and clamping keeps the access inside the
  // image; an area wholly outside ends up with no width or height.
  const int x0 = std::clamp(static_cast<int>(std::floor(minX + offsetX)), 0, surfaceWidth);
  const int y0 = std::clamp(static_cast<int>(std::floor(minY + offsetY)), 0, surfaceHeight);
  const int x1 = std::clamp(static_cast<int>(std::ceil(maxX + offsetX)), 0, surfaceWidth);
  const int y1 = std::clamp(static_cast<int>(std::ceil(maxY + offsetY)), 0, surfaceHeight);
  const int width = x1 - x0, height = y1 - y0;
  if (width <= 0 || height <= 0) return;

  cairo_matrix_t m;
  cairo_get_matrix(cairo, &m);
  Float scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const Float sigma = radius * scale / 2;
  const int box = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));

  // Each of the four channels blurred on its own, the area's edges extended (what lies beyond
  // them is not the backdrop's).
  cairo_surface_flush(target);
  unsigned char* data = cairo_image_surface_get_data(target);
  const int stride = cairo_image_surface_get_stride(target);
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(width) * height);
  // The channels are treated alike, so their byte order does not matter. With premultiplied pixels
  // the same window and rounding for each keep a colour from exceeding its alpha.
  for (int channel = 0; channel < 4; ++channel) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        plane[static_cast<std::size_t>(y) * width + x] =
            data[static_cast<std::ptrdiff_t>(y0 + y) * stride + (x0 + x) * 4 + channel];
    for (int pass = 0; pass < 3; ++pass) {
      boxBlur(plane, width, height, width, box, true, true);
      boxBlur(plane, width, height, width, box, false, true);
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        data[static_cast<std::ptrdiff_t>(y0 + y) * stride + (x0 + x) * 4 + channel] =
            plane[static_cast<std::size_t>(y) * width + x];
  }
  cairo_surface_mark_dirty_rectangle(target, x0, y0, width, height);
}

}  // namespace platform::render
