#pragma once
// Moves the engine's user data from the places older versions kept it to where the keyboard keeps
// it now, before a language loads. An older version kept it in "<Library>/Orvala", with the
// English files named after the language directly in that folder; the current place is
// "<Caches>/OrvalaMutable/<language>".
//
// Every file-system failure is ignored and loses nothing: an entry whose move fails stays where
// it was, and the next start tries again. Keyboard process only; the container app runs its own
// migration (Foundation/Migration.h).

#include <filesystem>
#include <string>
#include <vector>

namespace orvala {

// The old English files and their names inside the old English folder ("<old>/en"), which must
// exist already: "en.ver" -> "main.ver", "en.db" -> "main.db", "cache.db" -> "cache.db". Nothing
// happens without "en.ver".
void migrateOldEnglishFiles(const std::filesystem::path& oldFolder);

// Creates `newFolder` and moves each entry of `oldFolder` into it under the same name. Once the
// folder "sv" has moved, its word-shape cache ("cache.db"), which an older version built wrongly,
// is deleted so that the engine builds it again; a "sv" that did not move keeps its cache, so the
// cache is rebuilt once, after the move that succeeds. The old folder itself stays.
void migrateMutableDataToCaches(const std::filesystem::path& oldFolder, const std::filesystem::path& newFolder);

// Deletes every entry of the caches folder, writing "deleting cache <name>" to standard output for
// each and "delete failed <error>" when one cannot be removed. A development aid.
void deleteAllCaches(const std::filesystem::path& cachesFolder);

// The folders of the migrations in this process: "<Library>/Orvala" and "<Caches>/OrvalaMutable".
std::filesystem::path oldMutableDataFolder();
std::filesystem::path mutableDataFolder();

}  // namespace orvala
