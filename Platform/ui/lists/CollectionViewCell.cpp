/*
 * Places reusable views from layout attributes and keeps a cell's content and backgrounds stacked
 * in order. The constructor only creates the content view; it joins the cell once a shared pointer
 * owns the cell, through didMoveToSuperview, layoutSubviews or contentView(). The state and
 * background setters all end in updateBackgrounds, which does nothing until then.
 */
#include "Platform/ui/lists/CollectionViewCell.h"

namespace platform {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes) {
  setFrame(attributes.frame);
  setAlpha(attributes.alpha);
  setHidden(attributes.hidden);
}

CollectionViewCell::CollectionViewCell() : CollectionViewCell(Rect()) {}

CollectionViewCell::CollectionViewCell(Rect frame) : CollectionReusableView(frame) {
  contentView_ = std::make_shared<View>(Rect(Point{}, frame.size));
}

void CollectionViewCell::attachParts() const {
  // While the constructor runs, weak_from_this is still expired, so the call returns and a later
  // one tries again. The flag must be set before updateBackgrounds, which returns early without
  // it.
  if (partsAttached_ || weak_from_this().expired()) return;
  partsAttached_ = true;
  auto* self = const_cast<CollectionViewCell*>(this);
  self->insertSubviewAt(contentView_, 0);
  self->updateBackgrounds();
}

void CollectionViewCell::didMoveToSuperview() {
  CollectionReusableView::didMoveToSuperview();
  attachParts();
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  updateBackgrounds();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  updateBackgrounds();
}

void CollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  updateBackgrounds();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  updateBackgrounds();
}

void CollectionViewCell::prepareForReuse() {
  // Writes the fields directly, so overrides of setSelected and setHighlighted do not run here.
  selected_ = false;
  highlighted_ = false;
  updateBackgrounds();
}

void CollectionViewCell::updateBackgrounds() {
  if (!partsAttached_) return;  // attaching them runs this again
  // Back to front: background, selected background (while selected or highlighted), content.
  std::size_t index = 0;
  // With both backgrounds shown they go in at 0 and 1, below the content; without a background
  // view the selected one goes in at 0.
  if (backgroundView_) insertSubviewAt(backgroundView_, index++);
  if (selectedBackgroundView_) {
    if (selected_ || highlighted_) {
      insertSubviewAt(selectedBackgroundView_, index++);
    } else {
      selectedBackgroundView_->removeFromSuperview();
    }
  }
  setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() {
  attachParts();
  const Rect all(Point{}, bounds().size);
  contentView_->setFrame(all);
  if (backgroundView_) backgroundView_->setFrame(all);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(all);
}

}  // namespace platform
