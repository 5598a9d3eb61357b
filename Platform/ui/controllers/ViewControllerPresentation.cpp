// Modal presentation and dismissal of view controllers (the order of their steps is in
// ViewController.h).
#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/controllers/ViewController.h"
#include "Platform/ui/views/View.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

// Without animation the block is still queued, with a delay of 0.0, so the did steps and the
// completion do not run inside the presenting or dismissing call.
void afterTransition(bool animated, std::function<void()> block) {
  RunLoop::main().asyncAfter(animated ? ViewController::kTransitionDuration : 0.0, std::move(block));
}

}  // namespace

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
  ViewController* host = presentationHost();
  const std::string what = controller ? controller->debugName() : std::string("nothing");
  auto refuse = [&](const std::string& why) {
    systemLog("Attempt to present " + what + " on " + host->debugName() + " " + why + ": refused");
  };
  if (!controller) return refuse("(no controller)");
  // The refusals come before any state changes, so a refused call leaves both controllers as they
  // were.
  if (host->presented_) return refuse("which is already presenting " + host->presented_->debugName());
  if (host->transitioning_) return refuse("while a presentation or dismissal is in progress");
  if (controller.get() == host || controller->parent_ || !controller->presenting_.expired() || controller->presented_) {
    return refuse("while it is already shown elsewhere");
  }
  // lock() gives null for a host that no shared_ptr owns, and that is refused too. The host's view
  // is read without loading it.
  auto hostRef = host->weak_from_this().lock();
  Window* window = host->view_ ? host->view_->window() : nullptr;
  if (!hostRef || !window) return refuse("whose view is not in a window");

  // Links and flags are set before view() below, which may run viewDidLoad: a presentation asked
  // for from there on either controller meets them and is refused.
  host->presented_ = controller;
  controller->presenting_ = hostRef;
  host->transitioning_ = true;
  controller->transitioning_ = true;
  const bool covers = controller->presentationStyle_ == ModalPresentationStyle::FullScreen;

  const auto& view = controller->view();
  view->setFrame(window->bounds());
  view->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
  if (covers) host->beginAppearanceTransition(false, animated);
  controller->beginAppearanceTransition(true, animated);
  {
    // Otherwise the window move would end the appearance at once, and viewDidAppear would come
    // before the transition is over.
    SuppressWindowHooks quiet;
    window->addSubview(view);
  }

  // The block holds both controllers strongly, so they live until the transition ends.
  afterTransition(animated, [hostRef, controller, covers, completion = std::move(completion)] {
    if (covers && hostRef->view_) {
      // Recorded before the removal, so that a dismissal can put the view back into the same
      // superview.
      hostRef->coveredViewSuperview_ = hostRef->view_->superview();
      SuppressWindowHooks quiet;
      hostRef->view_->removeFromSuperview();
    }
    // Cleared before the did steps, so that those callbacks and the completion can start another
    // presentation or dismissal.
    hostRef->transitioning_ = false;
    controller->transitioning_ = false;
    if (covers) hostRef->endAppearanceTransition();
    controller->endAppearanceTransition();
    if (completion) completion();
  });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
  ViewController* host = presentationHost();
  std::shared_ptr<ViewController> presenter;
  // If A presents B and B presents C, a call on A removes B and C. A call on B removes only C, and
  // so does one on C, which presents nothing and turns to its presenter.
  if (host->presented_) {
    presenter = host->weak_from_this().lock();
  } else {
    presenter = host->presenting_.lock();
  }
  if (!presenter || !presenter->presented_) return;  // nothing is presented here
  const auto dismissed = presenter->presented_;
  std::vector<std::shared_ptr<ViewController>> stack;  // the dismissed one and all it presents
  for (auto c = dismissed; c; c = c->presented_) stack.push_back(c);
  // The whole stack is checked before any flag is set, so a refusal leaves nothing half marked.
  for (const auto& c : stack) {
    if (c->transitioning_ || presenter->transitioning_) {
      systemLog("Attempt to dismiss " + dismissed->debugName() + " from " + presenter->debugName() +
                " while a presentation or dismissal is in progress: refused");
      return;
    }
  }

  presenter->transitioning_ = true;
  for (const auto& c : stack) c->transitioning_ = true;
  const bool uncovers = dismissed->presentationStyle_ == ModalPresentationStyle::FullScreen;
  // Topmost first: C is told before B. A controller already covered by a full-screen one has
  // disappeared and is not told again.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) (*it)->beginAppearanceTransition(false, animated);
  if (uncovers) {
    presenter->beginAppearanceTransition(true, animated);
    auto superview = presenter->coveredViewSuperview_.lock();
    presenter->coveredViewSuperview_.reset();
    if (superview && presenter->view_) {
      SuppressWindowHooks quiet;
      const View* dismissedView = dismissed->view_.get();
      // The presenter's view goes back beneath the leaving one, which stays in front until the
      // transition ends. If the leaving view is not in that superview, the presenter's view is
      // added on its own.
      if (dismissedView && dismissedView->superview() == superview) {
        superview->insertSubviewBelow(presenter->view_, dismissedView);
      } else {
        superview->addSubview(presenter->view_);
      }
    }
  }

  afterTransition(animated, [presenter, stack, uncovers, completion = std::move(completion)] {
    {
      SuppressWindowHooks quiet;
      for (const auto& c : stack) {
        if (c->view_) c->view_->removeFromSuperview();
      }
    }
    // The stack copy keeps the dismissed controllers alive while their links are cut here and
    // through their did steps below.
    presenter->presented_.reset();
    presenter->transitioning_ = false;
    for (const auto& c : stack) {
      c->presenting_.reset();
      c->presented_.reset();
      c->coveredViewSuperview_.reset();
      c->transitioning_ = false;
    }
    // Links and flags are clear by now. The leaving controllers finish before the presenter, which
    // is told only if it had been covered.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) (*it)->endAppearanceTransition();
    if (uncovers) presenter->endAppearanceTransition();
    if (completion) completion();
  });
}

}  // namespace platform
