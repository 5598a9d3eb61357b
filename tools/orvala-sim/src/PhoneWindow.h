#pragma once
// The phone in a window on the desktop (orvala-sim --window), on the platform's DesktopWindow:
// the mouse is a finger on the phone's screen (press, drag, release; a second finger with Ctrl),
// and the computer's keyboard types: letters as taps at the centres of their keys, the space bar,
// Return as the return key, Backspace as the delete key. Escape or the close box ends it; the
// screenshot, when asked for, is written then. Real time. Main thread only.

#include <filesystem>
#include <string>

#include "tools/orvala-sim/src/PhoneKeyboard.h"

namespace orvalasim {

enum class PhoneWindowEnd {
  Closed,            // the person closed the window (and the screenshot, if asked for, was written)
  NotOpened,         // no window could be opened here
  ScreenshotFailed,  // closed, but the screenshot could not be written
};

// Shows `phone` until the window is closed; the reason in `error` when it did not end well.
PhoneWindowEnd runPhoneInWindow(PhoneKeyboard& phone, const std::filesystem::path& screenshot, std::string& error);

}  // namespace orvalasim
