/*
 * Paints nothing itself: an effect becomes a background colour and a backdrop blur radius on the
 * view's layer. The content view is separate from this, made when first asked for and then resized
 * with the bounds on each layout.
 */
#include "Platform/ui/controls/VisualEffectView.h"

namespace platform {

VisualEffectView::VisualEffectView(std::optional<BlurEffect> effect) { setEffect(effect); }

Color VisualEffectView::tintForStyle(BlurEffectStyle style) {
  // What each blur looks like over mid-grey content.
  switch (style) {
    case BlurEffectStyle::ExtraLight:
      return Color::fromRGBA(0.97, 0.97, 0.97, 0.8);
    case BlurEffectStyle::Light:
      return Color::fromRGBA(1, 1, 1, 0.6);
    case BlurEffectStyle::Dark:
      return Color::fromRGBA(0.11, 0.11, 0.11, 0.73);
  }
  return Color::clear();
}

void VisualEffectView::setEffect(std::optional<BlurEffect> effect) {
  effect_ = effect;
  layer()->setBackgroundColor(effect ? tintForStyle(effect->style) : Color::clear());
  // Both layer properties are set on every call, so removing the effect clears the earlier tint
  // and blur.
  layer()->setBackdropBlurRadius(effect ? kBlurRadius : 0);
}

const std::shared_ptr<View>& VisualEffectView::contentView() {
  if (!contentView_) {
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  }
  // Attaching needs a shared_ptr that owns this view. Until one exists, as during construction,
  // the content view is returned unattached, and a later call adds it.
  if (!contentView_->superview() && !weak_from_this().expired()) addSubview(contentView_);
  return contentView_;
}

void VisualEffectView::layoutSubviews() {
  if (contentView_) contentView_->setFrame(bounds());
}

}  // namespace platform
