/*
 * Paints layer trees into an in-memory Cairo image and hands the result out as single colours, raw
 * rows or PNG. A canvas fixes its pixel size when it is built; painting then adds to what the
 * image already holds until it is cleared. Painting works in points, scaled to pixels by the
 * canvas's scale, while the raw readers count pixels. The free functions at the end lay a window
 * out first, then paint it, with alerts on top for the live screen.
 */
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Platform/foundation/Log.h"
#include "Platform/render/CairoSupport.h"
#include "Platform/render/LayerPainter.h"
#include "Platform/render/Render.h"
#include "Platform/ui/controllers/AlertView.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

// Cairo cannot make images larger than this on a side.
constexpr Float kMaximumPixels = 32767;

// False for NaN and infinities as well as for zero and negatives.
bool isUsable(Float value) { return std::isfinite(value) && value > 0; }

}  // namespace

// Owns the Cairo image, which is destroyed together with the canvas.
struct Canvas::Surface {
  cairo_surface_t* surface = nullptr;
  ~Surface() {
    if (surface) cairo_surface_destroy(surface);
  }
};

// Pixel sizes round up so that a partly covered last row or column is kept: 10.5 x 20 points at
// scale 1.5 gives 15.75 x 30, so 16 x 30 pixels.
Canvas::Canvas(Size size, Float scale) : size_(size), scale_(scale), surface_(std::make_unique<Surface>()) {
  int width = 1, height = 1;
  // Checked before the casts to int below, which are undefined for values that do not fit.
  if (isUsable(size.width) && isUsable(size.height) && isUsable(scale) && size.width * scale <= kMaximumPixels &&
      size.height * scale <= kMaximumPixels) {
    width = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    height = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
  } else {
    systemLog("Canvas: a size of " + std::to_string(size.width) + "x" + std::to_string(size.height) + " at scale " +
              std::to_string(scale) + " cannot be drawn; using one pixel");
    // Size and scale follow the one-pixel image, so that later painting and point lookups agree
    // with it.
    size_ = Size{1, 1};
    scale_ = 1;
  }
  surface_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Canvas::~Canvas() = default;

std::uint32_t Canvas::pixelWidth() const {
  return static_cast<std::uint32_t>(cairo_image_surface_get_width(surface_->surface));
}
std::uint32_t Canvas::pixelHeight() const {
  return static_cast<std::uint32_t>(cairo_image_surface_get_height(surface_->surface));
}

// The SOURCE operator replaces the pixels, alpha included; Cairo's default would blend a
// translucent colour over the old picture.
void Canvas::clear(const Color& color) {
  cairo_t* cairo = cairo_create(surface_->surface);
  cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
  render::setSourceColor(cairo, color);
  cairo_paint(cairo);
  cairo_destroy(cairo);
}

// Each call has its own Cairo context, so no transform or clip carries over to the next paint. A
// Cairo context keeps its first error, so one check after the painting catches a failure anywhere
// within it.
void Canvas::paint(Layer& layer, LayerValuesSource source) {
  cairo_t* cairo = cairo_create(surface_->surface);
  cairo_scale(cairo, scale_, scale_);
  render::paintLayer(cairo, layer, source);
  if (cairo_status(cairo) != CAIRO_STATUS_SUCCESS) {
    systemLog(std::string("Canvas: drawing failed: ") + cairo_status_to_string(cairo_status(cairo)));
  }
  cairo_destroy(cairo);
}

void Canvas::paint(View& view, LayerValuesSource source) {
  view.layoutIfNeeded();
  paint(*view.layer(), source);
}

// Gives the colour with its alpha divided back out, since Cairo stores premultiplied channels. The
// word 0x80400000 has alpha 128/255 and red 64/255, so red comes back as 64/128 = 0.5. Outside the
// image, and where alpha is zero, the result is a default RGBA.
RGBA Canvas::pixel(std::uint32_t x, std::uint32_t y) const {
  if (x >= pixelWidth() || y >= pixelHeight()) return RGBA{};
  cairo_surface_flush(surface_->surface);
  const unsigned char* data = cairo_image_surface_get_data(surface_->surface);
  const int stride = cairo_image_surface_get_stride(surface_->surface);
  const auto argb = *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
  const Float a = static_cast<Float>(argb >> 24) / 255;
  if (a == 0) return RGBA{};
  const auto unpremultiply = [a](std::uint32_t c) {
    // Capped at 1 in case a stored channel exceeds its alpha.
    return std::min<Float>(1, static_cast<Float>(c & 0xff) / 255 / a);
  };
  return RGBA{unpremultiply(argb >> 16), unpremultiply(argb >> 8), unpremultiply(argb), a};
}

// At scale 2 the point (1.5, 0.25) reads pixel (3, 0).
RGBA Canvas::colorAt(Point point) const {
  // Written as negated comparisons so that NaN is turned away too.
  if (!(point.x >= 0) || !(point.y >= 0)) return RGBA{};
  const Float x = std::floor(point.x * scale_), y = std::floor(point.y * scale_);
  // Compared while still floating point, because casting a value too large for 32 bits is
  // undefined.
  if (x >= pixelWidth() || y >= pixelHeight()) return RGBA{};
  return pixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}

// The pointer belongs to the surface and must not be used after the canvas is gone. Rows are
// rowBytes() apart, which may be more than four times the width.
const std::uint8_t* Canvas::pixelRows() const {
  cairo_surface_flush(surface_->surface);
  return cairo_image_surface_get_data(surface_->surface);
}

std::size_t Canvas::rowBytes() const {
  return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_->surface));
}

// Cairo delivers the PNG in pieces, which the callback appends in turn. A failure part way leaves
// an empty vector, not a truncated file.
std::vector<std::uint8_t> Canvas::pngData() const {
  std::vector<std::uint8_t> bytes;
  const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface_->surface, append, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

bool Canvas::writePNG(const std::filesystem::path& path) const {
  const cairo_status_t status = cairo_surface_write_to_png(surface_->surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    systemLog("Canvas: could not write " + path.string() + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

// Does not clear the canvas; the caller does. Alerts are painted in list order, so the last one
// ends up on top, and an alert without a window is skipped.
void paintScreen(Canvas& canvas, Window& window) {
  window.layoutForDrawing();
  canvas.paint(window);
  for (const auto& alert : AlertView::visibleAlertViews()) {
    if (alert->window()) canvas.paint(*alert->window());
  }
}

// Paints this window alone, without alerts, on opaque black. Bounds or a scale that Canvas cannot
// use still produce a file, of one pixel.
bool renderToPNG(Window& window, const std::filesystem::path& path, Float scale, LayerValuesSource source) {
  window.layoutForDrawing();
  Canvas canvas(window.bounds().size, scale);
  canvas.clear(Color::fromRGBA(0, 0, 0, 1));
  canvas.paint(*window.layer(), source);
  return canvas.writePNG(path);
}

}  // namespace platform
