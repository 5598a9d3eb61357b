#pragma once
// The phone's side of the keyboard's files, laid out under the platform's root ($ORVALA_ROOT):
//
//   Bundles/OrvalaKeyboard/          the keyboard's bundle: "en" (the English language data)
//                                    and each file of the keyboard's resources (keyboard
//                                    definitions, built-in themes, images), linked from where
//                                    the build keeps them, so a rebuilt data folder is seen
//   AppGroups/<group>/               the app-group container with the shared settings suite
//   Processes/OrvalaKeyboard/...     the keyboard's Library, Caches and Documents folders;
//                                    learned words live in Caches/OrvalaMutable/<language>
//   Processes/OrvalaKeyboard/console.log  the keyboard's log lines, as the phone's console
//
// The running process becomes the keyboard's: call prepareDevice before anything asks the
// platform for a folder or the main bundle.

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/foundation/Error.h"

namespace orvalasim {

struct DeviceFolders {
  std::filesystem::path bundle;
  std::filesystem::path appGroup;
  std::filesystem::path caches;
  std::filesystem::path console;
};

// Checks that `englishData` holds a language's reference files and `resources` the keyboard
// definitions, then lays out the device. Everything already in place is kept, learned words
// included; the bundle's links are renewed. The error names the folder at fault.
platform::Result<DeviceFolders> prepareDevice(const std::filesystem::path& englishData,
                                              const std::filesystem::path& resources);

// Whether `folder` holds the reference files the engine opens ("reference.ver", "reference.db").
bool holdsLanguageData(const std::filesystem::path& folder);

// Why `language` cannot be typed with this reference folder (no folder for such a code, or no
// engine files in it), or none when the folder holds the engine's reference files.
std::optional<std::string> languageNotInstalled(const std::string& language,
                                                const std::optional<std::string>& referenceDirectory);

// The enabled languages as the keyboard finds them on its first start: what the shared settings
// list, else the languages on disk, else English; stored when nothing was stored.
void recordEnabledLanguages();

}  // namespace orvalasim
