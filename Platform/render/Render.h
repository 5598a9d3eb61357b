#pragma once
// Drawing a view tree to a picture: its layers are painted with Cairo into an image at a scale
// (pixels per point) and saved as PNG, so that a person can look at a screen and a test can read
// its pixels. Text is set by the engine that measures it (TextLayout.h). Main thread only, like
// the tree it draws.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layout/Geometry.h"

namespace platform {

class View;
class Window;

// Which of a layer's values are painted: the model values the setters set, or the values shown
// at the current time (an animation in flight).
enum class LayerValuesSource { Model, Presentation };

// An image of `size` points at `scale` pixels per point, with a layer tree painted into it.
class Canvas {
 public:
  // A transparent image; a size or scale that is not positive and finite gives a 1×1 image,
  // logged.
  Canvas(Size size, Float scale);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Size size() const { return size_; }
  Float scale() const { return scale_; }
  std::uint32_t pixelWidth() const;
  std::uint32_t pixelHeight() const;

  // Fills the whole image with `color`.
  void clear(const Color& color);
  // Paints `layer` and its sublayers, its superlayer's coordinates being the canvas's (points).
  void paint(Layer& layer, LayerValuesSource source = LayerValuesSource::Presentation);
  // Lays out the view's tree (as a window does before a frame) and paints its layer.
  void paint(View& view, LayerValuesSource source = LayerValuesSource::Presentation);

  // The colour of the pixel under `point` (points), not premultiplied; transparent black
  // outside the image.
  RGBA colorAt(Point point) const;
  // The colour of the pixel at column x, row y.
  RGBA pixel(std::uint32_t x, std::uint32_t y) const;

  // The pixels as rows of 32-bit words, premultiplied ARGB in the machine's byte order (Cairo's
  // ARGB32), rowBytes() apart: for handing the whole image to a screen in one copy.
  const std::uint8_t* pixelRows() const;
  std::size_t rowBytes() const;

  // The image as PNG bytes; empty when it cannot be encoded.
  std::vector<std::uint8_t> pngData() const;
  // Writes the PNG file; false (and logged) when it cannot be written.
  bool writePNG(const std::filesystem::path& path) const;

 private:
  struct Surface;
  Size size_;
  Float scale_;
  std::unique_ptr<Surface> surface_;
};

// Paints the screen a person sees: `window` (laid out first), then the windows of the alerts
// that are up (AlertView.h) over it, front last.
void paintScreen(Canvas& canvas, Window& window);

// Draws `window` (laid out first) on an opaque black background at `scale` pixels per point and
// writes it to `path` as PNG. False, logged, when the file cannot be written.
bool renderToPNG(Window& window, const std::filesystem::path& path, Float scale = 2,
                 LayerValuesSource source = LayerValuesSource::Presentation);

}  // namespace platform
