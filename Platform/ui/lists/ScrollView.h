#pragma once
// A scroll view: a view whose bounds' origin is the content offset, so its subviews (the
// content) move as it scrolls. Its pan recogniser drags the content; a released drag
// decelerates freely or, with paging, settles on a multiple of the bounds' size. Motion runs on
// a frame timer of RunLoop::main() (60 per second of the current clock).
//
// Contract:
// - Main thread only. The delegate is not owned (clear it before it goes).
// - Offsets rest within [−inset.left/top, content + inset.right/bottom − bounds size] (never
//   below the minimum); an axis scrolls only when the content with its insets is larger than
//   the bounds. Dragging past an edge moves at half rate when `bounces`, else stops at the edge;
//   a bounced offset returns to the edge when released.
// - `setContentOffset` moves at once (didScroll when it changed) and stops any motion; animated,
//   it moves over 0.3 s and ends with didEndScrollingAnimation.
// - Content touches: `delaysContentTouches` (default true) holds touchesBegan from the content
//   for a moment, so that a drag that starts at once never reaches it; `canCancelContentTouches`
//   (default true) lets a drag that begins cancel the content's touches; when false, a drag that
//   began on the content does not scroll.
// - NaN or negative sizes and NaN offsets are logged and ignored.

#include <memory>

#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/lists/ScrollPhysics.h"
#include "Platform/ui/touch/PanGestureRecognizer.h"
#include "Platform/ui/views/View.h"

namespace platform {

class ScrollView;

class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  virtual void scrollViewDidScroll(ScrollView&) {}
  virtual void scrollViewWillBeginDragging(ScrollView&) {}
  // `targetContentOffset` holds where the content will come to rest; the delegate may move it.
  virtual void scrollViewWillEndDragging(ScrollView&, Point /*velocity*/, Point* /*targetContentOffset*/) {}
  virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndDecelerating(ScrollView&) {}
  virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

class ScrollView : public View {
 public:
  ScrollView();
  explicit ScrollView(Rect frame);
  ~ScrollView() override;

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  void setContentOffset(Point offset, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets);

  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool always) { alwaysBounceHorizontal_ = always; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool always) { alwaysBounceVertical_ = always; }
  bool delaysContentTouches() const { return pan_->delaysTouchesBegan(); }
  void setDelaysContentTouches(bool delays) { pan_->setDelaysTouchesBegan(delays); }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool can);
  // Stored for the drawing; the tree draws no indicators.
  bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }

  bool isDragging() const { return dragging_; }
  bool isDecelerating() const { return motion_ == Motion::Decelerating; }
  const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

  ScrollViewDelegate* delegate() const { return delegate_; }
  void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

  // The offsets the content may rest at.
  scroll::Range horizontalRange() const;
  scroll::Range verticalRange() const;

 protected:
  // Told after every change of the offset (before the delegate); subclasses lay out tiles.
  virtual void contentOffsetDidChange() {}
  // Asked when a drag would begin; false leaves the touches to other recognisers.
  virtual bool shouldBeginDragging(const PanGestureRecognizer&) { return true; }
  bool scrollsHorizontally() const;
  bool scrollsVertically() const;

 private:
  class Pan;
  enum class Motion { None, Decelerating, Animating };
  void setUp();
  void applyOffset(Point offset);
  void panned(PanGestureRecognizer& pan);
  void endDrag(Point velocity);
  void startMotion(Point target, Motion motion, double duration);
  void step();
  void stopMotion();

  Size contentSize_;
  EdgeInsets contentInset_;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool scrollEnabled_ = true;
  bool alwaysBounceHorizontal_ = false;
  bool alwaysBounceVertical_ = false;
  bool canCancelContentTouches_ = true;
  bool showsHorizontalIndicator_ = true;
  bool showsVerticalIndicator_ = true;
  bool dragging_ = false;
  Point dragStart_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  ScrollViewDelegate* delegate_ = nullptr;
  Motion motion_ = Motion::None;
  Point motionFrom_;
  Point motionTo_;
  double motionStart_ = 0;
  double motionDuration_ = 0;
  std::shared_ptr<Timer> timer_;
};

}  // namespace platform
