/*
 * Shows a navigation item as a centred title with an optional control on each side. Showing an
 * item copies its texts into the title label and into newly built controls, which replace those of
 * the item before, and then asks for layout. Layout measures the controls first and gives the
 * title the room they leave. Later changes to an item's title appear only when it is shown again.
 */
#include "Platform/ui/NavigationBar.h"

#include <algorithm>

namespace platform {

namespace {

const Color kBarColor = Color::fromRGBA(0.97, 0.97, 0.97, 1);
const Color kItemColor = Color::fromRGBA(0, 0.478, 1, 1);

}  // namespace

// A bar item: its text in a label that fills the control.
struct NavigationBar::ItemControl : Control {
  static std::shared_ptr<ItemControl> make(const std::string& text) {
    auto control = std::make_shared<ItemControl>();
    control->label = std::make_shared<Label>();
    control->label->setText(text);
    control->label->setTextColor(kItemColor);
    control->label->setFont(Font::systemFontOfSize(17));
    // The label covers the whole control, so it must not take the touches meant for it.
    control->label->setUserInteractionEnabled(false);
    control->addSubview(control->label);
    return control;
  }
  void layoutSubviews() override { label->setFrame(bounds()); }
  Size sizeThatFits(Size size) const override { return label->sizeThatFits(size); }
  std::shared_ptr<Label> label;
};

NavigationBar::NavigationBar() : View(Rect(0, 0, 320, height)) {
  setBackgroundColor(kBarColor);
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::systemFontOfSize(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
}

// Bars should be created here: the constructor makes the title label but does not add it to the
// bar.
std::shared_ptr<NavigationBar> NavigationBar::make() {
  auto bar = std::make_shared<NavigationBar>();
  bar->addSubview(bar->titleLabel_);
  return bar;
}

// The action is called unchecked on a touch up inside, so it must not be empty.
std::shared_ptr<Control> NavigationBar::makeControl(const std::string& text, std::function<void()> action) {
  auto control = ItemControl::make(text);
  control->addTarget(
      this, "performItem", [action = std::move(action)](Control&, ControlEvents) { action(); },
      ControlEventTouchUpInside);
  return control;
}

// The old control leaves the view tree before the slot lets go of it; a null control just empties
// the slot.
void NavigationBar::replace(std::shared_ptr<Control>& slot, std::shared_ptr<Control> control) {
  if (slot) slot->removeFromSuperview();
  slot = std::move(control);
  if (slot) addSubview(slot);
}

void NavigationBar::showItem(const NavigationItem& item, const NavigationItem* previous, std::function<void()> back) {
  titleLabel_->setText(item.title());
  std::shared_ptr<Control> left;
  // The item's own left button takes precedence over a back button, which needs a previous item
  // and can be hidden by the item. With neither, the null control clears the left slot.
  if (auto leftItem = item.leftBarButtonItem()) {
    left = makeControl(leftItem->title(), [leftItem] { leftItem->performAction(); });
  } else if (previous && !item.hidesBackButton()) {
    left = makeControl(previous->title().empty() ? "Back" : previous->title(), std::move(back));
  }
  replace(left_, std::move(left));
  std::shared_ptr<Control> right;
  if (auto rightItem = item.rightBarButtonItem()) {
    right = makeControl(rightItem->title(), [rightItem] { rightItem->performAction(); });
  }
  replace(right_, std::move(right));
  setNeedsLayout();
}

std::string NavigationBar::leftText() const {
  // The cast relies on the slots holding only what makeControl returns.
  return left_ ? static_cast<ItemControl&>(*left_).label->text() : std::string();
}

std::string NavigationBar::rightText() const {
  return right_ ? static_cast<ItemControl&>(*right_).label->text() : std::string();
}

void NavigationBar::layoutSubviews() {
  const Rect b = bounds();
  // A width of 0 means unlimited to the label, so each control gets its text's natural width.
  const Size unlimited{0, height};
  Float leftEnd = itemMargin;
  Float rightStart = b.size.width - itemMargin;
  if (left_) {
    const Size s = left_->sizeThatFits(unlimited);
    left_->setFrame(Rect(itemMargin, 0, s.width, height));
    // The left end already includes the gap before the title; the right start does not, so a
    // margin is added to that side below.
    leftEnd = itemMargin + s.width + itemMargin;
  }
  if (right_) {
    const Size s = right_->sizeThatFits(unlimited);
    rightStart = b.size.width - itemMargin - s.width;
    right_->setFrame(Rect(rightStart, 0, s.width, height));
  }
  // The title is centred in the bar, within the room the items leave on both sides.
  const Float side = std::max(leftEnd, b.size.width - rightStart + itemMargin);
  // Using the wider side twice keeps the title centred. With a bar of 320, a margin of 10 and
  // items 50 and 30 wide, the sides are 70 and 50, so the title starts at 70 and is 180 wide. Wide
  // items can leave no room, hence the floor of 0.
  titleLabel_->setFrame(Rect(side, 0, std::max<Float>(0, b.size.width - 2 * side), height));
}

}  // namespace platform
