#pragma once
// A fresh platform root in a temporary folder for one test; removed afterwards.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace platform::testing {

class TempRoot {
 public:
  TempRoot() {
    EXPECT_TRUE(dir_.valid());
    setPlatformRoot(dir_.path());
  }
  ~TempRoot() { setPlatformRoot({}); }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TemporaryDirectory dir_{"orvala-test"};
};

// A platform root for the child of a death test, which ends without running destructors and so
// cannot remove a folder of its own: the parent names the folder (the environment carries the name
// to a child that runs the test again from the start) and removes it once the child has ended.
class DeathTestRoot {
 public:
  DeathTestRoot() {
    if (const char* inherited = std::getenv(kVariable)) {
      path_ = inherited;
      return;
    }
    owner_ = true;
    static int made = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("orvala-death-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    ::setenv(kVariable, path_.c_str(), 1);
  }
  ~DeathTestRoot() {
    if (!owner_) return;
    ::unsetenv(kVariable);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DeathTestRoot(const DeathTestRoot&) = delete;
  DeathTestRoot& operator=(const DeathTestRoot&) = delete;

  // In the child: makes the folder and makes it the platform root.
  void enter() const {
    std::filesystem::create_directories(path_);
    setPlatformRoot(path_);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static constexpr const char* kVariable = "ORVALA_DEATH_TEST_ROOT";
  std::filesystem::path path_;
  bool owner_ = false;
};

}  // namespace platform::testing
