/*
 * Plays scripted touches into a window to turn pages, and checks the page shown, the scroll
 * geometry, the dots and what the delegate hears. Pages is both data source and delegate of the
 * pager, and Scene wires the two together in a 200 by 300 window. A drag sends touches, lets the
 * clock run until the scrolling has settled, and leaves the result in the pager and in the
 * journal. The last test drives a page control by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/PageViewController.h"
#include "Platform/ui/controls/PageControl.h"
#include "Platform/ui/views/Window.h"
#include "support/TouchScript.h"

namespace platform {
namespace {

using testing::TouchClock;
using testing::TouchStep;
constexpr auto Began = TouchPhase::Began;
constexpr auto Moved = TouchPhase::Moved;
constexpr auto Ended = TouchPhase::Ended;

// Carries its index, so data source and journal can tell which page they were handed.
class Page : public ViewController {
 public:
  explicit Page(int number) : number(number) {}
  const int number;
};

// Three pages, no wrap; journals the delegate.
struct Pages : PageViewControllerDataSource, PageViewControllerDelegate {
  std::vector<std::shared_ptr<Page>> pages{std::make_shared<Page>(0), std::make_shared<Page>(1),
                                           std::make_shared<Page>(2)};
  // Set by Scene before the pager can call back; shown() dereferences it without a check.
  PageViewController* pager = nullptr;
  std::vector<std::string> journal;
  // Gives -1 when the pager has no controller. The cast relies on the pager being handed nothing
  // but Page objects, as is the case in these tests.
  int shown() const {
    auto vcs = pager->viewControllers();
    return vcs.empty() ? -1 : static_cast<Page&>(*vcs[0]).number;
  }
  std::shared_ptr<ViewController> viewControllerBeforeViewController(PageViewController&, ViewController& vc) override {
    const int n = static_cast<Page&>(vc).number;
    return n > 0 ? pages[n - 1] : nullptr;
  }
  std::shared_ptr<ViewController> viewControllerAfterViewController(PageViewController&, ViewController& vc) override {
    const int n = static_cast<Page&>(vc).number;
    return n < 2 ? pages[n + 1] : nullptr;
  }
  std::optional<int> presentationCountForPageViewController(PageViewController&) override { return 3; }
  // -1: the page shown; otherwise the index the delegate last heard of (as an owner that keeps
  // its own current index answers).
  int toldIndex = -1;
  std::optional<int> presentationIndexForPageViewController(PageViewController&) override {
    return toldIndex < 0 ? shown() : toldIndex;
  }
  void didFinishAnimating(PageViewController&, bool finished, const std::vector<std::shared_ptr<ViewController>>& prev,
                          bool completed) override {
    // An owner with its own index updates it here and nowhere else. At the default of -1 this is
    // skipped, and the dots are answered from the page actually shown.
    if (toldIndex >= 0) toldIndex = shown();
    journal.push_back(std::string(finished ? "finished" : "unfinished") + " from " +
                      std::to_string(static_cast<Page&>(*prev.at(0)).number) + (completed ? " completed" : " back") +
                      " now " + std::to_string(shown()));
  }
};

struct Scene {
  TouchClock clock;
  Pages pages;
  std::shared_ptr<Window> window = std::make_shared<Window>(Rect(0, 0, 200, 300));
  std::shared_ptr<PageViewController> pager = std::make_shared<PageViewController>(
      PageViewControllerTransitionStyle::Scroll, PageViewControllerNavigationOrientation::Horizontal);
  Scene() {
    // Data source and delegate are connected before the first page is set, so the pager can ask
    // for neighbours and for the dot count from the start.
    pages.pager = pager.get();
    pager->setDataSource(&pages);
    pager->setDelegate(&pages);
    window->setRootViewController(pager);
    pager->setViewControllers({pages.pages[0]}, PageViewControllerNavigationDirection::Forward, false);
    window->layoutIfNeeded();
  }
  // The pager was given plain pointers to pages. This body runs before the members are destroyed,
  // so the pointers are cleared while pages still exists.
  ~Scene() {
    pager->setDelegate(nullptr);
    pager->setDataSource(nullptr);
  }
  // A slow drag of `distance` points to the left from x = 150, then a rest and a lift.
  void drag(double at, Float distance) {
    // Five moves 0.1 s apart, then a rest of 0.3 s before the lift. With a distance of 120 the
    // finger goes through 126, 102, 78, 54 and 30 and lifts at 30. A negative distance drags to
    // the right. The clock ends at 1.5 s after the start, so callers begin their drags 2 s apart.
    std::vector<TouchStep> steps{{at, 1, Began, {150, 100}}};
    for (int i = 1; i <= 5; ++i) steps.push_back({at + i * 0.1, 1, Moved, {150 - distance * i / 5, 100}});
    steps.push_back({at + 0.8, 1, Ended, {150 - distance, 100}});
    clock.play(*window, steps);
    clock.runTo(at + 1.5);
  }
};

TEST(PageViewController, ADragTurnsThePageAndTheDelegateIsTold) {
  Scene s;
  EXPECT_EQ(s.pages.shown(), 0);
  EXPECT_FALSE(s.pager->pageControl()->isHidden());
  EXPECT_EQ(s.pager->pageControl()->numberOfPages(), 3);
  // The scroll view sits above the dots and holds the page and its neighbour.
  EXPECT_EQ(s.pager->scrollView()->frame(), Rect(0, 0, 200, 263));
  // Page 0 has nothing before it, so the content is two pages wide, 2 * 200 = 400, and page 1
  // starts at x = 200. The height of 263 is what the 37 points of dots leave of 300.
  EXPECT_EQ(s.pager->scrollView()->contentSize(), (Size{400, 263}));
  EXPECT_EQ(s.pages.pages[1]->view()->frame(), Rect(200, 0, 200, 263));

  s.drag(0, 120);  // past half a page
  EXPECT_EQ(s.pages.shown(), 1);
  EXPECT_EQ(s.pager->pageControl()->currentPage(), 1);
  EXPECT_EQ(s.pager->scrollView()->contentOffset(), (Point{200, 0}));  // page 1 between 0 and 2
  s.drag(2, 60);                                                       // short of half: back to page 1
  EXPECT_EQ(s.pages.shown(), 1);
  s.drag(4, -150);  // to the right: page 0
  EXPECT_EQ(s.pages.shown(), 0);
  s.drag(6, -150);  // nothing before page 0
  EXPECT_EQ(s.pages.shown(), 0);
  // The delegate hears of each drag, including the two that fall back to the same page, which are
  // "finished" but not "completed".
  EXPECT_EQ(s.pages.journal,
            (std::vector<std::string>{"finished from 0 completed now 1", "finished from 1 back now 1",
                                      "finished from 1 completed now 0", "finished from 0 back now 0"}));
  EXPECT_EQ(s.pager->childViewControllers().size(), 2u);  // page 0 and its one neighbour
}

// The owner's index changes only inside didFinishAnimating, so the pager must ask for it after
// telling the delegate. Asked earlier, the owner would still answer 0 after the first turn and the
// dots would lag one page behind.
TEST(PageViewController, DotsFollowAnOwnerThatLearnsOfTheTurnFromTheDelegate) {
  Scene s;
  s.pages.toldIndex = 0;
  s.drag(0, 120);
  EXPECT_EQ(s.pages.shown(), 1);
  EXPECT_EQ(s.pager->pageControl()->currentPage(), 1);
  s.drag(2, 120);
  EXPECT_EQ(s.pager->pageControl()->currentPage(), 2);
  s.drag(4, -150);
  EXPECT_EQ(s.pager->pageControl()->currentPage(), 1);
}

TEST(PageViewController, SetViewControllersAnimatedSlidesThenCompletes) {
  Scene s;
  std::vector<bool> done;
  // Goes from page 0 straight to page 2; the slide has one step between old and new page, although
  // page 1 lies between them in the data source.
  s.pager->setViewControllers({s.pages.pages[2]}, PageViewControllerNavigationDirection::Forward, true,
                              [&](bool finished) { done.push_back(finished); });
  s.clock.runTo(0.15);
  EXPECT_GT(s.pager->scrollView()->contentOffset().x, 100);  // sliding from the old page to the new
  EXPECT_LT(s.pager->scrollView()->contentOffset().x, 200);
  EXPECT_TRUE(done.empty());
  s.clock.runTo(1);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(s.pages.shown(), 2);
  EXPECT_EQ(s.pager->pageControl()->currentPage(), 2);
  EXPECT_EQ(s.pager->scrollView()->contentOffset(), (Point{200, 0}));  // after page 1, the last page
  // A turn made by code is reported through its completion handler; the delegate is told only of
  // turns by touch.
  EXPECT_TRUE(s.pages.journal.empty());
  LogCapture log;
  // An empty list is refused and logged, and the current page stays.
  s.pager->setViewControllers({}, PageViewControllerNavigationDirection::Forward, false);
  EXPECT_TRUE(log.contains(LogChannel::SystemLog, "setViewControllers needs one controller"));
  EXPECT_EQ(s.pages.shown(), 2);
}

TEST(PageControl, PagesAndTaps) {
  TouchClock clock;
  auto window = std::make_shared<Window>(Rect(0, 0, 200, 100));
  auto dots = std::make_shared<PageControl>(Rect(0, 0, 200, 37));
  window->addSubview(dots);
  dots->setNumberOfPages(4);
  EXPECT_EQ(PageControl::sizeForNumberOfPages(4), (Size{4 * 7 + 3 * 9, 37}));
  // Four dots with three gaps take 55 points, so the first starts at (200 - 55) / 2 = 72.5;
  // vertically it is (37 - 7) / 2 = 15.
  EXPECT_EQ(dots->rectForDot(0), Rect(72.5, 15, 7, 7));
  int changes = 0;
  dots->addTarget(
      this, "v", [&](Control&, ControlEvents) { ++changes; }, ControlEventValueChanged);
  // A tap moves one page toward its side of the centre, wherever it lands: x = 150 steps forward
  // and x = 20 steps back. The fourth tap is already at the last page, 3, and stays there.
  const std::vector<std::pair<Float, int>> taps = {{150, 1}, {150, 2}, {150, 3}, {150, 3}, {20, 2}};
  double t = 0;
  for (const auto& [x, page] : taps) {
    clock.play(*window, {{t, 1, Began, {x, 10}}, {t + 0.05, 1, Ended, {x, 10}}});
    t += 1;
    EXPECT_EQ(dots->currentPage(), page) << x;
  }
  EXPECT_EQ(changes, 4);  // the tap past the last page changed nothing
  LogCapture log;
  // Out of range values are clamped: 9 becomes 3 with four pages, and cutting the count to two
  // pulls the current page from 3 down to 1.
  dots->setCurrentPage(9);
  EXPECT_EQ(dots->currentPage(), 3);
  dots->setNumberOfPages(2);
  EXPECT_EQ(dots->currentPage(), 1);
  dots->setHidesForSinglePage(true);
  dots->setNumberOfPages(1);
  EXPECT_TRUE(dots->isHidden());
}

}  // namespace
}  // namespace platform
