#pragma once
// View controllers: each manages one view tree (its root view, loaded on first use) and is told
// when that view loads, appears and disappears and is laid out. Controllers nest (child view
// controllers) and present each other modally.
//
// Contract:
// - Main thread only. Controllers are made with std::make_shared; the view layer hands out
//   shared pointers to them.
// - Ownership: a controller owns its root view, its children and the controller it presents;
//   it points up to its parent and to its presenter without owning them. A window owns its root
//   view controller (Window::setRootViewController). The root view points back to its
//   controller without owning it.
// - The view: view() loads it once, with loadView() (the storyboard scene's view when a view
//   loader is set, else a plain view of the screen's bounds that resizes with its superview)
//   and then viewDidLoad().
// - Layout: updateViewConstraints() runs in the tree's constraint pass while the controller is
//   marked by setNeedsUpdateConstraints() (a newly loaded view is marked); each layout pass of
//   the root view runs viewWillLayoutSubviews(), the view's own layoutSubviews() and
//   viewDidLayoutSubviews(), in that order.
// - Appearance: viewWillAppear/viewDidAppear when the root view enters a window, or when the
//   controller is presented; viewWillDisappear/viewDidDisappear when it leaves, or when it is
//   dismissed or covered by a full-screen presentation. Each is told once per change (an
//   appearing controller is not told to appear again). A parent is told before its children
//   whose views lie in its view. In a transition the controller that leaves is told before the
//   one that arrives, at both the will and the did step:
//     present B over A:  A willDisappear, B willAppear, [transition], A didDisappear,
//                        B didAppear, completion
//     dismiss B from A:  B willDisappear, A willAppear, [transition], B didDisappear,
//                        A didAppear, completion
//   The transition lasts `kTransitionDuration` seconds of uptime when animated, else until the
//   next turn of the main run loop; tests drain or run the main run loop (RunLoop.h).
// - Containment: addChildViewController() calls the child's willMoveToParentViewController
//   with the new parent; the caller adds the child's view and then calls the child's
//   didMoveToParentViewController. removeFromParentViewController() calls
//   didMoveToParentViewController(nullptr); the caller calls willMove... before it.
// - Presentation goes through the top of the containment chain (a child presents from its
//   ancestor without a parent). A controller presents at most one other; a presentation asked
//   for while one is shown or in progress, while the presenter is itself being presented or
//   dismissed (from the viewDidLoad or viewWillAppear of a controller being presented, say), of
//   a controller that is already shown elsewhere, or from a controller whose view is not in a
//   window, is refused and logged through Log.h.
// - Rotation (rotateInterface in WindowRootViewController.cpp): the window's front controller
//   is asked shouldAutorotate and supportedInterfaceOrientations; the controllers on screen
//   are told willAnimateRotationToInterfaceOrientation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/app/InterfaceOrientation.h"
#include "Platform/ui/controllers/NavigationItem.h"
#include "Platform/ui/controllers/Storyboard.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/views/Responder.h"

namespace platform {

class NavigationController;
class View;
class Window;

// How a presented controller covers its presenter.
enum class ModalPresentationStyle {
  FullScreen,      // the presenter's view leaves the window once the transition ends
  OverFullScreen,  // the presenter's view stays below and is told nothing (alerts)
};

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
 public:
  // Seconds an animated presentation or dismissal takes.
  static constexpr double kTransitionDuration = 0.3;

  ViewController();
  ~ViewController() override;
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The root view, loaded on first use.
  const std::shared_ptr<View>& view();
  std::shared_ptr<View> viewIfLoaded() const { return view_; }
  bool isViewLoaded() const { return view_ != nullptr; }
  void loadViewIfNeeded() { view(); }
  // Replaces the root view (nullptr unloads it); the controller does not call viewDidLoad.
  void setView(std::shared_ptr<View> view);
  // What loadView() builds first: a storyboard scene's views (Storyboard.h). The loader's view
  // becomes the root view.
  void setViewLoader(std::function<std::shared_ptr<View>(ViewController&)> loader);
  const std::function<std::shared_ptr<View>(ViewController&)>& viewLoader() const { return viewLoader_; }

  // Overridable steps. The bases do nothing unless said.
  virtual void loadView();  // sets the root view (see above); an override must set one
  virtual void viewDidLoad();
  virtual void viewWillAppear(bool animated);
  virtual void viewDidAppear(bool animated);
  virtual void viewWillDisappear(bool animated);
  virtual void viewDidDisappear(bool animated);
  virtual void viewWillLayoutSubviews();
  virtual void viewDidLayoutSubviews();
  virtual void updateViewConstraints();
  // The bands at the top and bottom of the view that content keeps clear of, as constraint items
  // (LayoutConstraint.h); both 0 high here (no status bar or toolbar over a keyboard or the app).
  const std::shared_ptr<LayoutGuide>& topLayoutGuide();
  const std::shared_ptr<LayoutGuide>& bottomLayoutGuide();
  virtual void didReceiveMemoryWarning();
  // Marks the controller for updateViewConstraints() at the next layout pass and the view for
  // layout.
  void setNeedsUpdateConstraints();

  // True between the will and did steps of an appearance (or disappearance).
  bool isAppearing() const { return appearance_ == Appearance::Appearing; }
  // True from viewDidAppear until viewWillDisappear.
  bool isVisible() const { return appearance_ == Appearance::Appeared; }

