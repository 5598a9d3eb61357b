#pragma once
// The notes app's text field: its whole text wrapped over as many lines as it takes (between
// words; inside a word only when the word is wider than the line, with no hyphen), on a page
// that scrolls within the field's bounds. After every edit of its text or cursor, the keyboard's
// or the app's, and whenever the field is resized, it scrolls just enough that the cursor's line
// is in view, as a phone's text view does; a drag in the field scrolls the page. While it has the
// focus a caret stands at the cursor. Main thread only.

#include <memory>

#include "Platform/ui/controls/TextField.h"
#include "Platform/ui/lists/ScrollView.h"
#include "Platform/ui/text/TextLayout.h"

namespace orvalasim {

class NoteField : public platform::TextField {
 public:
  // Between the field's edges and its text.
  static constexpr platform::Float kTextInset = 6;
  static constexpr platform::Float kCaretWidth = 2;

  NoteField();

  // The page's vertical offset in the field (0: scrolled to the top).
  platform::Float scrollOffset() const { return scroll_->contentOffset().y; }
  // Where the caret stands, in the field's coordinates (it may be out of view after a drag).
  platform::Rect caretFrame() const;
  // The page's height: the text's lines and the insets above and below them.
  platform::Float pageHeight() const { return scroll_->contentSize().height; }
  const std::shared_ptr<platform::ScrollView>& scrollView() const { return scroll_; }

  void layoutSubviews() override;
  void didMoveToSuperview() override;
  // The page draws the text; the field itself draws nothing but its background and border.
  void drawRect(platform::GraphicsContext&, platform::Rect) override {}
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;

 protected:
  void documentDidChange() override;

 private:
  class Page;
  // The text shown (the placeholder in grey while the field is empty and unfocused) and how it
  // is laid out on the page.
  platform::AttributedString shownText() const;
  platform::TextLayoutOptions pageLayout() const;
  // The caret on the page, from the top-left of the text.
  platform::Rect caretInText() const;
  void drawPage(platform::GraphicsContext& context) const;
  void scrollToCursor();
  void attachPage();

  std::shared_ptr<platform::ScrollView> scroll_;
  std::shared_ptr<Page> page_;
  bool followsCursor_ = true;
  platform::Size laidOutSize_;
};

}  // namespace orvalasim
