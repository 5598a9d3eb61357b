/*
 * Carries out file operations and returns failures as Status or Result values. Methods that change
 * the disk first ask isWriteToSharedContainerDenied() about the path they are to create, fill or
 * remove. createFile() is writeFile() in atomic mode, which fills a temporary sibling and renames
 * it into place, and moveItem() falls back on copyItem() and removeItem() when a rename cannot do
 * the job. Failures of system calls are worded from errno, so it has to be kept intact until the
 * message is built.
 */
#include "Platform/foundation/FileManager.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "Platform/foundation/ContainerAccess.h"
#include "Platform/foundation/Directories.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

Status failure(const std::string& what, const fs::path& path, const std::string& cause) {
  return Status::failure(what + " \"" + path.string() + "\": " + cause);
}

Status failure(const std::string& what, const fs::path& path, const std::error_code& ec) {
  return failure(what, path, ec.message());
}

// Reads errno itself, so call it before anything else can overwrite the failed call's value.
Status errnoFailure(const std::string& what, const fs::path& path) {
  return failure(what, path, std::string(strerror(errno)));
}

// A name beside `target` that no other writer uses at the same time.
fs::path temporarySibling(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  // The same folder keeps the later rename within one file system. The pid separates processes and
  // the counter separates calls: in process 42, the first name for a.txt is ".a.txt.tmp.42.0".
  return target.parent_path() / ("." + target.filename().string() + ".tmp." + std::to_string(getpid()) + "." +
                                 std::to_string(counter.fetch_add(1)));
}

bool writeAll(int fd, std::string_view contents) {
  const char* p = contents.data();
  size_t left = contents.size();
  // write() may take fewer bytes than offered: if it takes 4 of 10, the loop goes on with the
  // remaining 6.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

}  // namespace

FileManager& FileManager::defaultManager() {
  static FileManager manager;
  return manager;
}

bool FileManager::fileExists(const fs::path& path) const {
  bool isDirectory = false;
  return fileExists(path, isDirectory);
}

bool FileManager::fileExists(const fs::path& path, bool& isDirectory) const {
  std::error_code ec;
  // Follows symbolic links, so a link whose target is gone counts as not existing.
  auto status = fs::status(path, ec);
  isDirectory = !ec && fs::is_directory(status);
  return !ec && fs::exists(status);
}

bool FileManager::isDirectory(const fs::path& path) const {
  bool isDirectory = false;
  return fileExists(path, isDirectory) && isDirectory;
}

Status FileManager::createDirectory(const fs::path& path, bool withIntermediateDirectories) const {
  if (isWriteToSharedContainerDenied(path)) return failure("cannot create", path, "permission denied (no full access)");
  std::error_code ec;
  if (withIntermediateDirectories) {
    fs::create_directories(path, ec);
    if (ec) return failure("cannot create folder", path, ec);
    if (!isDirectory(path)) return failure("cannot create folder", path, "a file is in the way");
    return Status::ok();
  }
  // Unlike the branch above, this fails when the folder already exists or its parent is missing.
  if (::mkdir(path.c_str(), 0777) != 0) return errnoFailure("cannot create folder", path);
  return Status::ok();
}

Status FileManager::createFile(const fs::path& path, std::string_view contents) const {
  // An existing file is replaced, not reported as an error.
  return writeFile(path, contents, true);
}

Status FileManager::moveItem(const fs::path& from, const fs::path& to) const {
  if (isWriteToSharedContainerDenied(to)) return failure("cannot move to", to, "permission denied (no full access)");
  if (!fileExists(from)) return failure("cannot move", from, "no such file or folder");
  // RENAME_NOREPLACE makes "fail when the destination exists" atomic.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Status::ok();
  // These tests need errno as renameat2() left it, so no other call may come in between.
  if (errno == EEXIST) return failure("cannot move onto", to, "it already exists");
  if (errno != EXDEV && errno != EINVAL && errno != ENOSYS) return errnoFailure("cannot move to", to);
  // Across file systems (or without renameat2 support): copy, then remove the original.
  if (fileExists(to)) return failure("cannot move onto", to, "it already exists");
  if (auto copied = copyItem(from, to); !copied) {
    // A copy that stopped part way must not stand in for the original, which is still whole
    // (nothing was at the destination a moment ago).
    std::error_code ec;
    // The cleanup's own error is dropped, so the caller learns why the copy failed.
    fs::remove_all(to, ec);
    return copied;
  }
  // If this fails, the finished copy stays at the destination although the move reports failure.
  if (auto removed = removeItem(from); !removed) return removed;
  return Status::ok();
}

