#pragma once
// The maker and keeper of the keyboard's control buttons (space bar, return, emoji, globe, mode
// toggle, punctuation and web-address keys, plain text keys), and the two interfaces through
// which the keyboard view uses it:
//   KeyboardControlGenerator  the button for a control type; button containers hold it weakly;
//   KeyboardControlProxy      the globe menu's languages, the mode keys' title, the globe's spin
//                             while the word engine loads, and the space bar as notice display.
//
// Most control types are cached: asking again hands out the same button, taken out of the
// container it was in and made visible. TextInput, None, SplitSpacebar and Emoji are made anew
// on every request. Each button sends its action to its own weak receiver, which its container
// sets; the menus' selection callbacks hold their button (and the globe's initial index the
// manager's language list) weakly and send nothing once it is gone.
//
// Main thread only, like every view of the keyboard.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvalaKeyboard/Controller/KeyboardAction.h"
#include "OrvalaKeyboard/Keys/KeyboardButton.h"

namespace platform {
class BasicAnimation;
}

namespace orvala {

class KeyboardNotificationDisplay;
class MenuButton;

class KeyboardControlGenerator {
 public:
  virtual ~KeyboardControlGenerator() = default;
  // Never null.
  virtual std::shared_ptr<KeyboardButton> controlForControlType(const KeyboardControlType& type) = 0;
};

class KeyboardControlProxy {
 public:
  virtual ~KeyboardControlProxy() = default;
  virtual const std::vector<std::string>& enabledLanguages() const = 0;
  virtual void setEnabledLanguages(std::vector<std::string> languages) = 0;
  virtual void setModeButtonTitle(const std::string& title) = 0;
  // `delay` in seconds; none: at once.
  virtual void startActivityAnimation(std::optional<double> delay = std::nullopt) = 0;
  virtual void stopActivityAnimation() = 0;
  // The space bar as notice display, or null while none has been made.
  virtual std::shared_ptr<KeyboardNotificationDisplay> notificationDisplay() const = 0;
};

class KeyboardControlManager : public KeyboardControlGenerator, public KeyboardControlProxy {
 public:
  // The key under which the globe's spin is added to (and removed from) its image layer.
  static constexpr const char* ROTATION_ANIMATION_KEY = "rotationAnimation";

  KeyboardControlManager();

  // The button for `type`: new for TextInput, None, SplitSpacebar and Emoji; otherwise the cached
  // one (made on first request), removed from its superview and unhidden.
  std::shared_ptr<KeyboardButton> controlForControlType(const KeyboardControlType& type) override;

  // The languages of the globe menu, in order. A globe key already made keeps the list it was
  // made with.
  const std::vector<std::string>& enabledLanguages() const override { return *enabledLanguages_; }
  void setEnabledLanguages(std::vector<std::string> languages) override;

  // Sets the normal-state title of the cached ModeToggle and then ModeToggleNoDrag keys (those
  // not made are skipped).
  void setModeButtonTitle(const std::string& title) override;
  // Spins the cached globe key's image, one turn a second for 200 turns, starting after `delay`;
  // nothing without a globe key or its image view.
  void startActivityAnimation(std::optional<double> delay = std::nullopt) override;
  void stopActivityAnimation() override;
  // The cached space bar as notice display; null before it has been made. Never makes a button.
  std::shared_ptr<KeyboardNotificationDisplay> notificationDisplay() const override;

  // True exactly when the standard defaults hold an array under "AppleKeyboards" with one entry:
  // this keyboard is the only one the user has added.
  static bool isOnlyKeyboard();
  // A full turn about z in 1 s, cumulative, ease-in-ease-out, no repeats.
  static std::shared_ptr<platform::BasicAnimation> rotate360Animation();

 private:
  std::shared_ptr<KeyboardButton> newControlForControlType(const KeyboardControlType& type);
  std::shared_ptr<KeyboardButton> nextKeyboardButton();
  std::shared_ptr<KeyboardButton> URLButton();
  std::shared_ptr<KeyboardButton> punctuationButton();
  // The cached button of `type`, or null.
  std::shared_ptr<KeyboardButton> cachedControl(const KeyboardControlType& type) const;
  // The globe key's image layer's owner, or null.
  std::shared_ptr<platform::View> globeImageView() const;

  std::unordered_map<KeyboardControlType, std::shared_ptr<KeyboardButton>> uniqueControlStore_;
  // Shared so that the globe menu's closures can see it while the manager lives, and not after.
  std::shared_ptr<std::vector<std::string>> enabledLanguages_;
};

}  // namespace orvala
