/*
 * Extraction goes over the archive twice on one minizip handle: listEntries collects and checks
 * the entries while writing nothing, then extractArchive returns to the first entry and calls
 * writeEntry for each listed one. The list and minizip's current position must therefore advance
 * together. The byte budget set up in extractArchive is passed by reference from one writeEntry
 * call to the next, so it covers the archive as a whole. Refusals carry only text, while failed
 * file operations also carry the system error number, so a caller can tell a full disk from a bad
 * archive.
 */
#include "Orvala/LanguagePacks/ArchiveExtractor.h"

#include <fcntl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace orvala {
namespace {

constexpr std::uint32_t kFileTypeMask = 0170000;
constexpr std::uint32_t kRegularFile = 0100000;
constexpr std::uint32_t kDirectory = 0040000;

// Lets a unique_ptr own minizip's handle, which must be released with unzClose, so every return
// path of extractArchive closes it.
struct ZipCloser {
  void operator()(void* zip) const {
    if (zip) unzClose(zip);
  }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct Entry {
  std::string name;
  bool isDirectory = false;
};

platform::Status refusal(const std::filesystem::path& archive, const std::string& why) {
  return platform::Status::failure("archive " + archive.string() + " refused: " + why);
}

// The file type bits of an entry made on a system that records them; 0 when none are recorded.
std::uint32_t fileType(const unz_file_info64& info) { return (info.external_fa >> 16) & kFileTypeMask; }

// Reads the name and type of every entry and checks them against the limits, writing nothing.
platform::Result<std::vector<Entry>> listEntries(unzFile zip, const std::filesystem::path& archive,
                                                 const ArchiveLimits& limits, std::uint64_t count) {
  std::vector<Entry> entries;
  // Returned early so that an empty archive succeeds without asking minizip for a first entry that
  // does not exist.
  if (count == 0) return entries;
  std::uint64_t announcedBytes = 0;
  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    if (entries.size() >= limits.maxEntries)
      return platform::Error{refusal(archive, "more than " + std::to_string(limits.maxEntries) + " entries").message()};
    unz_file_info64 info;
    std::array<char, 1024> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
      return platform::Error{refusal(archive, "an entry cannot be read").message()};
    // minizip gives the full length even when the name did not fit the buffer, so this catches cut
    // names. The longest accepted name has 1022 bytes.
    if (info.size_filename >= name.size() - 1)
      return platform::Error{refusal(archive, "an entry name is too long").message()};
    Entry entry{std::string(name.data(), info.size_filename), false};
    // The string was built with its length, so a zero byte inside the name survives to be found
    // here; the C calls that later take the path would stop at it. Passing this check also means
    // the name is not empty, which name.back() below needs.
    if (entry.name.find('\0') != std::string::npos || !isSafeArchiveEntryName(entry.name))
      return platform::Error{refusal(archive, "entry \"" + entry.name + "\" leaves the folder").message()};
    // For external_fa 0x81A40000 the shift leaves octal 0100644 and the mask keeps 0100000, a
    // regular file.
    const std::uint32_t type = fileType(info);
    entry.isDirectory = entry.name.back() == '/' || type == kDirectory;
    if (type != 0 && type != kRegularFile && type != kDirectory)
      return platform::Error{
          refusal(archive, "entry \"" + entry.name + "\" is a link or special file, not a plain file").message()};
    // An early refusal based on sizes the archive states about itself. They need not match the
    // data, so writeEntry counts the real bytes again.
    announcedBytes += info.uncompressed_size;
    if (announcedBytes > limits.maxTotalBytes)
      return platform::Error{
          refusal(archive, "more than " + std::to_string(limits.maxTotalBytes) + " bytes unpacked").message()};
    entries.push_back(std::move(entry));
    status = unzGoToNextFile(zip);
  }
  // The loop stops on any status but UNZ_OK; only the end-of-list status means that all entries
  // were seen.
  if (status != UNZ_END_OF_LIST_OF_FILE) return platform::Error{refusal(archive, "its directory is damaged").message()};
  return entries;
}

// The zip handle must already stand on this entry, since minizip reads whichever entry is current.
// bytesLeft is lowered by what is unpacked here and stays lowered for the entries that follow.
platform::Status writeEntry(unzFile zip, const std::filesystem::path& archive, const Entry& entry,
                            const std::filesystem::path& target, std::uint64_t& bytesLeft) {
  std::error_code ec;
  if (entry.isDirectory) {
    std::filesystem::create_directories(target, ec);
    if (ec) return platform::Status::failure("cannot create " + target.string() + ": " + ec.message(), ec.value());
    return platform::Status::ok();
  }
  // An archive may hold "a/b.txt" without listing "a/" first, so the parent folders are made for
  // each file.
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec)
    return platform::Status::failure("cannot create " + target.parent_path().string() + ": " + ec.message(),
                                     ec.value());
  // Opened before the target is created, so an entry that minizip rejects leaves no empty file
  // behind.
  if (unzOpenCurrentFile(zip) != UNZ_OK) return refusal(archive, "entry \"" + entry.name + "\" cannot be opened");
  // O_NOFOLLOW makes the open fail when the target itself is a symbolic link. O_TRUNC lets a later
  // entry of the same name replace the earlier one's content. Permissions recorded in the archive
  // are not applied.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    // Saved first because closing the zip entry may change errno.
    const int error = errno;
    unzCloseCurrentFile(zip);
    return platform::Status::failure("cannot write " + target.string() + ": " + std::strerror(error), error);
  }
  platform::Status result = platform::Status::ok();
  std::array<char, 65536> buffer;
  for (;;) {
    const int read = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (read == 0) break;
    if (read < 0) {
      result = refusal(archive, "entry \"" + entry.name + "\" is damaged");
      break;
    }
    // Tested before the chunk is written and before the subtraction, which therefore cannot wrap
    // below zero. With 100 bytes left, a chunk of 101 is refused and none of it reaches the file.
    if (static_cast<std::uint64_t>(read) > bytesLeft) {
      result = refusal(archive, "it unpacks to more bytes than allowed");
      break;
    }
    bytesLeft -= static_cast<std::uint64_t>(read);
    const char* data = buffer.data();
    size_t remaining = static_cast<size_t>(read);
    // write may accept only part of the data: if it takes 40000 of 65536 bytes, the next round
    // offers the remaining 25536.
    while (remaining > 0) {
      const ssize_t written = ::write(fd, data, remaining);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        const int error = written < 0 ? errno : ENOSPC;  // a write of nothing: no room left
        result = platform::Status::failure("cannot write " + target.string() + ": " + std::strerror(error), error);
        break;
      }
      data += written;
      remaining -= static_cast<size_t>(written);
    }
    // The break above leaves only the inner loop; this one ends the reading too.
    if (!result) break;
  }
  // close runs whatever happened before, and it can report a write error that was delayed until
  // now. An earlier failure keeps its own message.
  if (::close(fd) != 0 && result) {
    const int error = errno;
    result = platform::Status::failure("cannot write " + target.string() + ": " + std::strerror(error), error);
  }
  // Also checks the entry's CRC once it has been read to its end.
  if (unzCloseCurrentFile(zip) != UNZ_OK && result)
    result = refusal(archive, "entry \"" + entry.name + "\" is damaged");
  return result;
}

}  // namespace

