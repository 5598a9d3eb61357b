#pragma once
// The one engine behind fonts, text measurement and drawn text: Pango on a fontconfig font map
// that holds only the font folder's faces (see Font.h) and the emoji font. Internal to Platform
// and its drawing target (Platform/render), which sets text with the very layout that
// measureText measured. Thread-safe: one lock serialises every use of the engine.

#include <optional>
#include <string>
#include <string_view>

#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/AttributedString.h"
#include "Platform/ui/text/TextLayout.h"

// Cairo's drawing context (cairo_t), declared here so that this header needs no Cairo headers.
struct _cairo;  // NOLINT(bugprone-reserved-identifier)

namespace platform::typesetter {

// The PostScript name of the installed face that `name` names, directly or as a family the
// design names and DejaVu stands in for; nothing when there is none.
std::optional<std::string> installedFaceName(const std::string& name);

// The PostScript name of the system font's face.
const std::string& systemFaceName();

// Ascender to descender plus the line gap of installed face `faceName` at `size` points.
Float lineHeight(const std::string& faceName, Float size);

// The advance width of `text` set on one line in installed face `faceName` at `size` points,
// shaped as drawn text is.
Float widthOfLine(const std::string& faceName, Float size, std::string_view text);

// What measureText answers.
TextLayoutMetrics measure(const AttributedString& text, const TextLayoutOptions& options);

// What caretRect answers.
Rect caretRect(const AttributedString& text, const TextLayoutOptions& options, std::size_t index);

// Draws `text` laid out under `options` exactly as measure lays it out, the top-left of the
// layout at `origin` in the user space of `cairo`.
void draw(_cairo* cairo, const AttributedString& text, Point origin, const TextLayoutOptions& options);

}  // namespace platform::typesetter
