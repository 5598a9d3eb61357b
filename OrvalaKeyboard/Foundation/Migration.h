#pragma once
// One-time data migrations run by the container app at launch.

#include <filesystem>

namespace orvala {

// Moves the engine's learned data from its old folder, "<Library>/Orvala", to
// "<Caches>/OrvalaMutable" (created with any missing parents). Every file-system failure is
// ignored: an entry whose move fails stays where it was, and the old folder itself stays.
// Idempotent: later runs find the old folder empty or absent.
void migrateMutableDataToCaches();

// The same between two given folders.
void migrateMutableData(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);

}  // namespace orvala
