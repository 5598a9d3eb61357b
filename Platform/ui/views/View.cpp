// The view tree: subviews, their layers' order, moving between superviews and windows, and the
// view's look. Layout is in ViewLayout.cpp, hit testing and conversion in HitTesting.cpp.
#include "Platform/ui/views/View.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/drawing/GraphicsContext.h"
#include "Platform/ui/views/Appearance.h"
#include "Platform/ui/views/Window.h"

namespace platform {

// The layer's pointer back to its view is raw, so it must be cleared when the view dies. It is set
// here, before the delegating constructor below calls setFrame, so the layer already knows its
// view when the first frame arrives.
View::View() : layer_(std::make_shared<Layer>()) { layer_->view_ = this; }

View::View(Rect frame) : View() { setFrame(frame); }

// Subviews and the layer are shared, so other owners may keep them past this view. Each link that
// leads back here is cut, and the will/did hooks are not called for it.
View::~View() {
  for (const auto& subview : subviews_) {
    subview->layer_->removeFromSuperlayer();
    subview->superview_.reset();
  }
  layer_->view_ = nullptr;
  detachGestureRecognizers();
}

void View::setFrame(Rect frame) { layer_->setFrame(frame); }
void View::setBounds(Rect bounds) { layer_->setBounds(bounds); }
void View::setCenter(Point center) { layer_->setPosition(center); }
void View::setTransform(const AffineTransform& transform) { layer_->setTransform(transform); }

// The walk starts at this view, so a view counts as its own descendant; attach and endEditing rely
// on that.
bool View::isDescendantOfView(const View* view) const {
  if (!view) return false;
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v == view) return true;
  }
  return false;
}

// Tags start at 0, so a search for 0 on a view whose tag was never set returns that view at once.
View* View::viewWithTag(long tag) {
  if (tag_ == tag) return this;
  for (const auto& subview : subviews_) {
    if (View* found = subview->viewWithTag(tag)) return found;
  }
  return nullptr;
}

// Turns a position among the subviews into one among the sublayers, which may also hold free
// layers. With sublayers A, free, B and subviews A, B, index 1 gives 2, so a new layer goes
// directly below B. An index at or past the end gives the top, above any free layers.
std::size_t View::layerIndexForSubviewIndex(std::size_t index) const {
  const auto& sublayers = layer_->sublayers();
  if (index < subviews_.size()) {
    const Layer* above = subviews_[index]->layer_.get();
    for (std::size_t i = 0; i < sublayers.size(); ++i) {
      if (sublayers[i].get() == above) return i;
    }
  }
  return sublayers.size();
}

namespace {

// Runs over the whole subtree, parents first, while each view's window_ still holds the old
// window, so the hooks can compare old and new.
void notifyWillMoveToWindow(View& view, Window* window) {
  view.willMoveToWindow(window);
  if (auto* controller = view.viewController()) ViewControllerHooks::willMoveToWindow(*controller, window);
  for (const auto& subview : view.subviews()) notifyWillMoveToWindow(*subview, window);
}

}  // namespace

// An unchanged window ends the walk for the whole subtree. The focus is given up before window_
// changes because resignFirstResponder asks the old window, and the appearance defaults are
// applied before didMoveToWindow, so that hook sees them.
void View::moveToWindow(Window* window) {
  if (window_ == window) return;
  // A responder that leaves its window resigns; one that refuses loses the focus all the same.
  if (window_ && window_->firstResponder() == this && !resignFirstResponder()) window_->clearFirstResponder(this);
  window_ = window;
  if (window_) AppearanceRegistry::shared().applyTo(*this);
  didMoveToWindow();
  if (viewController_) ViewControllerHooks::didMoveToWindow(*viewController_);
  for (const auto& subview : subviews_) subview->moveToWindow(window);
}

