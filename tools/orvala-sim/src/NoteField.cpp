/*
 * Draws a text field's wrapped text and caret on a page inside a scroll view, and keeps the
 * cursor's line in view. One set of layout options serves measuring, drawing and placing the
 * caret, so the three agree on where lines break. An edit or a change of focus marks the page for
 * redrawing, sets a flag and asks for layout. The layout pass then sizes the page, updates the
 * scroll range, and scrolls if the flag is set or the field's size has changed.
 */
#include "tools/orvala-sim/src/NoteField.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/drawing/GraphicsContext.h"

namespace orvalasim {

using platform::Color;
using platform::Float;
using platform::Rect;

namespace {

const Color kPlaceholderColor = Color::fromRGBA(0.7, 0.7, 0.7, 1);
const Color kCaretColor = Color::fromRGBA(0.2, 0.45, 0.95, 1);

}  // namespace

// The scrolled content: the text and the caret, drawn by the field.
class NoteField::Page : public platform::View {
 public:
  explicit Page(const NoteField& field) : field_(field) { setUserInteractionEnabled(false); }
  void drawRect(platform::GraphicsContext& context, Rect) override { field_.drawPage(context); }

 private:
  const NoteField& field_;  // owns the page through its scroll view
};

NoteField::NoteField() : scroll_(std::make_shared<platform::ScrollView>()), page_(std::make_shared<Page>(*this)) {
  scroll_->setClipsToBounds(true);
  scroll_->setAlwaysBounceVertical(true);
  scroll_->setShowsHorizontalScrollIndicator(false);
  setNeedsLayout();
}

void NoteField::attachPage() {
  // Views take subviews once a shared pointer owns them, so not in the constructor.
  if (scroll_->superview().get() == this) return;
  scroll_->addSubview(page_);
  addSubview(scroll_);
}

void NoteField::didMoveToSuperview() {
  TextField::didMoveToSuperview();
  attachPage();
}

platform::AttributedString NoteField::shownText() const {
  platform::AttributedString content;
  if (text().empty() && !isEditing()) {
    content.append(placeholder().value_or(""), {std::nullopt, kPlaceholderColor});
  } else {
    content.append(text());
  }
  return content;
}

platform::TextLayoutOptions NoteField::pageLayout() const {
  platform::TextLayoutOptions options;
  // A field not laid out yet has zero width, which would give 0 - 12 = -12 here, so the width
  // stops at zero.
  options.maxWidth = std::max<Float>(0, bounds().size.width - 2 * kTextInset);
  options.numberOfLines = 0;
  options.lineBreakMode = platform::LineBreakMode::ByWordWrapping;
  options.alignment = textAlignment();
  options.defaultFont = font();
  options.defaultColor = textColor();
  return options;
}

Rect NoteField::caretInText() const {
  // Measured on the typed text rather than on shownText(), so a placeholder has no effect on where
  // the caret goes.
  platform::AttributedString content;
  content.append(text());
  return platform::caretRect(content, pageLayout(), sharedDocument()->textBeforeCursor().size());
}

Rect NoteField::caretFrame() const {
  const Rect caret = caretInText();
  const Rect onPage(caret.origin.x + kTextInset, caret.origin.y + kTextInset, kCaretWidth, caret.size.height);
  // The conversion takes in the scroll offset, so the result moves as the page is dragged.
  return page_->convertRectToView(onPage, this);
}

void NoteField::drawPage(platform::GraphicsContext& context) const {
  const platform::TextLayoutOptions options = pageLayout();
  const platform::AttributedString content = shownText();
  if (!content.empty()) {
    const Float height = platform::measureText(content, options).size.height;
    context.drawText(content, Rect(kTextInset, kTextInset, options.maxWidth, height), options);
  }
  if (!isEditing()) return;
  // The caret, centred on the cursor's position and kept on the page.
  const Rect caret = caretInText();
  // The upper bound is kept at zero or more because std::clamp needs its low bound not to exceed
  // its high one. In a field 100 wide, a caret at text x 0 is drawn at 6 + 0 - 1 = 5, and the
  // furthest right it can go is 98.
  const Float x = std::clamp<Float>(kTextInset + caret.origin.x - kCaretWidth / 2, 0,
                                    std::max<Float>(0, bounds().size.width - kCaretWidth));
  context.setFillColor(kCaretColor);
  context.beginPath();
  context.addRect(Rect(x, kTextInset + caret.origin.y, kCaretWidth, caret.size.height));
  context.fillPath();
}

void NoteField::layoutSubviews() {
  attachPage();
  const Rect b = bounds();
  scroll_->setFrame(Rect(0, 0, b.size.width, b.size.height));
  const platform::TextLayoutOptions options = pageLayout();
  // At least one line, so an empty field's caret is on the page.
  const Float lines = std::max(platform::measureText(shownText(), options).size.height, caretInText().size.height);
  const Float height = std::ceil(lines + 2 * kTextInset);
  page_->setFrame(Rect(0, 0, b.size.width, height));
  scroll_->setContentSize({b.size.width, height});
  // This runs after the content size is set, since scrollToCursor() limits the offset by it. Other
  // layout passes leave the offset alone, so a page the person has dragged stays where it is.
  if (followsCursor_ || b.size != laidOutSize_) scrollToCursor();
  followsCursor_ = false;
  laidOutSize_ = b.size;
}

void NoteField::scrollToCursor() {
  const Rect caret = caretInText();
  const Float shown = bounds().size.height;
  // The cursor's line with the inset around it, or as much of it as the field holds.
  const Float top = caret.minY();
  // The caret is in text coordinates, one inset above its place on the page, hence two insets here
  // and none at the top. With the caret at 100 to 120 in a field 60 high, bottom is 132 and the
  // offset goes from 0 to 72.
  const Float bottom = caret.maxY() + 2 * kTextInset;
  Float offset = scroll_->contentOffset().y;
  if (bottom > offset + shown) offset = bottom - shown;
  // Tested second so that the top wins when the field is too low for both: at a height of 25 the
  // line before gives 107, and this one brings it back to 100.
  if (top < offset) offset = top;
  const Float lowest = std::max<Float>(0, scroll_->contentSize().height - shown);
  scroll_->setContentOffset({0, std::clamp<Float>(offset, 0, lowest)});
}

void NoteField::documentDidChange() {
  TextField::documentDidChange();
  page_->setNeedsDisplay();
  // The scrolling waits for the layout pass, because the page's height for the new text is not
  // known until then.
  followsCursor_ = true;
  setNeedsLayout();
}

bool NoteField::becomeFirstResponder() {
  const bool became = TextField::becomeFirstResponder();
  documentDidChange();  // the caret comes, and the placeholder goes
  return became;
}

bool NoteField::resignFirstResponder() {
  const bool resigned = TextField::resignFirstResponder();
  documentDidChange();
  return resigned;
}

}  // namespace orvalasim