bool isSafeArchiveEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  // Checks one component at a time. In "en/../x" the first part is "en", start moves to 3, and the
  // next part ".." refuses the name. Only whole components count, so "a..b" is accepted.
  size_t start = 0;
  while (start < name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    // A folder's name ends in "/", which ends the loop before an empty part: "a//b" is refused.
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

platform::Status extractArchive(const std::filesystem::path& archive, const std::filesystem::path& destination,
                                const ArchiveLimits& limits, ArchiveExtractorDelegate* delegate) {
  ZipHandle zip(unzOpen64(archive.c_str()));
  if (!zip) return refusal(archive, "it is not a zip archive");
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK) return refusal(archive, "it is not a zip archive");
  const ArchiveGlobalInfo info{global.number_entry, static_cast<std::uint32_t>(global.size_comment)};
  if (info.numberOfEntries > limits.maxEntries)
    return refusal(archive, "more than " + std::to_string(limits.maxEntries) + " entries");
  auto entries = listEntries(zip.get(), archive, limits, info.numberOfEntries);
  if (!entries) return platform::Status::failure(entries.message(), entries.systemError());

  if (delegate) delegate->willUnzipArchive(archive, info);
  std::uint64_t bytesLeft = limits.maxTotalBytes;
  std::uint64_t done = 0;
  int status = entries->empty() ? UNZ_END_OF_LIST_OF_FILE : unzGoToFirstFile(zip.get());
  for (const Entry& entry : entries.value()) {
    // Tested at the top of the loop so that the end-of-list status left after the last entry is
    // not taken for damage.
    if (status != UNZ_OK) return refusal(archive, "its directory is damaged");
    // The "/" operator of std::filesystem drops the left side when the right side is absolute, so
    // this join relies on listEntries having refused names with a leading "/".
    platform::Status written = writeEntry(zip.get(), archive, entry, destination / entry.name, bytesLeft);
    if (!written) return written;
    if (delegate) delegate->unzipProgress(++done, entries->size());
    status = unzGoToNextFile(zip.get());
  }
  if (delegate) delegate->didUnzipArchive(archive, info, destination);
  return platform::Status::ok();
}

platform::Result<std::filesystem::path> createUniqueDirectory(const std::filesystem::path& parent,
                                                              const std::string& prefix) {
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) return platform::Error{"cannot create " + parent.string() + ": " + ec.message(), ec.value()};
  // mkdtemp replaces the six X's in place, so it needs a writable string, and pattern holds the
  // real folder name afterwards.
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    const int failed = errno;
    return platform::Error{"cannot create a folder in " + parent.string() + ": " + std::strerror(failed), failed};
  }
  return std::filesystem::path(pattern);
}

}  // namespace orvala
