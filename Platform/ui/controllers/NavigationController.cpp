/*
 * Keeps the stack in the child controller list and swaps views as that list changes. Push and pop
 * first end any running transition, then change the children, then call swapTop, which reads the
 * new state, exchanges the views, refreshes the bar and leaves the closing callbacks in
 * pendingTransition_. A timer or the next push or pop runs them through finishTransition. The
 * stack can also change before the view is loaded; loadView then shows whatever is on top.
 */
#include "Platform/ui/controllers/NavigationController.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Screen.h"

namespace platform {

NavigationController::NavigationController() = default;

// The root arrives without a transition, so it is told of its parent at once. A null root leaves
// the stack empty.
NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) {
  if (!rootViewController) return;
  addChildViewController(rootViewController);
  rootViewController->didMoveToParentViewController(this);
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  const auto& stack = childViewControllers();
  return stack.empty() ? nullptr : stack.back();
}

void NavigationController::loadView() {
  auto root = std::make_shared<View>(Screen::mainScreen().bounds());
  root->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  root->setBackgroundColor(Color::fromRGBA(1, 1, 1, 1));
  bar_ = NavigationBar::make();
  bar_->setHidden(barHidden_);
  root->addSubview(bar_);
  setView(root);
  // Only the top controller's view is loaded here; those below wait until a pop brings them up. It
  // goes under the bar so that the bar stays in front.
  if (auto top = topViewController()) {
    const auto& topView = top->view();
    topView->setFrame(contentFrame());
    root->insertSubviewBelow(topView, bar_.get());
  }
  refreshBar();
}

NavigationBar& NavigationController::navigationBar() {
  loadViewIfNeeded();
  return *bar_;
}

// With a 320 by 480 view this is (0, 44, 320, 436) while the bar shows and the full 320 by 480
// while it is hidden. The height stops at 0 for a view shorter than the bar, and the result is an
// empty rect before the view is loaded.
Rect NavigationController::contentFrame() const {
  const auto root = viewIfLoaded();
  if (!root) return {};
  const Rect b = root->bounds();
  const Float top = barHidden_ ? 0 : NavigationBar::height;
  return Rect(0, top, b.size.width, std::max<Float>(0, b.size.height - top));
}

void NavigationController::viewDidLayoutSubviews() {
  if (!bar_) return;
  const Rect b = viewIfLoaded()->bounds();
  bar_->setFrame(Rect(0, 0, b.size.width, NavigationBar::height));
  // Covered controllers keep their old frame; swapTop gives them the current one when they return.
  if (auto top = topViewController(); top && top->isViewLoaded()) top->viewIfLoaded()->setFrame(contentFrame());
  refreshBar();
}

// Before the view is loaded only the flag is kept, and loadView applies it to the new bar. The
// layout pass then resizes the top view to the changed content frame.
void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
  barHidden_ = hidden;
  if (!bar_) return;
  bar_->setHidden(hidden);
  viewIfLoaded()->setNeedsLayout();
}

void NavigationController::refreshBar() {
  if (!bar_) return;
  const auto& stack = childViewControllers();
  if (stack.empty()) {
    bar_->showItem(NavigationItem{}, nullptr, {});
    return;
  }
  const NavigationItem* previous = stack.size() > 1 ? &stack[stack.size() - 2]->navigationItem() : nullptr;
  // The bar keeps this closure in its back button and this controller owns the bar, so a strong
  // reference would be a cycle that keeps both alive.
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  bar_->showItem(stack.back()->navigationItem(), previous, [weakSelf] {
    if (auto self = weakSelf.lock()) static_cast<NavigationController&>(*self).popViewControllerAnimated(true);
  });
}

// The bar shows the top controller's item and, on the back button, the title of the one just
// below. Changes deeper in the stack are not visible and need no refresh.
void NavigationController::navigationItemDidChange(ViewController& controller) {
  if (topViewController().get() == &controller ||
      (childViewControllers().size() > 1 &&
       childViewControllers()[childViewControllers().size() - 2].get() == &controller)) {
    refreshBar();
  }
}

