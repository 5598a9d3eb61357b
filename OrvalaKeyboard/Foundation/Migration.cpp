#include "OrvalaKeyboard/Foundation/Migration.h"

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"

namespace orvala {

void migrateMutableDataToCaches() {
  migrateMutableData(platform::libraryDirectory() / "Orvala", platform::cachesDirectory() / "OrvalaMutable");
}

void migrateMutableData(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder) {
  const auto& files = platform::FileManager::defaultManager();
  (void)files.createDirectory(newFolder, /*withIntermediateDirectories=*/true);
  const auto entries = files.contentsOfDirectory(oldFolder);
  if (!entries) return;
  for (const auto& name : entries.value()) {
    // An entry that is already at the new place (or cannot move) keeps its old copy.
    (void)files.moveItem(oldFolder / name, newFolder / name);
  }
}

}  // namespace orvala
