/*
 * Tracks the process-wide key window and a window's first responder, and posts the keyboard
 * notifications that follow from focus and layout. Focus changes go through setFirstResponder or
 * clearFirstResponder, which update firstResponder_, tell the observer and then call
 * announceKeyboard; a layout pass calls it too. announceKeyboard posts only when the present frame
 * differs from the one last announced. Responders and the key window are held as plain pointers
 * that own nothing, so they must be cleared before their objects go.
 */
#include "Platform/ui/views/Window.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/app/NotificationCenter.h"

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

std::optional<KeyboardNotificationInfo> keyboardNotificationInfo(const Notification& notification) {
  if (const auto* info = std::any_cast<KeyboardNotificationInfo>(&notification.userInfo)) return *info;
  return std::nullopt;
}

void Window::setKeyboardView(const std::shared_ptr<View>& view) { keyboardView_ = view; }

std::optional<Rect> Window::keyboardFrame() const {
  if (!isKeyboardShown()) return std::nullopt;
  const Rect window = bounds();
  // The weak pointer is empty once the view is gone, and a view that sits in another window does
  // not count.
  if (auto view = keyboardView_.lock(); view && view->window() == this) {
    return view->convertRectToView(view->bounds(), nullptr);
  }
  return Rect(window.minX(), window.maxY(), window.size.width, 0);
}

void Window::announceKeyboard() {
  const std::optional<Rect> frame = keyboardFrame();
  if (frame == announcedKeyboardFrame_) return;
  // In a window 800 high, a keyboard at y 500 comes up from y 800 and goes back down to y 800,
  // keeping its size.
  const auto below = [this](Rect r) { return Rect(r.origin.x, bounds().maxY(), r.size.width, r.size.height); };
  KeyboardNotificationInfo info;
  if (frame) {
    info = {announcedKeyboardFrame_.value_or(below(*frame)), *frame};
  } else {
    // With no frame now and a difference found above, the announced frame must hold a value.
    info = {*announcedKeyboardFrame_, below(*announcedKeyboardFrame_)};
  }
  // Stored before posting, so an observer that runs a layout pass does not set off the same
  // notifications again.
  announcedKeyboardFrame_ = frame;
  auto& center = NotificationCenter::defaultCenter();
  center.post(frame ? KeyboardWillShowNotification : KeyboardWillHideNotification, this, info);
  center.post(frame ? KeyboardDidShowNotification : KeyboardDidHideNotification, this, info);
}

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
  announceKeyboard();
  return true;
}

void Window::clearFirstResponder(Responder* responder) {
  if (firstResponder_ != responder) return;
  firstResponder_ = nullptr;
  if (handingOver_) return;
  if (observer_) observer_(nullptr);
  announceKeyboard();
}

}  // namespace platform
