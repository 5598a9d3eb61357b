/*
 * Tracks the centroid of the held fingers in window coordinates and derives translation and
 * velocity from it. Translation is the centroid minus origin_, so fingers joining or leaving shift
 * origin_ by the same jump as the centroid. Velocity comes from samples_, a short history that
 * restarts whenever the set of fingers changes. Conversion to a view's coordinates happens only
 * when a caller reads or sets a value.
 */
#include "Platform/ui/touch/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/views/View.h"

namespace platform {

using State = GestureRecognizerState;

namespace {

// A vector in window coordinates as `view` sees it.
Point vectorInView(Point v, Point at, const View* view) {
  // Converts both ends of the vector and subtracts, so the view's offset drops out and only its
  // effect on direction and length remains.
  if (!view) return v;
  const Point a = view->convertPointFromView(at, nullptr);
  const Point b = view->convertPointFromView(Point{at.x + v.x, at.y + v.y}, nullptr);
  return {b.x - a.x, b.y - a.y};
}

Point vectorFromView(Point v, Point at, const View* view) {
  if (!view) return v;
  const Point a = view->convertPointFromView(at, nullptr);
  const Point b = view->convertPointToView(Point{a.x + v.x, a.y + v.y}, nullptr);
  return {b.x - at.x, b.y - at.y};
}

}  // namespace

// Averages the held touches except those in `without`, which gives the centroid before a finger
// joined or after it leaves. With none left to average it returns last_.
Point PanGestureRecognizer::centroid(const TouchSet& without) const {
  Point sum;
  int n = 0;
  for (const auto& t : touches()) {
    if (std::find(without.begin(), without.end(), t) != without.end()) continue;
    const Point p = t->locationInView(nullptr);
    sum.x += p.x;
    sum.y += p.y;
    ++n;
  }
  return n ? Point{sum.x / n, sum.y / n} : last_;
}

// With origin_ x at 90 and the centroid at 100, a second finger that moves the centroid to 150
// shifts origin_ to 140, so the translation stays 10.
void PanGestureRecognizer::rebase(Point before, Point after) {
  origin_.x += after.x - before.x;
  origin_.y += after.y - before.y;
  last_ = after;
}

void PanGestureRecognizer::record(double time) {
  const Point c = centroid({});
  samples_.push_back({time, c});
  while (samples_.size() > 2 && time - samples_.front().time > kVelocityWindow) samples_.pop_front();
  // At least two samples are kept however old, so sparse moves still give a velocity. Samples at
  // 0, 0.05 and 0.12 s drop the first, and the speed is taken over 0.07 s. When dt is 0 the
  // previous velocity stands, which avoids a division by zero.
  const Sample& first = samples_.front();
  const double dt = time - first.time;
  if (samples_.size() >= 2 && dt > 0) velocity_ = {(c.x - first.centroid.x) / dt, (c.y - first.centroid.y) / dt};
  last_ = c;
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
  const std::size_t down = this->touches().size();
  // Every held touch is new, so this is the start of a gesture and not a finger joining one.
  if (down == touches.size()) {
    origin_ = centroid({});
    last_ = origin_;
    samples_.clear();
    samples_.push_back({event.timestamp(), origin_});
  } else {
    rebase(centroid(touches), centroid({}));
    samples_.clear();
    samples_.push_back({event.timestamp(), last_});
  }
  // Too many fingers fail only an undecided pan; a running one carries on from the new centroid.
  if (down > maximumTouches_ && state() == State::Possible) setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
  record(event.timestamp());
  if (state() == State::Possible) {
    if (touches().size() < minimumTouches_) return;
    const Point t = translationInView(nullptr);
    if (std::hypot(t.x, t.y) > kHysteresis) setState(State::Began);
  } else if (state() == State::Began || state() == State::Changed) {
    setState(State::Changed);
  }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
  if (this->touches().size() > touches.size()) {
    // Fingers remain: the centroid moves to theirs without moving the translation.
    const Point now = centroid({});
    // The lifting touches are still in touches() here, so their last movement is recorded before
    // the centroid drops them.
    const Point remaining = centroid(touches);
    record(event.timestamp());
    rebase(now, remaining);
    samples_.clear();
    samples_.push_back({event.timestamp(), remaining});
    return;
  }
  // The lift may report a position no move did; that last step counts towards the velocity.
  if (last_ != centroid({})) {
    record(event.timestamp());
  } else if (!samples_.empty() && event.timestamp() - samples_.back().time > kVelocityWindow) {
    velocity_ = {};  // the fingers rested before they lifted
  }
  if (state() == State::Began || state() == State::Changed) {
    setState(State::Ended);
  } else if (state() == State::Possible) {
    setState(State::Failed);
  }
}

Point PanGestureRecognizer::translationInView(const View* view) const {
  const Point c = touches().empty() ? last_ : centroid({});
  return vectorInView({c.x - origin_.x, c.y - origin_.y}, origin_, view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
  const Point c = touches().empty() ? last_ : centroid({});
  const Point v = vectorFromView(translation, origin_, view);
  // Moves the origin rather than the fingers: with the centroid at x 150, setting a translation of
  // 0 puts origin_ at 150, and later moves count from there.
  origin_ = {c.x - v.x, c.y - v.y};
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return vectorInView(velocity_, last_, view); }

void PanGestureRecognizer::reset() {
  samples_.clear();
  velocity_ = {};
}

}  // namespace platform
