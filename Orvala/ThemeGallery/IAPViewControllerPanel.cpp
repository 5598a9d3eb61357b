// The gallery's preview panel: opening it on a tapped tile, turning it, closing it, and showing
// it again after the data source changed.
#include <algorithm>

#include "Orvala/ThemeGallery/IAPThemeCell.h"
#include "Orvala/ThemeGallery/IAPViewController.h"
#include "OrvalaKeyboard/Foundation/CollectionViewScrolling.h"
#include "OrvalaKeyboard/Foundation/GeometryHelpers.h"
#include "Platform/ui/views/ViewAnimation.h"

namespace orvala {

using platform::IndexPath;
using platform::Rect;

namespace {

constexpr double kPanelSlideSeconds = 0.2;

// The index of the theme named `name` in the pack, else `fallback` brought within the pack's
// themes; none for a pack without themes.
std::optional<int> pageForTheme(const ThemePack& pack, const std::optional<std::string>& name, int fallback) {
  const auto& themes = pack.selectableThemes();
  if (themes.empty()) return std::nullopt;
  // A name the pack no longer holds falls through to the clamp, so the caller still gets a page
  // near the old one.
  if (name) {
    for (size_t i = 0; i < themes.size(); ++i) {
      if (themes[i]->themeName() == *name) return static_cast<int>(i);
    }
  }
  // With three themes the range is 0 to 2: a fallback of 5 gives 2 and -1 gives 0. The empty pack
  // has to return earlier, since std::clamp is undefined when the upper bound, here -1, is below
  // the lower.
  return std::clamp(fallback, 0, static_cast<int>(themes.size()) - 1);
}

}  // namespace

// A tap slides the panel up when none is open, turns its page when the tapped pack is already
// shown, and otherwise swaps the panel for one of the other pack. The swap is not animated and
// passes false for both inset flags, because the first opening has already added the bottom inset.
void IAPViewController::previewThemeAtIndexPath(IndexPath indexPath) {
  const auto pack = packAt(indexPath.section);
  if (!pack) return;
  if (isPresentingPreviewViewController_) {
    if (currentlyPresentingPreviewProductID_ != pack->productID()) {
      hidePresentingViewController(false, false);
      showPresentingViewController(pack, indexPath.item, false, false);
    } else {
      updatePresentingViewControllerPageIndex(indexPath.item);
    }
  } else {
    showPresentingViewController(pack, indexPath.item, true, true);
    // The section's header is the one at its first item.
    scrollToSupplementaryElement(*collectionView(), platform::CollectionElementKindSectionHeader,
                                 IndexPath{indexPath.section, 0}, true, -8);
  }
  currentlyPresentingPreviewProductID_ = pack->productID();
}

void IAPViewController::updatePresentingViewControllerPageIndex(int index) {
  if (previewViewController_) previewViewController_->setCurrentPageIndex(index);
}

// The change is relative, so the grid's other insets survive. Opening passes bottomInsetOffset and
// closing its negative; the two have to balance or the grid's bottom margin drifts.
void IAPViewController::addBottomInset(platform::Float amount) {
  const auto grid = collectionView();
  platform::EdgeInsets inset = grid->contentInset();
  inset.bottom += amount;
  grid->setContentInset(inset);
}

// Does nothing while a panel is open, so a caller that wants another pack must hide the current
// panel first.
void IAPViewController::showPresentingViewController(const std::shared_ptr<ThemePack>& pack, int pageIndex,
                                                     bool isAnimated, bool shouldAddInset) {
  if (isPresentingPreviewViewController_ || !pack) return;
  // The pager needs a page to show: a pack without themes opens nothing.
  const auto page = pageForTheme(*pack, std::nullopt, pageIndex);
  if (!page) return;
  previewViewController_ = std::make_shared<IAPThemePreviewPageViewController>();
  previewPack_ = pack;
  auto& panel = *previewViewController_;
  panel.configureWithThemePack(*pack);
  // The panel is held by this controller and holds the callbacks, so a strong pointer in them
  // would form a cycle and keep both alive.
  std::weak_ptr<IAPViewController> weak = std::static_pointer_cast<IAPViewController>(shared_from_this());
  // For a pack in another state no select callback is set here.
  if (pack->state() == ThemePackState::Installed()) {
    panel.setSelectCallback([weak](const std::string& themeName, const std::string& productID) {
      if (auto self = weak.lock()) self->selectTheme(themeName, productID);
    });
  }
  panel.setDismissCallback([weak] {
    if (auto self = weak.lock()) self->closeRequested();
  });
  if (shouldAddInset) addBottomInset(bottomInsetOffset);
  panel.setDelegate(std::static_pointer_cast<SelectedThemeDelegate>(weak.lock()));
  panel.setDataSource(dataSource_);
  panel.setCurrentIndex(*page);
  addChildViewController(previewViewController_);
  const auto& panelView = panel.view();
  panelView->setFrame(presentingViewControllerFrame());
  view()->addSubview(panelView);
  if (isAnimated) {
    const platform::Float H = height(view()->frame());
    const Rect shown = panelView->frame();
    // The panel starts just below the visible area and slides up by its own height: in a view 640
    // high, a panel 300 high moves from y = 640 to y = 340.
    panelView->setFrame(Rect(0, H, shown.size.width, shown.size.height));
    platform::ViewAnimation::animateWithDuration(kPanelSlideSeconds, [panelView, H, shown] {
      panelView->setFrame(Rect(0, H - shown.size.height, shown.size.width, shown.size.height));
    });
  }
  // Containment keeps this order: add the child controller, add its view, then tell the child that
  // it has moved.
  panel.didMoveToParentViewController(this);
  isPresentingPreviewViewController_ = true;
}

// The flag is cleared at once, not when the slide ends, so a new panel can be shown while the old
// one is still moving out.
void IAPViewController::hidePresentingViewController(bool isAnimated, bool shouldRemoveInset) {
  isPresentingPreviewViewController_ = false;
  // The panel being hidden, not whatever panel is current when a slide ends: one opened during
  // the slide stays.
  const auto panel = previewViewController_;
  std::weak_ptr<IAPViewController> weak = std::static_pointer_cast<IAPViewController>(shared_from_this());
  // Holds the controller weakly and the panel strongly: the panel lasts until its slide is over,
  // and nothing is done if the controller has gone by then.
  auto finish = [weak, panel, shouldRemoveInset] {
    auto self = weak.lock();
    if (!self) return;
    if (panel) {
      panel->willMoveToParentViewController(nullptr);
      panel->removeFromParentViewController();
      panel->view()->removeFromSuperview();
    }
    // The inset is taken back after the panel has left, in an animation of its own.
    if (shouldRemoveInset) {
      platform::ViewAnimation::animateWithDuration(kPanelSlideSeconds,
                                                   [self] { self->addBottomInset(-bottomInsetOffset); });
    }
  };
  // Without animation the removal is complete on return, which lets callers show the next panel
  // straight away. A panel whose view was never loaded has nothing to slide.
  if (!isAnimated || !panel || !panel->isViewLoaded()) {
    finish();
    return;
  }
  const auto panelView = panel->view();
  const platform::Float H = height(view()->frame());
  platform::ViewAnimation::animateWithDuration(
      kPanelSlideSeconds,
      [panelView, H] {
        const Rect f = panelView->frame();
        panelView->setFrame(Rect(0, H, f.size.width, f.size.height));
      },
      [finish](bool) { finish(); });
}

Rect IAPViewController::presentingViewControllerFrame() {
  // The panel's height follows the placeholder picture's proportions at the view's full width. A
  // 300 by 200 picture in a view 360 wide gives 360 / 300 * 200 = 240, plus the header and page
  // indicator heights. The width check prevents a division by zero.
  const auto picture = platform::Image::named("no-theme-preview");
  if (!picture || picture->size().width <= 0) return Rect();
  const Rect frame = view()->frame();
  const platform::Float W = width(frame), H = height(frame);
  const platform::Float h =
      W / picture->size().width * picture->size().height + PREVIEW_HEADER_HEIGHT + PREVIEW_PAGE_INDICATOR_HEIGHT;
  return platform::integralRect(Rect(0, H - h, W, h));
}

// Besides sliding the panel out and giving back the inset, this drops the tile selection and the
// remembered theme.
void IAPViewController::closeRequested() {
  hidePresentingViewController(true, true);
  if (const auto selected = lastSelectedCellIndexPath()) {
    if (const auto grid = collectionViewIfLoaded()) grid->deselectItemAtIndexPath(*selected, false);
  }
  lastSelectedTheme_.reset();
}

void IAPViewController::reloadPresentingViewController() {
  if (!previewViewController_) return;
  const std::string productID = previewViewController_->productID();
  const int index = previewViewController_->currentIndex();
  // The theme on screen, by name: the pack's new list may hold other themes or another order.
  std::optional<std::string> shownTheme;
  // The name comes from the pack the panel was opened with, as the index refers to that pack's
  // list. The sign is tested before the cast, which would turn a negative index into a huge one.
  if (previewPack_ && index >= 0 && static_cast<size_t>(index) < previewPack_->selectableThemes().size())
    shownTheme = previewPack_->selectableThemes()[static_cast<size_t>(index)]->themeName();
  // The old panel goes before the lookup, so a pack that has vanished or lost its themes leaves no
  // panel on screen.
  hidePresentingViewController(false, false);
  if (!dataSource_) return;
  const auto found = dataSource_->allThemePacksList().find(productID);
  if (found == dataSource_->allThemePacksList().end()) return;
  // A theme that moved from page 2 to page 0 is shown at 0; if it is gone and two themes remain,
  // index 2 becomes page 1.
  const auto page = pageForTheme(*found->second, shownTheme, index);
  if (!page) return;
  showPresentingViewController(found->second, *page, false, false);
  // The tile selection follows the panel's theme.
  if (lastSelectedTheme_ && lastSelectedTheme_->productID == productID) {
    lastSelectedTheme_ =
        ThemeRef{productID, found->second->selectableThemes()[static_cast<size_t>(*page)]->themeName()};
    showLastSelectedInGrid();
  }
}

// Takes the page as given, without looking for the theme by name. Hiding first matters, because
// showing returns early while the flag is set.
void IAPViewController::reloadPresentingViewController(const std::shared_ptr<ThemePack>& pack, int pageIndex) {
  hidePresentingViewController(false, false);
  showPresentingViewController(pack, pageIndex, false, false);
}

}  // namespace orvala
