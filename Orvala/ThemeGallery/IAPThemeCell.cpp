/*
 * Draws a theme tile as a stack of views that are created late and then mostly shown or hidden
 * instead of rebuilt. The setters, layout and placement in a superview all pass through
 * setUpIfNeeded, which runs the virtual setup once. Selection changes only the veil's alpha, while
 * enabling the theme swaps in a fresh indicator view. The buyable tile adds its padlock in setup
 * and raises it again after each selection, because the base class reorders the views beneath it.
 */
#include "Orvala/ThemeGallery/IAPThemeCell.h"

#include "OrvalaKeyboard/Foundation/ColorHelpers.h"
#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"

namespace orvala {

using platform::Float;
using platform::Image;
using platform::ImageView;
using platform::Rect;

namespace {

// The result is in the cell's own coordinates, starting from a zero origin: an 80 by 60 cell with
// inset 8 gives 64 by 44 at (8, 8).
Rect insetBounds(const Rect& bounds, Float inset) {
  return rectByApplyingInsets(platform::EdgeInsets{inset, inset, inset, inset}, Rect(platform::Point{}, bounds.size));
}

}  // namespace

IAPThemeCell::IAPThemeCell() : IAPThemeCell(Rect()) {}

IAPThemeCell::IAPThemeCell(Rect frame) : CollectionViewCell(frame), checkmarkView_(std::make_shared<ImageView>()) {}

void IAPThemeCell::setUpIfNeeded() {
  // During construction no shared owner exists yet, so the call returns with the flag still false
  // and a later call does the work.
  if (isSetUp_ || weak_from_this().expired()) return;
  // Set before setup() runs, so a setter or layout reached from inside it cannot build the parts
  // twice.
  isSetUp_ = true;
  setup();
}

void IAPThemeCell::setup() {
  layer()->setCornerRadius(4);
  setClipsToBounds(true);
}

void IAPThemeCell::didMoveToSuperview() {
  CollectionViewCell::didMoveToSuperview();
  setUpIfNeeded();
}

void IAPThemeCell::setThemeImage(std::optional<Image> image) {
  setUpIfNeeded();
  themeImage_ = std::move(image);
  if (auto* shown = dynamic_cast<ImageView*>(backgroundView().get())) {
    shown->setImage(themeImage_);
  } else {
    setBackgroundView(std::make_shared<ImageView>(themeImage_));
  }
  setNeedsLayout();
}

void IAPThemeCell::setEnabledTheme(bool enabled) {
  setUpIfNeeded();
  enabledTheme_ = enabled;
  if (enabled) {
    showCheckmark();
  } else {
    hideCheckmark();
  }
}

void IAPThemeCell::setSelected(bool selected) {
  setUpIfNeeded();
  CollectionViewCell::setSelected(selected);
  // Read back from the base class, so the veil follows the stored state and not the argument.
  if (isSelected()) {
    showSelectionIndicator();
  } else {
    hideSelectionIndicator();
  }
}

void IAPThemeCell::prepareForReuse() {
  CollectionViewCell::prepareForReuse();
  // Only the views are reset: enabledTheme_ keeps its value, so the indicator stays hidden until
  // setEnabledTheme is called again.
  if (selectionIndicatorView_) selectionIndicatorView_->setAlpha(0);
  checkmarkView_->setHidden(true);
}

void IAPThemeCell::showCheckmark() {
  const auto image = Image::named(indicatorImageName());
  if (!image) return;
  auto indicator = std::make_shared<ImageView>(image->withRenderingMode(platform::ImageRenderingMode::AlwaysTemplate));
  // Without this removal, each repeated assignment of true would leave another indicator in the
  // cell.
  checkmarkView_->removeFromSuperview();
  checkmarkView_ = indicator;
  indicator->setTintColor(colorWithHex(0x0A5FFE, 1));
  indicator->setContentMode(platform::ContentMode::ScaleAspectFit);
  indicator->setFrame(insetBounds(bounds(), indicatorInset()));
  addSubview(indicator);
  setNeedsLayout();
  indicator->setHidden(false);
}

void IAPThemeCell::hideCheckmark() { checkmarkView_->setHidden(true); }

void IAPThemeCell::showSelectionIndicator() {
  if (!selectionIndicatorView_) {
    selectionIndicatorView_ = std::make_shared<platform::View>(Rect(platform::Point{}, bounds().size));
    selectionIndicatorView_->setBackgroundColor(colorWithHex(0xFFFFFF, 0.5));
    addSubview(selectionIndicatorView_);
  }
  selectionIndicatorView_->setAlpha(1);
  // The indicator stays above the veil, whichever came first.
  if (checkmarkView_->superview().get() == this) bringSubviewToFront(checkmarkView_.get());
}

void IAPThemeCell::hideSelectionIndicator() {
  if (selectionIndicatorView_) selectionIndicatorView_->setAlpha(0);
}

void IAPThemeCell::layoutSubviews() {
  setUpIfNeeded();
  CollectionViewCell::layoutSubviews();
  checkmarkView_->setFrame(insetBounds(bounds(), indicatorInset()));
  if (selectionIndicatorView_) selectionIndicatorView_->setFrame(Rect(platform::Point{}, bounds().size));
}

IAPBuyableThemeCell::IAPBuyableThemeCell() : IAPBuyableThemeCell(Rect()) {}

// The empty image view keeps lockImageView_ non-null until setup() replaces it with the real
// padlock.
IAPBuyableThemeCell::IAPBuyableThemeCell(Rect frame)
    : IAPThemeCell(frame), lockImageView_(std::make_shared<ImageView>()) {}

void IAPBuyableThemeCell::setup() {
  IAPThemeCell::setup();
  // In its own colours: the padlock is not a template.
  lockImageView_ = std::make_shared<ImageView>(Image::named(indicatorImageName()));
  lockImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
  addSubview(lockImageView_);
}

void IAPBuyableThemeCell::showSelectionIndicator() {
  IAPThemeCell::showSelectionIndicator();
  // The base call has just raised the veil's indicator, so the padlock must be raised after it to
  // stay topmost.
  if (lockImageView_->superview().get() == this) bringSubviewToFront(lockImageView_.get());
}

void IAPBuyableThemeCell::layoutSubviews() {
  IAPThemeCell::layoutSubviews();
  lockImageView_->setFrame(insetBounds(bounds(), 18));
}

}  // namespace orvala
