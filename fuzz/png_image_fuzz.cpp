// Theme packs come from outside: their images are decoded from whatever bytes the files hold.
// Any input must give an image or nothing, within the size limits, never a crash.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Platform/ui/drawing/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = platform::Image::fromData(std::span(data, size));
  if (image) {
    if (image->pixelWidth() > platform::Image::kMaximumPixelDimension ||
        image->pixelHeight() > platform::Image::kMaximumPixelDimension ||
        image->rgbaPixels().size() != std::size_t{image->pixelWidth()} * image->pixelHeight() * 4) {
      __builtin_trap();
    }
  }
  return 0;
}
