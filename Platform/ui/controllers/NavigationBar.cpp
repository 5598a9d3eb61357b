/*
 * Builds the bar's two end buttons anew for each item shown and lays them out beside a centred
 * title label. showItem chooses what goes at each end, makeButton turns it into a button around a
 * closure, and replace swaps that button into its slot and the view tree. showItem then asks for
 * layout, because layoutSubviews derives the title's frame from the widths of the new buttons.
 */
#include "Platform/ui/controllers/NavigationBar.h"

#include <algorithm>

#include "Platform/foundation/RunLoop.h"

namespace platform {

namespace {

const Color kBarColor = Color::fromRGBA(0.97, 0.97, 0.97, 1);
const Color kItemColor = Color::fromRGBA(0, 0.478, 1, 1);
const Color kItemHighlightedColor = Color::fromRGBA(0, 0.478, 1, 0.3);

}  // namespace

NavigationBar::NavigationBar() : View(Rect(0, 0, 320, height)) {
  setBackgroundColor(kBarColor);
  titleLabel_ = std::make_shared<Label>();
  titleLabel_->setFont(Font::systemFontOfSize(17));
  titleLabel_->setTextAlignment(TextAlignment::Center);
}

std::shared_ptr<NavigationBar> NavigationBar::make() {
  auto bar = std::make_shared<NavigationBar>();
  bar->addSubview(bar->titleLabel_);
  return bar;
}

std::shared_ptr<Button> NavigationBar::makeButton(const std::string& title, const std::optional<Image>& image,
                                                  std::function<void()> action) {
  auto button = std::make_shared<Button>();
  // An item with both a title and an image gets both; one with neither gets an empty title.
  if (!title.empty() || !image) button->setTitle(title, ControlStateNormal);
  if (image) button->setImage(*image, ControlStateNormal);
  button->setTitleColor(kItemColor, ControlStateNormal);
  button->setTitleColor(kItemHighlightedColor, ControlStateHighlighted);
  button->titleLabel()->setFont(Font::systemFontOfSize(17));
  button->addTarget(
      this, "performItem", [action = std::move(action)](Control&, ControlEvents) { action(); },
      ControlEventTouchUpInside);
  return button;
}

void NavigationBar::replace(std::shared_ptr<Button>& slot, std::shared_ptr<Button> button) {
  if (slot) {
    // This must come before the move below, which leaves the slot null.
    slot->removeFromSuperview();
    // The old button may be the one whose tap is being handled: it goes on the next turn.
    RunLoop::main().async([retired = std::move(slot)] {});
  }
  slot = std::move(button);
  // A null button just leaves this end of the bar empty.
  if (slot) addSubview(slot);
}

void NavigationBar::showItem(const NavigationItem& item, const NavigationItem* previous, std::function<void()> back) {
  titleLabel_->setText(item.title());
  std::shared_ptr<Button> left;
  // A left item wins over the back button, so hidesBackButton matters only when there is none. The
  // closure holds its own reference to the item, which therefore lives as long as the button.
  if (auto leftItem = item.leftBarButtonItem()) {
    left = makeButton(leftItem->title(), leftItem->image(), [leftItem] { leftItem->performAction(); });
  } else if (previous && !item.hidesBackButton()) {
    left = makeButton(previous->title().empty() ? "Back" : previous->title(), std::nullopt, std::move(back));
  }
  replace(left_, std::move(left));
  std::shared_ptr<Button> right;
  if (auto rightItem = item.rightBarButtonItem()) {
    right = makeButton(rightItem->title(), rightItem->image(), [rightItem] { rightItem->performAction(); });
  }
  replace(right_, std::move(right));
  setNeedsLayout();
}

std::string NavigationBar::leftText() const { return left_ ? left_->currentTitle().value_or("") : std::string(); }

std::string NavigationBar::rightText() const { return right_ ? right_->currentTitle().value_or("") : std::string(); }

void NavigationBar::layoutSubviews() {
  const Rect b = bounds();
  const Size unlimited{0, height};
  Float leftEnd = kItemMargin;
  Float rightStart = b.size.width - kItemMargin;
  if (left_) {
    const Size s = left_->sizeThatFits(unlimited);
    left_->setFrame(Rect(kItemMargin, 0, s.width, height));
    leftEnd = kItemMargin + s.width + kItemMargin;
  }
  if (right_) {
    const Size s = right_->sizeThatFits(unlimited);
    rightStart = b.size.width - kItemMargin - s.width;
    right_->setFrame(Rect(rightStart, 0, s.width, height));
  }
  // The title is centred in the bar, within the room the items leave on both sides.
  const Float side = std::max(leftEnd, b.size.width - rightStart + kItemMargin);
  // In a bar 320 wide, a left button of 50 gives leftEnd 66 and a right one of 30 gives rightStart
  // 282. The side is then max(66, 46) = 66 and the title is 188 wide. Using the larger side at
  // both ends keeps it centred; wide buttons can shrink it to 0 but not below.
  titleLabel_->setFrame(Rect(side, 0, std::max<Float>(0, b.size.width - 2 * side), height));
}

}  // namespace platform
