#include "Platform/ui/lists/ScrollView.h"

#include <cmath>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/Log.h"

namespace platform {

namespace {

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// The scroll view's own pan: a touch that lands stops the motion, and without
// canCancelContentTouches a drag that began on the content does not begin.
class ScrollView::Pan : public PanGestureRecognizer, public GestureRecognizerDelegate {
 public:
  explicit Pan(ScrollView& owner) : owner_(owner) { setDelegate(this); }
  bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
    if (!owner_.scrollEnabled_ || !owner_.shouldBeginDragging(*this)) return false;
    if (owner_.canCancelContentTouches_) return true;
    for (const auto& t : touches()) {
      if (t->view().get() != &owner_) return false;
    }
    return true;
  }

 protected:
  void touchesBegan(const TouchSet& touches, const Event& event) override {
    owner_.stopMotion();
    PanGestureRecognizer::touchesBegan(touches, event);
  }

 private:
  ScrollView& owner_;
};

ScrollView::ScrollView() { setUp(); }

ScrollView::ScrollView(Rect frame) : View(frame) { setUp(); }

ScrollView::~ScrollView() {
  if (timer_) timer_->invalidate();
}

void ScrollView::setUp() {
  setClipsToBounds(true);
  auto pan = std::make_shared<Pan>(*this);
  pan_ = pan;
  pan_->setDelaysTouchesBegan(true);
  pan_->addTarget(this, "handlePan:", [this](GestureRecognizer& g) { panned(static_cast<PanGestureRecognizer&>(g)); });
  addGestureRecognizer(pan_);
}

void ScrollView::setContentSize(Size size) {
  if (!(size.width >= 0) || !(size.height >= 0)) {
    systemLog("ScrollView: content size must be non-negative numbers; ignored");
    return;
  }
  contentSize_ = size;
}

void ScrollView::setContentInset(EdgeInsets insets) {
  if (!std::isfinite(insets.top) || !std::isfinite(insets.left) || !std::isfinite(insets.bottom) ||
      !std::isfinite(insets.right)) {
    systemLog("ScrollView: content insets must be numbers; ignored");
    return;
  }
  contentInset_ = insets;
}

void ScrollView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  if (!enabled) stopMotion();
}

void ScrollView::setCanCancelContentTouches(bool can) {
  canCancelContentTouches_ = can;
  pan_->setCancelsTouchesInView(can);
}

scroll::Range ScrollView::horizontalRange() const {
  const Float min = -contentInset_.left;
  const Float max = contentSize_.width + contentInset_.right - bounds().size.width;
  return {min, std::fmax(min, max)};
}

scroll::Range ScrollView::verticalRange() const {
  const Float min = -contentInset_.top;
  const Float max = contentSize_.height + contentInset_.bottom - bounds().size.height;
  return {min, std::fmax(min, max)};
}

bool ScrollView::scrollsHorizontally() const {
  const scroll::Range r = horizontalRange();
  return alwaysBounceHorizontal_ || r.max > r.min;
}

bool ScrollView::scrollsVertically() const {
  const scroll::Range r = verticalRange();
  return alwaysBounceVertical_ || r.max > r.min;
}

void ScrollView::applyOffset(Point offset) {
  if (offset == contentOffset()) return;
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
  contentOffsetDidChange();
  if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset) {
  if (!finite(offset)) {
    systemLog("ScrollView: content offset must be numbers; ignored");
    return;
  }
  stopMotion();
  applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
  if (!animated) {
    setContentOffset(offset);
    return;
  }
  if (!finite(offset)) {
    systemLog("ScrollView: content offset must be numbers; ignored");
    return;
  }
  stopMotion();
  if (offset == contentOffset()) {
    if (delegate_) delegate_->scrollViewDidEndScrollingAnimation(*this);
    return;
  }
  startMotion(offset, Motion::Animating, scroll::kSettleDuration);
}

