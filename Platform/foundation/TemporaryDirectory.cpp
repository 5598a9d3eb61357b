/*
 * Makes a uniquely named folder, keeps its path, and deletes the tree when the owner is destroyed
 * or overwritten. An empty path means nothing is owned, so a failed creation, a move and a release
 * all end in the same harmless state.
 */
#include "Platform/foundation/TemporaryDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "Platform/foundation/Log.h"

namespace platform {

TemporaryDirectory::TemporaryDirectory(std::string_view purpose) {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / (std::string(purpose) + "-XXXXXX")).string();
  // mkdtemp writes the unique letters into the buffer itself, so path_ may take the pattern only
  // after success.
  if (::mkdtemp(pattern.data()) == nullptr) {
    systemLog("TemporaryDirectory: cannot make a folder like " + pattern + ": " + std::strerror(errno));
    return;
  }
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() { remove(); }

TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept : path_(std::move(other.path_)) {
  // A moved-from path need not be empty, and a leftover value would make this destructor delete
  // the folder its new owner holds.
  other.path_.clear();
}

TemporaryDirectory& TemporaryDirectory::operator=(TemporaryDirectory&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

std::filesystem::path TemporaryDirectory::release() {
  std::filesystem::path kept = std::move(path_);
  path_.clear();
  return kept;
}

void TemporaryDirectory::remove() noexcept {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (ec) systemLog("TemporaryDirectory: cannot remove " + path_.string() + ": " + ec.message());
  path_.clear();
}

}  // namespace platform
