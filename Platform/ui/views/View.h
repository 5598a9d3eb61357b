#pragma once
// Views: the retained tree of rectangles the screens are made of. Each view is backed by one
// layer (`layer()`), which holds its geometry and look; the view adds the tree of subviews,
// layout, hit testing, the first responder and its own drawing (drawRect).
//
// Contract:
// - Main thread only. Views are made with std::make_shared (the tree hands out shared pointers
//   to them): `auto v = std::make_shared<View>(Rect(0, 0, 10, 10));`.
// - A superview owns its subviews (shared pointers, in back-to-front order) and points up to its
//   superview without owning it. A view is in at most one superview: adding it elsewhere moves
//   it. The subviews' layers are sublayers of the view's layer, in the same order; free layers
//   added to `layer()` sit among them where they were inserted.
// - Layout: `setNeedsLayout` marks a view; the marks are honoured by `layoutIfNeeded`, which the
//   window runs before each frame is drawn, and which lays out top-down from the highest marked
//   ancestor, calling `layoutSubviews` on every marked view of the subtree (a view's own mark is
//   cleared before its `layoutSubviews` runs, so it may mark itself again for the next pass).
//   Marked without a call: the view and its superview when its bounds' size changes (by frame
//   or bounds; a move alone marks nothing); the superview and the new subview on add or insert;
//   the old superview on removal. Nothing lays out on its own inside a setter.
// - Autoresizing: when a view's bounds' size changes, its subviews with flexible width, height
//   or margins are resized at once (when `autoresizesSubviews`, the default).
// - Display: `setNeedsDisplay` marks the view's own content (drawRect) to be drawn again. Marked
//   without a call: a view with content mode Redraw whose bounds' size changes; views that say
//   so in their headers (a label's text, an image view's image).
// - Appearance: when a view enters a window, the appearance registry's defaults for its class
//   are applied to it (Appearance.h), except for properties the instance set itself.
// - Bad input (NaN or negative sizes, a view added to itself or to its own descendant, an index
//   past the end) is logged through Log.h and has a safe result; nothing aborts.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/drawing/Color.h"
#include "Platform/ui/layers/Layer.h"
#include "Platform/ui/layout/AffineTransform.h"
#include "Platform/ui/layout/Geometry.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/Responder.h"

