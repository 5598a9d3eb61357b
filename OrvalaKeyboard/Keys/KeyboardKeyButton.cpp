/*
 * Shows one key's glyph and cross-fades it to another during a pan. A key item sets the frame,
 * text and font size, and the case flag picks which of its two forms is shown. The next glyph is
 * prepared ahead into _nextKeyItemGlyph, by way of two queues or at once, and the transition
 * callbacks do nothing while that holds no value. Beginning fills the back label, updates move
 * both alphas, and completion or cancelling returns to a single visible label.
 */
#include "OrvalaKeyboard/Keys/KeyboardKeyButton.h"

#include <cmath>
#include <utility>

#include "OrvalaKeyboard/Controller/InteractiveTransitionCoordinator.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "Platform/foundation/DispatchQueue.h"

namespace orvala {

using platform::Float;
using platform::Font;
using platform::Label;
using platform::Point;
using platform::Rect;

namespace {

// The font of the same name at `size`; the system font when that name is not installed.
Font fontOfSameName(const Font& font, Float size) {
  return Font::withName(font.fontName(), size).value_or(Font::systemFontOfSize(size));
}

Point centerOf(const Rect& r) { return Point{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }

}  // namespace

std::shared_ptr<KeyboardKeyButton> KeyboardKeyButton::make(Rect frame) {
  auto key = std::make_shared<KeyboardKeyButton>(frame);
  key->addSubview(key->label_);
  key->addSubview(key->labelForAnimatedTransitioning_);
  // Added second, the transition label would lie on top of the current glyph.
  key->bringSubviewToFront(key->label_.get());
  return key;
}

KeyboardKeyButton::KeyboardKeyButton(Rect frame)
    : Control(frame), label_(std::make_shared<Label>()), labelForAnimatedTransitioning_(std::make_shared<Label>()) {
  layer()->setCornerRadius(kCornerRadius);
  setClipsToBounds(true);
  label_->setTextColor(ThemeManager::currentTheme()->colourForKey("keyTextColour"));
  labelForAnimatedTransitioning_->setTextColor(ThemeManager::currentTheme()->colourForKey("keyTextColour"));
  label_->setFont(ThemeManager::currentTheme()->fontForKey("font", PLACEHOLDER_FONT_SIZE));
}

void KeyboardKeyButton::setDisplayAsLowercase(bool lowercase) {
  displayAsLowercase_ = lowercase;
  updateDisplayGlyph();
}

void KeyboardKeyButton::setKeyItem(std::optional<KeyboardKeyItem> item) {
  keyItem_ = std::move(item);
  applyKeyItem();
}

void KeyboardKeyButton::applyKeyItem() {
  if (!keyItem_) {
    label_->setText("");
    labelForAnimatedTransitioning_->setText("");
    return;
  }
  updateDisplayGlyph();
  // Edges move outwards to whole points: x 10.3 with width 31.5 ends at 41.8, so the key gets x 10
  // and width 32.
  setFrame(platform::integralRect(keyItem_->frame));
  // Only the size comes from the item; the name is read back from the label, so a typeface given
  // through setFont survives a change of key.
  label_->setFont(fontOfSameName(label_->font(), keyItem_->fontSize));
  label_->setAlpha(1);
  label_->sizeToFit();
  // _nextKeyItemGlyph is left alone: interactiveTransitionCompleted tests it after the new item
  // has arrived and would otherwise skip turning clipping back on.
  labelForAnimatedTransitioning_->setText("");
  labelForAnimatedTransitioning_->setFont(label_->font());
  labelForAnimatedTransitioning_->setHidden(true);
  labelForAnimatedTransitioning_->setAlpha(0);
  label_->setFrame(platform::integralRect(label_->frame()));
}

void KeyboardKeyButton::updateDisplayGlyph() {
  if (!keyItem_) return;
  label_->setText(displayAsLowercase_ ? keyItem_->lowercase() : keyItem_->uppercase());
  label_->sizeToFit();
}

void KeyboardKeyButton::setNextKeyItem(std::optional<KeyboardKeyItem> item) {
  // Numbered on the caller's thread, so the order of the calls decides which write is latest,
  // whatever order the queued blocks run in. With writes 5 and 6 pending, the result of 5 finds
  // the counter at 6 and is dropped.
  const std::uint64_t generation = ++nextKeyItemWrites_;
  std::weak_ptr<View> weakSelf = weak_from_this();
  platform::DispatchQueue::global().async([weakSelf, item = std::move(item), generation]() mutable {
    platform::DispatchQueue::main().async([weakSelf, item = std::move(item), generation] {
      auto self = weakSelf.lock();
      if (!self) return;
      static_cast<KeyboardKeyButton&>(*self).applyNextKeyItem(item, generation);
    });
  });
}

void KeyboardKeyButton::prepareNextKeyItemNow(const std::optional<KeyboardKeyItem>& item) {
  applyNextKeyItem(item, ++nextKeyItemWrites_);
}

void KeyboardKeyButton::applyNextKeyItem(const std::optional<KeyboardKeyItem>& item, std::uint64_t generation) {
  // A later write is on its way or already applied: this result is stale.
  if (generation != nextKeyItemWrites_.load()) return;
  // The comparison uses the key item held at this moment, and lower-case forms only. On key "a", a
  // next "a" leaves no glyph and so no fade, a next "q" stores both its forms, and no key stores
  // two empty texts, which fades the "a" out to nothing.
  if (!item) {
    _nextKeyItemGlyph = NextGlyph{};
  } else if (keyItem_ && keyItem_->lowercase() == item->lowercase()) {
    _nextKeyItemGlyph.reset();
  } else {
    _nextKeyItemGlyph = NextGlyph{item->lowercase(), item->uppercase()};
  }
}

std::optional<std::string> KeyboardKeyButton::nextKeyItemGlyph() const {
  if (!_nextKeyItemGlyph) return std::nullopt;
  return displayAsLowercase_ ? _nextKeyItemGlyph->lowercase : _nextKeyItemGlyph->uppercase;
}

void KeyboardKeyButton::setKeyColourNormal(std::optional<platform::Color> colour) {
  keyColourNormal_ = colour;
  applyBackground();
}

void KeyboardKeyButton::setKeyColourHighlighted(std::optional<platform::Color> colour) {
  keyColourHighlighted_ = colour;
  applyBackground();
}

void KeyboardKeyButton::setHighlighted(bool highlighted) {
  // The base goes first because applyBackground reads the new flag through isHighlighted().
  Control::setHighlighted(highlighted);
  applyBackground();
}

void KeyboardKeyButton::applyBackground() {
  setBackgroundColor(isHighlighted() ? keyColourHighlighted_ : keyColourNormal_);
}

void KeyboardKeyButton::setFont(std::optional<Font> font) {
  font_ = std::move(font);
  if (!font_) return;
  // A 20-point font given to a key whose label is at 24 points yields that typeface at 24.
  label_->setFont(fontOfSameName(*font_, label_->font().pointSize()));
  labelForAnimatedTransitioning_->setFont(label_->font());
}

void KeyboardKeyButton::layoutSubviews() {
  label_->sizeToFit();
  labelForAnimatedTransitioning_->sizeToFit();
  label_->setCenter(centerOf(bounds()));
  // Copied before the rounding below, so the back label keeps the exact centre. In a key 31 wide,
  // a label 12 wide starts at 9.5 and is widened to span 9 to 22.
  labelForAnimatedTransitioning_->setCenter(label_->center());
  label_->setFrame(platform::integralRect(label_->frame()));
}

void KeyboardKeyButton::interactiveTransitionBegan(InteractiveTransitionCoordinator& /*coordinator*/) {
  const auto glyph = nextKeyItemGlyph();
  if (!glyph) return;
  setClipsToBounds(false);
  labelForAnimatedTransitioning_->setText(*glyph);
  labelForAnimatedTransitioning_->setHidden(false);
  labelForAnimatedTransitioning_->sizeToFit();
  labelForAnimatedTransitioning_->setCenter(label_->center());
  labelForAnimatedTransitioning_->setAlpha(0);
}

void KeyboardKeyButton::interactiveTransitionUpdated(InteractiveTransitionCoordinator& coordinator) {
  if (!_nextKeyItemGlyph) return;
  applyTransitionProgress(coordinator.completionPercentage() / 100);
}

void KeyboardKeyButton::applyTransitionProgress(Float progress) {
  labelForAnimatedTransitioning_->setAlpha(progress);
  // At 25 percent the alphas are 0.25 and 0.5; at 60 percent 1 - 1.2 is negative and fmax holds
  // the current label at 0.
  label_->setAlpha(std::fmax(0.0, 1 - 2 * progress));
}

void KeyboardKeyButton::interactiveTransitionCompleted(InteractiveTransitionCoordinator& /*coordinator*/) {
  if (!_nextKeyItemGlyph) return;
  setClipsToBounds(true);
  labelForAnimatedTransitioning_->setAlpha(0);
  labelForAnimatedTransitioning_->setHidden(true);
  label_->setAlpha(1);
  // The key layout view has made the new layout current before this runs: show the item held
  // now in the case set now, not the glyph prepared earlier (its case may be out of date).
  if (keyItem_) {
    updateDisplayGlyph();
  } else {
    label_->setText("");
  }
  // The new text may have another width, so the label needs centring again.
  setNeedsLayout();
}

// The pan changed only the front label's alpha, not its text, so restoring the alpha brings the
// old glyph back. The prepared glyph stays for another pan.
void KeyboardKeyButton::interactiveTransitionCanceled(InteractiveTransitionCoordinator& /*coordinator*/) {
  if (!_nextKeyItemGlyph) return;
  setClipsToBounds(true);
  labelForAnimatedTransitioning_->setHidden(true);
  labelForAnimatedTransitioning_->setAlpha(0);
  label_->setAlpha(1);
}

}  // namespace orvala
