#pragma once
// Inside URLSession: the temporary files downloads are written to ("orvala-download-XXXXXX" in a
// session's download folder). Each is locked (flock) from its creation until it is removed, by
// the transfer and then the session that hands it to its delegate, so that a file no process
// holds locked is one that a process killed or quit mid-download left behind: those are removed
// when a session starts and when a transfer ends. Several processes may share the folder (an app
// group's): a file another one is still writing stays locked and is kept.
#include <filesystem>
#include <memory>
#include <optional>

namespace platform {

// Holds a download file's lock until destroyed.
class DownloadFileLock {
 public:
  explicit DownloadFileLock(int fd) : fd_(fd) {}
  ~DownloadFileLock();
  DownloadFileLock(const DownloadFileLock&) = delete;
  DownloadFileLock& operator=(const DownloadFileLock&) = delete;

 private:
  int fd_;
};

struct DownloadFile {
  std::filesystem::path path;
  int fd = -1;  // open for writing; the caller closes it
  std::shared_ptr<DownloadFileLock> lock;
};

// A new, empty, locked download file in `directory` (created when missing); nothing on failure.
std::optional<DownloadFile> createDownloadFile(const std::filesystem::path& directory);

// Removes the download files of `directory` that no process holds locked.
void removeOrphanedDownloads(const std::filesystem::path& directory);

}  // namespace platform
