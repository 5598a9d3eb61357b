#pragma once
// A page view controller: shows one child controller at a time and turns to the one before or
// after it (asked of its data source) when the user drags sideways, on a paged scroll view.
// Its page dots (a PageControl along the bottom) show when the data source gives a page count.
//
// Contract:
// - Main thread only. Data source and delegate are not owned.
// - Only the scroll transition with horizontal orientation is built.
// - A drag that settles on a neighbour makes it the shown controller and tells the delegate
//   didFinishAnimating(finished, previous controllers, completed = true); one that settles back
//   tells it with completed = false. setViewControllers tells no delegate: it shows the new
//   controller (sliding in from the side of `direction` when animated) and then calls its
//   completion with true.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/controls/PageControl.h"
#include "Platform/ui/lists/ScrollView.h"

namespace platform {

class PageViewController;

enum class PageViewControllerTransitionStyle { PageCurl, Scroll };
enum class PageViewControllerNavigationOrientation { Horizontal, Vertical };
enum class PageViewControllerNavigationDirection { Forward, Reverse };

class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;
  virtual std::shared_ptr<ViewController> viewControllerBeforeViewController(PageViewController&, ViewController&) = 0;
  virtual std::shared_ptr<ViewController> viewControllerAfterViewController(PageViewController&, ViewController&) = 0;
  // Both answered: the page dots show that many pages with that one current.
  virtual std::optional<int> presentationCountForPageViewController(PageViewController&) { return std::nullopt; }
  virtual std::optional<int> presentationIndexForPageViewController(PageViewController&) { return std::nullopt; }
};

class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;
  virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*previousViewControllers*/,
                                  bool /*completed*/) {}
};

class PageViewController : public ViewController, private ScrollViewDelegate {
 public:
  PageViewController(PageViewControllerTransitionStyle style, PageViewControllerNavigationOrientation orientation);
  ~PageViewController() override;

  PageViewControllerTransitionStyle transitionStyle() const { return transitionStyle_; }
  PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }
  PageViewControllerDataSource* dataSource() const { return dataSource_; }
  void setDataSource(PageViewControllerDataSource* dataSource);
  PageViewControllerDelegate* delegate() const { return delegate_; }
  void setDelegate(PageViewControllerDelegate* delegate) { delegate_ = delegate; }

  // The controller shown (one), or none before the first setViewControllers.
  std::vector<std::shared_ptr<ViewController>> viewControllers() const;
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                          PageViewControllerNavigationDirection direction, bool animated,
                          std::function<void(bool)> completion = nullptr);

  const std::shared_ptr<ScrollView>& scrollView();
  const std::shared_ptr<PageControl>& pageControl();

  void loadView() override;
  void viewDidLayoutSubviews() override;

 private:
  void arrangePages();
  void placePages();
  void adopt(const std::shared_ptr<ViewController>& controller);
  void release(const std::shared_ptr<ViewController>& controller);
  void settle();
  void updateDots();
  void scrollViewWillBeginDragging(ScrollView&) override;
  void scrollViewDidEndDragging(ScrollView&, bool decelerate) override;
  void scrollViewDidEndDecelerating(ScrollView&) override;
  void scrollViewDidEndScrollingAnimation(ScrollView&) override;

  PageViewControllerTransitionStyle transitionStyle_;
  PageViewControllerNavigationOrientation orientation_;
  PageViewControllerDataSource* dataSource_ = nullptr;
  PageViewControllerDelegate* delegate_ = nullptr;
  std::shared_ptr<ScrollView> scrollView_;
  std::shared_ptr<PageControl> pageControl_;
  std::shared_ptr<ViewController> current_;
  std::shared_ptr<ViewController> before_;
  std::shared_ptr<ViewController> after_;
  bool userTurning_ = false;
  bool arranging_ = false;
  std::function<void(bool)> completion_;
};

}  // namespace platform