void ScrollView::panned(PanGestureRecognizer& pan) {
  switch (pan.state()) {
    case GestureRecognizerState::Began:
      stopMotion();
      dragging_ = true;
      dragStart_ = contentOffset();
      if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
      [[fallthrough]];
    case GestureRecognizerState::Changed: {
      const Point t = pan.translationInView(this);
      Point next = contentOffset();
      if (scrollsHorizontally()) next.x = scroll::draggedOffset(dragStart_.x - t.x, horizontalRange(), bounces_);
      if (scrollsVertically()) next.y = scroll::draggedOffset(dragStart_.y - t.y, verticalRange(), bounces_);
      applyOffset(next);
      break;
    }
    case GestureRecognizerState::Ended: {
      const Point v = pan.velocityInView(this);
      endDrag({scrollsHorizontally() ? -v.x : 0, scrollsVertically() ? -v.y : 0});
      break;
    }
    case GestureRecognizerState::Cancelled:
      endDrag({0, 0});
      break;
    default:
      break;
  }
}

void ScrollView::endDrag(Point velocity) {
  dragging_ = false;
  const Point now = contentOffset();
  const scroll::Range h = horizontalRange();
  const scroll::Range v = verticalRange();
  Point target;
  if (pagingEnabled_) {
    target = {scroll::pagingTarget(now.x, dragStart_.x, velocity.x, bounds().size.width, h),
              scroll::pagingTarget(now.y, dragStart_.y, velocity.y, bounds().size.height, v)};
  } else {
    target = {scroll::decelerationTarget(now.x, velocity.x, h), scroll::decelerationTarget(now.y, velocity.y, v)};
  }
  if (!scrollsHorizontally()) target.x = now.x;
  if (!scrollsVertically()) target.y = now.y;
  if (delegate_) delegate_->scrollViewWillEndDragging(*this, velocity, &target);
  if (!finite(target)) target = now;
  const bool decelerate = target != now;
  if (delegate_) delegate_->scrollViewDidEndDragging(*this, decelerate);
  if (!decelerate) return;
  if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
  const bool inside = h.clamp(now.x) == now.x && v.clamp(now.y) == now.y;
  double duration = scroll::kSettleDuration;
  if (!pagingEnabled_ && inside)
    duration = scroll::decelerationDuration(std::hypot(target.x - now.x, target.y - now.y));
  startMotion(target, Motion::Decelerating, duration);
}

void ScrollView::startMotion(Point target, Motion motion, double duration) {
  motion_ = motion;
  motionFrom_ = contentOffset();
  motionTo_ = target;
  motionStart_ = systemUptime();
  motionDuration_ = duration;
  if (timer_) timer_->invalidate();
  std::weak_ptr<View> weak = weak_from_this();
  timer_ = RunLoop::main().scheduleTimer(1.0 / 60, true, [weak](Timer& t) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self) {
      t.invalidate();
      return;
    }
    self->step();
  });
}

void ScrollView::step() {
  const double elapsed = systemUptime() - motionStart_;
  const bool freeDeceleration = motion_ == Motion::Decelerating && !pagingEnabled_;
  const Float f = freeDeceleration ? scroll::decelerationProgress(elapsed, motionDuration_)
                                   : scroll::settleProgress(elapsed, motionDuration_);
  const Motion motion = motion_;
  const bool done = elapsed >= motionDuration_;
  if (done) {
    timer_->invalidate();
    timer_.reset();
    motion_ = Motion::None;
  }
  applyOffset({motionFrom_.x + (motionTo_.x - motionFrom_.x) * f, motionFrom_.y + (motionTo_.y - motionFrom_.y) * f});
  if (!done || !delegate_) return;
  if (motion == Motion::Decelerating) {
    delegate_->scrollViewDidEndDecelerating(*this);
  } else {
    delegate_->scrollViewDidEndScrollingAnimation(*this);
  }
}

void ScrollView::stopMotion() {
  if (timer_) timer_->invalidate();
  timer_.reset();
  motion_ = Motion::None;
}

}  // namespace platform
