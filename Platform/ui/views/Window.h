#pragma once
// A window: the root of a view tree that is on screen. It holds the tree's first responder
// and runs the layout pass before a frame is drawn. Touches enter the tree through a window
// (`viewForTouchAt` is where their routing starts). Main thread only.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/ui/app/NotificationCenter.h"
#include "Platform/ui/touch/Touch.h"
#include "Platform/ui/views/View.h"

namespace platform {

class TouchRouter;

// Posted on the default notification centre (NotificationCenter.h), with the window as sender and
// a KeyboardNotificationInfo as user info: will-show and then did-show when the keyboard comes up
// for the first responder, and again whenever its frame changes while it is up (the screen
// turned, the keyboard asked for another height); will-hide and then did-hide when it goes down.
// A handover from one text field to another posts nothing. The keyboard comes and goes without
// an animation here, so each did- notification follows its will- one at once.
inline constexpr char KeyboardWillShowNotification[] = "KeyboardWillShowNotification";
inline constexpr char KeyboardDidShowNotification[] = "KeyboardDidShowNotification";
inline constexpr char KeyboardWillHideNotification[] = "KeyboardWillHideNotification";
inline constexpr char KeyboardDidHideNotification[] = "KeyboardDidHideNotification";

// The keyboard's frame before and after the change, in the window's coordinates (the screen's):
// a hidden keyboard stands just below the window's bottom edge.
struct KeyboardNotificationInfo {
  Rect frameBegin;
  Rect frameEnd;
};
// What a keyboard notification carries; none for other notifications.
std::optional<KeyboardNotificationInfo> keyboardNotificationInfo(const Notification& notification);

class Window : public View {
 public:
  Window();
  explicit Window(Rect frame);
  ~Window() override;

  // The key window receives typed text; at most one window is key.
  void makeKeyAndVisible();
  void makeKeyWindow();
  bool isKeyWindow() const;
  static Window* keyWindow();

  // The responder that receives typed text, or nullptr.
  Responder* firstResponder() const { return firstResponder_; }
  // True while the first responder shows the keyboard (a focused text field).
  bool isKeyboardShown() const;
  // Told after the first responder changes (nullptr: none), so a host can show the keyboard.
  // When focus moves from one responder straight to another, it hears of the new one only.
  void setFirstResponderObserver(std::function<void(Responder*)> observer) { observer_ = std::move(observer); }
  // The view the keyboard shows in while one is up (the keyboard host sets it, and clears it
  // with nullptr): its frame is the keyboard's in the notifications, followed after each layout
  // pass. A keyboard shown without one has no height, at the window's bottom edge.
  void setKeyboardView(const std::shared_ptr<View>& view);
  // The keyboard's frame in the window's coordinates while it is shown; none while it is hidden.
  std::optional<Rect> keyboardFrame() const;

  // The controller whose view fills the window (owned), or nullptr. Setting one puts its view
  // at the back of the window, sized to the window and resizing with it, and takes the old
  // one's view out (ViewController.h: they are told they appear and disappear).
  const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
  void setRootViewController(std::shared_ptr<ViewController> controller);

  // The view a touch at `point` (window coordinates) starts on: the hit-tested view.
  std::shared_ptr<View> viewForTouchAt(Point point) { return hitTest(point); }

  // Touch input: one change of one finger at uptime `time`, at `point` in window coordinates.
  // The routing (TouchRouter.h) hit-tests a finger's view when it begins, keeps it for the
  // touch's life and delivers to recognisers and then to the view.
  void sendTouch(double time, int finger, TouchPhase phase, Point point);
  TouchRouter* touchRouter();

  // Lays out the tree's marked views and then gives the root for drawing.
  void layoutForDrawing() { layoutIfNeeded(); }

 private:
  friend class View;
  // Makes `responder` the first responder, resigning the current one first; false when the
  // current one refuses to resign.
  bool setFirstResponder(Responder* responder);
  // Called when `responder` leaves the window or resigns.
  void clearFirstResponder(Responder* responder);
  // Posts the keyboard notifications when the keyboard's visibility or frame differs from what
  // was last posted.
  void announceKeyboard();

  Responder* firstResponder_ = nullptr;
  std::shared_ptr<ViewController> rootViewController_;
  std::function<void(Responder*)> observer_;
  bool handingOver_ = false;  // while the old first responder resigns for a new one
  std::weak_ptr<View> keyboardView_;
  std::optional<Rect> announcedKeyboardFrame_;  // what the last notification said; none: hidden
  std::shared_ptr<TouchRouter> touchRouter_;
};

}  // namespace platform
