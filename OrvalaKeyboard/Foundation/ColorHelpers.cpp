#include "OrvalaKeyboard/Foundation/ColorHelpers.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "Platform/foundation/Characters.h"

namespace orvala {
namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Reads a hexadecimal number the way a text scanner does: leading white space skipped, an
// optional "0x" or "0X", then hexadecimal digits; the largest 32-bit value on overflow; 0 when
// there are no digits.
std::uint32_t scanHex(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && i + 2 < s.size() &&
      isHexDigit(s[i + 2])) {
    i += 2;
  }
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < s.size() && isHexDigit(s[i]); ++i) {
    value = value * 16 + static_cast<std::uint64_t>(hexValue(s[i]));
    if (value > 0xFFFFFFFFull) {
      overflow = true;
      value = 0xFFFFFFFFull;
    }
  }
  return overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

// A decimal number after optional white space and sign, or nothing.
std::optional<float> scanFloat(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  if (i < s.size() && s[i] == '+') ++i;
  const std::size_t start = (i < s.size() && s[i] == '-') ? i + 1 : i;
  if (start >= s.size() || !((s[start] >= '0' && s[start] <= '9') || s[start] == '.')) return std::nullopt;
  float value = 0;
  const auto [end, error] = std::from_chars(s.data() + i, s.data() + s.size(), value, std::chars_format::general);
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

Color colorWithHex(std::int64_t hex, platform::Float alpha) {
  return Color::fromRGBA(static_cast<platform::Float>((hex >> 16) & 0xFF) / 255.0,
                         static_cast<platform::Float>((hex >> 8) & 0xFF) / 255.0,
                         static_cast<platform::Float>(hex & 0xFF) / 255.0, alpha);
}

Color colorWithHexString(const std::optional<std::string_view>& text) {
  if (!text) return Color::green();
  std::string withoutHash;
  for (char c : *text) {
    if (c != '#') withoutHash += c;
  }
  const std::string_view trimmed =
      platform::trimmingCharacters(withoutHash, platform::CharacterSet::whitespacesAndNewlines());
  const std::size_t colon = trimmed.find(':');
  const std::uint32_t hex = scanHex(trimmed.substr(0, colon));
  platform::Float alpha = 1.0;
  if (colon != std::string_view::npos) {
    std::string_view second = trimmed.substr(colon + 1);
    second = second.substr(0, second.find(':'));
    if (const auto scanned = scanFloat(second)) alpha = *scanned;
  }
  return colorWithHex(hex, alpha);
}

Color randomColor() {
  const int r1 = std::rand();
  const int r2 = std::rand();
  const int r3 = std::rand();
  const float hue = static_cast<float>(r1 % 256) / 256.0f;
  const float saturation = static_cast<float>(r2 % 128) / 256.0f + 0.5f;
  const float brightness = static_cast<float>(r3 % 128) / 256.0f + 0.5f;
  return Color::fromHSB(hue, saturation, brightness, 1.0);
}

platform::RGBA RGBAValues(const Color& color) {
  platform::RGBA values{-99, -99, -99, -99};
  if (const auto rgba = color.getRGBA()) values = *rgba;
  return values;
}

}  // namespace orvala
