/*
 * Refuses a write when three things hold: the switch is off, the process is the keyboard, and the
 * normalized path starts with the containers' folder.
 */
#include "Platform/foundation/ContainerAccess.h"

#include <atomic>

#include "Platform/foundation/Directories.h"

namespace platform {

namespace {
std::atomic<bool> writable{true};
}  // namespace

bool sharedContainersWritable() { return writable.load(); }
void setSharedContainersWritable(bool value) { writable.store(value); }

bool isWriteToSharedContainerDenied(const std::filesystem::path& path) {
  if (writable.load() || processIdentity() != ProcessIdentity::Keyboard) return false;
  const std::filesystem::path containers = (platformRoot() / "AppGroups").lexically_normal();
  const std::filesystem::path target = std::filesystem::absolute(path).lexically_normal();
  // Compares whole components, so "AppGroups2/x" does not match "AppGroups", while the containers'
  // folder itself does.
  auto [end, _] = std::mismatch(containers.begin(), containers.end(), target.begin(), target.end());
  return end == containers.end();
}

}  // namespace platform
