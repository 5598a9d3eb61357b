/*
 * Shows and focuses a line of text that is kept in a shared document and not in the control. Edits
 * from `setText` or from the keyboard change that document, whose observer leads back to
 * `documentDidChange`; `drawRect` reads the text afresh each time. Focus changes go to the base
 * class first, and an editing event is sent only once that has succeeded.
 */
#include "Platform/ui/controls/TextField.h"

#include <cmath>

#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/text/TextLayout.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

// Space between the bounds' left and right edges and the text.
constexpr Float kHorizontalMargin = 4;

}  // namespace

TextField::TextField() : document_(std::make_shared<HostTextField>()) { observeDocument(); }

TextField::TextField(Rect frame) : Control(frame), document_(std::make_shared<HostTextField>()) { observeDocument(); }

// The keyboard may hold the document after the field is gone.
TextField::~TextField() { document_->setChangeObserver({}); }

void TextField::observeDocument() {
  // The observer holds a bare `this`, so it must not outlive the field; the destructor replaces it
  // with an empty one. The call is virtual, so a subclass's override hears of edits too.
  document_->setChangeObserver([this] { documentDidChange(); });
}

void TextField::setText(std::string text) {
  document_->hostReplaceText(std::move(text));
  setNeedsDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder) {
  placeholder_ = std::move(placeholder);
  setNeedsDisplay();
}

void TextField::setFont(const Font& font) {
  notePropertySet("font");
  font_ = font;
  setNeedsDisplay();
}

void TextField::setTextColor(const Color& color) {
  notePropertySet("textColor");
  textColor_ = color;
  setNeedsDisplay();
}

void TextField::setTextAlignment(TextAlignment alignment) {
  textAlignment_ = alignment;
  setNeedsDisplay();
}

bool TextField::canBecomeFirstResponder() const { return isEnabled() && !isHidden(); }

bool TextField::becomeFirstResponder() {
  // Asking again while focused succeeds without a second editing-did-begin; resigning without
  // focus likewise sends no editing-did-end.
  if (isFirstResponder()) return true;
  if (!Control::becomeFirstResponder()) return false;
  sendActionsForControlEvents(ControlEventEditingDidBegin);
  return true;
}

bool TextField::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!Control::resignFirstResponder()) return false;
  sendActionsForControlEvents(ControlEventEditingDidEnd);
  return true;
}

// The line height is rounded up before 8 points are added: 20.3 gives 29. `intrinsicContentSize`
// passes an empty size and uses only this height.
Size TextField::sizeThatFits(Size size) const { return Size{size.width, std::ceil(font_.lineHeight()) + 8}; }

void TextField::drawRect(GraphicsContext& context, Rect) {
  const std::string shown = text();
  const bool usePlaceholder = shown.empty();
  // An empty document without a placeholder has nothing to draw.
  if (usePlaceholder && !placeholder_) return;
  TextLayoutOptions options;
  const Rect b = bounds();
  options.maxWidth = std::max<Float>(0, b.size.width - 2 * kHorizontalMargin);
  options.numberOfLines = 1;
  // A placeholder too long for the field ends in an ellipsis, while typed text is just cut off at
  // the edge.
  options.lineBreakMode = usePlaceholder ? LineBreakMode::ByTruncatingTail : LineBreakMode::ByClipping;
  options.alignment = textAlignment_;
  options.defaultFont = font_;
  options.defaultColor = usePlaceholder ? Color::fromRGBA(0.7, 0.7, 0.7, 1) : textColor_;
  const AttributedString content(usePlaceholder ? *placeholder_ : shown);
  const TextLayoutMetrics metrics = measureText(content, options);
  // Centres the line vertically: text 21 high in a field of 31 starts 5 points down. Text taller
  // than the field starts at its top edge, not above it.
  const Float top = b.origin.y + std::max<Float>(0, (b.size.height - metrics.size.height) / 2);
  context.drawText(content, Rect(b.origin.x + kHorizontalMargin, top, options.maxWidth, metrics.size.height), options);
}

}  // namespace platform
