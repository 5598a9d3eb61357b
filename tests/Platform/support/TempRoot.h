#pragma once
// A fresh platform root in a temporary folder for one test; removed afterwards.
#include <filesystem>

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

}  // namespace platform::testing
