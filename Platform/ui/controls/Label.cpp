/*
 * Measures and draws a text held as attributed runs, with the label's font and colour as defaults
 * for the layout. Setters store a value and go through contentDidChange, which asks for both a
 * redraw and a new intrinsic size. Drawing first picks a scale, then builds the text and the
 * options with that same scale, measures them and places the result vertically. Sizing goes
 * through textRectForBounds at full scale, so shrinking to fit never makes the label ask for less
 * room.
 */
#include "Platform/ui/controls/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/views/ValueChecks.h"

namespace platform {

namespace {

Font scaledFont(const Font& font, Float scale) {
  if (scale == 1) return font;
  const Float size = font.pointSize() * scale;
  // If no font is found under that name, the system font at the scaled size stands in.
  return Font::withName(font.fontName(), size).value_or(Font::systemFontOfSize(size));
}

// A limit of zero or infinity means none.
Float limitOrInfinity(Float value) {
  // Negative values and NaN fail the first test and so also count as no limit.
  return value > 0 && std::isfinite(value) ? value : std::numeric_limits<Float>::infinity();
}

}  // namespace

Label::Label() { setUserInteractionEnabled(false); }

Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::contentDidChange() {
  setNeedsDisplay();
  invalidateIntrinsicContentSize();
}

void Label::setText(std::string text) {
  // Setting an equal string again returns without a redraw, unless there are several runs or the
  // first has its own font. The empty test must precede the access to the first run.
  if (attributedText_.runs().size() <= 1 && attributedText_.string() == text &&
      (attributedText_.empty() || !attributedText_.runs()[0].attributes.font)) {
    return;
  }
  attributedText_ = AttributedString(std::move(text));
  contentDidChange();
}

void Label::setAttributedText(AttributedString text) {
  attributedText_ = std::move(text);
  contentDidChange();
}

void Label::setFont(const Font& font) {
  notePropertySet("font");
  font_ = font;
  contentDidChange();
}

void Label::setTextColor(const Color& color) {
  notePropertySet("textColor");
  textColor_ = color;
  contentDidChange();
}

void Label::setHighlightedTextColor(std::optional<Color> color) {
  highlightedTextColor_ = color;
  contentDidChange();
}

void Label::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  contentDidChange();
}

void Label::setTextAlignment(TextAlignment alignment) {
  textAlignment_ = alignment;
  contentDidChange();
}

void Label::setNumberOfLines(int lines) {
  if (lines < 0) lines = 0;
  numberOfLines_ = lines;
  contentDidChange();
}

void Label::setLineBreakMode(LineBreakMode mode) {
  lineBreakMode_ = mode;
  contentDidChange();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
  adjustsFontSizeToFitWidth_ = adjusts;
  contentDidChange();
}

void Label::setMinimumScaleFactor(Float factor) {
  minimumScaleFactor_ = checkedInRange(factor, 0, 1, "Label.minimumScaleFactor");
  contentDidChange();
}

void Label::setBaselineAdjustment(BaselineAdjustment adjustment) {
  baselineAdjustment_ = adjustment;
  contentDidChange();
}

AttributedString Label::displayedText(Float scale) const {
  if (scale == 1) return attributedText_;
  AttributedString scaled;
  for (const AttributedRun& run : attributedText_.runs()) {
    TextAttributes attributes = run.attributes;
    // A run without its own font stays that way and takes the default font, which layoutOptions
    // scales. Both methods must therefore be given the same scale.
    if (attributes.font) attributes.font = scaledFont(*attributes.font, scale);
    // Offset and kerning shrink with the glyphs to keep the proportions: a kern of 2 at scale 0.5
    // becomes 1.
    attributes.baselineOffset *= scale;
    attributes.kern *= scale;
    scaled.append(run.text, attributes);
  }
  return scaled;
}

TextLayoutOptions Label::layoutOptions(Rect rect, Float scale) const {
  TextLayoutOptions options;
  options.maxWidth = limitOrInfinity(rect.size.width);
  options.maxHeight = limitOrInfinity(rect.size.height);
  options.numberOfLines = numberOfLines_;
  options.lineBreakMode = lineBreakMode_;
  options.alignment = textAlignment_;
  options.defaultFont = scaledFont(font_, scale);
  options.defaultColor = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
  return options;
}

