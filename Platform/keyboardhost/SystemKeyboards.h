#pragma once
// The system's list of the keyboards the user has added: bundle identifiers in an array under
// "AppleKeyboards" in the global defaults domain, which every process's standard defaults read
// through to. Adding and removing stand in for the user doing so in the system's settings.

#include <string>

#include "Platform/foundation/Error.h"

namespace platform {

inline constexpr const char* kSystemKeyboardsKey = "AppleKeyboards";

// Appends the keyboard to the list (creating the list), unless it is listed already.
Status addSystemKeyboard(const std::string& bundleIdentifier);
// Removes every entry equal to the identifier; the list stays, possibly empty.
Status removeSystemKeyboard(const std::string& bundleIdentifier);

}  // namespace platform
