/*
 * Pages through one pack's themes in a horizontal pager over a dark blur, under a header with a
 * title and either an install or a select button. The pack is configured first, because loading
 * the view reads the themes, the pack ID and whether the pack can be selected. Each request for a
 * page builds a new one, marked by comparing its theme with the keyboard's settings. A finished
 * swipe updates the current page, index, marks and title before the delegate hears of it, while a
 * tap or the select button reports the choice through selectCallback_.
 */
#include "Orvala/ThemeGallery/IAPThemePreviewPageViewController.h"

#include "Orvala/ThemeGallery/IAPDataSource.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/touch/SwipeGestureRecognizer.h"
#include "Platform/ui/touch/TapGestureRecognizer.h"

namespace orvala {

namespace {

using platform::LayoutAttribute;
using platform::LayoutConstraint;
using platform::PageViewControllerNavigationDirection;

// Reads as first.a = second.b + constant, with multiplier 1. A right edge tied to the root's right
// edge with -8 therefore lies 8 points inside it.
std::shared_ptr<LayoutConstraint> equal(platform::LayoutItem first, LayoutAttribute a, platform::LayoutItem second,
                                        LayoutAttribute b, platform::Float constant) {
  return LayoutConstraint::constraintWithItem(std::move(first), a, platform::LayoutRelation::Equal, std::move(second),
                                              b, 1, constant);
}

}  // namespace

// The buttons exist from construction because configureWithThemePack and setDataSource use the
// install button before the view loads.
IAPThemePreviewPageViewController::IAPThemePreviewPageViewController()
    : pageViewController_(std::make_shared<platform::PageViewController>(
          platform::PageViewControllerTransitionStyle::Scroll,
          platform::PageViewControllerNavigationOrientation::Horizontal)),
      blurEffect_(std::make_shared<platform::VisualEffectView>()),
      titleLabel_(std::make_shared<platform::Label>()),
      buyButton_(BuyButtonView::make(platform::Rect(0, 0, 0, 0))),
      selectButton_(SelectView::make(platform::Rect(0, 0, 0, 0))) {}

IAPThemePreviewPageViewController::~IAPThemePreviewPageViewController() {
  // The pager outlives nothing of ours, but it must not call back into a controller going away.
  pageViewController_->setDataSource(nullptr);
  pageViewController_->setDelegate(nullptr);
  // The swipe is created in viewDidLoad, so a controller whose view was never loaded has none.
  if (dismissSwipe_) dismissSwipe_->setDelegate(nullptr);
}

// Themes and pack ID are replaced together, since isThemeSelected needs a matching pair. Only a
// pack in the Installed state lets its themes be chosen. Call this before the view loads:
// viewDidLoad picks the visible button from selectable_.
void IAPThemePreviewPageViewController::configureWithThemePack(const ThemePack& pack) {
  themePackPreviewContent_ = pack.selectableThemes();
  productID_ = pack.productID();
  buyButton_->updateForThemePack(pack);
  selectable_ = pack.state().kind == ThemePackState::Kind::Installed;
}

// Pages copy the data source when they are made, so those built earlier keep the one they were
// given.
void IAPThemePreviewPageViewController::setDataSource(const std::shared_ptr<IAPDataSource>& dataSource) {
  dataSource_ = dataSource;
  buyButton_->setDataSource(dataSource);
}

int IAPThemePreviewPageViewController::themeCount() const {
  // A missing theme list counts as zero themes, which makes every index fail the range checks
  // below.
  return themePackPreviewContent_ ? static_cast<int>(themePackPreviewContent_->size()) : 0;
}

void IAPThemePreviewPageViewController::setCurrentIndex(int index) {
  // The index is stored even when it is out of range, so code that later uses currentIndex_ to
  // reach a theme checks it again.
  currentIndex_ = index;
  if (index < 0 || index >= themeCount()) return;  // the gallery never does this
  const bool selected = isThemeSelected(*(*themePackPreviewContent_)[static_cast<size_t>(index)], productID_);
  selectButton_->setSelected(selected);
  if (currentThemePreviewContentVC_) currentThemePreviewContentVC_->setSelected(selected);
}

// The name alone does not decide: a theme with the same name in another pack must not be marked,
// so the stored pack has to match as well. With no pack stored, nothing is selected.
bool IAPThemePreviewPageViewController::isThemeSelected(const SelectableTheme& theme, const std::string& productID) {
  if (theme.themeName() != settingsManager_.theme()) return false;
  const auto pack = settingsManager_.themePack();
  return pack && *pack == productID;
}

std::optional<std::string> IAPThemePreviewPageViewController::titleForPageIndex(int index) const {
  // An index outside the list gives an empty title, so a pack without themes shows a blank label.
  if (index < 0 || index >= themeCount()) return std::string();
  return (*themePackPreviewContent_)[static_cast<size_t>(index)]->displayName();
}

std::shared_ptr<IAPThemePreviewContentViewController>
IAPThemePreviewPageViewController::contentViewControllerForPageIndex(int index) {
  auto page = std::make_shared<IAPThemePreviewContentViewController>();
  // The bare page, with index 0 and no theme, lets callers hand the pager a real controller even
  // when the pack is empty.
  if (index < 0 || index >= themeCount()) return page;
  const auto& theme = (*themePackPreviewContent_)[static_cast<size_t>(index)];
  page->setThemePreviewContent(theme);
  page->setPageIndex(index);
  page->setDataSource(dataSource_);
  // This has to come last: marking a page selected loads its view at once, and that load reads the
  // theme and the data source set above.
  page->setSelected(isThemeSelected(*theme, productID_));
  return page;
}

void IAPThemePreviewPageViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  const auto& root = view();
  blurEffect_ = std::make_shared<platform::VisualEffectView>(platform::BlurEffect{platform::BlurEffectStyle::Dark});
  blurEffect_->setFrame(root->bounds());
  // Added first, so the blur lies behind the pager, the title and the buttons.
  root->addSubview(blurEffect_);

