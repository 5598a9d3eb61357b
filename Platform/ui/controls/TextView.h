#pragma once
// A text view: several lines of text (plain, or attributed runs) wrapped to the view's width
// inside its text container inset, for reading: it does not edit and does not scroll. Sized to
// fit a width, it is as tall as its text with the insets. The text is set by a label inside it
// (Label.h), so it measures what it draws.
//
// Every setter of the text and its look lays the text out again. Main thread only.

#include <memory>
#include <string>

#include "Platform/ui/controls/Label.h"

namespace platform {

class TextView : public View {
 public:
  // The default inset: 8 points above and below the text, 5 at its sides.
  static constexpr EdgeInsets kDefaultTextContainerInset{8, 5, 8, 5};

  TextView();
  explicit TextView(Rect frame);

  // Made with std::make_shared, as every view that holds others.
  std::string text() const { return label_->text(); }
  void setText(std::string text);
  const AttributedString& attributedText() const { return label_->attributedText(); }
  void setAttributedText(AttributedString text);
  const Font& font() const { return label_->font(); }
  void setFont(const Font& font);
  const Color& textColor() const { return label_->textColor(); }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return label_->textAlignment(); }
  void setTextAlignment(TextAlignment alignment);
  const EdgeInsets& textContainerInset() const { return inset_; }
  void setTextContainerInset(EdgeInsets inset);

  // `size.width` kept (zero or infinity: the text's own width), the height that the text
  // wrapped within the width less the side insets takes, with the top and bottom insets.
  Size sizeThatFits(Size size) const override;
  void layoutSubviews() override;

 private:
  void textDidChange();
  void attachLabel();

  std::shared_ptr<Label> label_;
  EdgeInsets inset_ = kDefaultTextContainerInset;
};

}  // namespace platform
