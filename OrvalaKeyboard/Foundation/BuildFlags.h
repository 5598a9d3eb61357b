#pragma once
// Module-wide build switches and the debug print. All switches are false in a shipping build;
// the code they gate stays compiled, so a switch only changes what runs.
//
// DEVELOPMENT follows the build's ORVALA_DEVELOPMENT option, which arrives as a preprocessor
// macro of the same name; it is turned into the constant here so that code reads it as a value.

#include <string_view>

#if defined(DEVELOPMENT)
#undef DEVELOPMENT
#define ORVALA_DEVELOPMENT_BUILD 1
#endif

namespace orvala {

#if defined(ORVALA_DEVELOPMENT_BUILD)
inline constexpr bool DEVELOPMENT = true;
#else
// Development-only logging: debugprint, the state machine's unmatched-event line, and the log
// lines of other parts of the keyboard.
inline constexpr bool DEVELOPMENT = false;
#endif

// Solid debug background colours on the keyboard's container and button views.
inline constexpr bool DEBUG_UI_COLORS = false;
// The state machine logs every transition it takes.
inline constexpr bool DEBUG_STATES = false;
// The keyboard's input controller deletes all engine caches when it is created.
inline constexpr bool DEBUG_CLEAR_ALL_CACHES = false;

// Writes the message and a newline to standard output when DEVELOPMENT is on.
void debugprint(std::string_view message);

}  // namespace orvala
