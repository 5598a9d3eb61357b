#pragma once
// The older alert: a title, a message and buttons by index, shown above every window with
// show() and reporting the tapped button to its delegate.
//
// Buttons: the cancel button, when given, is index 0; the other titles follow in order, and
// addButtonWithTitle() appends one and answers its index. A tap on a button (clickButtonAtIndex)
// tells the delegate alertView(alert, index) and then closes the alert.
//
// Main thread only. Alerts are made with std::make_shared. While visible an alert is kept alive
// by the platform (visibleAlertViews()); the delegate is held weakly. Showing an alert that is
// already visible does nothing. The alert draws in a window of its own (window()), which a
// host draws above its own; it does not take the key window.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AlertPanelView;
class AlertView;
class Window;

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  // A button was tapped; the base does nothing.
  virtual void alertView(AlertView& alertView, long clickedButtonAtIndex);
};

class AlertView : public std::enable_shared_from_this<AlertView> {
 public:
  // An empty alert: no title, message or buttons.
  AlertView();
  AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
            std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
  ~AlertView();

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& message() const { return message_; }
  void setMessage(std::string message) { message_ = std::move(message); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

  long addButtonWithTitle(std::string title);
  long numberOfButtons() const { return static_cast<long>(buttonTitles_.size()); }
  // Empty for an index that is no button.
  std::string buttonTitleAtIndex(long index) const;
  // -1 when the alert has no cancel button.
  long cancelButtonIndex() const { return cancelButtonIndex_; }

  void show();
  bool isVisible() const { return window_ != nullptr; }
  // Closes the alert without telling the delegate of a tap.
  void dismissWithClickedButtonIndex(long buttonIndex, bool animated);
  // What a tap on button `index` does; an index that is no button, or an alert that is not
  // visible, does nothing.
  void clickButtonAtIndex(long index);

  // The alert's window and panel while visible, else nullptr.
  const std::shared_ptr<Window>& window() const { return window_; }
  AlertPanelView* panel() const { return panel_.get(); }

  // The alerts now shown, oldest first.
  static std::vector<std::shared_ptr<AlertView>> visibleAlertViews();
  // Closes every visible alert without telling delegates (test tear-down).
  static void dismissAll();

 private:
  std::string title_;
  std::string message_;
  std::weak_ptr<AlertViewDelegate> delegate_;
  std::vector<std::string> buttonTitles_;
  long cancelButtonIndex_ = -1;
  std::shared_ptr<Window> window_;
  std::shared_ptr<AlertPanelView> panel_;
};

}  // namespace platform
