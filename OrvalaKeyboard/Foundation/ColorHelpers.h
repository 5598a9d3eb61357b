#pragma once
// Colours from 24-bit hexadecimal values and from theme text, random debug colours, components.

#include <cstdint>
#include <optional>
#include <string_view>

#include "Platform/ui/drawing/Color.h"

namespace orvala {

using platform::Color;

// Red from bits 16-23, green from bits 8-15, blue from bits 0-7, each divided by 255; higher bits
// are ignored.
Color colorWithHex(std::int64_t hex, platform::Float alpha = 1.0);

// A colour from text such as "#FF8000" or "ff8000:0.5": every "#" removed, white space and line
// breaks trimmed, then a hexadecimal number (an optional "0x" prefix; 0 when there is none) and,
// after a ":", an optional alpha (1.0 when absent or unreadable). No text gives pure green.
Color colorWithHexString(const std::optional<std::string_view>& text);

// A colour of random hue, saturation and brightness of at least one half each, opaque; from the C
// library's pseudo-random generator. For debug colouring.
Color randomColor();

// Red, green, blue and alpha; four times -99 for a colour that has no RGB form.
platform::RGBA RGBAValues(const Color& color);

}  // namespace orvala
