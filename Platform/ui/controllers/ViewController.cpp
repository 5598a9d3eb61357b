/*
 * Runs a controller's life around one root view: lazy loading, appearance, containment, titles and
 * segues. The root view reports window moves and layout through ViewControllerHooks, which turns
 * them into the overridable steps. Appearance is a four-state machine: beginAppearanceTransition()
 * makes the will step, endAppearanceTransition() the did step, and both pass on to the children.
 * Code that moves views at its own pace suppresses the window hooks through a shared counter and
 * calls that pair itself. Pointers to parents, and from views to controllers, are raw, so whoever
 * breaks such a link must clear it.
 */
#include "Platform/ui/controllers/ViewController.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Device.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/NavigationController.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController() {
  // The view and the children are shared and may outlive this controller, so their raw pointers to
  // it are cleared. A view that another controller has since taken is left alone.
  if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
  for (auto& child : children_) child->parent_ = nullptr;
}

// View loading.

const std::shared_ptr<View>& ViewController::view() {
  // While loadView() runs, a nested view() returns what is set so far, possibly null, instead of
  // starting a second load.
  if (view_ || loadingView_) return view_;
  loadingView_ = true;
  loadView();
  loadingView_ = false;
  if (!view_) {
    systemLog(debugName() + ": loadView set no view; a plain view stands in");
    setView(std::make_shared<View>(Screen::mainScreen().bounds()));
  }
  needsUpdateConstraints_ = true;
  view_->setNeedsUpdateConstraints();
  // By now view_ is set and loadingView_ is clear, so an override that calls view() gets the
  // loaded view and does not load again.
  viewDidLoad();
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  if (view == view_) return;
  if (view_ && view_->viewController_ == this) view_->viewController_ = nullptr;
  if (view && view->viewController_ && view->viewController_ != this) {
    // A view is the root of one controller at a time: the newer controller takes it.
    systemLog(debugName() + ": took the root view of " + view->viewController_->debugName());
    // The view survives this reset because the argument still holds it. The old controller now
    // counts as unloaded, and its next view() call loads a new root.
    view->viewController_->view_.reset();
  }
  view_ = std::move(view);
  if (view_) view_->viewController_ = this;
}

void ViewController::setViewLoader(std::function<std::shared_ptr<View>(ViewController&)> loader) {
  viewLoader_ = std::move(loader);
}

void ViewController::loadView() {
  if (viewLoader_) {
    // A loader that returns null is logged and falls through to the plain view, so the controller
    // still gets a root.
    if (auto loaded = viewLoader_(*this)) {
      setView(std::move(loaded));
      return;
    }
    systemLog(debugName() + ": the scene's view loader made no view");
  }
  auto plain = std::make_shared<View>(Screen::mainScreen().bounds());
  plain->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  setView(std::move(plain));
}

void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}
void ViewController::viewWillLayoutSubviews() {}
void ViewController::viewDidLayoutSubviews() {}
void ViewController::updateViewConstraints() {}
void ViewController::didReceiveMemoryWarning() {}

void ViewController::setNeedsUpdateConstraints() {
  needsUpdateConstraints_ = true;
  // An unloaded view is not loaded for this. The flag waits, and view() marks the new root itself.
  if (view_) {
    view_->setNeedsUpdateConstraints();
    view_->setNeedsLayout();
  }
}

const std::shared_ptr<LayoutGuide>& ViewController::topLayoutGuide() {
  // The guide is made against the root view, so the first request for it loads the view; later
  // requests return the same guide.
  if (!topLayoutGuide_) topLayoutGuide_ = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Top, view());
  return topLayoutGuide_;
}

const std::shared_ptr<LayoutGuide>& ViewController::bottomLayoutGuide() {
  if (!bottomLayoutGuide_) bottomLayoutGuide_ = std::make_shared<LayoutGuide>(LayoutGuide::Edge::Bottom, view());
  return bottomLayoutGuide_;
}

