#pragma once
// A control key that does one thing on a quick tap (the inherited touch-up action) and offers a
// small pop-up menu of alternatives on a long press. The button owns its long-press recogniser,
// decides when the menu opens, follows the finger over it and reports the outcome of every long
// press through one callback:
//   - at recognition, with nothing, when there are no menu items (no menu opens);
//   - at release, with the entry under the finger, when the finger had moved far enough and is
//     over an entry;
//   - at release, with nothing, when the finger had not moved far enough (only with Long);
//   - not at all for a release over no entry after enough travel, nor for a cancelled press.
// A press released before `minimumPressDuration` is a tap: no menu, no callback, and the touch-up
// action goes to the receiver. A recognised long press cancels the button's own touch, so it
// sends no touch-up action.
//
// Every touch-down plays the alternate click once per touch whatever `playsSound` says, and then
// the inherited touch-down (which clicks again when `playsSound` is set). With a `menuRefresher`
// each touch-down asks for fresh entries, which arrive through `updateMenuItems` (main thread);
// entries that arrive after the press has ended are dropped.
//
// The menu (MenuView) grows from the button's bounds as a subview of the button, opens towards
// the middle of the button's root view, and fades out over 0.1 s when the press ends (removed
// when the fade completes, whether or not it finished). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Keys/KeyboardButton.h"
#include "OrvalaKeyboard/Menus/MenuView.h"
#include "Platform/ui/touch/LongPressGestureRecognizer.h"

namespace orvala {

class MenuButton : public KeyboardButton {
 public:
  // How far the finger must travel, from where the long press was recognised, before it chooses.
  enum class MenuGestureRecognitionDistance { Default, Long };
  // 0 for Default, 25 for Long.
  static platform::Float rawValue(MenuGestureRecognitionDistance distance);
  // Default for exactly 0, Long for exactly 25, nothing otherwise.
  static std::optional<MenuGestureRecognitionDistance> recognitionDistanceFromRawValue(platform::Float raw);

  using SelectionCallback = std::function<void(const std::optional<std::string>&)>;

  explicit MenuButton(KeyboardControlType type);
  explicit MenuButton(platform::Rect frame);

  // The entries, in display order; none: a long press reports nothing and opens no menu.
  const std::optional<std::vector<std::string>>& menuItems() const { return menuItems_; }
  void setMenuItems(std::optional<std::vector<std::string>> items) { menuItems_ = std::move(items); }
  // Run at every touch-down; it delivers fresh entries through updateMenuItems.
  void setMenuRefresher(std::function<void()> refresher) { menuRefresher_ = std::move(refresher); }
  void setSelectionCallback(SelectionCallback callback);
  // Evaluated each time a menu is built: the entry highlighted when it opens.
  void setInitialIndex(std::function<int()> initialIndex);
  double minimumPressDuration() const { return minimumPressDuration_; }
  // Applied to the recogniser at once.
  void setMinimumPressDuration(double seconds);
  MenuGestureRecognitionDistance recognitionDistance() const { return recognitionDistance_; }
  void setRecognitionDistance(MenuGestureRecognitionDistance distance) { recognitionDistance_ = distance; }
  // Positive: only the first maxMenuLength entries are shown; 0 or less shows all.
  int maxMenuLength() const { return maxMenuLength_; }
  void setMaxMenuLength(int length) { maxMenuLength_ = length; }
  bool hasMovedMinimumDistance() const { return _hasMovedMinimumDistance; }

  void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

  // The long press's action, registered under "_longPressTriggered:".
  void _longPressTriggered(platform::LongPressGestureRecognizer* recognizer);
  // Passes the point (button coordinates) on to the current menu, which highlights the entry
  // under it; nothing without a menu.
  void touchHandler(platform::Point point);
  // Ends the current menu at the point (button coordinates) and reports the entry under it, if
  // any, to the selection callback.
  void menuSelectionEvent(platform::Point point);
  // The refresher's answer: taken only while a refresh is awaited; opens the menu at once when the
  // long press was recognised while waiting.
  void updateMenuItems(std::optional<std::vector<std::string>> items);

  // Inspection.
  const std::shared_ptr<platform::LongPressGestureRecognizer>& longPressGestureRecognizer() const {
    return longPressGestureRecognizer_;
  }
  // The current press's menu, or null.
  const std::shared_ptr<MenuView>& menuView() const { return menuView_; }
  platform::Point firstPoint() const { return firstPoint_; }
  bool isWaitingForMenuRefresh() const { return isWaitingForMenuRefresh_; }

 private:
  void buttonSetup();
  void showMenu();
  void hideMenu();
  void resetPress();
  void longPressBegan(platform::LongPressGestureRecognizer& recognizer, platform::Point location);
  void longPressChanged(platform::Point location);
  void longPressEnded(platform::Point location);

  std::optional<std::vector<std::string>> menuItems_;
  std::function<void()> menuRefresher_;
  SelectionCallback selectionCallback_ = [](const std::optional<std::string>&) {};
  std::function<int()> initialIndex_ = [] { return 0; };
  double minimumPressDuration_ = 0.25;
  MenuGestureRecognitionDistance recognitionDistance_ = MenuGestureRecognitionDistance::Default;
  bool _hasMovedMinimumDistance = false;
  int maxMenuLength_ = 0;
  std::shared_ptr<MenuView> menuView_;
  platform::Point firstPoint_;
  std::shared_ptr<platform::LongPressGestureRecognizer> longPressGestureRecognizer_;
  bool isWaitingForMenuRefresh_ = false;
  bool shouldShowMenu_ = false;
};

// The menu keys' classes: they differ from MenuButton only in their class.
class AuxiliaryKeyboardMenuButton : public MenuButton {
 public:
  using MenuButton::MenuButton;
};

class AuxiliaryKeyboardMenuButtonPale : public MenuButton {
 public:
  using MenuButton::MenuButton;
};

}  // namespace orvala
