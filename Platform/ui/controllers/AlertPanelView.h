#pragma once
// What an alert shows: a full-screen veil with a card in the middle holding the title, the
// message and one button per choice, stacked top to bottom. Both alert kinds (AlertController,
// AlertView) show their choices with it. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/views/View.h"

namespace platform {

class AlertPanelView : public View {
 public:
  static constexpr Float kCardWidth = 270;
  static constexpr Float kButtonHeight = 44;

  struct Choice {
    std::string title;
    bool emphasised = false;   // a cancel choice: bold
    bool destructive = false;  // red
    std::function<void()> action;
  };

  // Views take subviews only once shared: make panels with make().
  static std::shared_ptr<AlertPanelView> make(Rect frame, const std::string& title, const std::string& message,
                                              std::vector<Choice> choices);
  explicit AlertPanelView(Rect frame);

  // The card and its buttons, in the order of the choices: for tests and the simulator.
  const std::shared_ptr<View>& card() const { return card_; }
  const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }
  std::string titleText() const { return titleLabel_->text(); }
  std::string messageText() const { return messageLabel_->text(); }

  void layoutSubviews() override;

 private:
  std::shared_ptr<View> card_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;
  std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace platform
