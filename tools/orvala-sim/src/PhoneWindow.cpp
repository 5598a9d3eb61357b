#include "tools/orvala-sim/src/PhoneWindow.h"

#include "Platform/render/DesktopWindow.h"

namespace orvalasim {

PhoneWindowEnd runPhoneInWindow(PhoneKeyboard& phone, const std::filesystem::path& screenshot, std::string& error) {
  platform::DesktopWindowOptions options;
  options.title = "orvala-sim";
  options.screenshot = screenshot;
  auto window = platform::DesktopWindow::open(*phone.host().window(), options, &error);
  if (!window) return PhoneWindowEnd::NotOpened;
  // A tap from the computer's keyboard holds its finger down for a moment and waits for the
  // keyboard's animations; the window goes on showing them meanwhile.
  phone.setRedraw([&window = *window] { window.redraw(); });
  window->setKeyHandler([&phone](const platform::DesktopKey& key) {
    if (key.phase == platform::DesktopKeyPhase::Released || key.control || key.alt) return;
    switch (key.name) {
      case platform::DesktopKeyName::Text:
        phone.typeFromComputer(key.text);
        break;
      case platform::DesktopKeyName::Return:
        phone.returnKey();
        break;
      case platform::DesktopKeyName::Backspace:
      case platform::DesktopKeyName::Delete:
        phone.deleteCharacter();
        break;
      default:
        break;
    }
  });
  const bool written = window->run();
  phone.setRedraw(nullptr);
  if (!written) {
    error = "cannot write the screenshot " + screenshot.string();
    return PhoneWindowEnd::ScreenshotFailed;
  }
  return PhoneWindowEnd::Closed;
}

}  // namespace orvalasim
