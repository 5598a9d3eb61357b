/*
 * Puts theme packs into a packs directory without exposing a half-written one under its final
 * name. Copying and installing both build the pack in a unique staging folder inside that
 * directory, then swap it in with a rename or an exchange and remove the staging folder. An
 * archive is also checked for its ID and picture sizes before the swap. Staging folders left by an
 * interrupted run are swept by removeStagingFolders.
 */
#include "Orvala/ThemeGallery/ThemePackFolders.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Settings/Theme.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// Creation and sweeping both rely on this prefix.
constexpr const char* kStagingPrefix = ".staging-";

// A failure is printed and not returned, so a leftover folder does not turn a finished
// installation into a failed one. A path that does not exist is no error.
void removeQuietly(const fs::path& folder) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  if (ec) platform::printLine("error removing " + folder.string() + ": " + ec.message());
}

// Puts the staged folder at `destination`: a rename when nothing is there, else an atomic
// exchange with the folder there, whose old contents are then removed.
platform::Status putInPlace(const fs::path& staged, const fs::path& destination) {
  std::error_code ec;
  // symlink_status does not follow links, so even a link to nothing counts as an occupied
  // destination.
  if (!fs::exists(fs::symlink_status(destination, ec)))
    return platform::FileManager::defaultManager().moveItem(staged, destination);
  // The exchange needs both paths to exist on one file system, which is why staging happens inside
  // the packs directory.
  if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, destination.c_str(), RENAME_EXCHANGE) != 0)
    return platform::Status::failure("cannot replace " + destination.string() + ": " + std::strerror(errno));
  // After the exchange this path holds the old contents.
  removeQuietly(staged);
  return platform::Status::ok();
}

}  // namespace

fs::path themePacksDirectory() { return orvala_shared_directory_url() / "ThemePacks"; }

// The ID is used as a single folder name, so anything that could name another folder is refused,
// such as "a/b" or "..". The explicit length 2 keeps the NUL in the search set; a plain literal
// would end before it.
bool isUsableThemePackID(const std::string& productID) {
  return !productID.empty() && productID != "." && productID != ".." &&
         productID.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

std::optional<platform::PlistDictionary> readThemePackDescription(const fs::path& folder) {
  auto description = platform::readPropertyListDictionary(folder / kThemePackDescriptionFile);
  if (!description) return std::nullopt;
  const platform::PlistValue* productID = description->find("productID");
  if (!productID || !productID->isString()) return std::nullopt;
  return description.value();
}

std::optional<platform::PlistDictionary> readMatchingThemePackDescription(const fs::path& folder) {
  auto description = readThemePackDescription(folder);
  // The dereference relies on readThemePackDescription having returned only descriptions with a
  // string productID. A folder path ending in a slash has an empty filename and so matches no
  // usable ID.
  if (!description || *description->find("productID")->string() != folder.filename().string()) return std::nullopt;
  return description;
}

platform::Status copyThemePackFolder(const fs::path& source, const fs::path& packsDirectory, const std::string& name) {
  if (!isUsableThemePackID(name)) return platform::Status::failure("not a pack folder name: \"" + name + "\"");
  const fs::path destination = packsDirectory / name;
  std::error_code ec;
  // A destination with a readable description is left untouched, even if the source differs; one
  // without is replaced.
  if (fs::exists(fs::symlink_status(destination, ec)) && readThemePackDescription(destination))
    return platform::Status::ok();
  auto staging = createUniqueDirectory(packsDirectory, kStagingPrefix);
  if (!staging) return platform::Status::failure(staging.message(), staging.systemError());
  const fs::path staged = staging.value() / name;
  if (auto copied = platform::FileManager::defaultManager().copyItem(source, staged); !copied) {
    removeQuietly(staging.value());
    return copied;
  }
  auto placed = putInPlace(staged, destination);
  // On success only the emptied wrapper or nothing of the pack is left here; on failure the staged
  // copy goes too.
  removeQuietly(staging.value());
  return placed;
}

namespace {

// Fails on the first picture that the description, or one of the themes in it, names and that is
// larger than it may be (Theme::checkImageSize).
platform::Status checkPictureSizes(const platform::PlistDictionary& description, const fs::path& folder,
                                   int depth = 0) {
  // The top level is depth 0, and dictionaries are entered down to depth 2. Each gets its own
  // Theme, which turns that dictionary's keys into picture files.
  const Theme theme(description, folder.filename().string(), nullptr, folder);
  for (size_t i = 0; i < description.size(); ++i) {
    const std::string& key = description.keys()[i];
    if (const auto* inner = description.valueAt(i).dictionary(); inner && depth < 2) {
      if (platform::Status fits = checkPictureSizes(*inner, folder, depth + 1); !fits) return fits;
      continue;
    }
    for (const fs::path& file : theme.imageFilesForKey(key, folder)) {
      if (platform::Status fits = Theme::checkImageSize(key, file); !fits) return fits;
    }
  }
  return platform::Status::ok();
}

}  // namespace

platform::Status installThemePackArchive(const fs::path& archive, const std::string& productID,
                                         const fs::path& packsDirectory, const ArchiveLimits& limits) {
  if (!isUsableThemePackID(productID)) return platform::Status::failure("not a pack ID: \"" + productID + "\"");
  auto staging = createUniqueDirectory(packsDirectory, kStagingPrefix);
  if (!staging) return platform::Status::failure(staging.message(), staging.systemError());
  // The inner folder bears the product ID because the description check compares the ID with the
  // folder's name.
  const fs::path staged = staging.value() / productID;
  // Every failure between creating the staging folder and the swap leaves through here, so the
  // staging folder is removed and an installed pack stays as it was.
  auto fail = [&](platform::Status failure) {
    removeQuietly(staging.value());
    return failure;
  };
  std::error_code ec;
  fs::create_directory(staged, ec);
  if (ec) return fail(platform::Status::failure("cannot create " + staged.string() + ": " + ec.message()));
  if (auto extracted = extractArchive(archive, staged, limits); !extracted) return fail(extracted);
  const auto description = readMatchingThemePackDescription(staged);
  if (!description)
    return fail(
        platform::Status::failure("the archive holds no ThemePack.plist whose productID is \"" + productID + "\""));
  if (platform::Status fits = checkPictureSizes(*description, staged); !fits) return fail(std::move(fits));
  auto placed = putInPlace(staged, packsDirectory / productID);
  removeQuietly(staging.value());
  return placed;
}

// Removes every staging folder, including one in use, so it must not run during a copy or an
// installation. A directory that cannot be listed is passed over.
void removeStagingFolders(const fs::path& packsDirectory) {
  auto listing = platform::FileManager::defaultManager().contentsOfDirectory(packsDirectory);
  if (!listing) return;
  for (const std::string& name : listing.value())
    if (name.rfind(kStagingPrefix, 0) == 0) removeQuietly(packsDirectory / name);
}

}  // namespace orvala