// The common path of the add and insert methods. Everything that can be refused is refused before
// the first hook runs, so a rejected call leaves both trees as they were.
void View::attach(std::shared_ptr<View> view, std::size_t index) {
  if (!view) {
    systemLog("View: a null subview was not added");
    return;
  }
  // The second test is true when `view` is an ancestor of this view. Such a cycle would make the
  // upward walks, as in tintColor, run forever.
  if (view.get() == this || isDescendantOfView(view.get())) {
    systemLog("View: a view cannot be a subview of itself or of its own subviews");
    return;
  }
  if (dynamic_cast<Window*>(view.get())) {
    systemLog("View: a window cannot be a subview");
    return;
  }
  // The new subview's superview_ comes from weak_from_this, which is also still empty while a
  // constructor runs; a subclass therefore cannot add subviews in its constructor.
  if (weak_from_this().expired()) {
    systemLog("View: a view not made with std::make_shared cannot take subviews");
    return;
  }
  index = std::min(index, subviews_.size());
  auto old = view->superview();
  if (old.get() == this) {
    // A move among this view's subviews: no superview or window changes to tell.
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    // The erase made the list one shorter. Adding a view again that is already among three
    // subviews comes in with index 3, which becomes 2 here, the new end.
    index = std::min(index, subviews_.size());
    view->layer_->removeFromSuperlayer();
    // The layer goes in before the list changes: the index lookup reads the subview now at `index`
    // as the one to stay above, and after the insert that would be the moved view itself.
    layer_->insertAt(view->layer_, layerIndexForSubviewIndex(index));
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    setNeedsLayout();
    return;
  }
  // Read while the view still hangs in its old place; the comparison at the end then tells whether
  // the move changed an inherited tint.
  const Color oldTint = view->tintColor();
  view->willMoveToSuperview(this);
  if (view->window_ != window_) notifyWillMoveToWindow(*view, window_);
  if (old) {
    old->willRemoveSubview(view.get());
    auto& siblings = old->subviews_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), view));
    old->setNeedsLayout();
  }
  layer_->insertAt(view->layer_, layerIndexForSubviewIndex(index));
  subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  // Set before moveToWindow, so that the window hooks already find the new superview.
  view->superview_ = weak_from_this();
  view->moveToWindow(window_);
  view->didMoveToSuperview();
  didAddSubview(view.get());
  setNeedsLayout();
  view->setNeedsLayout();
  if (view->tintColor() != oldTint) view->notifyTintChanged();
}

void View::addSubview(std::shared_ptr<View> view) { attach(std::move(view), subviews_.size()); }

void View::insertSubviewAt(std::shared_ptr<View> view, std::size_t index) {
  if (index > subviews_.size()) systemLog("View: insertSubviewAt past the end; appended");
  attach(std::move(view), index);
}

namespace {

// Compares addresses. attach lets no null into the list, so a null view is simply not found.
std::optional<std::size_t> indexOf(const std::vector<std::shared_ptr<View>>& views, const View* view) {
  for (std::size_t i = 0; i < views.size(); ++i) {
    if (views[i].get() == view) return i;
  }
  return std::nullopt;
}

}  // namespace

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
  auto index = indexOf(subviews_, sibling);
  if (!index) systemLog("View: insertSubviewAbove with a sibling that is not a subview; appended");
  attach(std::move(view), index ? *index + 1 : subviews_.size());
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
  auto index = indexOf(subviews_, sibling);
  if (!index) systemLog("View: insertSubviewBelow with a sibling that is not a subview; appended");
  attach(std::move(view), index.value_or(subviews_.size()));
}

// Mirrors attach: the will hooks run while the view is still in place, the did hooks once it is
// out. With `markSuperview` false the old superview gets no layout mark.
void View::detachFromSuperview(bool markSuperview) {
  auto old = superview();
  if (!old) return;
  // The superview's list may hold the last shared pointer to this view; without this one the erase
  // below could destroy it in the middle of the method.
  auto keep = shared_from_this();
  const Color oldTint = tintColor();
  willMoveToSuperview(nullptr);
  if (window_) notifyWillMoveToWindow(*this, nullptr);
  old->willRemoveSubview(this);
  auto& siblings = old->subviews_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
  layer_->removeFromSuperlayer();
  superview_.reset();
  moveToWindow(nullptr);
  didMoveToSuperview();
  if (markSuperview) old->setNeedsLayout();
  if (tintColor() != oldTint) notifyTintChanged();
}

