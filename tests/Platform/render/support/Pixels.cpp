/*
 * Reads regions of a painted canvas, given in points, by scaling them to pixels and visiting those
 * one by one. The two counters share countPixels and differ in the test they pass to it, while
 * inkColumns has its own loop and a much fainter idea of ink. Two writers make PNG files: one
 * saves a canvas when an environment variable names a folder, the other builds a small fixture
 * through libpng's simplified interface.
 */
#include "Platform/render/support/Pixels.h"

#include <png.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace platform {

// Each channel, alpha included, must be within the tolerance by itself; differences are not added
// up.
bool closeTo(const RGBA& a, const RGBA& b, double tolerance) {
  return std::fabs(a.red - b.red) <= tolerance && std::fabs(a.green - b.green) <= tolerance &&
         std::fabs(a.blue - b.blue) <= tolerance && std::fabs(a.alpha - b.alpha) <= tolerance;
}

std::string describe(const RGBA& c) {
  std::ostringstream out;
  out << "rgba(" << c.red << ", " << c.green << ", " << c.blue << ", " << c.alpha << ")";
  return out.str();
}

namespace {

template <typename Test>
int countPixels(const Canvas& canvas, Rect rect, Test test) {
  const double s = canvas.scale();
  int count = 0;
  // Both ends are cut down to whole pixels and the far one is left out: x 15 to 115 at scale 2
  // visits columns 30 to 229. The rectangle is not clipped here, so callers keep it on the canvas.
  for (auto y = static_cast<std::uint32_t>(rect.minY() * s); y < static_cast<std::uint32_t>(rect.maxY() * s); ++y) {
    for (auto x = static_cast<std::uint32_t>(rect.minX() * s); x < static_cast<std::uint32_t>(rect.maxX() * s); ++x) {
      if (test(canvas.pixel(x, y))) ++count;
    }
  }
  return count;
}

// Goes by the mean of the channels, so pure red, at a third, is ink too.
bool isInk(const RGBA& p) { return p.alpha > 0.5 && (p.red + p.green + p.blue) / 3 < 0.5; }

}  // namespace

int countInk(const Canvas& canvas, Rect rect) { return countPixels(canvas, rect, isInk); }

int countColourful(const Canvas& canvas, Rect rect) {
  return countPixels(canvas, rect, [](const RGBA& p) {
    // Grey has no spread at all; a tile of 0.2, 0.5, 0.9 has 0.7.
    const double high = std::max({p.red, p.green, p.blue}), low = std::min({p.red, p.green, p.blue});
    return p.alpha > 0.5 && high - low > 0.4;
  });
}

std::pair<double, double> inkColumns(const Canvas& canvas, Rect rect) {
  const double s = canvas.scale();
  double left = -1, right = -1;
  for (auto x = static_cast<std::uint32_t>(rect.minX() * s); x < static_cast<std::uint32_t>(rect.maxX() * s); ++x) {
    for (auto y = static_cast<std::uint32_t>(rect.minY() * s); y < static_cast<std::uint32_t>(rect.maxY() * s); ++y) {
      const RGBA p = canvas.pixel(x, y);
      // Any coverage at all: the faintest antialiased edge is still the glyph's.
      if (p.alpha > 0 && (p.red + p.green + p.blue) / 3 < 0.98) {
        // The first inked column fixes left, and later ones push right to their far edge. Column
        // 10 alone at scale 4 gives 2.5 and 2.75.
        if (left < 0) left = x / s;
        right = (x + 1) / s;
        break;
      }
    }
  }
  return {left, right};
}

void keepForLooking(const Canvas& canvas, const std::string& name) {
  const char* out = std::getenv("ORVALA_RENDER_OUT");
  if (out == nullptr || *out == '\0') return;
  std::filesystem::create_directories(out);
  EXPECT_TRUE(canvas.writePNG(std::filesystem::path(out) / (name + ".png")));
}

void writeQuadrantPNG(const std::filesystem::path& path, int scale) {
  const int side = 2 * scale;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side * side * 4));
  const std::uint8_t quadrants[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 128}};
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Adds 2 for the lower half and 1 for the right one, so the bottom right is 3, the
      // half-transparent black.
      const int q = (y >= scale ? 2 : 0) + (x >= scale ? 1 : 0);
      std::memcpy(&pixels[static_cast<std::size_t>((y * side + x) * 4)], quadrants[q], 4);
    }
  }
  png_image image;
  // libpng wants the structure zeroed and its version set before use.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr);
}

}  // namespace platform
