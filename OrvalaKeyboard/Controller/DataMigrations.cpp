#include "OrvalaKeyboard/Controller/DataMigrations.h"

#include <utility>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {

namespace {

const std::vector<std::pair<const char*, const char*>>& oldEnglishFileNames() {
  static const std::vector<std::pair<const char*, const char*>> names = {
      {"en.ver", "main.ver"}, {"en.db", "main.db"}, {"cache.db", "cache.db"}};
  return names;
}

// The language whose shape cache an older version left unusable.
constexpr const char* kResetCacheLanguage = "sv";
constexpr const char* kShapeCacheFile = "cache.db";

}  // namespace

void migrateOldEnglishFiles(const std::filesystem::path& oldFolder) {
  const auto& files = platform::FileManager::defaultManager();
  if (!files.fileExists(oldFolder / "en.ver")) return;
  const auto englishFolder = oldFolder / "en";
  for (const auto& [oldName, newName] : oldEnglishFileNames()) {
    (void)files.moveItem(oldFolder / oldName, englishFolder / newName);
  }
}

void migrateMutableDataToCaches(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder) {
  const auto& files = platform::FileManager::defaultManager();
  (void)files.createDirectory(newFolder, /*withIntermediateDirectories=*/true);
  const auto entries = files.contentsOfDirectory(oldFolder);
  if (!entries) return;
  for (const auto& name : entries.value()) {
    const bool moved = files.moveItem(oldFolder / name, newFolder / name).isOk();
    if (moved && name == kResetCacheLanguage) (void)files.removeItem(newFolder / name / kShapeCacheFile);
  }
}

void deleteAllCaches(const std::filesystem::path& cachesFolder) {
  const auto& files = platform::FileManager::defaultManager();
  const auto entries = files.contentsOfDirectory(cachesFolder);
  if (!entries) return;
  for (const auto& name : entries.value()) {
    platform::printLine("deleting cache " + name);
    const auto removed = files.removeItem(cachesFolder / name);
    if (!removed.isOk()) platform::printLine("delete failed " + removed.message());
  }
}

std::filesystem::path oldMutableDataFolder() { return platform::libraryDirectory() / "Orvala"; }
std::filesystem::path mutableDataFolder() { return platform::cachesDirectory() / "OrvalaMutable"; }

}  // namespace orvala
