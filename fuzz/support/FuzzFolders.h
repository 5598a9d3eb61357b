#pragma once
// What the fuzz targets of the app's readers share: a platform root of their own in a temporary
// folder (made once per process), a quiet log, and input bytes written to a file there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace fuzzsupport {

class Quiet : public platform::LogSink {
 public:
  void write(platform::LogChannel, std::string_view) override {}
};

// The process's scratch folder, also its platform root.
inline const std::filesystem::path& scratch() {
  static const platform::TemporaryDirectory root("orvala-app-fuzz");
  static const bool ready = [] {
    if (!root.valid()) std::abort();
    platform::setPlatformRoot(root.path());
    platform::setLogSink(std::make_shared<Quiet>());
    return true;
  }();
  (void)ready;
  return root.path();
}

// The input as a file of that name in the scratch folder.
inline std::filesystem::path writeInput(const char* name, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = scratch() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

// True when nothing under `folder` is a symbolic link and no path leaves it.
inline bool staysInside(const std::filesystem::path& folder) {
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink()) return false;
    const auto relative = it->path().lexically_relative(folder);
    if (relative.empty() || *relative.begin() == "..") return false;
  }
  return true;
}

}  // namespace fuzzsupport
