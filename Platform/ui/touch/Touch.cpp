/*
 * Names touch phases for text, answers where a touch is and which touches of an event concern a
 * view or recogniser, and supplies the default responder handlers. Conversions start from the
 * window point stored in the touch, so an answer reflects the view's geometry at the time of the
 * call. A default handler calls the same handler on the next responder, and the chain ends quietly
 * where that is null.
 */
#include "Platform/ui/touch/Touch.h"

#include <algorithm>

#include "Platform/ui/views/Responder.h"
#include "Platform/ui/views/View.h"

namespace platform {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

// Both locations start at the landing point, so a touch that has not moved shows no displacement.
Touch::Touch(int finger, Window* window, std::shared_ptr<View> view, Point windowPoint, double timestamp, int tapCount)
    : finger_(finger),
      window_(window),
      view_(view),
      location_(windowPoint),
      previousLocation_(windowPoint),
      timestamp_(timestamp),
      tapCount_(tapCount) {}

// The null passed to the conversion stands for window coordinates, the space location_ is kept in.
Point Touch::locationInView(const View* view) const {
  return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
  return view ? view->convertPointFromView(previousLocation_, nullptr) : previousLocation_;
}

// Compares by identity. A touch whose view has been destroyed reports null, so passing null
// collects those touches.
TouchSet Event::touchesForView(const View* view) const {
  TouchSet out;
  for (const auto& t : allTouches_) {
    if (t->view().get() == view) out.push_back(t);
  }
  return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const {
  TouchSet out;
  for (const auto& t : allTouches_) {
    const auto& rs = t->gestureRecognizers();
    if (std::any_of(rs.begin(), rs.end(), [recognizer](const auto& r) { return r.get() == recognizer; }))
      out.push_back(t);
  }
  return out;
}

// The defaults pass the touches up the responder chain.
void Responder::touchesBegan(const TouchSet& touches, const Event* event) {
  if (Responder* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event* event) {
  if (Responder* next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event* event) {
  if (Responder* next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event* event) {
  if (Responder* next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace platform
