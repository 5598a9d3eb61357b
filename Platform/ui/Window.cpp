#include "Platform/ui/Window.h"

#include "Platform/foundation/Log.h"

namespace platform {

namespace {

Window* gKeyWindow = nullptr;

}  // namespace

Window::Window() { window_ = this; }

Window::Window(Rect frame) : View(frame) { window_ = this; }

Window::~Window() {
  if (gKeyWindow == this) gKeyWindow = nullptr;
  firstResponder_ = nullptr;
  // Views that outlive the window must not point at it.
  for (const auto& subview : subviews()) subview->moveToWindow(nullptr);
}

void Window::makeKeyWindow() { gKeyWindow = this; }

void Window::makeKeyAndVisible() {
  setHidden(false);
  makeKeyWindow();
}

bool Window::isKeyWindow() const { return gKeyWindow == this; }

Window* Window::keyWindow() { return gKeyWindow; }

bool Window::isKeyboardShown() const { return firstResponder_ && firstResponder_->showsKeyboard(); }

bool Window::setFirstResponder(Responder* responder) {
  if (firstResponder_ == responder) return true;
  if (firstResponder_) {
    // A handover: the observer hears of the new responder only, the keyboard stays up.
    handingOver_ = true;
    const bool resigned = firstResponder_->resignFirstResponder();
    handingOver_ = false;
    if (!resigned) return false;
  }
  firstResponder_ = responder;
  if (observer_) observer_(firstResponder_);
  return true;
}

void Window::clearFirstResponder(Responder* responder) {
  if (firstResponder_ != responder) return;
  firstResponder_ = nullptr;
  if (observer_ && !handingOver_) observer_(nullptr);
}

}  // namespace platform
