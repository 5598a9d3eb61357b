#pragma once
// Unpacking a downloaded zip archive (a language pack or a theme pack) into a folder, over
// minizip. Archives come from the network, so nothing in one is trusted:
//   - every entry name is checked before anything is written: no empty name, no absolute path,
//     no "." or ".." component, no backslash; a name that fails refuses the whole archive;
//   - only plain files and folders are unpacked: an entry marked as a symbolic link or another
//     special file refuses the archive;
//   - the number of entries and the bytes unpacked are capped (the bytes as actually
//     decompressed, not as the archive announces them);
//   - files are created inside the destination only, never through a link.
// A refused or failed extraction may leave part of the entries in the destination: unpack into
// a fresh folder of one's own (createUniqueDirectory) and remove it on failure.
// Runs on the calling thread; the delegate is told on it too.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/foundation/Error.h"

namespace orvala {

struct ArchiveLimits {
  std::uint64_t maxEntries = 4096;
  // Bytes of all files together once decompressed.
  std::uint64_t maxTotalBytes = std::uint64_t(1) << 30;
};

struct ArchiveGlobalInfo {
  std::uint64_t numberOfEntries = 0;
  std::uint32_t commentLength = 0;
};

class ArchiveExtractorDelegate {
 public:
  virtual ~ArchiveExtractorDelegate() = default;
  // Before the first entry is written, once the archive has passed its checks.
  virtual void willUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo& info) {}
  // After each entry: entries done of the total.
  virtual void unzipProgress(std::uint64_t done, std::uint64_t total) {}
  // After the last entry, on success only.
  virtual void didUnzipArchive(const std::filesystem::path& archive, const ArchiveGlobalInfo& info,
                               const std::filesystem::path& destination) {}
};

// Whether a zip entry's name stays inside the folder it is unpacked into.
bool isSafeArchiveEntryName(std::string_view name);

// Unpacks every entry of `archive` into the existing folder `destination`. A refusal names the
// entry and the reason.
platform::Status extractArchive(const std::filesystem::path& archive, const std::filesystem::path& destination,
                                const ArchiveLimits& limits = {}, ArchiveExtractorDelegate* delegate = nullptr);

// A new, empty folder "<parent>/<prefix>XXXXXX" (the X's made unique), made with the parent's
// missing folders. On the same file system as the parent, so a folder unpacked there can be
// renamed into place.
platform::Result<std::filesystem::path> createUniqueDirectory(const std::filesystem::path& parent,
                                                              const std::string& prefix);

}  // namespace orvala