namespace platform {

class GestureRecognizer;
class GraphicsContext;
class ViewController;
class Window;

// How a view follows its superview's size changes, as a set of bits.
using AutoresizingMask = std::uint32_t;
inline constexpr AutoresizingMask ViewAutoresizingNone = 0;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr AutoresizingMask ViewAutoresizingFlexibleBottomMargin = 1 << 5;

// An intrinsic content size component that says "none".
inline constexpr Float ViewNoIntrinsicMetric = -1;

// How content (an image, drawn content) is placed in a view's bounds.
enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Redraw,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// Where content of `contentSize` goes in `bounds` under `mode` (Redraw scales to fill).
Rect rectForContentMode(ContentMode mode, Size contentSize, Rect bounds);

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(Rect frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  const std::shared_ptr<Layer>& layer() const { return layer_; }

  // Geometry, kept in the layer.
  Rect frame() const { return layer_->frame(); }
  void setFrame(Rect frame);
  Rect bounds() const { return layer_->bounds(); }
  void setBounds(Rect bounds);
  Point center() const { return layer_->position(); }
  void setCenter(Point center);
  const AffineTransform& transform() const { return layer_->transform(); }
  void setTransform(const AffineTransform& transform);

  // Tree.
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window this view is in, or nullptr.
  Window* window() const { return window_; }
  void addSubview(std::shared_ptr<View> view);
  // The view (layer) ends up at `index`, counted without it when it is already here; an index
  // past the end appends.
  void insertSubviewAt(std::shared_ptr<View> view, std::size_t index);
  // When `sibling` is not a subview of this view, the view is appended and the call logged.
  void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
  void removeFromSuperview();
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  bool isDescendantOfView(const View* view) const;
  // This view or the first descendant (depth first, back to front) with that tag.
  View* viewWithTag(long tag);

  // Told before and after this view changes superview or window (nullptr: removed).
  virtual void willMoveToSuperview(View* newSuperview);
  virtual void didMoveToSuperview();
  virtual void willMoveToWindow(Window* newWindow);
  virtual void didMoveToWindow();
  virtual void didAddSubview(View* subview);
  virtual void willRemoveSubview(View* subview);

  // Look.
  bool isHidden() const { return layer_->isHidden(); }
  void setHidden(bool hidden);
  Float alpha() const { return layer_->opacity(); }
  void setAlpha(Float alpha);
  // Nothing: no background is painted.
  std::optional<Color> backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color);
  // The view's own tint colour, else its superview's, else the system's blue.
  Color tintColor() const;
  // Nothing: inherit.
  void setTintColor(std::optional<Color> color);
  // Told when the tint colour this view shows changes (its own or an inherited one).
  virtual void tintColorDidChange() {}
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool clips);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  // Input switches.
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
  long tag() const { return tag_; }
  void setTag(long tag) { tag_ = tag; }

  // Layout.
  AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  // Places the subviews; the base does nothing.
  virtual void layoutSubviews() {}
  // The size that best fits `size`; the base answers the current bounds' size.
  virtual Size sizeThatFits(Size size) const;
  // Resizes the bounds to sizeThatFits(current size), keeping the frame's origin.
  void sizeToFit();

  // Constraints (LayoutConstraint.h). The view owns the constraints installed on it.
  const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
  // Installing a constraint again, or one with no items, does nothing; installing one that is on
  // another view moves it here.
  void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
  void addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  void removeConstraint(const LayoutConstraint* constraint);
  void removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
  // True (the default): the frame stays as set and autoresizing moves it; constraints that name
  // the view read its frame. False: the solver places the view.
  bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizingMask_; }
  void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
  // The size the content needs; a negative component (ViewNoIntrinsicMetric) means none.
  virtual Size intrinsicContentSize() const { return {ViewNoIntrinsicMetric, ViewNoIntrinsicMetric}; }
  void invalidateIntrinsicContentSize() { setNeedsLayout(); }
  LayoutPriority contentHuggingPriority(LayoutAxis axis) const;
  void setContentHuggingPriority(LayoutPriority priority, LayoutAxis axis);
  LayoutPriority contentCompressionResistancePriority(LayoutAxis axis) const;
  void setContentCompressionResistancePriority(LayoutPriority priority, LayoutAxis axis);
  // The constraint update pass, which runs before each layout pass over the marked views, deepest
  // first. Subclasses that build constraints there call the base. The base tells the view's
  // controller (updateViewConstraints) when it has one.
  virtual void updateConstraints();
  void setNeedsUpdateConstraints() { needsUpdateConstraints_ = true; }
  bool needsUpdateConstraints() const { return needsUpdateConstraints_; }
  void updateConstraintsIfNeeded();

  // Drawing. drawRect draws the view's own content in its bounds' coordinates; the base draws
  // nothing. `rect` is the area to draw (the bounds).
  virtual void drawRect(GraphicsContext& context, Rect rect);
  void setNeedsDisplay();
  bool needsDisplay() const { return layer_->needsDisplay(); }

  // Hit testing, in this view's coordinates. pointInside answers whether the point is in the
  // bounds. hitTest answers the frontmost descendant (or this view) that contains the point,
  // skipping hidden views, views with alpha below 0.01 and views without user interaction
  // with all their subviews; nullptr when none.
  virtual bool pointInside(Point point) const;
  virtual std::shared_ptr<View> hitTest(Point point);

  // Gesture recognisers (GestureRecognizer.h). The view owns them; adding one that is on another
  // view moves it here; removing one cancels its running gesture.
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

  // Conversion between this view's coordinates and another view's in the same window or tree
  // (nullptr: the window's). Transforms are taken into account.
  Point convertPointToView(Point point, const View* view) const;
  Point convertPointFromView(Point point, const View* view) const;
  Rect convertRectToView(Rect rect, const View* view) const;
  Rect convertRectFromView(Rect rect, const View* view) const;

  // The view controller whose root view this is (it sets itself; not owned), or nullptr. It is
  // told of this view's layout passes and window moves (ViewController.h).
  ViewController* viewController() const { return viewController_; }

  // Responder: the view controller, else the superview.
  Responder* nextResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  // Makes this view or the descendant that is its window's first responder resign; with
  // `force`, even one that refuses. True when none of them is first responder afterwards.
  bool endEditing(bool force);

  // Appearance registry support: true when the instance itself set the property of that key
  // (a setter's name without "set", e.g. "backgroundColor", "titleColor:normal"). Values that
  // the registry applies do not count.
  bool isPropertySetByInstance(std::string_view key) const;

 protected:
  // A setter of an appearance property calls this with its key. Returns false while the
  // registry applies defaults (the value is not the instance's own).
  bool notePropertySet(std::string key);

 private:
  friend class Layer;
  friend class Window;
  friend class AppearanceRegistry;
  friend class ViewController;

  void boundsSizeDidChange(Size oldSize);
  void autoresizeSubviews(Size oldSize);
  void attach(std::shared_ptr<View> view, std::size_t index);
  void detachFromSuperview(bool markSuperview);
  void moveToWindow(Window* window);
  void notifyTintChanged();
  void layoutSubtree();
  std::size_t layerIndexForSubviewIndex(std::size_t index) const;
  void detachGestureRecognizers();

  std::shared_ptr<Layer> layer_;
  std::weak_ptr<View> superview_;
  std::vector<std::shared_ptr<View>> subviews_;
  Window* window_ = nullptr;
  ViewController* viewController_ = nullptr;
  std::optional<Color> backgroundColor_;
  std::optional<Color> tintColor_;
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;
  bool autoresizesSubviews_ = true;
  bool needsLayout_ = false;
  bool applyingAppearance_ = false;
  long tag_ = 0;
  AutoresizingMask autoresizingMask_ = ViewAutoresizingNone;
  std::set<std::string, std::less<>> instanceSetProperties_;
  std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
  std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
  bool translatesAutoresizingMask_ = true;
  bool needsUpdateConstraints_ = false;
  LayoutPriority hugging_[2] = {LayoutPriorityDefaultLow, LayoutPriorityDefaultLow};
  LayoutPriority compressionResistance_[2] = {LayoutPriorityDefaultHigh, LayoutPriorityDefaultHigh};
};

}  // namespace platform
