#pragma once
// A language pack as the store serves it and the app installs it:
//
//   <pack folder>/info.json      {"name", "shortname", "date", "jsonformat", "href"}: the pack's
//                                descriptor (the app reads "shortname" to name the installed
//                                folder); the archive's hash is only in the index, since the
//                                archive cannot hold its own hash
//   <store>/languages/<short name>.zip
//                                the pack folder's files at the archive's top level: info.json
//                                and the reference files, without the evaluation phrases and
//                                the builder's marker; entries in name order with a fixed
//                                time stamp, so the same folder gives the same archive
//   <store>/index-3.json         {"packs": [descriptor, ...]} by short name; each descriptor
//                                has the archive's SHA-256 as 64 lower-case hexadecimal digits
//                                and its "href" relative to the store's base URL (no leading
//                                "/"; the base ends in "/")
#include <filesystem>
#include <string>
#include <vector>

namespace wordloombuild {

inline constexpr const char* kPackInfoName = "info.json";
inline constexpr const char* kStoreIndexName = "index-3.json";
inline constexpr int kPackJsonFormat = 3;

struct PackDescriptor {
  std::string name;       // display name ("Français")
  std::string shortName;  // "fr", "pt-br"
  std::string date;       // "2024-05-31"
  std::string href;       // "languages/fr.zip"
  std::string hash;       // the archive's SHA-256, lower-case hexadecimal
};

// "languages/<short name>.zip".
std::string packHref(const std::string& shortName);

// Writes info.json into the pack folder. Throws BuildError.
void writePackInfo(const std::filesystem::path& packFolder, const PackDescriptor& descriptor);

// The files of the pack folder that go into the archive, by name.
std::vector<std::string> packEntryNames(const std::filesystem::path& packFolder);

// Writes the archive (through a temporary file renamed into place). Throws BuildError.
void writePackArchive(const std::filesystem::path& packFolder, const std::filesystem::path& archive);

// SHA-256 of a file, 64 lower-case hexadecimal digits. Throws BuildError.
std::string sha256File(const std::filesystem::path& file);

// Puts the descriptor into the store's index (replacing the entry of the same short name,
// keeping the others), written through a temporary file. An index that exists but cannot be
// read is an error, never overwritten. Throws BuildError.
void updateStoreIndex(const std::filesystem::path& store, const PackDescriptor& descriptor);

// Today's date in UTC, "YYYY-MM-DD".
std::string todayUtc();

}  // namespace wordloombuild
