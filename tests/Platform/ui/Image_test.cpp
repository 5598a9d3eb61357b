#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/ui/Image.h"

namespace platform {
namespace {

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void appendBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The signature and a valid header chunk for an 8-bit RGBA image, and nothing after it.
std::vector<std::uint8_t> headerOnlyPNG(std::uint32_t width, std::uint32_t height) {
  std::string body = "IHDR";
  appendBigEndian(body, width);
  appendBigEndian(body, height);
  body += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  appendBigEndian(png, 13);
  png += body;
  appendBigEndian(png, crc32(body));
  return {png.begin(), png.end()};
}

TEST(Image, OversizedOrTruncatedPNGsGiveNothing) {
  EXPECT_EQ(Image::fromData(headerOnlyPNG(Image::maximumPixelDimension + 1, 1)), std::nullopt);
  EXPECT_EQ(Image::fromData(headerOnlyPNG(1, Image::maximumPixelDimension + 1)), std::nullopt);
  EXPECT_EQ(Image::fromData(headerOnlyPNG(4, 4)), std::nullopt);  // no pixel data
  EXPECT_EQ(Image::fromData({}), std::nullopt);
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(Image::fromData(text), std::nullopt);
}

TEST(Image, SafePathComponents) {
  for (const char* name : {"key", "key@3x", "a.b", "..."}) EXPECT_TRUE(isSafePathComponent(name)) << name;
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", "/", "../x", std::string("a\0b", 3)}) {
    EXPECT_FALSE(isSafePathComponent(name)) << name;
  }
}

}  // namespace
}  // namespace platform
