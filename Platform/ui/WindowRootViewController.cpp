// A window's root view controller and turning the interface (ViewController.h).
#include "Platform/ui/Screen.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace platform {

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
  if (controller == rootViewController_) return;
  // The old controller is kept in a local so that its view can still be detached after the member
  // has been replaced.
  auto old = std::move(rootViewController_);
  rootViewController_ = std::move(controller);
  // Asks for the view only if it is loaded, so replacing a controller never loads its view, and
  // leaves the view alone if it has since moved to another parent.
  if (old && old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this) {
    old->viewIfLoaded()->removeFromSuperview();
  }
  if (!rootViewController_) return;
  const auto& view = rootViewController_->view();
  view->setFrame(bounds());
  view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  // Index 0 puts the root view behind the window's other subviews.
  insertSubviewAt(view, 0);
}

bool rotateInterface(Window& window, InterfaceOrientation orientation, double duration) {
  auto front = window.rootViewController();
  if (!front || orientation == InterfaceOrientation::Unknown) return false;
  // The chain runs from the root to the last presented controller. That last one alone decides
  // whether to turn, but visible or appearing controllers all along the chain are told; the shared
  // pointers keep them alive during those calls.
  std::vector<std::shared_ptr<ViewController>> chain{front};
  while (auto presented = chain.back()->presented_) chain.push_back(presented);
  front = chain.back();
  if (!front->shouldAutorotate() ||
      (front->supportedInterfaceOrientations() & interfaceOrientationMask(orientation)) == 0) {
    return false;
  }
  auto& screen = Screen::mainScreen();
  if (screen.orientation() == orientation) return true;
  screen.setOrientation(orientation);
  // The screen turns first, so the bounds read here are those it reports for the new orientation,
  // and the callbacks below already find the window resized.
  window.setFrame(screen.bounds());
  for (const auto& controller : chain) {
    if (controller->isVisible() || controller->isAppearing()) {
      controller->willAnimateRotationToInterfaceOrientation(orientation, duration);
    }
  }
  return true;
}

}  // namespace platform
