#include "Platform/network/DownloadFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace platform {

namespace {

constexpr std::string_view kPrefix = "orvala-download-";

// A second descriptor of the file, locked; -1 when the lock is held elsewhere or cannot be had.
int lockFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

DownloadFileLock::~DownloadFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<DownloadFile> createDownloadFile(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  // A sweep by another process may take a new file between its creation and its lock, and
  // remove it: a file found unlinked once locked is given up for another.
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string pattern = (directory / (std::string(kPrefix) + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const int lock = lockFile(pattern);
    struct stat status {};
    if (lock >= 0 && ::fstat(fd, &status) == 0 && status.st_nlink > 0)
      return DownloadFile{pattern, fd, std::make_shared<DownloadFileLock>(lock)};
    if (lock >= 0) ::close(lock);
    ::close(fd);
    if (status.st_nlink > 0) std::filesystem::remove(pattern, ec);
  }
  return std::nullopt;
}

void removeOrphanedDownloads(const std::filesystem::path& directory) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (!path.filename().string().starts_with(kPrefix) || !it->is_regular_file(ec)) continue;
    const int lock = lockFile(path);
    if (lock < 0) continue;  // a running transfer's
    std::error_code removed;
    std::filesystem::remove(path, removed);
    ::close(lock);
  }
}

}  // namespace platform