Status FileManager::copyItem(const fs::path& from, const fs::path& to) const {
  if (isWriteToSharedContainerDenied(to)) return failure("cannot copy to", to, "permission denied (no full access)");
  std::error_code ec;
  if (!fileExists(from)) return failure("cannot copy", from, "no such file or folder");
  // symlink_status() looks at the link itself, so even a dangling link counts as occupying the
  // destination.
  if (fs::exists(fs::symlink_status(to, ec))) return failure("cannot copy onto", to, "it already exists");
  // Links inside the tree are copied as links; what they point to is not duplicated.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) return failure("cannot copy to", to, ec);
  return Status::ok();
}

Status FileManager::removeItem(const fs::path& path) const {
  if (isWriteToSharedContainerDenied(path)) return failure("cannot remove", path, "permission denied (no full access)");
  std::error_code ec;
  // remove_all() treats a missing path as success, so absence is tested first. Looking at the link
  // itself lets a dangling one be removed.
  if (!fs::exists(fs::symlink_status(path, ec))) return failure("cannot remove", path, "no such file or folder");
  fs::remove_all(path, ec);
  if (ec) return failure("cannot remove", path, ec);
  return Status::ok();
}

Result<std::vector<std::string>> FileManager::contentsOfDirectory(const fs::path& path) const {
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return Error{"cannot list \"" + path.string() + "\": " + ec.message()};
  std::vector<std::string> names;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    // Bare names in the order the system yields them, hidden ones included; callers that need an
    // order must sort.
    names.push_back(it->path().filename().string());
  }
  // A failed increment can also turn the iterator into the end one, which leaves the loop without
  // reaching the test inside. A partial list is never returned.
  if (ec) return Error{"cannot list \"" + path.string() + "\": " + ec.message()};
  return names;
}

Result<std::string> FileManager::readFile(const fs::path& path) const {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error{"cannot read \"" + path.string() + "\": " + strerror(errno)};
  std::string contents;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close() may overwrite errno, so the read error is kept first.
      int saved = errno;
      ::close(fd);
      return Error{"cannot read \"" + path.string() + "\": " + strerror(saved)};
    }
    // Zero means end of file; an empty file thus gives an empty string, not an error.
    if (n == 0) break;
    contents.append(buffer, size_t(n));
  }
  ::close(fd);
  return contents;
}

Status FileManager::writeFile(const fs::path& path, std::string_view contents, bool atomically) const {
  if (isWriteToSharedContainerDenied(path)) return failure("cannot write", path, "permission denied (no full access)");
  const fs::path target = atomically ? temporarySibling(path) : path;
  // Without atomic mode this empties the existing file at once, so a later failure leaves it cut
  // short.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errnoFailure("cannot write", path);
  // The data is flushed before the rename, so that a crash does not leave the final name on
  // unwritten contents. A failed write skips fsync(), which keeps its errno.
  bool written = writeAll(fd, contents) && (!atomically || ::fsync(fd) == 0);
  int saved = errno;
  // close() can report a delayed write error. It counts only if nothing failed earlier, so the
  // first cause is the one reported.
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (!written) {
    // Only the temporary file is removed; in direct mode the target is the caller's own file.
    // unlink() may change errno, hence the restore below.
    if (atomically) ::unlink(target.c_str());
    errno = saved;
    return errnoFailure("cannot write", path);
  }
  // rename() swaps the file in one step: a reader opening the path finds the old contents or the
  // new, never a mixture.
  if (atomically && ::rename(target.c_str(), path.c_str()) != 0) {
    saved = errno;
    ::unlink(target.c_str());
    errno = saved;
    return errnoFailure("cannot replace", path);
  }
  return Status::ok();
}

std::optional<fs::path> FileManager::containerURLForSecurityApplicationGroupIdentifier(
    const std::string& groupIdentifier) const {
  return appGroupContainer(groupIdentifier);
}

}  // namespace platform
