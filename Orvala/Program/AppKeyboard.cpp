/*
 * Runs the keyboard plug-in inside the app. The host is kept only when loading succeeds; otherwise
 * the app still gets an ordinary window.
 */
#include "Orvala/Program/AppKeyboard.h"

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "Platform/ui/app/Screen.h"

namespace orvala::program {

AppKeyboard::AppKeyboard(const std::filesystem::path& plugin) {
  auto host = std::make_unique<platform::KeyboardHost>(platform::Screen::mainScreen().bounds());
  const platform::Status loaded = host->loadPlugin(plugin, kPrincipalClass);
  if (!loaded) {
    // Returning here leaves host_ empty and destroys the local host; problem_ keeps the reason.
    problem_ = loaded.message();
    return;
  }
  // Shown with the full access the user allowed it in the settings.
  host->setKeyboardIdentifier(kKeyboardExtensionBundleIdentifier);
  host_ = std::move(host);
}

std::shared_ptr<platform::Window> AppKeyboard::makeWindow(platform::Rect bounds) {
  if (!host_) return std::make_shared<platform::Window>(bounds);
  // This is the host's own window, so a second call resizes and returns the same one.
  const auto& window = host_->window();
  window->setFrame(bounds);
  host_->followFirstResponder();
  return window;
}

std::shared_ptr<platform::View> AppKeyboard::keyboardView() const {
  if (!isKeyboardShown()) return nullptr;
  return host_->keyboardController()->viewIfLoaded();
}

}  // namespace orvala::program
