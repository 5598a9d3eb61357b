#pragma once
// Bitmap images decoded from PNG files: 8-bit RGBA pixels (not premultiplied) and the scale that
// maps pixels to points (an "@2x" file has two pixels per point).
//
// Decoding is defensive: bytes that are not a PNG, a damaged PNG, or one larger than any screen
// can show (wider or taller than kMaximumPixelDimension, or more than kMaximumPixelCount pixels)
// give no image, never a crash; files larger than kMaximumFileSize are not read at all. The size
// is read from the header before anything is decoded, and a chunk that claims more bytes than
// the data holds, or a compressed text or colour-profile chunk over 64 KiB, gives no image (libpng
// would allocate or inflate it whole first).
//
// An image can be resizable: drawn into a rectangle of another size it keeps its cap insets (in
// points) at their size and stretches only what lies between them, so a key's rounded ends stay
// round on a wide key. A resource carries its insets in the file, as a PNG text chunk with the
// keyword "capInsets" and the text "top left bottom right" (points, at the file's scale); a chunk
// that does not give four numbers that fit the image is ignored.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/layout/Geometry.h"

namespace platform {

class Bundle;

// How an image is drawn: as its own colours, or as a template, a shape in the tint colour of
// the view that shows it (only its alpha counts).
enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class Image {
 public:
  // The largest screen in pixels: 2208 on the long side of a 5.5-inch phone, 2048 × 1536 on a
  // tablet (Screen.h).
  static constexpr std::uint32_t kMaximumPixelDimension = 2208;
  static constexpr std::uint64_t kMaximumPixelCount = 2048 * 1536;
  static constexpr std::uintmax_t kMaximumFileSize = 32 * 1024 * 1024;

  // The image decoded from `bytes` at `scale`.
  static std::optional<Image> fromData(std::span<const std::uint8_t> bytes, Float scale = 1);
  // The image in the file at `path` at `scale`; nothing when it cannot be read or decoded.
  static std::optional<Image> contentsOfFile(const std::filesystem::path& path, Float scale = 1);

  // The width and height in pixels a PNG file's header (its IHDR chunk) gives, read without
  // libpng and without decoding anything; nothing when the file is no PNG or cannot be read.
  static std::optional<std::pair<std::uint32_t, std::uint32_t>> pixelSizeOfFile(const std::filesystem::path& path);

  // The bundle's image of that name (the main bundle's when none is given), from the files of
  // its resource folder: on a tablet "<name>~ipad.png" first, then "<name>@3x.png",
  // "<name>@2x.png", "<name>.png" and the name itself, each at the scale its suffix says (a name
  // that ends in ".png" has the suffixes put before the extension). A name that is empty, holds a
  // "/" or a NUL, or is "." or ".." is not a file name and gives nothing.
  static std::optional<Image> named(const std::string& name, const Bundle* bundle = nullptr);

  // An image of `width` × `height` pixels from rows of RGBA bytes; nothing when the sizes do not
  // match or are zero or too large.
  static std::optional<Image> fromPixels(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba,
                                         Float scale = 1);

  // The same pixels drawn in `mode`.
  Image withRenderingMode(ImageRenderingMode mode) const {
    Image copy = *this;
    copy.renderingMode_ = mode;
    return copy;
  }
  ImageRenderingMode renderingMode() const { return renderingMode_; }
  // The image as a template in `color`: every pixel takes the colour, with its alpha multiplied
  // by the colour's. The result draws as its own colours (and keeps the cap insets).
  Image tinted(const Color& color) const;

  // The same pixels with these cap insets (points); all zero stretches the whole image.
  Image resizableImageWithCapInsets(EdgeInsets insets) const {
    Image copy = *this;
    copy.capInsets_ = insets;
    return copy;
  }
  EdgeInsets capInsets() const { return capInsets_; }

  std::uint32_t pixelWidth() const { return width_; }
  std::uint32_t pixelHeight() const { return height_; }
  Float scale() const { return scale_; }
  // The size in points: pixels divided by the scale.
  Size size() const { return Size{width_ / scale_, height_ / scale_}; }
  // Rows top to bottom, four bytes per pixel (red, green, blue, alpha).
  const std::vector<std::uint8_t>& rgbaPixels() const { return *pixels_; }

 private:
  Image(std::uint32_t width, std::uint32_t height, Float scale, std::shared_ptr<const std::vector<std::uint8_t>> pixels)
      : width_(width), height_(height), scale_(scale), pixels_(std::move(pixels)) {}

  std::uint32_t width_;
  std::uint32_t height_;
  Float scale_;
  std::shared_ptr<const std::vector<std::uint8_t>> pixels_;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
  EdgeInsets capInsets_;
};

// True when `name` can be used as one component of a path: not empty, no "/" and no NUL, and
// not "." or "..".
bool isSafePathComponent(const std::string& name);

}  // namespace platform
