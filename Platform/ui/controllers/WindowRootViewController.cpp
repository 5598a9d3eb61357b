// A window's root view controller and turning the interface (ViewController.h).
#include <vector>

#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace platform {

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == rootViewController_) return;
  auto old = std::move(rootViewController_);
  rootViewController_ = std::move(controller);
  if (old && old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this) {
    old->viewIfLoaded()->removeFromSuperview();
  }
  if (!rootViewController_) return;
  const auto& view = rootViewController_->view();
  view->setFrame(bounds());
  view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  insertSubviewAt(view, 0);
}

namespace {

// The controllers without a parent whose root views are in `view`'s tree, back to front: the
// root view controller, what it presents, and controllers whose views a host put in the window
// (a keyboard's input view controller). Each passes the news on to its children.
void collectTopLevelControllers(View& view, std::vector<std::shared_ptr<ViewController>>& out) {
  if (auto* controller = view.viewController(); controller && !controller->parentViewController()) {
    if (auto shared = controller->weak_from_this().lock()) out.push_back(std::move(shared));
  }
  const auto subviews = view.subviews();
  for (const auto& subview : subviews) collectTopLevelControllers(*subview, out);
}

}  // namespace

bool rotateInterface(Window& window, InterfaceOrientation orientation, double duration) {
  auto front = window.rootViewController();
  if (!front || orientation == InterfaceOrientation::Unknown) return false;
  while (auto presented = front->presented_) front = presented;
  if (!front->shouldAutorotate() ||
      (front->supportedInterfaceOrientations() & interfaceOrientationMask(orientation)) == 0) {
    return false;
  }
  auto& screen = Screen::mainScreen();
  if (screen.orientation() == orientation) return true;
  screen.setOrientation(orientation);
  window.setFrame(screen.bounds());
  std::vector<std::shared_ptr<ViewController>> onScreen;
  collectTopLevelControllers(window, onScreen);
  for (const auto& controller : onScreen) controller->willAnimateRotationToInterfaceOrientation(orientation, duration);
  return true;
}

}  // namespace platform
