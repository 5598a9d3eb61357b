/*
 * Keeps a list of actions and turns it into an AlertPanelView that serves as the controller's
 * view. Actions added before loading are just stored, and loadView() builds the panel from them;
 * later ones cause the panel to be replaced. A button tap comes back through tapActionAtIndex()
 * with the action's index, which dismisses a presented alert and then runs the handler.
 */
#include "Platform/ui/controllers/AlertController.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/AlertPanelView.h"

namespace platform {

std::shared_ptr<AlertAction> AlertAction::actionWithTitle(std::string title, AlertActionStyle style, Handler handler) {
  return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

std::shared_ptr<AlertController> AlertController::alertControllerWithTitle(std::string title, std::string message,
                                                                           AlertControllerStyle preferredStyle) {
  return std::make_shared<AlertController>(std::move(title), std::move(message), preferredStyle);
}

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle preferredStyle)
    : message_(std::move(message)), style_(preferredStyle) {
  setTitle(std::move(title));
  setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
  if (!action) return;
  if (action->style() == AlertActionStyle::Cancel) {
    for (const auto& existing : actions_) {
      if (existing->style() == AlertActionStyle::Cancel) {
        systemLog("AlertController: a second Cancel action (\"" + action->title() + "\") was not added");
        return;
      }
    }
  }
  actions_.push_back(std::move(action));
  if (isViewLoaded()) rebuildPanel();
}

void AlertController::loadView() { rebuildPanel(); }

void AlertController::rebuildPanel() {
  std::vector<AlertPanelView::Choice> choices;
  // The controller holds the panel as its view and the panel holds these closures, so a strong
  // pointer here would form a cycle and neither would be freed.
  std::weak_ptr<ViewController> weakSelf = weak_from_this();
  // Capturing the index works because actions_ only grows at the end: a button's index keeps
  // meaning the same action.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const auto& action = actions_[i];
    choices.push_back({action->title(), action->style() == AlertActionStyle::Cancel,
                       action->style() == AlertActionStyle::Destructive, [weakSelf, i] {
                         if (auto self = weakSelf.lock()) static_cast<AlertController&>(*self).tapActionAtIndex(i);
                       }});
  }
  const auto old = viewIfLoaded();
  // A replacement takes over the old panel's frame; the first panel fills the screen as it is
  // oriented now.
  const Rect frame = old ? old->frame() : Screen::mainScreen().bounds();
  auto panel = AlertPanelView::make(frame, title(), message_, std::move(choices));
  setView(panel);  // first, so that the old view leaving tells the controller nothing
  if (old) {
    if (auto superview = old->superview()) {
      // The new panel goes in directly above the old one before that leaves, which keeps its place
      // among the sibling views.
      superview->insertSubviewAbove(panel, old.get());
      old->removeFromSuperview();
    }
  }
}

// The cast relies on the view being the panel that rebuildPanel() installed.
AlertPanelView& AlertController::panel() { return static_cast<AlertPanelView&>(*view()); }

void AlertController::tapActionAtIndex(std::size_t index) {
  if (index >= actions_.size() || !actions_[index]->isEnabled()) return;
  // A copy of the pointer, so the action lives until the handler has run, even if the controller
  // is gone by the end of the dismissal.
  auto action = actions_[index];
  auto runHandler = [action] {
    if (action->handler_) action->handler_(*action);
  };
  if (presentingViewController()) {
    dismissViewControllerAnimated(true, runHandler);
  } else {
    // An alert that nobody presents has no dismissal to wait for, so the handler runs at once.
    runHandler();
  }
}

}  // namespace platform
