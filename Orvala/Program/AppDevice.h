#pragma once
// The app's side of the simulated phone, under the platform's root ($ORVALA_ROOT, the same root
// orvala-sim uses, so the app and the keyboard share the app-group container and its settings):
//
//   Bundles/Orvala/            the app's bundle: "Info.plist" (its build version) and each of the
//                              app's pictures, linked from the sources' Resources/App
//   AppGroups/<group>/         the shared container and settings suite
//   Processes/Orvala/...       the app's own Library, Caches and Documents folders
//   Global/Library/Preferences/ the system's list of keyboards, on a new phone its own two
//
// The running process becomes the app's: call prepareAppDevice before anything asks the platform
// for a folder or the main bundle.

#include <filesystem>
#include <vector>

#include "Platform/foundation/Error.h"
#include "Platform/keyboardhost/KeyboardSettings.h"

namespace orvala::program {

// The app's build version, as its bundle states it.
inline constexpr const char* kAppBuildVersion = ORVALA_VERSION;

// Lays out the app's bundle from the pictures in `pictures`; what is in place already is kept.
// The error names the folder at fault.
platform::Status prepareAppDevice(const std::filesystem::path& pictures);

// The keyboards on the phone, for its settings: its own two, then the app's.
std::vector<platform::InstalledKeyboard> installedKeyboards();

// The keyboard's resources (keyboard definitions, themes, images, sounds) and its English data
// ("en") linked into the app's bundle beside the pictures, as the app's bundle carries the
// keyboard on the phone: the app reads the definitions itself (its language screens), and the
// keyboard plug-in, which runs inside the app's process here, reads its bundle as the main one.
// An error when either folder lacks what the keyboard needs (the definitions are linked even when
// the English data is missing).
platform::Status addKeyboardResources(const std::filesystem::path& resources, const std::filesystem::path& englishData);

}  // namespace orvala::program
