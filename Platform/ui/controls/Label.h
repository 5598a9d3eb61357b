#pragma once
// A label: a view that shows a text (plain, or attributed runs with their own fonts and
// colours) in its bounds, measured and drawn by the text layout (TextLayout.h), so what it
// measures is what it draws.
//
// Two hooks let subclasses inset the text: the natural size (sizeThatFits) is the size of
// `textRectForBounds(bounds, numberOfLines)`, and drawing calls `drawTextInRect` with the
// bounds, which sets the text centred vertically in the rectangle it is given.
// When `adjustsFontSizeToFitWidth` is on, a one-line label whose text is wider than its bounds
// draws with every font scaled down until the text fits, but not below `minimumScaleFactor`
// (0: never scaled); what still does not fit is cut as `lineBreakMode` says.
//
// Every setter of the text and its look marks the label for display. Main thread only.

#include <optional>
#include <string>

#include "Platform/ui/text/AttributedString.h"
#include "Platform/ui/text/Font.h"
#include "Platform/ui/text/TextLayout.h"
#include "Platform/ui/views/View.h"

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
  virtual void setText(std::string text);
  const AttributedString& attributedText() const { return attributedText_; }
  virtual void setAttributedText(AttributedString text);

  const Font& font() const { return font_; }
  virtual void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  virtual void setTextColor(const Color& color);
  // Used instead of textColor while highlighted, when set.
  const std::optional<Color>& highlightedTextColor() const { return highlightedTextColor_; }
  void setHighlightedTextColor(std::optional<Color> color);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted);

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

  // The text's size under the label's settings, rounded up to whole points: a one-line label's
  // whole line, else the text wrapped within `size.width` (zero or infinity: unlimited).
  Size sizeThatFits(Size size) const override;
  // sizeThatFits for the current width (wrapped text wraps within it).
  Size intrinsicContentSize() const override;

  // The rectangle the text is drawn in within `bounds`, showing at most `numberOfLines` lines
  // (0: any): the text's size, placed at the bounds' origin.
  virtual Rect textRectForBounds(Rect bounds, int numberOfLines) const;
  // Draws the text in `rect` (centred vertically when the rect is taller than the text).
  virtual void drawTextInRect(GraphicsContext& context, Rect rect);
  void drawRect(GraphicsContext& context, Rect rect) override;

  // What the drawing uses for a text set in `width`: the factor every font is scaled by (1
  // unless fitting shrinks the text), the text with its fonts scaled, and the layout options
  // (font, colour, limits, lines, break mode) for a rectangle.
  Float fittingScale(Float width) const;
  AttributedString displayedText(Float scale) const;
  TextLayoutOptions layoutOptions(Rect rect, Float scale) const;

 private:
  void contentDidChange();

  AttributedString attributedText_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::fromRGBA(0, 0, 0, 1);
  std::optional<Color> highlightedTextColor_;
  bool highlighted_ = false;
  TextAlignment textAlignment_ = TextAlignment::Natural;
  int numberOfLines_ = 1;
  LineBreakMode lineBreakMode_ = LineBreakMode::ByTruncatingTail;
  bool adjustsFontSizeToFitWidth_ = false;
  Float minimumScaleFactor_ = 0;
  BaselineAdjustment baselineAdjustment_ = BaselineAdjustment::AlignBaselines;
};

}  // namespace platform
