#pragma once
// Whole-file and folder operations. Every failure comes back as a Status / Result with a
// message naming the path and the cause; nothing throws.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/foundation/Error.h"

namespace platform {

class FileManager {
 public:
  static FileManager& defaultManager();

  bool fileExists(const std::filesystem::path& path) const;
  // True when a file or folder exists; `isDirectory` tells which.
  bool fileExists(const std::filesystem::path& path, bool& isDirectory) const;
  bool isDirectory(const std::filesystem::path& path) const;

  // Without intermediates the parent must exist and the folder must not; with them, an
  // existing folder is success.
  Status createDirectory(const std::filesystem::path& path, bool withIntermediateDirectories) const;
  // Creates or replaces a file with `contents` (written atomically).
  Status createFile(const std::filesystem::path& path, std::string_view contents = {}) const;
  // Moves a file or folder. Fails, changing nothing, when `to` exists.
  Status moveItem(const std::filesystem::path& from, const std::filesystem::path& to) const;
  // Copies a file or a folder recursively. Fails when `to` exists.
  Status copyItem(const std::filesystem::path& from, const std::filesystem::path& to) const;
  // Removes a file or a folder with everything in it. Fails when nothing is there.
  Status removeItem(const std::filesystem::path& path) const;
  // Names of the entries of a folder (not recursive), in the order the file system lists them.
  Result<std::vector<std::string>> contentsOfDirectory(const std::filesystem::path& path) const;

  Result<std::string> readFile(const std::filesystem::path& path) const;
  // `atomically`: write a temporary file beside the target, then rename it over the target,
  // so that readers see the old or the new contents and never a part.
  Status writeFile(const std::filesystem::path& path, std::string_view contents, bool atomically = true) const;

  // The app-group container (created on first use), or nullopt when this process is not
  // entitled to the group (see Directories.h).
  std::optional<std::filesystem::path> containerURLForSecurityApplicationGroupIdentifier(
      const std::string& groupIdentifier) const;
};

}  // namespace platform