void View::removeFromSuperview() { detachFromSuperview(true); }

// Only the order changes, so no hooks run and, unlike a reorder through attach, no layout is
// marked.
void View::bringSubviewToFront(const View* view) {
  auto index = indexOf(subviews_, view);
  if (!index) {
    systemLog("View: bringSubviewToFront with a view that is not a subview");
    return;
  }
  auto moved = subviews_[*index];
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(*index));
  subviews_.push_back(moved);
  layer_->addSublayer(moved->layer_);
}

void View::sendSubviewToBack(const View* view) {
  auto index = indexOf(subviews_, view);
  if (!index) {
    systemLog("View: sendSubviewToBack with a view that is not a subview");
    return;
  }
  // The copy keeps the view alive between the erase and the insert.
  auto moved = subviews_[*index];
  subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(*index));
  subviews_.insert(subviews_.begin(), moved);
  layer_->insertSublayer(moved->layer_, 0);
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

void View::setHidden(bool hidden) { layer_->setHidden(hidden); }

void View::setAlpha(Float alpha) {
  notePropertySet("alpha");
  layer_->setOpacity(alpha);
}

// The layer takes a plain colour, so nothing becomes clear there; the optional is kept here so
// that backgroundColor can still tell "none" from a clear colour.
void View::setBackgroundColor(std::optional<Color> color) {
  notePropertySet("backgroundColor");
  backgroundColor_ = color;
  layer_->setBackgroundColor(color.value_or(Color::clear()));
}

Color View::tintColor() const {
  for (const View* v = this; v; v = v->superview_.lock().get()) {
    if (v->tintColor_) return *v->tintColor_;
  }
  return Color::fromRGBA(0, 122.0 / 255, 1, 1);
}

// Setting a colour notifies even when it equals the old one. Going back to nothing notifies only
// if the visible tint changes: clearing red under a red superview tells no one.
void View::setTintColor(std::optional<Color> color) {
  notePropertySet("tintColor");
  const Color old = tintColor();
  tintColor_ = color;
  if (tintColor() != old || color) notifyTintChanged();
}

// Stops at a subview with its own tint, since everything below it inherits from there and not from
// here.
void View::notifyTintChanged() {
  tintColorDidChange();
  for (const auto& subview : subviews_) {
    if (!subview->tintColor_) subview->notifyTintChanged();
  }
}

void View::setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }

void View::setContentMode(ContentMode mode) {
  if (mode == contentMode_) return;
  contentMode_ = mode;
  setNeedsDisplay();
}

void View::drawRect(GraphicsContext&, Rect) {}

void View::setNeedsDisplay() { layer_->setNeedsDisplay(); }

bool View::isPropertySetByInstance(std::string_view key) const { return instanceSetProperties_.contains(key); }

// While applyingAppearance_ is set the key is not recorded; otherwise a registry default would
// count as the instance's own value from then on.
bool View::notePropertySet(std::string key) {
  if (applyingAppearance_) return false;
  instanceSetProperties_.insert(std::move(key));
  return true;
}

Responder* View::nextResponder() const {
  if (viewController_) return viewController_;
  return superview_.lock().get();
}

bool View::becomeFirstResponder() {
  if (!canBecomeFirstResponder()) return false;
  if (!window_) {
    systemLog("View: becomeFirstResponder refused: the view is not in a window");
    return false;
  }
  return window_->setFirstResponder(this);
}

// Without the focus there is nothing to give up, so the answer is true. Past that test window_
// cannot be null. False means the view refused, and the focus stays until a caller such as
// endEditing clears it.
bool View::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  window_->clearFirstResponder(this);
  return true;
}

bool View::isFirstResponder() const { return window_ && window_->firstResponder() == this; }

bool View::endEditing(bool force) {
  if (!window_) return true;
  // The first responder need not be a view; the cast then gives null, and there is nothing to end
  // here.
  auto* focused = dynamic_cast<View*>(window_->firstResponder());
  if (!focused || !focused->isDescendantOfView(this)) return true;
  if (focused->resignFirstResponder()) return true;
  if (!force) return false;
  window_->clearFirstResponder(focused);
  return true;
}

}  // namespace platform