void ViewController::runUpdateConstraintsIfNeeded() {
  if (!needsUpdateConstraints_) return;
  // Cleared before the call, so that a setNeedsUpdateConstraints() made inside the override stays
  // marked for another pass.
  needsUpdateConstraints_ = false;
  updateViewConstraints();
}

// Appearance.

bool ViewController::childViewIsInView(const ViewController& child) const {
  // Reads view_ directly, so the question never loads a view; a child without a loaded view counts
  // as out of view.
  return view_ && child.view_ && child.view_->isDescendantOfView(view_.get());
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  if (appearing) {
    // The state is set before the callbacks, so a repeated call from inside one stops here.
    // Reversing midway is allowed: Appearing can turn to Disappearing, and the later end call then
    // tells only viewDidDisappear.
    if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
    appearance_ = Appearance::Appearing;
  } else {
    if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
    appearance_ = Appearance::Disappearing;
  }
  appearanceAnimated_ = animated;
  if (appearing) {
    viewWillAppear(animated);
  } else {
    viewWillDisappear(animated);
  }
  const auto children = children_;  // a callback may change the children
  for (const auto& child : children) {
    if (childViewIsInView(*child)) child->beginAppearanceTransition(appearing, animated);
  }
}

void ViewController::endAppearanceTransition() {
  // Read first, because a callback below may begin another transition and overwrite the field.
  const bool animated = appearanceAnimated_;
  if (appearance_ == Appearance::Appearing) {
    appearance_ = Appearance::Appeared;
    viewDidAppear(animated);
  } else if (appearance_ == Appearance::Disappearing) {
    appearance_ = Appearance::Disappeared;
    viewDidDisappear(animated);
  } else {
    return;
  }
  const auto children = children_;
  // Unlike the begin step, this does not test where the child's view is: a child that has begun
  // must finish even if its view has moved since. One that has not begun returns at the check
  // above.
  for (const auto& child : children) child->endAppearanceTransition();
}

void ViewControllerHooks::updateConstraints(ViewController& controller) { controller.runUpdateConstraintsIfNeeded(); }

void ViewControllerHooks::willLayoutSubviews(ViewController& controller) {
  // Catches a mark set since the constraint pass, so constraints are current before
  // viewWillLayoutSubviews(); without a mark it does nothing.
  controller.runUpdateConstraintsIfNeeded();
  controller.viewWillLayoutSubviews();
}

void ViewControllerHooks::didLayoutSubviews(ViewController& controller) { controller.viewDidLayoutSubviews(); }

// A parent that is being told to appear or disappear tells the children whose views are in its
// own, in order; their own window moves then tell them nothing.
bool ViewControllerHooks::parentLeads(const ViewController& controller) {
  const auto* parent = controller.parentViewController();
  if (!parent || !parent->childViewIsInView(controller)) return false;
  return parent->appearance_ == ViewController::Appearance::Appearing ||
         parent->appearance_ == ViewController::Appearance::Disappearing;
}

void ViewControllerHooks::willMoveToWindow(ViewController& controller, Window* newWindow) {
  if (ViewController::windowHooksSuppressed_ > 0 || parentLeads(controller)) return;
  // This is the window the view is in before the move. Going from no window to one begins an
  // appearance, going from one to none a disappearance, and a move between two windows matches
  // neither test.
  const bool inWindow = controller.view_ && controller.view_->window() != nullptr;
  if (newWindow && !inWindow) controller.beginAppearanceTransition(true, false);
  if (!newWindow && inWindow) controller.beginAppearanceTransition(false, false);
}

void ViewControllerHooks::didMoveToWindow(ViewController& controller) {
  if (ViewController::windowHooksSuppressed_ > 0 || parentLeads(controller)) return;
  controller.endAppearanceTransition();
}

