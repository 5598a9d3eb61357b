// The emoji board's layout: its three bands, the grid's cells and the snapping of the grid.
#include <cmath>

#include "OrvalaKeyboard/Candidates/EmojiViewController.h"
#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controls/Label.h"

namespace orvala {

using platform::Point;
using platform::Rect;
using platform::Size;

LayoutValueCollection EmojiViewController::layoutValuesForWidth(Float width) {
  const Size portrait = platform::Screen::mainScreen().portraitSize();
  const auto orientation =
      width > portrait.width ? SimpleInterfaceOrientation::Landscape : SimpleInterfaceOrientation::Portrait;
  return LayoutValueCollection(keyboardDisplayDeviceForViewWidth(width), orientation, KeyboardMode::Mode2d,
                               ContainerPosition::None);
}

void EmojiViewController::rebuildLayoutValues(LayoutValueCollection values) {
  keyboardLayoutValues_ = std::move(values);
  const Float height = keyboardLayoutValues_.totalHeight();
  if (heightConstraint_->constant() != height || inputViewHeight() != height) setInputViewHeight(height);
}

void EmojiViewController::willAnimateRotationToInterfaceOrientation(platform::InterfaceOrientation orientation,
                                                                    double duration) {
  platform::ViewController::willAnimateRotationToInterfaceOrientation(orientation, duration);
  const Float width = platform::Screen::mainScreen().bounds().size.width;
  keyboardLayoutValues_ = LayoutValueCollection(keyboardDisplayDeviceForViewWidth(width),
                                                platform::interfaceOrientationIsPortrait(orientation)
                                                    ? SimpleInterfaceOrientation::Portrait
                                                    : SimpleInterfaceOrientation::Landscape,
                                                KeyboardMode::Mode2d, ContainerPosition::None);
  setInputViewHeight(keyboardLayoutValues_.totalHeight());
  view()->layoutIfNeeded();
}

void EmojiViewController::viewDidLayoutSubviews() {
  platform::ViewController::viewDidLayoutSubviews();
  const Float W = view()->bounds().size.width;
  // The host turns the keyboard through its constraints, not through a rotation message: a new
  // width is a new device class or orientation.
  if (W > 0 && W != valuesWidth_) {
    valuesWidth_ = W;
    auto values = layoutValuesForWidth(W);
    if (!(values == keyboardLayoutValues_)) rebuildLayoutValues(std::move(values));
  }
  const auto& L = keyboardLayoutValues_;
  const Float H = view()->bounds().size.height;
  emojiView_->setFrame(Rect(0, L.candidatesHeight + EMOJI_VPADDING, W,
                            H - L.bottomButtonsHeight() - L.candidatesHeight - 2 * EMOJI_VPADDING));
  backgroundImageView_->setFrame(view()->bounds());
  backgroundBlurView_->setFrame(view()->bounds());
  layoutCandidatesContainer();
  layoutBottomButtons();
  layoutCollectionView();
}

bool EmojiViewController::emojiButtonOnLeft() const { return !OrvalaExtensionSettingsManager().isRightHanded(); }

void EmojiViewController::layoutCandidatesContainer() {
  const auto& L = keyboardLayoutValues_;
  const Float W = view()->bounds().size.width;
  candidatesContainerView_->setFrame(
      Rect(L.buttonToWindowEdgePadding, L.paddingTop, W - 2 * L.buttonToWindowEdgePadding, L.candidatesHeight));
  const Rect C = candidatesContainerView_->bounds();
  const bool onLeft = emojiButtonOnLeft();
  const Rect slot = onLeft ? Rect(0, 0, L.returnButtonWidth, C.size.height)
                           : Rect(C.maxX() - L.returnButtonWidth, 0, L.returnButtonWidth, C.size.height);
  nextKeyboardButton_->setFrame(slot);
  const Float left = onLeft ? slot.maxX() + L.keySpacingHorizontal : 0;
  const Float right = onLeft ? C.size.width : slot.minX() - L.keySpacingHorizontal;
  candidatesViewController_->view()->setFrame(Rect(left, 0, right - left, C.size.height));
}

void EmojiViewController::layoutBottomButtons() {
  const auto& L = keyboardLayoutValues_;
  const Float W = view()->bounds().size.width, H = view()->bounds().size.height;
  const Float h = L.bottomButtonsHeight();
  const Float y = H - h - L.buttonToWindowEdgePadding;
  deleteButton_->setFrame(Rect(W - L.returnButtonWidth - L.buttonToWindowEdgePadding, y, L.returnButtonWidth, h));
  const auto n = static_cast<Float>(bottomButtons_.size());
  const Float w = (deleteButton_->frame().minX() - L.buttonToWindowEdgePadding - L.keySpacingHorizontal -
                   (n - 1) * BOTTOM_BUTTON_SPACING) /
                  n;
  for (std::size_t i = 0; i < bottomButtons_.size(); ++i) {
    const auto fi = static_cast<Float>(i);
    bottomButtons_[i]->setFrame(Rect(L.buttonToWindowEdgePadding + fi * w + fi * BOTTOM_BUTTON_SPACING, y, w, h));
    bottomButtons_[i]->layer()->setMask(nullptr);
  }
  if (bottomButtons_.empty()) return;
  auto& first = *bottomButtons_.front();
  first.layer()->setMask(shapeLayerByRoundingCorners(platform::RectCornerTopLeft | platform::RectCornerBottomLeft,
                                                     first.bounds(), BUTTON_CORNER_RADIUS));
  auto& last = *bottomButtons_.back();
  last.layer()->setMask(shapeLayerByRoundingCorners(platform::RectCornerTopRight | platform::RectCornerBottomRight,
                                                    last.bounds(), BUTTON_CORNER_RADIUS));
}

Size EmojiViewController::_calculateCellSize() const {
  platform::Label label;
  label.setText("\U0001F619");
  label.setFont(platform::Font::systemFontOfSize(PLACEHOLDER_EMOJI_FONT_SIZE));
  label.sizeToFit();
  const Size size = label.bounds().size;
  return Size{size.width + 2 * EMOJI_HPADDING, size.height + 2 * EMOJI_VPADDING};
}

void EmojiViewController::layoutCollectionView() {
  auto& layout = *emojiView_->collectionViewLayout();
  const bool fittedBefore = rows_ > 0 && columns_ > 0;
  const Size cell = _calculateCellSize();
  const Float gw = emojiView_->frame().size.width, gh = emojiView_->frame().size.height;
  rows_ = gh > 0 && cell.height > 0 ? static_cast<int>(std::floor(gh / cell.height)) : 0;
  columns_ = gw > 0 && cell.width > 0 ? static_cast<int>(std::floor(gw / cell.width)) : 0;
  layout.setScrollDirection(platform::CollectionViewScrollDirection::Horizontal);
  layout.setMinimumInteritemSpacing(0);
  layout.setMinimumLineSpacing(0);
  const bool fits = rows_ > 0 && columns_ > 0;
  // The item count depends on whether anything fits.
  if (fits != fittedBefore) emojiView_->reloadData();
  if (!fits) {
    // Not one cell fits: the grid shows nothing (numberOfItemsInSection) rather than dividing by
    // zero, and the most-used list keeps its capacity.
    cellWidth_ = 0;
    layout.setSectionInset({});
    return;
  }
  cellWidth_ = CGFloatIntegral(gw / columns_);
  layout.setItemSize(Size{cellWidth_, std::floor(cell.height)});
  const Float vertical = std::floor((gh - rows_ * cell.height) / 2);
  // All the horizontal remainder goes on the left, negative when the rounding went up.
  layout.setSectionInset(platform::EdgeInsets{vertical, gw - columns_ * cellWidth_, vertical, 0});
  mostUsedEmoji_->setMinCapacity(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_));
  layout.invalidateLayout();
}

