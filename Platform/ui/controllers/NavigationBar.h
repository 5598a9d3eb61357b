#pragma once
// The bar at the top of a navigation controller: the front controller's title in the middle,
// its left bar button item (or a back button, when a controller lies below it) at the left and
// its right item at the right. Each item is a button (its title, else its image) whose
// touch-up-inside performs the item.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "Platform/ui/controllers/NavigationItem.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/controls/Label.h"
#include "Platform/ui/views/View.h"

namespace platform {

class NavigationBar : public View {
 public:
  static constexpr Float height = 44;
  static constexpr Float kItemMargin = 8;

  // A bar with its title label in place (views take subviews only once they are shared).
  static std::shared_ptr<NavigationBar> make();
  NavigationBar();

  // Shows `item`; `previous` is the item of the controller below, if any, whose title the back
  // button takes ("Back" when it has none); `back` runs when the back button is tapped.
  void showItem(const NavigationItem& item, const NavigationItem* previous, std::function<void()> back);

  // What the bar shows: for tests and the simulator.
  std::string titleText() const { return titleLabel_->text(); }
  // The button at either end (nullptr when that end is empty) and its title.
  Button* leftControl() const { return left_.get(); }
  Button* rightControl() const { return right_.get(); }
  std::string leftText() const;
  std::string rightText() const;

  void layoutSubviews() override;

 private:
  std::shared_ptr<Button> makeButton(const std::string& title, const std::optional<Image>& image,
                                     std::function<void()> action);
  void replace(std::shared_ptr<Button>& slot, std::shared_ptr<Button> button);

  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Button> left_;
  std::shared_ptr<Button> right_;
};

}  // namespace platform
