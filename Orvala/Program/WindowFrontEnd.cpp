/*
 * Runs an app session inside a desktop window. The session starts first because the desktop window
 * is opened over the session's own window, and it is finished on each path after a successful
 * start.
 */
#include "Orvala/Program/WindowFrontEnd.h"

#include <cstdio>

#include "Platform/render/DesktopWindow.h"
#include "Platform/ui/app/Application.h"

namespace orvala::program {

int runInWindow(const SessionOptions& options, const std::filesystem::path& screenshot) {
  AppSession session;
  if (!session.start(options)) return 1;
  platform::DesktopWindowOptions windowOptions;
  windowOptions.title = "Orvala";
  windowOptions.screenshot = screenshot;
  std::string error;
  const auto window = platform::DesktopWindow::open(session.window(), windowOptions, &error);
  if (!window) {
    std::fprintf(stderr, "orvala: %s; run headless with --script\n", error.c_str());
    session.finish();
    return 1;
  }
  auto& application = platform::Application::sharedApplication();
  window->setKeyHandler([&application](const platform::DesktopKey& key) {
    // Both changes happen within one key press, so the app is in the foreground again when the
    // handler returns.
    if (key.name == platform::DesktopKeyName::Text && (key.text == "b" || key.text == "B")) {
      application.enterBackground();
      application.enterForeground();
    }
  });
  window->setFrameHandler([&application, &window = *window] {
    // Checked from the frame handler, so an app that has ended closes its window too.
    if (application.applicationState() == platform::ApplicationState::NotRunning) window.close();
  });
  const bool written = window->run();
  session.finish();
  return written ? 0 : 1;
}

}  // namespace orvala::program
