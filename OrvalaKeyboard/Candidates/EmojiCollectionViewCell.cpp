#include "OrvalaKeyboard/Candidates/EmojiCollectionViewCell.h"

#include "OrvalaKeyboard/Foundation/EmojiTables.h"
#include "Platform/foundation/Characters.h"

namespace orvala {

namespace {

// A lone code point is shown with U+FE0F, so that symbols which also have a text form (☺, ❤,
// ☀) are drawn as emoji, in colour, like the rest of the grid.
std::string emojiPresentation(const std::string& text) {
  return platform::codePoints(text).size() == 1 ? add_emoji_variation_selector(text) : text;
}

}  // namespace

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
  text_ = std::move(text);
  _label->setText(text_ ? emojiPresentation(*text_) : "");
}

void EmojiCollectionViewCell::setFontSize(std::optional<platform::Float> size) {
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
