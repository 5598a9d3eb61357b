#pragma once
// An alert as a view controller: a title, a message and actions, presented modally over its
// presenter (which stays on screen below it). A tap on an action's button dismisses the alert,
// animated, and the action's handler runs once the dismissal has ended.
//
// Main thread only. The presenter owns a presented alert; the alert owns its actions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controllers/ViewController.h"

namespace platform {

class AlertPanelView;

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { ActionSheet, Alert };

class AlertAction {
 public:
  using Handler = std::function<void(AlertAction& action)>;

  static std::shared_ptr<AlertAction> actionWithTitle(std::string title, AlertActionStyle style, Handler handler = {});
  AlertAction(std::string title, AlertActionStyle style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

  const std::string& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

 private:
  friend class AlertController;
  std::string title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
};

class AlertController : public ViewController {
 public:
  static std::shared_ptr<AlertController> alertControllerWithTitle(std::string title, std::string message,
                                                                   AlertControllerStyle preferredStyle);
  AlertController(std::string title, std::string message, AlertControllerStyle preferredStyle);

  const std::string& message() const { return message_; }
  AlertControllerStyle preferredStyle() const { return style_; }

  // Adds a button for the action; a second Cancel action is refused and logged.
  void addAction(std::shared_ptr<AlertAction> action);
  const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }

  // What a tap on the button of action `index` does (a disabled action, or an index past the
  // end, does nothing).
  void tapActionAtIndex(std::size_t index);

  // The panel the alert shows (its buttons in the order of actions()).
  AlertPanelView& panel();

  void loadView() override;

 private:
  void rebuildPanel();

  std::string message_;
  AlertControllerStyle style_;
  std::vector<std::shared_ptr<AlertAction>> actions_;
};

}  // namespace platform