void NavigationController::finishTransition() {
  if (!pendingTransition_) return;
  // Taken out of the member before it runs: a callback inside may push or pop, which calls
  // finishTransition again and must find nothing pending.
  auto finish = std::move(pendingTransition_);
  pendingTransition_ = nullptr;
  finish();
}

// The caller has already changed the stack, since refreshBar reads it. Without a loaded view there
// is nothing to swap or wait for, so a pushed controller is told of its parent at once.
void NavigationController::swapTop(const std::shared_ptr<ViewController>& leaving,
                                   const std::shared_ptr<ViewController>& arriving, bool animated,
                                   bool arrivingIsPushed) {
  const auto root = viewIfLoaded();
  if (!root) {
    if (arrivingIsPushed) arriving->didMoveToParentViewController(this);
    return;
  }
  // Captured once so that each begin gets its matching end, even if visibility changes during the
  // transition.
  const bool onScreen = isVisible() || isAppearing();
  arriving->loadViewIfNeeded();
  if (onScreen) {
    if (leaving) leaving->beginAppearanceTransition(false, animated);
    arriving->beginAppearanceTransition(true, animated);
  }
  {
    SuppressWindowHooks quiet;
    const auto& arrivingView = arriving->view();
    arrivingView->setFrame(contentFrame());
    root->insertSubviewBelow(arrivingView, bar_.get());
    if (leaving && leaving->isViewLoaded()) leaving->viewIfLoaded()->removeFromSuperview();
  }
  refreshBar();
  // Ties the timer to its own transition. If a second push comes while the first (serial 1) runs,
  // it ends the first and takes serial 2; the first timer then finds 2, not 1, and does not cut
  // the second short.
  const unsigned serial = ++transitionSerial_;
  // Holding both controllers here keeps a popped one alive until it has had its did-disappear.
  pendingTransition_ = [this, leaving, arriving, onScreen, arrivingIsPushed] {
    if (onScreen) {
      if (leaving) leaving->endAppearanceTransition();
      arriving->endAppearanceTransition();
    }
    if (arrivingIsPushed) arriving->didMoveToParentViewController(this);
  };
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  RunLoop::main().asyncAfter(animated ? kTransitionDuration : 0.0, [weakSelf, serial] {
    auto self = weakSelf.lock();
    if (!self) return;
    auto& navigation = static_cast<NavigationController&>(*self);
    if (navigation.transitionSerial_ == serial) navigation.finishTransition();
  });
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
  if (!controller || controller->parentViewController() || controller->presentingViewController() ||
      controller.get() == this) {
    systemLog(debugName() + ": cannot push " + (controller ? controller->debugName() : std::string("nothing")) +
              ", which is already shown elsewhere");
    return;
  }
  // Runs before the top is read, because its callbacks may change the stack.
  finishTransition();
  const auto leaving = topViewController();
  addChildViewController(controller);
  swapTop(leaving, controller, animated, true);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
  if (childViewControllers().size() < 2) return nullptr;
  finishTransition();
  auto leaving = topViewController();
  leaving->willMoveToParentViewController(nullptr);
  // Removed before swapTop so that topViewController() below gives the controller being uncovered.
  // The local reference keeps the popped one alive.
  leaving->removeFromParentViewController();
  swapTop(leaving, topViewController(), animated, false);
  return leaving;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
  std::vector<std::shared_ptr<ViewController>> popped;
  if (childViewControllers().size() < 2) return popped;
  finishTransition();
  // A copy, because the loop below edits the child list. For a stack A, B, C it holds B, C; they
  // are removed C first, and C is the leaving controller for swapTop because only its view was
  // showing.
  popped.assign(childViewControllers().begin() + 1, childViewControllers().end());
  for (auto it = popped.rbegin(); it != popped.rend(); ++it) {
    (*it)->willMoveToParentViewController(nullptr);
    (*it)->removeFromParentViewController();
  }
  swapTop(popped.back(), topViewController(), animated, false);
  return popped;
}

}  // namespace platform
