// A table view's swipe actions: a left swipe on an editable row shows the delegate's actions.
#include <cmath>

#include "Platform/ui/lists/TableView.h"

namespace platform {

namespace {

constexpr Float kActionPadding = 15;
constexpr Float kMinimumActionWidth = 74;

}  // namespace

// Leaves backgroundColor empty, so the style decides the button's colour unless the caller sets
// one.
std::shared_ptr<TableViewRowAction> TableViewRowAction::rowActionWithStyle(TableViewRowActionStyle style,
                                                                           std::string title, Handler handler) {
  auto action = std::make_shared<TableViewRowAction>();
  action->style = style;
  action->title = std::move(title);
  action->handler = std::move(handler);
  return action;
}

// A translation of (-30, 10) gives false, while a tie such as (10, 10) still starts a scroll.
bool TableView::shouldBeginDragging(const PanGestureRecognizer& pan) {
  // A sideways drag on a table that does not scroll sideways is left to the row swipe.
  const Point t = pan.translationInView(this);
  return scrollsHorizontally() || std::fabs(t.x) <= std::fabs(t.y);
}

// Acts only once the swipe is recognized, and looks the row up where the swipe is in the table's
// own coordinates. An empty action list returns before showActions, which leaves actions already
// on show as they are.
void TableView::swiped(GestureRecognizer& swipe) {
  if (swipe.state() != GestureRecognizerStateRecognized || !dataSource_ || !tableDelegate_) return;
  const auto ip = indexPathForRowAtPoint(swipe.locationInView(this));
  if (!ip || !dataSource_->canEditRowAtIndexPath(*this, *ip)) return;
  auto actions = tableDelegate_->editActionsForRowAtIndexPath(*this, *ip);
  if (actions.empty()) return;
  showActions(*ip, std::move(actions));
}

void TableView::showActions(IndexPath ip, std::vector<std::shared_ptr<TableViewRowAction>> actions) {
  // Must come first: it empties the members that are filled below.
  hideRowActions();
  actionsRow_ = ip;
  actions_ = std::move(actions);
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    const auto& action = actions_[i];
    auto button = std::make_shared<Button>();
    button->setTitle(action->title, ControlStateNormal);
    const Color red = Color::fromRGBA(1, 0.23, 0.19);
    const Color grey = Color::fromRGBA(0.78, 0.78, 0.8);
    button->setBackgroundColor(
        action->backgroundColor.value_or(action->style == TableViewRowActionStyle::Normal ? grey : red));
    const Size title = button->titleLabel()->sizeThatFits({1000, 1000});
    // At least 74 points wide: a 40 point title needs 70 and gets 74, a 60 point one gets 90. The
    // height stays 0 until placeActions gives it the row's.
    button->setFrame(Rect(0, 0, std::fmax(kMinimumActionWidth, title.width + 2 * kActionPadding), 0));
    std::weak_ptr<TableViewRowAction> weakAction = action;
    button->addTarget(
        this, "rowAction",
        [this, weakAction, ip](Control&, ControlEvents) {
          // Locked before hiding, which gives up the table's own reference, so the action outlives
          // its handler call. The row is a captured copy because actionsRow_ is reset by then.
          auto a = weakAction.lock();
          hideRowActions();
          if (a && a->handler) a->handler(*a, ip);
        },
        ControlEventTouchUpInside);
    addSubview(button);
    actionButtons_.push_back(button);
  }
  tile();
}

// Packs the buttons against the row's right end, in list order and with the widths from
// showActions. In a row from 0 to 320, widths of 74 and 90 start at 156 and 230.
void TableView::placeActions() {
  if (!actionsRow_) return;
  const Rect row = rectForRowAtIndexPath(*actionsRow_);
  Float total = 0;
  for (const auto& b : actionButtons_) total += b->frame().size.width;
  Float x = row.origin.x + row.size.width - total;
  for (const auto& b : actionButtons_) {
    const Float w = b->frame().size.width;
    b->setFrame(Rect(x, row.origin.y, w, row.size.height));
    x += w;
  }
}

void TableView::hideRowActions() {
  if (!actionsRow_) return;
  const IndexPath ip = *actionsRow_;
  // Cleared before the rest, so a nested call returns at once.
  actionsRow_.reset();
  for (const auto& b : actionButtons_) b->removeFromSuperview();
  // Buttons may be running their own action: release them on the next turn.
  auto buttons = std::move(actionButtons_);
  auto actions = std::move(actions_);
  actionButtons_.clear();
  actions_.clear();
  // The empty task exists only to own the buttons and actions until the main loop has run it.
  RunLoop::main().async([buttons = std::move(buttons), actions = std::move(actions)] {});
  // Puts the cell, moved left for the buttons, back to its full row frame.
  if (auto cell = cellForRowAtIndexPath(ip)) cell->setFrame(rectForRowAtIndexPath(ip));
}

}  // namespace platform
