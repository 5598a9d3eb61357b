/*
 * Shows an alert in its own window and tracks the visible ones in a process-wide list. show()
 * builds window and panel and adds the alert to that list; dismissWithClickedButtonIndex() undoes
 * both. A tap reaches clickButtonAtIndex(), which tells the delegate first and dismisses
 * afterwards. The window pointer doubles as the visible flag.
 */
#include "Platform/ui/controllers/AlertView.h"

#include <algorithm>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/ui/app/Screen.h"
#include "Platform/ui/controllers/AlertPanelView.h"
#include "Platform/ui/views/Window.h"

namespace platform {

namespace {

std::vector<std::shared_ptr<AlertView>>& visible() {
  // Never deleted, so no alert is destroyed by static destruction at exit.
  static auto* alerts = new std::vector<std::shared_ptr<AlertView>>();
  return *alerts;
}

}  // namespace

void AlertViewDelegate::alertView(AlertView&, long) {}

AlertView::AlertView() = default;

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
  if (cancelButtonTitle) {
    cancelButtonIndex_ = 0;
    buttonTitles_.push_back(std::move(*cancelButtonTitle));
  }
  for (auto& other : otherButtonTitles) buttonTitles_.push_back(std::move(other));
}

AlertView::~AlertView() = default;

long AlertView::addButtonWithTitle(std::string title) {
  buttonTitles_.push_back(std::move(title));
  // With a cancel button and one other title present, the new button is the third and the answer
  // is 2.
  return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(long index) const {
  if (index < 0 || index >= numberOfButtons()) return {};
  return buttonTitles_[static_cast<std::size_t>(index)];
}

void AlertView::show() {
  if (isVisible()) return;
  // Locking the weak pointer gives null for an alert no shared_ptr owns, where shared_from_this()
  // would throw.
  auto self = weak_from_this().lock();
  if (!self) {
    systemLog("AlertView: an alert not made with std::make_shared cannot be shown");
    return;
  }
  // Titles are copied into the panel here; a title or button changed while the alert is visible
  // does not appear in it.
  std::vector<AlertPanelView::Choice> choices;
  std::weak_ptr<AlertView> weakSelf = self;
  for (long i = 0; i < numberOfButtons(); ++i) {
    // Without a cancel button cancelButtonIndex_ is -1, which matches no i, so no button is
    // emphasised. The weak capture avoids a cycle, as the alert owns the panel that holds the
    // closure.
    choices.push_back({buttonTitles_[static_cast<std::size_t>(i)], i == cancelButtonIndex_, false, [weakSelf, i] {
                         if (auto alert = weakSelf.lock()) alert->clickButtonAtIndex(i);
                       }});
  }
  const Rect bounds = Screen::mainScreen().bounds();
  window_ = std::make_shared<Window>(bounds);
  panel_ = AlertPanelView::make(bounds, title_, message_, std::move(choices));
  window_->addSubview(panel_);
  // This entry keeps the alert alive when the caller drops its own pointer.
  visible().push_back(std::move(self));
}

void AlertView::dismissWithClickedButtonIndex(long, bool) {
  if (!isVisible()) return;
  // Erasing the list entry may drop the last other reference; this one keeps the object alive to
  // the end of the method and is also the value searched for.
  auto keepAlive = shared_from_this();
  // The tapped button is inside the panel and still handling its tap: they go on the next turn.
  RunLoop::main().async([window = std::move(window_), panel = std::move(panel_)] {});
  window_.reset();
  panel_.reset();
  auto& alerts = visible();
  alerts.erase(std::remove(alerts.begin(), alerts.end(), keepAlive), alerts.end());
}

void AlertView::clickButtonAtIndex(long index) {
  if (!isVisible() || index < 0 || index >= numberOfButtons()) return;
  auto keepAlive = shared_from_this();
  if (auto delegate = delegate_.lock()) delegate->alertView(*this, index);
  // If the delegate already dismissed the alert in its callback, this call finds it not visible
  // and returns.
  dismissWithClickedButtonIndex(index, true);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlertViews() { return visible(); }

void AlertView::dismissAll() {
  // A copy, because dismissing erases from the list and would invalidate the loop's iterators.
  const auto alerts = visible();
  for (const auto& alert : alerts) alert->dismissWithClickedButtonIndex(-1, false);
}

}  // namespace platform