Float Label::fittingScale(Float width) const {
  if (!adjustsFontSizeToFitWidth_ || numberOfLines_ != 1 || minimumScaleFactor_ <= 0 || attributedText_.empty()) {
    return 1;
  }
  // Written as a negation so that NaN is rejected along with zero and negative widths.
  if (!(width > 0) || !std::isfinite(width)) return 1;
  auto widthAt = [&](Float scale) {
    // The zero sides become infinite in layoutOptions, so the line is measured whole and not cut
    // to a limit.
    TextLayoutOptions options = layoutOptions(Rect(0, 0, 0, 0), scale);  // one unbounded line
    return measureText(displayedText(scale), options).size.width;
  };
  const Float natural = widthAt(1);
  if (natural <= width) return 1;
  // Widths grow about linearly with the size: start there, then step down until it fits.
  Float scale = std::max(minimumScaleFactor_, width / natural);
  // For width 100, natural width 160 and minimum 0.5, the start is 0.625, then 0.6125, then
  // 0.60025 while still too wide. The loop stops at the minimum even if the text does not fit
  // there, leaving the rest to the line break mode.
  while (scale > minimumScaleFactor_ && widthAt(scale) > width) {
    scale = std::max(minimumScaleFactor_, scale * 0.98);
  }
  return scale;
}

Rect Label::textRectForBounds(Rect bounds, int numberOfLines) const {
  TextLayoutOptions options = layoutOptions(bounds, 1);
  options.numberOfLines = numberOfLines;
  const Size measured = measureText(attributedText_, options).size;
  Size size = measured;
  // A zero or infinite side sets no limit, so the measured size stands. Otherwise the result is
  // kept within the bounds.
  if (bounds.size.width > 0 && std::isfinite(bounds.size.width)) size.width = std::min(size.width, bounds.size.width);
  if (bounds.size.height > 0 && std::isfinite(bounds.size.height)) {
    size.height = std::min(size.height, bounds.size.height);
  }
  return Rect(bounds.origin, size);
}

Size Label::sizeThatFits(Size size) const {
  // One line takes the width it needs; only wrapped text is held to the width. The height is
  // never a limit: the answer is the size the text wants.
  const Float infinity = std::numeric_limits<Float>::infinity();
  const Size limit{numberOfLines_ == 1 ? infinity : limitOrInfinity(size.width), infinity};
  const Rect rect = textRectForBounds(Rect(Point{}, limit), numberOfLines_);
  // Rounding up keeps a fractional width from being cut short: 52.3 by 20.1 becomes 53 by 21.
  return Size{std::ceil(rect.size.width), std::ceil(rect.size.height)};
}

Size Label::intrinsicContentSize() const {
  if (attributedText_.empty()) return Size{};
  return sizeThatFits(Size{bounds().size.width, 0});
}

void Label::drawRect(GraphicsContext& context, Rect) { drawTextInRect(context, bounds()); }

void Label::drawTextInRect(GraphicsContext& context, Rect rect) {
  if (attributedText_.empty()) return;
  const Float scale = fittingScale(rect.size.width);
  const AttributedString text = displayedText(scale);
  const TextLayoutOptions options = layoutOptions(rect, scale);
  const TextLayoutMetrics metrics = measureText(text, options);
  // Text taller than the rectangle starts at its top: a height of 30 in 20 gives an offset of 0,
  // not -5.
  Float top = rect.origin.y + std::max<Float>(0, (rect.size.height - metrics.size.height) / 2);
  if (scale != 1 && baselineAdjustment_ != BaselineAdjustment::AlignCenters) {
    // Place the shrunk line against where the full-size line would sit.
    const TextLayoutMetrics full = measureText(attributedText_, layoutOptions(rect, 1));
    const Float fullTop = rect.origin.y + std::max<Float>(0, (rect.size.height - full.size.height) / 2);
    // With AlignBaselines, a full line with top 10 and baseline 16 has its baseline at 26. A
    // shrunk line with baseline 8 then gets top 18 and lands on 26 too. None keeps the full line's
    // top, and AlignCenters keeps the centring computed above.
    top = baselineAdjustment_ == BaselineAdjustment::AlignBaselines
              ? fullTop + full.firstBaseline - metrics.firstBaseline
              : fullTop;
  }
  context.drawText(text, Rect(rect.origin.x, top, rect.size.width, metrics.size.height), options);
}

}  // namespace platform
