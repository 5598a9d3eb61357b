#pragma once
// What a navigation bar shows for one view controller: its title and the buttons at either
// end. Bar button items are shared (a bar's buttons point at them); the action runs when the
// item's button is tapped. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/drawing/Image.h"

namespace platform {

class BarButtonItem {
 public:
  using Action = std::function<void(BarButtonItem& item)>;

  BarButtonItem(std::string title, Action action) : title_(std::move(title)), action_(std::move(action)) {}
  BarButtonItem(Image image, Action action) : image_(std::move(image)), action_(std::move(action)) {}

  const std::string& title() const { return title_; }
  const std::optional<Image>& image() const { return image_; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  // What a tap on the item's button does: the action, when the item is enabled.
  void performAction() {
    if (enabled_ && action_) action_(*this);
  }

 private:
  std::string title_;
  std::optional<Image> image_;
  Action action_;
  bool enabled_ = true;
};

class NavigationItem {
 public:
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::shared_ptr<BarButtonItem>& leftBarButtonItem() const { return left_; }
  void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) { left_ = std::move(item); }
  const std::shared_ptr<BarButtonItem>& rightBarButtonItem() const { return right_; }
  void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) { right_ = std::move(item); }
  // True: no back button, even below another controller.
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides) { hidesBackButton_ = hides; }

 private:
  std::string title_;
  std::shared_ptr<BarButtonItem> left_;
  std::shared_ptr<BarButtonItem> right_;
  bool hidesBackButton_ = false;
};

}  // namespace platform
