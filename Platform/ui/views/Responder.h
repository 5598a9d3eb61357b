#pragma once
// The first-responder protocol: the one object of a window that receives typed text (a focused
// text field). Views and view controllers are responders. Main thread only.
//
// Touch handlers: a window delivers a touch to its view (Window.h); each handler's default
// passes the touches on to the next responder, so unhandled touches travel up to the superview
// and the view controller. An override that handles them does not call the base.

#include "Platform/ui/touch/Touch.h"

namespace platform {

class Responder {
 public:
  virtual ~Responder() = default;

  // The responder that handles what this one passes on: a view's superview or view controller.
  virtual Responder* nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool canResignFirstResponder() const { return true; }
  // True when this responder is (now) the first responder of its window.
  virtual bool becomeFirstResponder() { return false; }
  // True when this responder is no longer (or never was) the first responder.
  virtual bool resignFirstResponder() { return true; }
  virtual bool isFirstResponder() const { return false; }

  // True when the system keyboard is shown while this responder is first responder.
  virtual bool showsKeyboard() const { return false; }

  virtual void touchesBegan(const TouchSet& touches, const Event* event);
  virtual void touchesMoved(const TouchSet& touches, const Event* event);
  virtual void touchesEnded(const TouchSet& touches, const Event* event);
  virtual void touchesCancelled(const TouchSet& touches, const Event* event);
};

}  // namespace platform
