#pragma once
// A new, empty folder of one's own under the system's temporary folder, removed with everything
// in it when the object goes away. For tests, benchmarks and scratch work that must leave
// nothing behind.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class TemporaryDirectory {
 public:
  // Makes "<system temporary folder>/<purpose>-XXXXXX" (the X's made unique). If the folder
  // cannot be made, the failure is logged and path() is empty (valid() is false).
  explicit TemporaryDirectory(std::string_view purpose = "orvala");
  ~TemporaryDirectory();
  TemporaryDirectory(TemporaryDirectory&& other) noexcept;
  TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  bool valid() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  // A path inside the folder (nothing is created).
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Gives up ownership: the folder stays where it is and is no longer removed.
  std::filesystem::path release();

 private:
  void remove() noexcept;
  std::filesystem::path path_;
};

}  // namespace platform
