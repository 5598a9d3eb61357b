#include "Orvala/Program/AppKeyboard.h"

#include "Platform/foundation/Log.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TextField.h"

namespace orvala::program {

AppKeyboard::AppKeyboard(const std::filesystem::path& plugin) {
  auto host = std::make_unique<platform::KeyboardHost>(platform::Screen::mainScreen().bounds());
  const platform::Status loaded = host->loadPlugin(plugin, kPrincipalClass);
  if (!loaded) {
    problem_ = loaded.message();
    return;
  }
  host_ = std::move(host);
}

std::shared_ptr<platform::Window> AppKeyboard::makeWindow(platform::Rect bounds) {
  if (!host_) return std::make_shared<platform::Window>(bounds);
  const auto& window = host_->window();
  window->setFrame(bounds);
  window->setFirstResponderObserver([this](platform::Responder* responder) { firstResponderChanged(responder); });
  return window;
}

std::shared_ptr<platform::View> AppKeyboard::keyboardView() const {
  if (!isKeyboardShown()) return nullptr;
  return host_->keyboardController()->viewIfLoaded();
}

void AppKeyboard::firstResponderChanged(platform::Responder* responder) {
  auto* field = dynamic_cast<platform::TextField*>(responder);
  if (!field) {
    host_->hideKeyboard();
    return;
  }
  if (host_->isKeyboardShown()) {
    host_->focusField(field->sharedDocument());
    return;
  }
  if (const platform::Status shown = host_->showKeyboard(field->sharedDocument()); !shown) {
    platform::systemLog("orvala: the keyboard cannot be shown: " + shown.message());
  }
}

}  // namespace orvala::program