// Containment.

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
  if (!child || child.get() == this) {
    systemLog(debugName() + ": addChildViewController with no child or itself, ignored");
    return;
  }
  if (child->parent_ == this) return;
  // A cycle would make the walks up parent_ endless. If A contains B and B contains C, adding A to
  // C checks B, then A, and refuses.
  for (const auto* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child.get()) {
      systemLog(debugName() + ": cannot add its own ancestor " + child->debugName() + " as a child");
      return;
    }
  }
  // Presentation links are read at the top of the containment chain; a parent above a presented
  // controller would hide its presenting_ link from presentationHost().
  if (!child->presenting_.expired()) {
    systemLog(debugName() + ": cannot add " + child->debugName() + ", which is presented, as a child");
    return;
  }
  // Leaving the old parent first keeps the child in one children_ list. The child hears
  // didMoveToParentViewController(nullptr) before the new parent's will step.
  if (child->parent_) child->removeFromParentViewController();
  child->willMoveToParentViewController(this);
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
  if (!parent_) return;
  // The parent's list may hold the last reference; without this one, the erase could destroy the
  // object before its final two steps.
  auto keepAlive = shared_from_this();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keepAlive), siblings.end());
  parent_ = nullptr;
  didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController*) {}
void ViewController::didMoveToParentViewController(ViewController*) {}

ViewController* ViewController::presentationHost() {
  auto* host = this;
  while (host->parent_) host = host->parent_;
  return host;
}

const ViewController* ViewController::presentationHost() const {
  const auto* host = this;
  while (host->parent_) host = host->parent_;
  return host;
}

// Asks the top of the chain, where the link is kept, so a nested child sees what its outermost
// ancestor presents.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
  return presentationHost()->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
  return presentationHost()->presenting_.lock();
}

// Rotation and the status bar.

bool ViewController::shouldAutorotate() const { return true; }

InterfaceOrientationMask ViewController::supportedInterfaceOrientations() const {
  return Device::userInterfaceIdiom() == UserInterfaceIdiom::Pad ? InterfaceOrientationMaskAll
                                                                 : InterfaceOrientationMaskAllButUpsideDown;
}

bool ViewController::prefersStatusBarHidden() const { return false; }

void ViewController::willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation, double duration) {
  // Iterates over a copy, since an override may add or remove children.
  const auto children = children_;
  for (const auto& child : children) child->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

InterfaceOrientation ViewController::interfaceOrientation() const { return Screen::mainScreen().orientation(); }

// Title, navigation, storyboards.

void ViewController::setTitle(std::string title) {
  // Copied before the next line moves the string away. The navigation controller is told last,
  // when both titles are already new.
  title_ = title;
  navigationItem_.setTitle(std::move(title));
  if (auto* navigation = navigationController()) navigation->navigationItemDidChange(*this);
}

NavigationController* ViewController::navigationController() const {
  for (auto* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (auto* navigation = dynamic_cast<NavigationController*>(ancestor)) return navigation;
  }
  return nullptr;
}

void ViewController::performSegueWithIdentifier(const std::string& identifier, const void* sender) {
  // A controller without a storyboard takes the same path as an unknown segue: logged, with
  // nothing shown.
  const SegueDefinition* definition = storyboard_ ? storyboard_->segue(sceneIdentifier_, identifier) : nullptr;
  if (!definition) {
    systemLog(debugName() + ": no segue \"" + identifier + "\"");
    return;
  }
  auto destination = storyboard_->instantiateViewControllerWithIdentifier(definition->destinationScene);
  if (!destination) return;
  StoryboardSegue segue(identifier, shared_from_this(), destination);
  // Runs before the destination is pushed or presented, so the source can still set it up.
  prepareForSegue(segue, sender);
  if (definition->kind == SegueKind::Show) {
    if (auto* navigation = navigationController()) {
      navigation->pushViewController(destination, true);
      return;
    }
  }
  presentViewController(destination, true);
}

void ViewController::prepareForSegue(StoryboardSegue&, const void*) {}

// Does not load the view; without one, or without a superview, the result is null.
Responder* ViewController::nextResponder() const { return view_ ? view_->superview().get() : nullptr; }

std::string ViewController::debugName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below, which accepts null. If
  // demangling fails, the mangled name is used.
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // The prefix is 10 characters long: "platform::TableViewController" becomes
  // "TableViewController".
  if (name.rfind("platform::", 0) == 0) name.erase(0, 10);
  return name;
}

}  // namespace platform
