/*
 * Wraps a label in insets and passes text and looks through to it. Changes that can alter the
 * text's size go through `textDidChange`, which asks for a new layout and drops the old intrinsic
 * size. `sizeThatFits` and `layoutSubviews` subtract the same side insets before asking the label,
 * so the measured height matches the one laid out.
 */
#include "Platform/ui/controls/TextView.h"

#include <algorithm>
#include <cmath>

namespace platform {

TextView::TextView() : TextView(Rect()) {}

TextView::TextView(Rect frame) : View(frame), label_(std::make_shared<Label>()) {
  label_->setNumberOfLines(0);
  label_->setLineBreakMode(LineBreakMode::ByWordWrapping);
}

// The superview check makes repeated calls harmless, so setters and layout can both call this.
void TextView::attachLabel() {
  // Added on first use: a view takes subviews once it is shared, which it is not while made.
  if (label_->superview().get() != this) addSubview(label_);
}

void TextView::textDidChange() {
  attachLabel();
  setNeedsLayout();
  invalidateIntrinsicContentSize();
}

void TextView::setText(std::string text) {
  label_->setText(std::move(text));
  textDidChange();
}

void TextView::setAttributedText(AttributedString text) {
  label_->setAttributedText(std::move(text));
  textDidChange();
}

void TextView::setFont(const Font& font) {
  label_->setFont(font);
  textDidChange();
}

void TextView::setTextColor(const Color& color) { label_->setTextColor(color); }

void TextView::setTextAlignment(TextAlignment alignment) { label_->setTextAlignment(alignment); }

void TextView::setTextContainerInset(EdgeInsets inset) {
  inset_ = inset;
  textDidChange();
}

Size TextView::sizeThatFits(Size size) const {
  const bool limited = size.width > 0 && std::isfinite(size.width);
  const Float sides = inset_.left + inset_.right;
  const Float textWidth = limited ? std::max<Float>(0, size.width - sides) : 0;
  // A width of 0 asks the label for its unwrapped size, so a limited width is kept at 1 or more
  // even when the insets use it all up. With the default insets, a width of 100 wraps the text at
  // 90, and text 40 high gives 100 × 56.
  const Size text = label_->sizeThatFits({limited ? std::max<Float>(textWidth, 1) : 0, 0});
  return {limited ? size.width : text.width + sides, text.height + inset_.top + inset_.bottom};
}

void TextView::layoutSubviews() {
  View::layoutSubviews();
  attachLabel();
  const Rect b = bounds();
  const Float width = std::max<Float>(0, b.size.width - inset_.left - inset_.right);
  // With no width left the height is 0; asking the label with 0 would measure the text unwrapped.
  const Float height = width > 0 ? label_->sizeThatFits({width, 0}).height : 0;
  label_->setFrame(Rect(b.origin.x + inset_.left, b.origin.y + inset_.top, width, height));
}

}  // namespace platform
