/*
 * Builds PNG files in memory to check which ones decode, and how cap insets are read from a text
 * chunk and carried along to derived images. The helpers write chunks as length, type, data and
 * checksum, so a test can vary one property while the rest of the file stays well formed. The last
 * test covers the check on names used as path components.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/ui/drawing/Image.h"

namespace platform {
namespace {

// Bitwise form of the checksum PNG chunks carry, computed over the chunk's type and data but not
// its length.
std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Reading the bytes as unsigned keeps values from 0x80 up from being sign-extended into the
  // upper bits of the checksum.
  for (unsigned char c : bytes) {
    crc ^= c;
    // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the polynomial
    // is applied just when the bit shifted out is 1.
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
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  body += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  // The length counts the data without the type: 4 + 4 + 5 = 13 bytes.
  appendBigEndian(png, 13);
  png += body;
  appendBigEndian(png, crc32(body));
  return {png.begin(), png.end()};
}

TEST(Image, OversizedOrTruncatedPNGsGiveNothing) {
  EXPECT_EQ(Image::fromData(headerOnlyPNG(Image::kMaximumPixelDimension + 1, 1)), std::nullopt);
  EXPECT_EQ(Image::fromData(headerOnlyPNG(1, Image::kMaximumPixelDimension + 1)), std::nullopt);
  // These dimensions are within the limit, so here it is the missing data that makes decoding
  // fail.
  EXPECT_EQ(Image::fromData(headerOnlyPNG(4, 4)), std::nullopt);  // no pixel data
  EXPECT_EQ(Image::fromData({}), std::nullopt);
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(Image::fromData(text), std::nullopt);
}

// A key image of the resources (20 × 22 points at 2x) with its own text chunks replaced by one
// "capInsets" chunk holding `text` (none when absent), put right after the header.
std::vector<std::uint8_t> keyImageWithCapInsets(const std::optional<std::string>& text) {
  std::ifstream file(std::string(ORVALA_RESOURCES_DIR) + "/KeyButton@2x.png", std::ios::binary);
  const std::string original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The header chunk takes 4 length, 4 type, 13 data and 4 checksum bytes, 25 in all, after the 8
  // of the signature.
  std::string png = original.substr(0, 8 + 25);  // the signature and the header chunk
  if (text) {
    // The count of 10 includes the zero byte that separates keyword from text. For "6 6 7 6" the
    // length written next is 10 + 7 = 17.
    const std::string body = "tEXt" + std::string("capInsets\0", 10) + *text;
    appendBigEndian(png, static_cast<std::uint32_t>(body.size() - 4));
    png += body;
    appendBigEndian(png, crc32(body));
  }
  // A chunk without data is exactly 12 bytes, so the comparison must allow equality or an empty
  // closing chunk would be dropped.
  for (std::size_t at = 8 + 25; at + 12 <= original.size();) {
    const auto byte = [&](std::size_t i) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(original[i]));
    };
    const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    // Other chunks are copied whole with their checksums, which stay valid because nothing in them
    // changes.
    if (original.compare(at + 4, 4, "tEXt") != 0) png += original.substr(at, 12 + length);
    at += 12 + length;
  }
  return {png.begin(), png.end()};
}

TEST(Image, CapInsetsComeFromTheFilesTextChunkWhenTheyFitTheImage) {
  const EdgeInsets none;
  struct Case {
    std::optional<std::string> text;
    EdgeInsets expected;
  };
  // The order is top, left, bottom, right. Opposite insets may add up to the full size but not
  // exceed it: 11 + 11 = 22 passes, 12 + 11 = 23 does not. One bad value discards all four.
  const std::vector<Case> cases = {
      {"6 6 7 6", {6, 6, 7, 6}},
      {"1.5 0 0.25 19", {1.5, 0, 0.25, 19}},
      {"11 10 11 10", {11, 10, 11, 10}},  // exactly the image's 20 × 22 points
      {std::nullopt, none},
      {"", none},
      {"6 6 7", none},
      {"6 6 7 6 1", none},
      {"6 6 7 6x", none},
      {"-1 6 7 6", none},
      {"nan 6 7 6", none},
      {"inf 6 7 6", none},
      {"12 0 11 0", none},    // taller than the image
      {"0 10 0 10.5", none},  // wider than the image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("no chunk"));
    const auto image = Image::fromData(keyImageWithCapInsets(c.text), 2);
    // Bad insets must not cost the image; the assertion stops the test before an empty optional is
    // dereferenced.
    ASSERT_TRUE(image) << "the image itself always decodes";
    EXPECT_EQ(image->size(), (Size{20, 22}));
    EXPECT_EQ(image->capInsets(), c.expected);
  }
}

TEST(Image, CapInsetsGoWithTheImagesCopiesTintsAndRenderingModes) {
  const auto image = Image::fromData(keyImageWithCapInsets("6 6 7 6"), 2);
  ASSERT_TRUE(image);
  const EdgeInsets caps{6, 6, 7, 6};
  EXPECT_EQ(image->tinted(Color::fromRGBA(1, 0, 0)).capInsets(), caps);
  EXPECT_EQ(image->withRenderingMode(ImageRenderingMode::AlwaysTemplate).capInsets(), caps);
  // Empty insets replace the ones read from the file, and the pixels stay the same.
  const Image plain = image->resizableImageWithCapInsets({});
  EXPECT_EQ(plain.capInsets(), EdgeInsets{});
  EXPECT_EQ(plain.rgbaPixels(), image->rgbaPixels());
}

TEST(Image, SafePathComponents) {
  for (const char* name : {"key", "key@3x", "a.b", "..."}) EXPECT_TRUE(isSafePathComponent(name)) << name;
  // The names are strings with a length, not C strings, so the one with an embedded zero byte is
  // tested whole instead of as "a".
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "a/b", "/", "../x", std::string("a\0b", 3)}) {
    EXPECT_FALSE(isSafePathComponent(name)) << name;
  }
}

}  // namespace
}  // namespace platform
