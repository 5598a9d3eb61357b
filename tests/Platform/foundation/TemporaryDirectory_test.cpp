/*
 * Checks that a temporary directory object owns a fresh folder and deletes it with its contents
 * when its scope ends, unless ownership was moved or released. The tests copy paths out of an
 * inner scope and look at the disk after it closes. A failed creation shows as an invalid object
 * with an empty path and a log entry.
 */
#include "Platform/foundation/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/foundation/Log.h"

namespace fs = std::filesystem;
using platform::TemporaryDirectory;

TEST(TemporaryDirectory, IsANewEmptyFolderNamedForItsPurposeAndGoesWithItsContents) {
  fs::path kept;
  {
    TemporaryDirectory a("orvala-tempdir-test");
    TemporaryDirectory b("orvala-tempdir-test");
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    EXPECT_EQ(a.path().parent_path(), fs::temp_directory_path());
    // Finding the prefix at position 0 means the name starts with it.
    EXPECT_EQ(a.path().filename().string().rfind("orvala-tempdir-test-", 0), 0u) << a.path();
    fs::create_directories(a / "deep" / "er");
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(a / "deep" / "er" / "file") << "x";
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

TEST(TemporaryDirectory, MovingHandsOverTheFolderAndReleaseKeepsIt) {
  fs::path path;
  {
    TemporaryDirectory first("orvala-tempdir-test");
    path = first.path();
    TemporaryDirectory second(std::move(first));
    EXPECT_EQ(second.path(), path);
    EXPECT_FALSE(first.valid());  // NOLINT(bugprone-use-after-move): a moved-from folder is empty
    TemporaryDirectory third("orvala-tempdir-test");
    const fs::path replaced = third.path();
    // Assignment first has to give up the folder third already owns, then takes over the one that
    // began in first.
    third = std::move(second);
    EXPECT_FALSE(fs::exists(replaced)) << "the folder it held before is removed";
    EXPECT_TRUE(fs::is_directory(path));
  }
  EXPECT_FALSE(fs::exists(path));

  fs::path released;
  {
    TemporaryDirectory dir("orvala-tempdir-test");
    released = dir.release();
    EXPECT_FALSE(dir.valid());
  }
  EXPECT_TRUE(fs::is_directory(released));
  // After release no object deletes the folder, so the test does it.
  fs::remove_all(released);
}

TEST(TemporaryDirectory, AFolderThatCannotBeMadeIsLoggedAndEmpty) {
  platform::LogCapture log;
  TemporaryDirectory dir("no-such-parent-folder/orvala");
  EXPECT_FALSE(dir.valid());
  EXPECT_TRUE(dir.path().empty());
  EXPECT_TRUE(log.contains(platform::LogChannel::SystemLog, "no-such-parent-folder")) << "the failure is logged";
}