  auto page = contentViewControllerForPageIndex(currentIndex_);
  pageViewController_->setDataSource(this);
  pageViewController_->setDelegate(this);
  pageViewController_->setViewControllers({page}, PageViewControllerNavigationDirection::Forward, true);
  currentThemePreviewContentVC_ = page;

  const auto& pager = pageViewController_->view();
  pager->setFrame(root->bounds());
  pager->setBackgroundColor(platform::Color::clear());
  // The pager is placed by the constraints of updateViewConstraints; ones derived from its frame
  // would conflict with them.
  pager->setTranslatesAutoresizingMaskIntoConstraints(false);
  addChildViewController(pageViewController_);
  root->addSubview(pager);
  // Completes the containment begun by addChildViewController, once the pager's view is in the
  // hierarchy.
  pageViewController_->didMoveToParentViewController(this);

  auto tap = std::make_shared<platform::TapGestureRecognizer>();
  tap->addTarget(this, "_tapOnPreview:", [this](platform::GestureRecognizer&) { tapOnPreview(); });
  // The tap belongs to the pager alone, so touches on the header do not choose a theme, whereas
  // the swipe below covers the whole view.
  pager->addGestureRecognizer(tap);
  auto swipe = std::make_shared<platform::SwipeGestureRecognizer>();
  swipe->setDirection(platform::SwipeGestureRecognizerDirectionDown);
  swipe->addTarget(this, "_dismiss:", [this](platform::GestureRecognizer&) { dismiss(); });
  swipe->setDelegate(this);
  root->addGestureRecognizer(swipe);
  dismissSwipe_ = swipe;

  titleLabel_->setText(titleForPageIndex(currentIndex_).value_or(""));
  titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
  titleLabel_->setTextColor(platform::Color::fromRGBA(1, 1, 1, 1));
  root->addSubview(titleLabel_);

  buyButton_->setForcedButtonColour(platform::Color::fromRGBA(1, 1, 1, 1));
  root->addSubview(buyButton_);
  root->addSubview(selectButton_);
  // The controller holds the button and the button holds the callback, so a strong capture would
  // keep both alive for ever.
  std::weak_ptr<platform::ViewController> weak = weak_from_this();
  selectButton_->setCallback([weak] {
    if (auto self = std::static_pointer_cast<IAPThemePreviewPageViewController>(weak.lock()))
      self->selectToggleTapped();
  });
  selectButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  buyButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // The two buttons share one place in the header, and these opposite conditions leave exactly one
  // of them visible.
  buyButton_->setHidden(selectable_);
  selectButton_->setHidden(!selectable_);
  root->setNeedsUpdateConstraints();
}

void IAPThemePreviewPageViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  blurEffect_->setFrame(view()->bounds());
}

void IAPThemePreviewPageViewController::updateViewConstraints() {
  // The constants never change: the constraints are made once.
  if (!constraintsInstalled_ && isViewLoaded()) {
    // Later passes skip the block, so the same constraints are not added again on each update.
    constraintsInstalled_ = true;
    const auto& root = view();
    const auto& pager = pageViewController_->view();
    // Both buttons end 8 points above the pager and 8 points from the right edge. The title's
    // equation has the root first, so its -8 moves the title 8 points to the right of the left
    // edge, level with the buttons.
    root->addConstraints({
        equal(buyButton_, LayoutAttribute::Right, root, LayoutAttribute::Right, -8),
        equal(buyButton_, LayoutAttribute::Bottom, pager, LayoutAttribute::Top, -8),
        equal(selectButton_, LayoutAttribute::Right, root, LayoutAttribute::Right, -8),
        equal(selectButton_, LayoutAttribute::Bottom, pager, LayoutAttribute::Top, -8),
        equal(root, LayoutAttribute::Left, titleLabel_, LayoutAttribute::Left, -8),
        equal(titleLabel_, LayoutAttribute::CenterY, buyButton_, LayoutAttribute::CenterY, 0),
        equal(pager, LayoutAttribute::TopMargin, root, LayoutAttribute::Top, PREVIEW_HEADER_HEIGHT),
        equal(pager, LayoutAttribute::Bottom, root, LayoutAttribute::Bottom, 0),
        equal(pager, LayoutAttribute::Width, root, LayoutAttribute::Width, 0),
    });
  }
  ViewController::updateViewConstraints();
}

