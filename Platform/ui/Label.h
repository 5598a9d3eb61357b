#pragma once
// A label: a view that shows a text (plain, or attributed runs with their own fonts and
// colours) in its bounds, measured and drawn by the text layout (TextLayout.h), so what it
// measures is what it draws.
//
// The text is drawn in `textRectForBounds(bounds, numberOfLines)`, centred vertically in the
// bounds, through `drawTextInRect`; subclasses override the two hooks to inset the text.
// When `adjustsFontSizeToFitWidth` is on and the text on one line is wider than the bounds,
// the font is scaled down until it fits, but not below `minimumScaleFactor` of its size; the
// text is then truncated as `lineBreakMode` says.
//
// Setters of the text, font, colours, alignment, number of lines, line break mode and fitting
// mark the label for display and its superview for layout when the label's natural size may
// change. Main thread only.

#include <optional>
#include <string>

#include "Platform/ui/AttributedString.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/TextLayout.h"
#include "Platform/ui/View.h"

namespace platform {

// Where a scaled-down line sits vertically relative to the full-size line.
enum class BaselineAdjustment { AlignBaselines, AlignCenters, None };

class Label : public View {
 public:
  Label();
  explicit Label(Rect frame);

  // The plain text (the runs' text joined when the text is attributed).
  std::string text() const { return attributedText_.string(); }
  // Replaces any attributed runs by one plain run.
  void setText(std::string text);
  const AttributedString& attributedText() const { return attributedText_; }
  void setAttributedText(AttributedString text);

  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  // Used instead of textColor while highlighted, when set.
  const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> color);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);

  TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(TextAlignment alignment);
  // 0: as many lines as the text needs.
  int numberOfLines() const { return numberOfLines_; }
  void setNumberOfLines(int lines);
  LineBreakMode lineBreakMode() const { return lineBreakMode_; }
  void setLineBreakMode(LineBreakMode mode);
  bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
  void setAdjustsFontSizeToFitWidth(bool adjusts);
  // In 0...1; 0 means the font is never scaled down.
  Float minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(Float factor);
  BaselineAdjustment baselineAdjustment() const { return baselineAdjustment_; }
  void setBaselineAdjustment(BaselineAdjustment adjustment);

  // The text's size under the label's settings within `size` (a zero or infinite side is
  // unlimited), rounded up to whole points.
  Size sizeThatFits(Size size) const override;

  // The rectangle the text is drawn in within `bounds`, showing at most `numberOfLines` lines
  // (0: any): the text's size, placed at the bounds' origin.
  virtual Rect textRectForBounds(Rect bounds, int numberOfLines) const;
  // Draws the text in `rect` (centred vertically when the rect is taller than the text).
  virtual void drawTextInRect(GraphicsContext& context, Rect rect);
  void drawRect(GraphicsContext& context, Rect rect) override;

  // What the drawing uses: the font after fitting to the current bounds' width, and the
  // layout options (font, colour, width limits, lines, break mode) of the text in `rect`.
  Font fittedFont() const;
  TextLayoutOptions layoutOptions(Rect rect) const;

 private:
  void textDidChange();
  void looksDidChange();

  AttributedString attributedText_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::fromRGBA(0, 0, 0, 1);
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  bool enabled_ = true;
  TextAlignment textAlignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::ByTruncatingTail;
  bool adjustsFontSizeToFitWidth_ = false;
  Float minimumScaleFactor_ = 0;
  BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::AlignBaselines;
};

}  // namespace platform
