#pragma once
// The system's side of a custom keyboard: it loads the keyboard plug-in (a shared library, see
// ExtensionMain.h) into this process, owns the host app's window, shows the keyboard under the
// focused text field and hides it again, keeping the keyboard's lifetime as the phone does: each
// showing makes a new principal controller; the process, and so the keyboard's engine object and
// every other process-wide object, stays until the plug-in is unloaded.
//
// The keyboard's view is pinned to the window's left, right and bottom edges; the host holds its
// height at the standard 216 points at priority 500, below whatever the keyboard asks for; it is
// the window's keyboard view (Window.h), whose frame the keyboard notifications carry.
//
// Stands in for the system's next keyboard: the keyboard's request for it hides the keyboard and
// shows a panel that says the system switched keyboards, until the panel's globe key or a tap in
// the field brings the keyboard back (see below).
//
// Records what the keyboard asked of the system (next-keyboard requests), answers the
// supplementary lexicon, and has the full-access switch (ContainerAccess.h). Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/InputViewController.h"
#include "Platform/keyboardhost/Lexicon.h"
#include "Platform/ui/controls/Button.h"
#include "Platform/ui/layout/LayoutConstraint.h"
#include "Platform/ui/touch/GestureRecognizer.h"
#include "Platform/ui/views/Window.h"

namespace platform {

class KeyboardHost {
 public:
  static constexpr Float kStandardKeyboardHeight = 216;

  explicit KeyboardHost(Rect screenBounds);
  ~KeyboardHost();
  KeyboardHost(const KeyboardHost&) = delete;
  KeyboardHost& operator=(const KeyboardHost&) = delete;

  // Loads the plug-in at `library` and calls its entry with `principalClass` as the principal
  // class the bundle names. A missing or broken file, a missing entry or an unregistered class is
  // an error naming the file (and the loader's own words), and leaves nothing loaded.
  Status loadPlugin(const std::filesystem::path& library, const std::string& principalClass);
  // Hides the keyboard and closes the library (whose code stays mapped for the objects it made
  // that may still live).
  void unloadPlugin();
  bool isLoaded() const { return handle_ != nullptr; }

  // Shows the keyboard for `field`: a new principal controller whose view goes under the app's
  // views; the field's changes are told to it from now on.
  Status showKeyboard(std::shared_ptr<HostTextField> field);
  // Removes the keyboard's view and lets its controller go.
  void hideKeyboard();
  bool isKeyboardShown() const { return controller_ != nullptr; }
  // The user moves to another field: the keyboard is told the text will change and did change,
  // and its proxy now reads the new field (with its traits).
  void focusField(std::shared_ptr<HostTextField> field);

  // The keyboard follows the window's focus from now on, as the phone's system does: it is shown
  // for a text field (TextField.h) that becomes the first responder, moves to another field that
  // takes the focus, and hides when the focus leaves the text fields. Replaces the window's
  // first-responder observer. A keyboard that cannot be shown is logged.
  void followFirstResponder();

  const std::shared_ptr<InputViewController>& keyboardController() const { return controller_; }
  const std::shared_ptr<Window>& window() const { return window_; }
  // The host's height constraint on the keyboard's view (priority 500).
  const std::shared_ptr<LayoutConstraint>& standardHeightConstraint() const { return standardHeight_; }

  // The system's next keyboard. A request for it (InputViewController::advanceToNextInputMode)
  // hides the keyboard on the next turn of the main loop (the request comes from inside one of
  // its own actions) and shows in its place a panel of the standard height that says so, with a
  // globe key. The globe key, a tap on the focused text field (with followFirstResponder) or
  // returnFromSystemKeyboard bring the keyboard back, a new controller for the field. Moving to
  // another field keeps the panel; the focus leaving the text fields removes it. The observer
  // hears each switch as a line for the user.
  static constexpr const char* kSwitchedAwayMessage = "the system switched to its next keyboard";
  static constexpr const char* kSwitchedBackMessage = "the system switched back to the keyboard";
  bool isShowingSystemKeyboard() const { return systemKeyboard_ != nullptr; }
  const std::shared_ptr<View>& systemKeyboardView() const { return systemKeyboard_; }
  const std::shared_ptr<Button>& systemKeyboardGlobeKey() const { return systemGlobeKey_; }
  void returnFromSystemKeyboard();
  void setInputModeObserver(std::function<void(const std::string& message)> observer) {
    inputModeObserver_ = std::move(observer);
  }

  // What the keyboard asked of the system.
  int nextInputModeRequests() const { return nextInputModeRequests_; }
  void setSupplementaryLexicon(Lexicon lexicon) { lexicon_ = std::move(lexicon); }
  // The full-access switch; off denies the keyboard's writes to the shared container.
  void setFullAccess(bool granted);
  bool fullAccess() const;
  // The loaded keyboard's bundle identifier in the system's list (SystemKeyboards.h). While it
  // is set, each showing sets the full-access switch from the user's stored grant, as the phone
  // starts a keyboard with the access its settings give it; empty (the default): the switch is
  // left as set.
  void setKeyboardIdentifier(std::string bundleIdentifier) { keyboardIdentifier_ = std::move(bundleIdentifier); }
  const std::string& keyboardIdentifier() const { return keyboardIdentifier_; }

 private:
  friend class InputViewController;
  void advanceToNextInputMode();
  void switchToSystemKeyboard();
  void removeSystemKeyboard();
  // Pins `view` to the window's left, right and bottom edges; the height constraint it gets.
  std::shared_ptr<LayoutConstraint> pinUnderTheApp(const std::shared_ptr<View>& view);
  // Removes `view` and the constraints that tie it to the window.
  void removeFromWindow(const std::shared_ptr<View>& view);
  void tell(const std::string& message);
  void firstResponderChanged(Responder* responder);
  void requestSupplementaryLexicon(std::function<void(const Lexicon&)> completion);

  std::shared_ptr<Window> window_;
  void* handle_ = nullptr;
  std::filesystem::path library_;
  std::string principalClass_;
  std::string keyboardIdentifier_;
  std::shared_ptr<InputViewController> controller_;
  std::shared_ptr<HostTextField> field_;
  std::shared_ptr<LayoutConstraint> standardHeight_;
  int nextInputModeRequests_ = 0;
  Lexicon lexicon_;
  std::shared_ptr<View> systemKeyboard_;
  std::shared_ptr<Button> systemGlobeKey_;
  std::weak_ptr<View> focusedFieldView_;
  std::shared_ptr<GestureRecognizer> fieldTap_;
  std::function<void(const std::string&)> inputModeObserver_;
  // Expires with the host: what it posts to the main loop does nothing once it is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace platform
