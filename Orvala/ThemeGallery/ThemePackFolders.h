#pragma once
// The installed theme packs on disk: "ThemePacks/<product ID>/" in the shared container, each
// holding "ThemePack.plist" (its "productID" equal to the folder's name, since the keyboard opens
// the folder that the "themePack" setting names) and the picture files it names.
//
// A folder appears whole or not at all: packs are copied or unpacked into a hidden staging
// folder ("." names, which every scan skips) beside their destination and renamed into place; a
// newer copy of a pack is swapped in with one atomic exchange of the two folders. Staging folders
// left by an interrupted copy are removed by removeStagingFolders().
//
// Theme-pack archives hold the pack folder's contents at their top level: "ThemePack.plist" and
// the pictures (ArchiveExtractor.h's checks apply).
// All of this is file work: run it off the main thread.

#include <filesystem>
#include <optional>
#include <string>

#include "Orvala/LanguagePacks/ArchiveExtractor.h"
#include "Platform/foundation/Error.h"
#include "Platform/foundation/PropertyList.h"

namespace orvala {

inline constexpr const char* kThemePackDescriptionFile = "ThemePack.plist";

// "ThemePacks/" of the shared container.
std::filesystem::path themePacksDirectory();

// Whether a product ID may name a pack folder: not empty, no "/" or NUL, not "." or "..".
bool isUsableThemePackID(const std::string& productID);

// The folder's "ThemePack.plist" when it reads as a dictionary whose "productID" is text.
std::optional<platform::PlistDictionary> readThemePackDescription(const std::filesystem::path& folder);
// The same, and the "productID" equals the folder's name.
std::optional<platform::PlistDictionary> readMatchingThemePackDescription(const std::filesystem::path& folder);

// Copies the pack folder `source` to packsDirectory/<name> through a staging folder. A folder
// already there is replaced only when it holds no readable description (a damaged copy).
platform::Status copyThemePackFolder(const std::filesystem::path& source, const std::filesystem::path& packsDirectory,
                                     const std::string& name);

// Installs an archive as packsDirectory/<productID>: unpacked into a staging folder, checked
// (a description whose "productID" equals `productID`, pictures no larger than a theme's may be:
// Theme::checkImageSize), then put in place, replacing an older
// copy of the pack in one step. On failure nothing changes but the staging folder's removal.
platform::Status installThemePackArchive(const std::filesystem::path& archive, const std::string& productID,
                                         const std::filesystem::path& packsDirectory, const ArchiveLimits& limits = {});

// Removes the staging folders that an interrupted copy or install left behind.
void removeStagingFolders(const std::filesystem::path& packsDirectory);

}  // namespace orvala
