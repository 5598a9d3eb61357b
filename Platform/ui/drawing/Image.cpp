/*
 * Decodes PNG data into RGBA pixels, finds image files by name in a bundle, and makes tinted
 * copies. A name is turned into candidate files by `named`, each read by `contentsOfFile` and
 * decoded by `fromData`. Limits on file size, chunk length and pixel count are checked before the
 * work they bound, and bad input gives nothing instead of an exception. `fromPixels` skips the
 * decoding but keeps the same pixel limits.
 */
#include "Platform/ui/drawing/Image.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/ui/app/Device.h"

namespace platform {

namespace {

std::uint32_t bigEndian(const std::uint8_t* bytes) {
  // Each byte is widened before shifting, since a high byte of 0x80 or more would not fit a signed
  // int. The bytes 0, 0, 1, 44 give 300.
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// The cap insets a PNG's "capInsets" text chunk gives, in points for an image of `size` points;
// nothing when there is no such chunk or it does not give four numbers that fit the image.
std::optional<EdgeInsets> capInsetsChunk(std::span<const std::uint8_t> bytes, Size size) {
  // The length is given because the keyword ends in a NUL, the separator in a tEXt chunk; without
  // it the view would stop before the NUL.
  static constexpr std::string_view keyword("capInsets\0", 10);
  std::size_t at = 8;  // after the signature
  // A chunk takes 12 bytes besides its data: length, type and checksum of 4 each. This test also
  // keeps the subtraction below from wrapping under zero.
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return std::nullopt;
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    const std::string_view data(reinterpret_cast<const char*>(&bytes[at + 8]), length);
    if (type == "IEND") return std::nullopt;
    if (type == "tEXt" && data.starts_with(keyword)) {
      std::string_view text = data.substr(keyword.size());
      double values[4];
      for (double& value : values) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        // from_chars does not skip leading spaces, hence the loop above. It does accept "inf" and
        // "nan", which the next test refuses.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || !std::isfinite(value) || value < 0) return std::nullopt;
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
      }
      // Nothing may follow the fourth number, not even a space: "4 5 4 5" is taken and "4 5 4 5 "
      // is not.
      if (!text.empty()) return std::nullopt;
      const EdgeInsets insets{values[0], values[1], values[2], values[3]};
      // Opposite insets may meet but not overlap: 10 and 10 fit an image 20 points wide, 10 and 11
      // do not.
      if (insets.left + insets.right > size.width || insets.top + insets.bottom > size.height) return std::nullopt;
      return insets;
    }
    at += 12 + std::size_t{length};
  }
  return std::nullopt;
}

// libpng allocates a chunk's declared length before reading it and inflates compressed text and
// colour profiles without a bound of its own, so a PNG of a hundred bytes can cost it gigabytes.
// Each chunk must fit in the bytes there are, and a compressed ancillary chunk stays small (an
// inflated chunk is at most about a thousand times its size).
bool chunksAreBounded(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t maximumCompressedChunk = 64 * 1024;
  std::size_t at = 8;  // after the signature
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = bigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return false;
    const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    // Bytes after the end chunk are not looked at.
    if (type == "IEND") return true;
    if ((type == "zTXt" || type == "iTXt" || type == "iCCP") && length > maximumCompressedChunk) return false;
    at += 12 + std::size_t{length};
  }
  return true;  // a file cut short: libpng refuses it without a large allocation
}

bool fitsAScreen(std::uint32_t width, std::uint32_t height) {
  // The area is computed in 64 bits, as 65536 × 65536 would wrap to 0 in 32.
  return width > 0 && height > 0 && width <= Image::kMaximumPixelDimension && height <= Image::kMaximumPixelDimension &&
         std::uint64_t{width} * height <= Image::kMaximumPixelCount;
}

}  // namespace

