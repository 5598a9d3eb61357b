#pragma once
// Text with attributes per run, as labels, buttons and text layers hold it. A plain value; the
// text layout (TextLayout.h) measures it and the drawing sets it, with one engine for both.

#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/text/Font.h"

namespace platform {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How a line that does not fit is broken or cut. The truncating modes end the text with "…"
// where it is cut (at the start, the end or the middle of the last visible line).
enum class LineBreakMode {
  ByWordWrapping,
  ByCharWrapping,
  ByClipping,
  ByTruncatingHead,
  ByTruncatingTail,
  ByTruncatingMiddle,
};

// The attributes of one run. A run without a font or colour takes the layout's defaults.
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  // Points the run's baseline is raised (positive) or lowered.
  Float baselineOffset = 0;
  // Extra space after each character, in points.
  Float kern = 0;
};

struct AttributedRun {
  std::string text;  // UTF-8
  TextAttributes attributes;
};

class AttributedString {
 public:
  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {}) {
    append(std::move(text), std::move(attributes));
  }

  void append(std::string text, TextAttributes attributes = {}) {
    if (!text.empty()) runs_.push_back(AttributedRun{std::move(text), std::move(attributes)});
  }

  const std::vector<AttributedRun>& runs() const { return runs_; }
  // The runs' texts joined.
  std::string string() const {
    std::string all;
    for (const AttributedRun& run : runs_) all += run.text;
    return all;
  }
  bool empty() const { return runs_.empty(); }

 private:
  std::vector<AttributedRun> runs_;
};

}  // namespace platform