void IAPThemePreviewPageViewController::tapOnPreview() {
  // Taps on a pack that is not installed are ignored, as are taps while no valid theme is current.
  if (!selectable_ || currentIndex_ < 0 || currentIndex_ >= themeCount()) return;
  selectCallback_((*themePackPreviewContent_)[static_cast<size_t>(currentIndex_)]->themeName(), productID_);
  if (currentThemePreviewContentVC_) currentThemePreviewContentVC_->setSelected(true);
  selectButton_->setSelected(true);
}

// Despite the name, a tap cannot clear the choice: the page is marked true whatever it was, and
// the same theme is reported again.
void IAPThemePreviewPageViewController::selectToggleTapped() {
  if (currentIndex_ < 0 || currentIndex_ >= themeCount()) return;
  if (currentThemePreviewContentVC_) currentThemePreviewContentVC_->setSelected(true);
  selectCallback_((*themePackPreviewContent_)[static_cast<size_t>(currentIndex_)]->themeName(), productID_);
}

void IAPThemePreviewPageViewController::dismiss() { dismissCallback_(); }

// The pair can arrive in either order, so the swipe is looked for on both sides.
bool IAPThemePreviewPageViewController::shouldRecognizeSimultaneously(platform::GestureRecognizer& recognizer,
                                                                      platform::GestureRecognizer& other) {
  // A sideways drag fails the swipe by its direction; a downward one must not be taken from it
  // by the pager's pan, which begins on any movement.
  return &recognizer == dismissSwipe_.get() || &other == dismissSwipe_.get();
}

void IAPThemePreviewPageViewController::setCurrentPageIndex(int index) {
  // Worked out before setCurrentIndex overwrites the old index: going from 3 to 1 is Reverse,
  // while 1 to 3 or the same index is Forward.
  const auto direction = index < currentIndex_ ? PageViewControllerNavigationDirection::Reverse
                                               : PageViewControllerNavigationDirection::Forward;
  auto page = contentViewControllerForPageIndex(index);
  setCurrentIndex(index);
  titleLabel_->setText(titleForPageIndex(index).value_or(""));
  // This path does not call the delegate itself; the report to it is made in didFinishAnimating.
  pageViewController_->setViewControllers({page}, direction, true);
  currentThemePreviewContentVC_ = page;
}

std::shared_ptr<platform::ViewController> IAPThemePreviewPageViewController::viewControllerBeforeViewController(
    platform::PageViewController&, platform::ViewController& controller) {
  auto* page = dynamic_cast<IAPThemePreviewContentViewController*>(&controller);
  if (!page) return nullptr;
  int index = page->pageIndex() - 1;
  // Paging wraps round: in a pack of four, the page before 0 is 3. With no themes the index stays
  // -1 and a bare page is returned.
  if (index < 0) index = themeCount() - 1;
  return contentViewControllerForPageIndex(index);
}

std::shared_ptr<platform::ViewController> IAPThemePreviewPageViewController::viewControllerAfterViewController(
    platform::PageViewController&, platform::ViewController& controller) {
  auto* page = dynamic_cast<IAPThemePreviewContentViewController*>(&controller);
  if (!page) return nullptr;
  int index = page->pageIndex() + 1;
  // The other end of the ring: in a pack of four, the page after 3 is 0. A pack of one gets a new
  // page of the same theme on either side.
  if (index >= themeCount()) index = 0;
  return contentViewControllerForPageIndex(index);
}

std::optional<int> IAPThemePreviewPageViewController::presentationCountForPageViewController(
    platform::PageViewController&) {
  return themeCount();
}

std::optional<int> IAPThemePreviewPageViewController::presentationIndexForPageViewController(
    platform::PageViewController&) {
  return currentIndex_;
}

void IAPThemePreviewPageViewController::didFinishAnimating(
    platform::PageViewController& pager, bool, const std::vector<std::shared_ptr<platform::ViewController>>&,
    bool completed) {
  // A swipe that was let go too early returns to the old page, so index, title and marks stay as
  // they are.
  if (!completed) return;
  const auto controllers = pager.viewControllers();
  if (controllers.empty()) return;
  auto page = std::dynamic_pointer_cast<IAPThemePreviewContentViewController>(controllers.back());
  if (!page) return;
  // Stored before setCurrentIndex, which puts the selection mark on whichever page is held here.
  currentThemePreviewContentVC_ = page;
  setCurrentIndex(page->pageIndex());
  titleLabel_->setText(titleForPageIndex(currentIndex_).value_or(""));
  // Told last, so a delegate that asks this controller for its state finds the new index and title
  // in place.
  if (auto target = delegate_.lock()) target->selectedThemeChanged(currentIndex_);
}

}  // namespace orvala
