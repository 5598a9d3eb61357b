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
// Records what the keyboard asked of the system (next-keyboard requests), answers the
// supplementary lexicon, and has the full-access switch (ContainerAccess.h). Main thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/HostTextField.h"
#include "Platform/keyboardhost/InputViewController.h"
#include "Platform/keyboardhost/Lexicon.h"
#include "Platform/ui/LayoutConstraint.h"
#include "Platform/ui/Window.h"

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

  // What the keyboard asked of the system.
  int nextInputModeRequests() const { return nextInputModeRequests_; }
  void setSupplementaryLexicon(Lexicon lexicon) { lexicon_ = std::move(lexicon); }
  // The full-access switch; off denies the keyboard's writes to the shared container.
  void setFullAccess(bool granted);
  bool fullAccess() const;

 private:
  friend class InputViewController;
  void advanceToNextInputMode();
  void firstResponderChanged(Responder* responder);
  void requestSupplementaryLexicon(std::function<void(const Lexicon&)> completion);

  std::shared_ptr<Window> window_;
  void* handle_ = nullptr;
  std::filesystem::path library_;
  std::string principalClass_;
  std::shared_ptr<InputViewController> controller_;
  std::shared_ptr<HostTextField> field_;
  std::shared_ptr<LayoutConstraint> standardHeight_;
  int nextInputModeRequests_ = 0;
  Lexicon lexicon_;
};

}  // namespace platform