  // Containment.
  void addChildViewController(std::shared_ptr<ViewController> child);
  void removeFromParentViewController();
  virtual void willMoveToParentViewController(ViewController* parent);
  virtual void didMoveToParentViewController(ViewController* parent);
  ViewController* parentViewController() const { return parent_; }
  const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }

  // Modal presentation (see above). The completion runs after the did steps; a refused
  // presentation runs nothing.
  void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion = {});
  // Dismisses what this controller's chain presents, or else the chain itself when it was
  // presented; nothing when neither holds. Refused and logged while a transition runs.
  void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
  // The controller presented over this controller's chain, if any.
  std::shared_ptr<ViewController> presentedViewController() const;
  // The controller that presented this controller's chain, if any.
  std::shared_ptr<ViewController> presentingViewController() const;
  ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
  void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }
  // True while this controller's own presentation or dismissal runs.
  bool isInTransition() const { return transitioning_; }

  // Rotation and the status bar. The bases answer true; every orientation but upside-down on a
  // phone, all on a tablet; false.
  virtual bool shouldAutorotate() const;
  virtual InterfaceOrientationMask supportedInterfaceOrientations() const;
  virtual bool prefersStatusBarHidden() const;
  // Told before the interface turns; the base passes it to the children.
  virtual void willAnimateRotationToInterfaceOrientation(InterfaceOrientation orientation, double duration);
  // The screen's current orientation.
  InterfaceOrientation interfaceOrientation() const;

  // Title and navigation. The navigation item's title follows the controller's title.
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  NavigationItem& navigationItem() { return navigationItem_; }
  // The nearest navigation controller among this controller and its ancestors.
  NavigationController* navigationController() const;

  // Storyboards: the storyboard and scene this controller was made from (nothing otherwise).
  const std::shared_ptr<Storyboard>& storyboard() const { return storyboard_; }
  const std::string& sceneIdentifier() const { return sceneIdentifier_; }
  // Instantiates the segue's destination, lets prepareForSegue() see it, then shows it as the
  // segue's kind says. An unknown identifier is logged and does nothing.
  void performSegueWithIdentifier(const std::string& identifier, const void* sender = nullptr);
  virtual void prepareForSegue(StoryboardSegue& segue, const void* sender);

  // For controllers that move views of other controllers themselves (presentation, navigation):
  // begin tells this controller and its children in view will-appear (or will-disappear), end
  // tells them did-appear (or did-disappear). A controller already appearing or shown is not
  // told again. While a SuppressWindowHooks lives, root views that enter or leave a window tell
  // their controllers nothing, so that the mover tells them at its own steps.
  void beginAppearanceTransition(bool appearing, bool animated);
  void endAppearanceTransition();
  struct SuppressWindowHooks {
    SuppressWindowHooks() { ++windowHooksSuppressed_; }
    ~SuppressWindowHooks() { --windowHooksSuppressed_; }
    SuppressWindowHooks(const SuppressWindowHooks&) = delete;
    SuppressWindowHooks& operator=(const SuppressWindowHooks&) = delete;
  };

  // Responder: the root view's superview.
  Responder* nextResponder() const override;

  // The controller's class name, for log lines.
  std::string debugName() const;

 private:
  friend class Storyboard;
  friend struct ViewControllerHooks;
  friend bool rotateInterface(Window& window, InterfaceOrientation orientation, double duration);
  friend class Window;

  enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

  // The top of the containment chain: where presentations are made from.
  ViewController* presentationHost();
  const ViewController* presentationHost() const;
  bool childViewIsInView(const ViewController& child) const;
  void runUpdateConstraintsIfNeeded();

  static inline int windowHooksSuppressed_ = 0;

  std::shared_ptr<View> view_;
  std::function<std::shared_ptr<View>(ViewController&)> viewLoader_;
  bool loadingView_ = false;
  bool needsUpdateConstraints_ = false;
  std::shared_ptr<LayoutGuide> topLayoutGuide_, bottomLayoutGuide_;

  Appearance appearance_ = Appearance::Disappeared;
  bool appearanceAnimated_ = false;

  ViewController* parent_ = nullptr;
  std::vector<std::shared_ptr<ViewController>> children_;

  std::shared_ptr<ViewController> presented_;
  std::weak_ptr<ViewController> presenting_;
  ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
  bool transitioning_ = false;
  // Where the presenter's view was before a full-screen presentation took it out of the window.
  std::weak_ptr<View> coveredViewSuperview_;

  std::string title_;
  NavigationItem navigationItem_;
  std::shared_ptr<Storyboard> storyboard_;
  std::string sceneIdentifier_;
};

// What a root view tells its controller. Called by View only.
struct ViewControllerHooks {
  static void updateConstraints(ViewController& controller);
  static void willLayoutSubviews(ViewController& controller);
  static void didLayoutSubviews(ViewController& controller);
  static void willMoveToWindow(ViewController& controller, Window* newWindow);
  static void didMoveToWindow(ViewController& controller);

 private:
  static bool parentLeads(const ViewController& controller);
};

// Turns the interface of `window` to `orientation` when the front controller (the root view
// controller's top presented controller) allows it: the screen takes the orientation, the
// window and the views that resize with it take the screen's bounds, and the controllers whose
// root views are in the window are told willAnimateRotationToInterfaceOrientation (those
// without a parent by this function, back to front; children by their parents). Returns false
// (and changes nothing) when refused.
bool rotateInterface(Window& window, InterfaceOrientation orientation, double duration = 0.3);

}  // namespace platform
