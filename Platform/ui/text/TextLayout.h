#pragma once
// Laying out text: the one engine that both measures text (labels' sizeThatFits, font fitting)
// and sets it when a view is drawn, so a label measures exactly what it draws. Thread-safe.

#include <cstddef>
#include <limits>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/AttributedString.h"

namespace platform {

struct TextLayoutOptions {
  // The width lines may take; infinity lays each paragraph out on one line.
  Float maxWidth = std::numeric_limits<Float>::infinity();
  // The height the lines may take; lines below it are not laid out (the last one shown is
  // truncated as lineBreakMode says).
  Float maxHeight = std::numeric_limits<Float>::infinity();
  // The most lines shown; 0 means no limit.
  int numberOfLines = 1;
  LineBreakMode lineBreakMode = LineBreakMode::ByTruncatingTail;
  TextAlignment alignment = TextAlignment::Natural;
  // The font and colour of runs that name none.
  Font defaultFont = Font::systemFontOfSize(17);
  Color defaultColor = Color::fromRGBA(0, 0, 0, 1);
};

struct TextLayoutMetrics {
  // The laid-out text's size: the widest line's width and the lines' total height, in points.
  Size size;
  int lineCount = 0;
  // True when text was cut off (by truncation, clipping, the line limit or maxHeight).
  bool truncated = false;
  // Distance from the top of the text to the first line's baseline.
  Float firstBaseline = 0;
};

// The size `text` takes when laid out under `options`.
TextLayoutMetrics measureText(const AttributedString& text, const TextLayoutOptions& options);

// Where a caret before byte `index` of the text (its runs' UTF-8 one after another; a character
// boundary, clamped to the end) stands when laid out under `options`: a rect of no width, as
// tall as its line, from the top-left of the layout. An empty text has its caret on the first
// line; after a final line break the caret is on the empty line below.
Rect caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t index);

}  // namespace platform
