/*
 * Tracks which window is key and which responder in a window is first, and announces when the
 * keyboard appears or goes. Changes of responder come in through setFirstResponder() and
 * clearFirstResponder(); both note whether the keyboard was shown before they touch the responder,
 * so that postKeyboardChange() can compare before with after. The key window is a plain pointer
 * shared by all windows, which owns nothing.
 */
#include "Platform/ui/Window.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/NotificationCenter.h"

namespace platform {

namespace {

Window* gKeyWindow = nullptr;

}  // namespace

Window::Window() { window_ = this; }

Window::Window(Rect frame) : View(frame) { window_ = this; }

Window::~Window() {
  if (gKeyWindow == this) gKeyWindow = nullptr;
  // Cleared before the views are detached, so a clearFirstResponder() call made on the way finds
  // no match and does not reach the observer.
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

void Window::postKeyboardChange(bool wasShown) {
  const bool shown = isKeyboardShown();
  // Moving between two responders that both show the keyboard posts nothing.
  if (shown == wasShown) return;
  NotificationCenter::defaultCenter().post(shown ? KeyboardWillShowNotification : KeyboardWillHideNotification, this);
}

bool Window::setFirstResponder(Responder* responder) {
  if (firstResponder_ == responder) return true;
  const bool wasShown = isKeyboardShown();
  if (firstResponder_) {
    // A handover: the observer hears of the new responder only, the keyboard stays up.
    handingOver_ = true;
    const bool resigned = firstResponder_->resignFirstResponder();
    handingOver_ = false;
    // A refusal ends the change here: the new responder is not installed and neither observer nor
    // notification centre is told.
    if (!resigned) return false;
  }
  firstResponder_ = responder;
  if (observer_) observer_(firstResponder_);
  postKeyboardChange(wasShown);
  return true;
}

void Window::clearFirstResponder(Responder* responder) {
  if (firstResponder_ != responder) return;
  const bool wasShown = isKeyboardShown();
  firstResponder_ = nullptr;
  // While setFirstResponder() is handing over, it reports the outcome itself; reporting here too
  // would announce a hide followed by a show.
  if (handingOver_) return;
  if (observer_) observer_(nullptr);
  postKeyboardChange(wasShown);
}

}  // namespace platform
