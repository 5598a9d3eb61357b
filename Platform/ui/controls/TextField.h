#pragma once
// A text field of the app's screens: one line of editable text, whose text lives in a host
// text document (Platform/keyboardhost/HostTextField.h) that the keyboard edits through its
// text-document proxy while the field is the first responder.
//
// Focus: `becomeFirstResponder` succeeds for an enabled, visible field in a window; the window
// then shows the keyboard for it (Window::isKeyboardShown, its first-responder observer) and the
// field sends editing-did-begin. Resigning sends editing-did-end. Setting the text, font, colour,
// alignment or placeholder marks the field for display, and so does every edit of its document,
// the keyboard's too (documentDidChange). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/ui/controls/Control.h"
#include "Platform/ui/text/Font.h"

namespace platform {

class TextField : public Control {
 public:
  TextField();
  explicit TextField(Rect frame);
  ~TextField() override;

  std::string text() const { return document_->text(); }
  // Replaces the text as the host does (the keyboard's input delegate is told) and puts the
  // cursor at its end.
  void setText(std::string text);
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return textColor_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return textAlignment_; }
  void setTextAlignment(TextAlignment alignment);
  // The traits the keyboard reads (keyboard type, appearance, ...).
  TextInputTraits textInputTraits() const { return document_->textInputTraits(); }
  void setTextInputTraits(TextInputTraits traits) { document_->setTextInputTraits(traits); }

  // The document the keyboard edits while this field is focused.
  HostTextField& document() { return *document_; }
  const std::shared_ptr<HostTextField>& sharedDocument() const { return document_; }

  bool isEditing() const { return isFirstResponder(); }
  bool canBecomeFirstResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool showsKeyboard() const override { return true; }

  // The height of one line of the font plus a margin; the width asked.
  Size sizeThatFits(Size size) const override;
  Size intrinsicContentSize() const override { return Size{ViewNoIntrinsicMetric, sizeThatFits(Size{}).height}; }
  void drawRect(GraphicsContext& context, Rect rect) override;

 protected:
  // Told after every edit of the document's text or cursor, whoever made it; the base marks the
  // field for display.
  virtual void documentDidChange() { setNeedsDisplay(); }

 private:
  void observeDocument();

  std::shared_ptr<HostTextField> document_;
  std::optional<std::string> placeholder_;
  Font font_ = Font::systemFontOfSize(17);
  Color textColor_ = Color::fromRGBA(0, 0, 0, 1);
  TextAlignment textAlignment_ = TextAlignment::Natural;
};

}  // namespace platform
