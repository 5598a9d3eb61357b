/*
 * Keeps at most three child controllers, before_, current_ and after_, side by side in a paged
 * scroll view. arrangePages asks the data source for the neighbours, releases children no longer
 * needed, adopts the new ones and has placePages lay them out. A drag ends in settle, which works
 * out the page from the scroll offset and arranges again around it. An animated setViewControllers
 * instead lays out just the old and new pages, and arranges the neighbours once the scroll
 * animation ends.
 */
#include "Platform/ui/controllers/PageViewController.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/views/View.h"

namespace platform {

namespace {

constexpr Float kDotsHeight = 37;

}  // namespace

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation)
    : transitionStyle_(style), orientation_(orientation) {
  // Other choices are logged but still stored, so the getters return what was asked for.
  if (style != PageViewControllerTransitionStyle::Scroll ||
      orientation != PageViewControllerNavigationOrientation::Horizontal)
    systemLog("PageViewController: only the horizontal scroll transition is available; it is used");
}

PageViewController::~PageViewController() {
  // The scroll view is shared and may outlive this controller, which must not stay its delegate.
  if (scrollView_) scrollView_->setDelegate(nullptr);
}

void PageViewController::setDataSource(PageViewControllerDataSource* dataSource) {
  dataSource_ = dataSource;
  // Asks the new source for neighbours at once; before a first page is set this does nothing.
  arrangePages();
}

std::vector<std::shared_ptr<ViewController>> PageViewController::viewControllers() const {
  if (!current_) return {};
  return {current_};
}

const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
  loadViewIfNeeded();
  return scrollView_;
}

const std::shared_ptr<PageControl>& PageViewController::pageControl() {
  loadViewIfNeeded();
  return pageControl_;
}

void PageViewController::loadView() {
  auto root = std::make_shared<View>(Rect(0, 0, 320, 480));
  scrollView_ = std::make_shared<ScrollView>(root->bounds());
  scrollView_->setPagingEnabled(true);
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setDelegate(this);
  root->addSubview(scrollView_);
  pageControl_ = std::make_shared<PageControl>();
  pageControl_->setUserInteractionEnabled(false);
  pageControl_->setHidden(true);
  root->addSubview(pageControl_);
  setView(root);
}

void PageViewController::viewDidLayoutSubviews() {
  ViewController::viewDidLayoutSubviews();
  const Rect b = view()->bounds();
  const bool dots = !pageControl_->isHidden();
  // With dots showing, a view 480 high leaves 443 for the pages and 37 for the dots.
  scrollView_->setFrame(Rect(0, 0, b.size.width, b.size.height - (dots ? kDotsHeight : 0)));
  pageControl_->setFrame(Rect(0, b.size.height - kDotsHeight, b.size.width, kDotsHeight));
  // placePages resets the offset to the current page, which would pull the content from under a
  // moving drag.
  if (!scrollView_->isDragging() && !scrollView_->isDecelerating()) placePages();
}

// Null and existing children are skipped, so arrangePages can pass all three slots each time
// without adding a page twice.
void PageViewController::adopt(const std::shared_ptr<ViewController>& controller) {
  if (!controller || controller->parentViewController() == this) return;
  addChildViewController(controller);
  scrollView_->addSubview(controller->view());
  controller->didMoveToParentViewController(this);
}

void PageViewController::release(const std::shared_ptr<ViewController>& controller) {
  if (!controller || controller->parentViewController() != this) return;
  controller->willMoveToParentViewController(nullptr);
  controller->view()->removeFromSuperview();
  controller->removeFromParentViewController();
}

void PageViewController::arrangePages() {
  if (!current_) return;
  loadViewIfNeeded();
  before_ = dataSource_ ? dataSource_->viewControllerBeforeViewController(*this, *current_) : nullptr;
  after_ = dataSource_ ? dataSource_->viewControllerAfterViewController(*this, *current_) : nullptr;
  // One controller can show in one place only.
  if (before_ == current_) before_ = nullptr;
  // A source that loops over two pages gives the same controller for both sides. It is kept as
  // before_ only, so from there the user can turn back but not forward.
  if (after_ == current_ || after_ == before_) after_ = nullptr;
  // Iterates over a copy because release removes from the child list.
  for (const auto& child : std::vector<std::shared_ptr<ViewController>>(childViewControllers())) {
    if (child != current_ && child != before_ && child != after_) release(child);
  }
  for (const auto& page : {before_, current_, after_}) adopt(page);
  placePages();
  updateDots();
}

