#pragma once
// Whether the keyboard process may write into the app-group containers. On the phone a keyboard
// without full access is sandboxed away from the shared container; here the keyboard host's
// full-access switch sets this, and FileManager's writes under the containers' folder
// (AppGroups/, see Directories.h) fail with "permission denied" while it is off. Reads always
// work; the app's process is never restricted. Thread-safe.

#include <filesystem>

namespace platform {

// True by default.
bool sharedContainersWritable();
void setSharedContainersWritable(bool writable);

// True when `path` lies under the app-group containers' folder and this keyboard process may not
// write there now.
bool isWriteToSharedContainerDenied(const std::filesystem::path& path);

}  // namespace platform