int EmojiViewController::numberOfItemsInSection(platform::CollectionView&, int) {
  if (rows_ == 0 || columns_ == 0) return 0;
  return static_cast<int>(_emojiForDisplay.size());
}

std::shared_ptr<platform::CollectionViewCell> EmojiViewController::cellForItemAtIndexPath(
    platform::CollectionView& collectionView, platform::IndexPath indexPath) {
  auto dequeued = collectionView.dequeueReusableCell(EMOJI_CELL_REUSE_IDENTIFIER, indexPath);
  auto cell = std::dynamic_pointer_cast<EmojiCollectionViewCell>(dequeued);
  const int item = indexPath.item;
  if (!cell || item < 0 || item >= static_cast<int>(_emojiForDisplay.size())) return dequeued;
  cell->setFontSize(PLACEHOLDER_EMOJI_FONT_SIZE);
  cell->setText(_emojiForDisplay[static_cast<std::size_t>(item)]);
  return cell;
}

void EmojiViewController::scrollViewDidEndDecelerating(platform::ScrollView& scrollView) {
  if (cellWidth_ <= 0) return;
  const Float x = scrollView.contentOffset().x;
  scrollView.setContentOffset(Point{cellWidth_ * std::round(x / cellWidth_), 0}, true);
}

}  // namespace orvala