// Packs the pages that exist from the left. At width 320, three pages sit at 0, 320 and 640 with
// the offset at 320; without before_, the current page sits at 0, after_ at 320, and the offset is
// 0.
void PageViewController::placePages() {
  if (!scrollView_ || !current_) return;
  const Size size = scrollView_->bounds().size;
  int index = 0;
  int currentIndex = 0;
  for (const auto& page : {before_, current_, after_}) {
    if (!page) continue;
    if (page == current_) currentIndex = index;
    page->view()->setFrame(Rect(index * size.width, 0, size.width, size.height));
    ++index;
  }
  // While this is set, an end-of-animation callback raised by these offset changes is ignored.
  arranging_ = true;
  scrollView_->setContentSize({index * size.width, size.height});
  scrollView_->setContentOffset({currentIndex * size.width, 0});
  arranging_ = false;
}

void PageViewController::updateDots() {
  if (!pageControl_) return;
  const auto count = dataSource_ ? dataSource_->presentationCountForPageViewController(*this) : std::nullopt;
  const auto index = dataSource_ ? dataSource_->presentationIndexForPageViewController(*this) : std::nullopt;
  const bool wasHidden = pageControl_->isHidden();
  pageControl_->setHidden(!count || !index);
  if (count && index) {
    pageControl_->setNumberOfPages(*count);
    pageControl_->setCurrentPage(*index);
  }
  // Showing or hiding the dots changes the height left for the pages.
  if (wasHidden != pageControl_->isHidden()) view()->setNeedsLayout();
}

void PageViewController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                            PageViewControllerNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
  if (controllers.empty() || !controllers.front()) {
    systemLog("PageViewController: setViewControllers needs one controller; nothing changed");
    return;
  }
  loadViewIfNeeded();
  auto next = controllers.front();
  auto old = current_;
  current_ = next;
  const Float width = scrollView_->bounds().size.width;
  // With no old page, the same page or no width there is nothing to slide, so the completion runs
  // before this returns.
  if (!animated || !old || old == next || width <= 0) {
    arrangePages();
    if (completion) completion(true);
    return;
  }
  // Slide from the old page to the new one, then arrange the new one's neighbours.
  const bool forward = direction == PageViewControllerNavigationDirection::Forward;
  // Drops the old neighbours so that only the two pages of the slide are laid out.
  for (const auto& child : std::vector<std::shared_ptr<ViewController>>(childViewControllers())) {
    if (child != old && child != next) release(child);
  }
  before_ = forward ? old : nullptr;
  after_ = forward ? nullptr : old;
  adopt(next);
  placePages();
  arranging_ = true;
  // placePages has put the offset on the new page, so it goes back to the old one first. At width
  // 320, forward slides from 0 to 320 and reverse from 320 to 0.
  scrollView_->setContentOffset({forward ? 0 : width, 0});
  arranging_ = false;
  // Stored before the scroll starts, since the animation's end callback takes it from here.
  completion_ = std::move(completion);
  scrollView_->setContentOffset({forward ? width : 0, 0}, true);
}

void PageViewController::settle() {
  const Float width = scrollView_->bounds().size.width;
  if (width <= 0 || !current_) return;
  // Rounds to the nearest page: offset 640 at width 320 is index 2. The list below skips empty
  // slots in the same order as placePages, so the index picks the page laid out there; without
  // before_, index 1 is after_.
  const int landed = static_cast<int>(std::lround(scrollView_->contentOffset().x / width));
  std::vector<std::shared_ptr<ViewController>> pages;
  for (const auto& page : {before_, current_, after_}) {
    if (page) pages.push_back(page);
  }
  const auto previous = current_;
  const bool turned = landed >= 0 && landed < static_cast<int>(pages.size()) && pages[landed] != current_;
  const bool byUser = userTurning_;
  userTurning_ = false;
  if (turned) {
    current_ = pages[landed];
    arrangePages();
  }
  // Told after the pages are arranged, so the delegate already sees the new page in
  // viewControllers(). Only a turn begun by a drag is reported.
  if (byUser && delegate_) delegate_->didFinishAnimating(*this, true, {previous}, turned);
  // The data source learns of a turn from the delegate: its dots' index is asked again after.
  if (turned) updateDots();
}

void PageViewController::scrollViewWillBeginDragging(ScrollView&) { userTurning_ = true; }

void PageViewController::scrollViewDidEndDragging(ScrollView&, bool decelerate) {
  // When the scroll view still coasts, scrollViewDidEndDecelerating settles it instead.
  if (!decelerate) settle();
}

void PageViewController::scrollViewDidEndDecelerating(ScrollView&) { settle(); }

void PageViewController::scrollViewDidEndScrollingAnimation(ScrollView&) {
  if (arranging_) return;
  arrangePages();
  if (auto done = std::move(completion_)) {
    // Cleared before the call, because the completion may start another slide that stores its own;
    // a moved-from function is not sure to be empty.
    completion_ = nullptr;
    done(true);
  }
}

}  // namespace platform