// Accepts a single file name only, so that joining it to a folder cannot lead to another one:
// "a/b" and ".." are refused, "icon.png" passes. A NUL is refused because system calls would end
// the path there.
bool isSafePathComponent(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<Image> Image::fromData(std::span<const std::uint8_t> bytes, Float scale) {
  // The chunk check has to run before libpng sees the bytes. `!(scale > 0)` also refuses NaN,
  // which `scale <= 0` would let through.
  if (bytes.empty() || !(scale > 0) || !chunksAreBounded(bytes)) return std::nullopt;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  // Only the header has been read so far, so an oversized image is refused before its pixel buffer
  // is allocated.
  if (!fitsAScreen(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  // Set before PNG_IMAGE_SIZE, which works out the buffer from the format: 4 bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  auto pixels = std::make_shared<std::vector<std::uint8_t>>(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, as the buffer's size assumes.
  if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Image decoded(image.width, image.height, scale, std::move(pixels));
  if (const auto insets = capInsetsChunk(bytes, decoded.size())) decoded.capInsets_ = *insets;
  return decoded;
}

std::optional<Image> Image::contentsOfFile(const std::filesystem::path& path, Float scale) {
  std::error_code error;
  // The error_code overloads make a missing file or a folder return nothing instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  // Tested before reading, so an oversized file is not loaded into memory.
  if (error || size > kMaximumFileSize) return std::nullopt;
  auto contents = FileManager::defaultManager().readFile(path);
  if (!contents) return std::nullopt;
  const std::string& bytes = contents.value();
  return fromData(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), scale);
}

// Reads 24 bytes and decodes nothing, so it is cheap for listing sizes; the numbers are returned
// just as the header states them.
std::optional<std::pair<std::uint32_t, std::uint32_t>> Image::pixelSizeOfFile(const std::filesystem::path& path) {
  // The signature, then the IHDR chunk, which a PNG holds first: its length, type, width, height.
  std::uint8_t header[24];
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(header, signature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return std::nullopt;
  // After 8 bytes of signature, 4 of length and 4 of type, the width is at 16 and the height at
  // 20.
  return std::pair{bigEndian(header + 16), bigEndian(header + 20)};
}

std::optional<Image> Image::named(const std::string& name, const Bundle* bundle) {
  if (!isSafePathComponent(name)) return std::nullopt;
  // Declared out here so that the main bundle stays alive while the raw `bundle` pointer is used
  // below.
  std::shared_ptr<Bundle> mainBundle;
  if (bundle == nullptr) {
    mainBundle = Bundle::main();
    bundle = mainBundle.get();
  }
  const std::string extension = ".png";
  // A name that is just ".png" would leave an empty stem, so it counts as having no extension.
  const bool hasExtension = name.size() > extension.size() && name.ends_with(extension);
  const std::string stem = hasExtension ? name.substr(0, name.size() - extension.size()) : name;

  std::vector<std::pair<std::string, Float>> candidates;
  if (Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad) candidates.emplace_back(stem + "~ipad" + extension, 1);
  candidates.emplace_back(stem + "@3x" + extension, 3);
  candidates.emplace_back(stem + "@2x" + extension, 2);
  candidates.emplace_back(stem + extension, 1);
  if (!hasExtension) candidates.emplace_back(name, 1);

  for (const auto& [file, scale] : candidates) {
    // A file that exists but cannot be decoded does not end the search; the next candidate is
    // tried.
    if (auto image = contentsOfFile(bundle->resourcePath() / file, scale)) return image;
  }
  return std::nullopt;
}

}  // namespace platform

namespace platform {

std::optional<Image> Image::fromPixels(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba,
                                       Float scale) {
  if (!fitsAScreen(width, height)) return std::nullopt;
  // The buffer must hold exactly 4 bytes a pixel: 24 for an image of 2 × 3.
  if (rgba.size() != std::size_t{width} * height * 4 || !(scale > 0)) return std::nullopt;
  return Image(width, height, scale, std::make_shared<const std::vector<std::uint8_t>>(std::move(rgba)));
}

// Keeps only the image's alpha as a stencil and replaces every pixel's colour. A colour without an
// RGB form counts as transparent black.
Image Image::tinted(const Color& color) const {
  const RGBA c = color.getRGBA().value_or(RGBA{});
  // Clamping first keeps components outside 0...1 from wrapping in the byte; 0.5 rounds to 128.
  auto byte = [](Float v) { return static_cast<std::uint8_t>(std::lround(std::clamp<Float>(v, 0, 1) * 255)); };
  std::vector<std::uint8_t> out(pixels_->size());
  for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
    out[i] = byte(c.red);
    out[i + 1] = byte(c.green);
    out[i + 2] = byte(c.blue);
    // The two alphas multiply: a pixel at 128 under a colour of alpha 0.5 comes out at 64.
    out[i + 3] = byte((*pixels_)[i + 3] / 255.0 * c.alpha);
  }
  Image result(width_, height_, scale_, std::make_shared<const std::vector<std::uint8_t>>(std::move(out)));
  // The constructor is not given the cap insets, so they are carried over here; otherwise a tinted
  // copy would lose them.
  result.capInsets_ = capInsets_;
  return result;
}

}  // namespace platform
