/*
 * The label is made in the constructor but joins the cell later, from whichever of
 * didMoveToSuperview and layoutSubviews first finds the cell owned by a shared pointer. After
 * that, attachLabel returns early, so both may call it freely.
 */
#include "OrvalaKeyboard/Candidates/EmojiCollectionViewCell.h"

#include "OrvalaKeyboard/Foundation/EmojiTables.h"

namespace orvala {

EmojiCollectionViewCell::EmojiCollectionViewCell(platform::Rect frame)
    : platform::CollectionViewCell(frame), _label(std::make_shared<platform::Label>()) {
  _label->setFrame(bounds());
  _label->setTextAlignment(platform::TextAlignment::Center);
}

void EmojiCollectionViewCell::attachLabel() {
  // A view takes subviews only once it is owned by a shared pointer.
  if (weak_from_this().expired() || _label->superview().get() == this) return;
  addSubview(_label);
}

void EmojiCollectionViewCell::didMoveToSuperview() {
  platform::CollectionViewCell::didMoveToSuperview();
  attachLabel();
}

void EmojiCollectionViewCell::setText(std::optional<std::string> text) {
  // Keeps the text as given, so text() returns the emoji without the added presentation form that
  // the label alone shows.
  text_ = std::move(text);
  _label->setText(text_ ? emojiPresentationForm(*text_) : "");
}

void EmojiCollectionViewCell::setFontSize(std::optional<platform::Float> size) {
  // With size 30 set twice, the second call finds old equal to size and leaves the font alone.
  const auto old = fontSize_;
  fontSize_ = size;
  if (size && (!old || *old != *size)) _label->setFont(platform::Font::systemFontOfSize(*size));
}

void EmojiCollectionViewCell::layoutSubviews() {
  platform::CollectionViewCell::layoutSubviews();
  attachLabel();
  _label->setFrame(bounds());
}

}  // namespace orvala
