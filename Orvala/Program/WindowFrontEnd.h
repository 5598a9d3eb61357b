#pragma once
// The app in a window on this machine's desktop (platform::DesktopWindow): the screen drawn at
// its presentation values every frame, the mouse as a finger (press, drag, release; Ctrl for a
// second finger), the Escape key or the window's close box to quit, "B" to send the app to the
// background and bring it back. Real time; the session is started and ended here. When
// `screenshot` is set, what the window shows is written there as PNG on quitting (and on F12).
// Returns the program's exit status.

#include <filesystem>

#include "Orvala/Program/AppSession.h"

namespace orvala::program {

int runInWindow(const SessionOptions& options, const std::filesystem::path& screenshot = {});

}  // namespace orvala::program
