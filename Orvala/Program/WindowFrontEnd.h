#pragma once
// The app in a window on this machine's desktop: the screen drawn at its presentation values a
// few dozen times a second, the mouse as a finger (press, drag, release), the Escape key or the
// window's close box to quit, "B" to send the app to the background and bring it back. Real
// time; the session is started and ended here. Returns the program's exit status.

#include "Orvala/Program/AppSession.h"

namespace orvala::program {

int runInWindow(const SessionOptions& options);

}  // namespace orvala::program
