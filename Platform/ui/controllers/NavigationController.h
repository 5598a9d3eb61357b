#pragma once
// A navigation controller: a stack of view controllers (its children, bottom to top) of which
// the top one's view fills the area below the navigation bar. Pushing and popping swap the top
// view at once; the controllers that leave and arrive are told will-disappear / will-appear
// then, and did-disappear / did-appear when the transition ends (after kTransitionDuration when
// animated, else at the next turn of the main run loop). A push or pop during a transition
// ends the running one first. A pushed controller is told didMoveToParentViewController when its
// transition ends; a popped one is out of the stack at once.
//
// Main thread only. The navigation controller owns the controllers of its stack.
#include <memory>
#include <vector>

#include "Platform/ui/controllers/NavigationBar.h"
#include "Platform/ui/controllers/ViewController.h"

namespace platform {

class NavigationController : public ViewController {
 public:
  NavigationController();
  explicit NavigationController(std::shared_ptr<ViewController> rootViewController);

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
  std::shared_ptr<ViewController> topViewController() const;

  // A controller already in a stack, or with another parent, is refused and logged.
  void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
  // Nothing when only the root is left; else the controller that was popped.
  std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
  // The controllers popped, bottom to top.
  std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

  NavigationBar& navigationBar();
  bool isNavigationBarHidden() const { return barHidden_; }
  void setNavigationBarHidden(bool hidden, bool animated);

  void loadView() override;
  void viewDidLayoutSubviews() override;

  // The area the top controller's view fills, in this controller's view.
  Rect contentFrame() const;

 private:
  friend class ViewController;
  // A controller of the stack changed its title or items.
  void navigationItemDidChange(ViewController& controller);
  void finishTransition();
  // Puts `arriving`'s view in place of `leaving`'s and schedules the end of the transition.
  void swapTop(const std::shared_ptr<ViewController>& leaving, const std::shared_ptr<ViewController>& arriving,
               bool animated, bool arrivingIsPushed);
  void refreshBar();

  std::shared_ptr<NavigationBar> bar_;
  bool barHidden_ = false;
  std::function<void()> pendingTransition_;
  unsigned transitionSerial_ = 0;
};

}  // namespace platform
