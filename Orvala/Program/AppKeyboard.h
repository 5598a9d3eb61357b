#pragma once
// The real keyboard in the app's text fields, as the phone shows it: the platform's keyboard
// host loads the keyboard plug-in, owns the app's window, and shows the keyboard under a text
// field while the field is the window's first responder (the tutorial's practice field, say).
//
// When the plug-in cannot be loaded (not built yet, no entry, no principal class) the app runs
// with a plain window and no keyboard; `problem` says why. Main thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/keyboardhost/KeyboardHost.h"
#include "Platform/ui/views/Window.h"

namespace orvala::program {

class AppKeyboard {
 public:
  // The principal class the keyboard's bundle names.
  static constexpr const char* kPrincipalClass = "OrvalaViewController";

  explicit AppKeyboard(const std::filesystem::path& plugin);

  bool isLoaded() const { return host_ && host_->isLoaded(); }
  const std::string& problem() const { return problem_; }
  // The window the app shows its screens in: the host's when the keyboard is loaded.
  std::shared_ptr<platform::Window> makeWindow(platform::Rect bounds);
  bool isKeyboardShown() const { return host_ && host_->isKeyboardShown(); }
  // The keyboard's view while it is shown, else nullptr.
  std::shared_ptr<platform::View> keyboardView() const;

 private:
  std::unique_ptr<platform::KeyboardHost> host_;
  std::string problem_;
};

}  // namespace orvala::program
