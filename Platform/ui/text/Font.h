#pragma once
// Fonts by name and the measurement of one line of text, through the text engine that also
// lays out and draws text (Pango; see TextLayout.h).
//
// The installed fonts are the font files of the font folder (the environment variable
// ORVALA_FONT_DIR, else Debian's DejaVu folder), each known by its PostScript name
// ("DejaVuSans", "DejaVuSans-Bold"). The families the keyboard's design names are not on this
// system; DejaVu stands in for them (see Font.cpp), and the system font is DejaVu Sans.
//
// Widths are typographic: the unhinted advances of the shaped glyphs (kerning included), the
// same at every scale, and the same as the drawn text takes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ui/layout/Geometry.h"

namespace platform {

struct FontFace;

class Font {
 public:
  // The font of that name at `size` points, or nothing when no such font is installed.
  static std::optional<Font> withName(const std::string& name, Float size);
  // The system font at `size` points.
  static Font systemFontOfSize(Float size);

  const std::string& fontName() const { return name_; }
  Float pointSize() const { return size_; }
  // Ascender to descender plus the font's line gap (its leading).
  Float lineHeight() const;
  // The advance width of `text` set on one line.
  Float widthOfText(std::string_view text) const;

  // The bounding rectangle of `text` on a single line within `size`, using the font's leading:
  // origin (0, 0), the line's width (not clamped to `size`) and its line height.
  Rect boundingRectWithSize(std::string_view text, Size size) const;

 private:
  Font(std::string name, Float size, std::shared_ptr<FontFace> face)
      : name_(std::move(name)), size_(size), face_(std::move(face)) {}
  std::string name_;
  Float size_;
  std::shared_ptr<FontFace> face_;
};

}  // namespace platform
