#pragma once
// The system's list of the keyboards the user has added: bundle identifiers in an array under
// "AppleKeyboards" in the global defaults domain, which every process's standard defaults read
// through to. Adding and removing stand in for the user doing so in the system's settings
// (KeyboardSettings.h is that screen).
//
// Beside it, the keyboards the user allowed full access, under "KeyboardsWithFullAccess": a
// grant holds only while its keyboard is in the list, and removing a keyboard forgets it, so an
// added-again keyboard starts without full access. The keyboard host reads it when it shows a
// keyboard (KeyboardHost.h).

#include <string>
#include <vector>

#include "Platform/foundation/Error.h"

namespace platform {

inline constexpr const char* kSystemKeyboardsKey = "AppleKeyboards";
inline constexpr const char* kFullAccessKeyboardsKey = "KeyboardsWithFullAccess";

// Appends the keyboard to the list (creating the list), unless it is listed already.
Status addSystemKeyboard(const std::string& bundleIdentifier);
// Removes every entry equal to the identifier, and its full-access grant; the list stays,
// possibly empty.
Status removeSystemKeyboard(const std::string& bundleIdentifier);
// The identifiers in the list, in order; entries that are not strings are skipped.
std::vector<std::string> systemKeyboards();

// Allows or withdraws the keyboard's full access. Allowing a keyboard that is not in the list is
// refused (an error), as the settings offer the switch for added keyboards only.
Status setSystemKeyboardFullAccess(const std::string& bundleIdentifier, bool allowed);
// True when the keyboard is in the list and allowed full access.
bool systemKeyboardHasFullAccess(const std::string& bundleIdentifier);

}  // namespace platform
