// Moving an older version's engine data to the caches folder at start-up: the English files of the
// oldest layout, each language's folder, the word-shape cache of "sv" reset once, and a move that
// fails halfway.
#include "OrvalaKeyboard/Controller/DataMigrations.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "OrvalaKeyboard/Controller/OrvalaController.h"
#include "OrvalaKeyboard/Controller/support/ControllerTestSupport.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace fs = std::filesystem;

namespace orvala {
namespace {

void write(const fs::path& file, const std::string& contents) {
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(platform::FileManager::defaultManager().writeFile(file, contents));
}

std::string read(const fs::path& file) {
  auto text = platform::FileManager::defaultManager().readFile(file);
  return text ? text.value() : "(missing)";
}

// The names in a folder, sorted.
std::set<std::string> listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) names.insert(entry.path().filename().string());
  return names;
}

class DataMigrationsTest : public testing::ControllerTest {
 protected:
  fs::path oldFolder() const { return oldMutableDataFolder(); }
  fs::path newFolder() const { return mutableDataFolder(); }
};

TEST_F(DataMigrationsTest, StartUpMovesTheOldEnglishFilesUnderTheirNewNamesIntoTheCaches) {
  write(oldFolder() / "en.ver", "ver");
  write(oldFolder() / "en.db", "words");
  write(oldFolder() / "cache.db", "shapes");
  fs::create_directories(oldFolder() / "en");
  auto controller = makeController();
  EXPECT_EQ(listing(newFolder() / "en"), (std::set<std::string>{"main.ver", "main.db", "cache.db"}));
  EXPECT_EQ(read(newFolder() / "en" / "main.db"), "words");
  EXPECT_TRUE(listing(oldFolder()).empty());  // the old folder stays, emptied
  EXPECT_TRUE(fs::is_directory(oldFolder()));
}

TEST_F(DataMigrationsTest, WithoutAnOldEnglishFolderTheEnglishFilesMoveUnchanged) {
  write(oldFolder() / "en.ver", "ver");
  write(oldFolder() / "en.db", "words");
  migrateOldEnglishFiles(oldFolder());
  EXPECT_EQ(listing(oldFolder()), (std::set<std::string>{"en.ver", "en.db"}));
  migrateMutableDataToCaches(oldFolder(), newFolder());
  EXPECT_EQ(listing(newFolder()), (std::set<std::string>{"en.ver", "en.db"}));

  // Without "en.ver" the English files are not touched.
  write(oldFolder() / "en.db", "words");
  fs::create_directories(oldFolder() / "en");
  migrateOldEnglishFiles(oldFolder());
  EXPECT_TRUE(fs::exists(oldFolder() / "en.db"));
}

TEST_F(DataMigrationsTest, EachLanguageMovesAndTheSwedishShapeCacheIsResetOnce) {
  write(oldFolder() / "en" / "main.db", "english");
  write(oldFolder() / "sv" / "main.db", "swedish");
  write(oldFolder() / "sv" / "cache.db", "broken shapes");
  migrateMutableDataToCaches(oldFolder(), newFolder());
  EXPECT_EQ(listing(newFolder()), (std::set<std::string>{"en", "sv"}));
  EXPECT_EQ(listing(newFolder() / "sv"), std::set<std::string>{"main.db"});
  EXPECT_EQ(read(newFolder() / "sv" / "main.db"), "swedish");

  // The engine builds the cache again; later starts leave it.
  write(newFolder() / "sv" / "cache.db", "good shapes");
  auto controller = makeController();
  auto next = makeController();
  EXPECT_EQ(read(newFolder() / "sv" / "cache.db"), "good shapes");
}

TEST_F(DataMigrationsTest, AMoveThatFailsHalfwayLosesNothingAndTheCacheIsRebuiltOnlyOnce) {
  // An earlier start moved "sv" already; an old copy came back (a restore), so its move fails.
  write(newFolder() / "sv" / "main.db", "current swedish");
  write(newFolder() / "sv" / "cache.db", "good shapes");
  write(oldFolder() / "sv" / "main.db", "old swedish");
  write(oldFolder() / "sv" / "cache.db", "broken shapes");
  write(oldFolder() / "en" / "main.db", "english");
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    auto controller = makeController();
    EXPECT_EQ(read(newFolder() / "en" / "main.db"), "english");
    EXPECT_EQ(read(newFolder() / "sv" / "main.db"), "current swedish");
    EXPECT_EQ(read(newFolder() / "sv" / "cache.db"), "good shapes");
    EXPECT_EQ(read(oldFolder() / "sv" / "main.db"), "old swedish");
    EXPECT_EQ(read(oldFolder() / "sv" / "cache.db"), "broken shapes");
  }
}

// The caches on another file system (a tmpfs) than the old folder: each move is a copy and a
// removal. "sv" holds a pipe, which cannot be copied, so its copy fails part way.
TEST_F(DataMigrationsTest, AMoveAcrossFileSystemsThatFailsPartWayLeavesNoPartialCopy) {
  struct stat here {
  }, there{};
  if (::stat(oldFolder().parent_path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
      here.st_dev == there.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
  }
  std::string pattern = "/dev/shm/orvala-caches-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path caches = pattern;
  const fs::path newOne = caches / "OrvalaMutable";
  write(oldFolder() / "en" / "main.db", "english");
  write(oldFolder() / "sv" / "main.db", "swedish");
  write(oldFolder() / "sv" / "user.db", "learned words");
  ASSERT_EQ(::mkfifo((oldFolder() / "sv" / "pipe").c_str(), 0600), 0);
  migrateMutableDataToCaches(oldFolder(), newOne);
  EXPECT_EQ(listing(newOne), std::set<std::string>{"en"}) << "no half-copied \"sv\" to stand in for the whole";
  EXPECT_EQ(read(newOne / "en" / "main.db"), "english");
  EXPECT_FALSE(fs::exists(oldFolder() / "en"));
  EXPECT_EQ(listing(oldFolder() / "sv"), (std::set<std::string>{"main.db", "user.db", "pipe"}));
  // Once the pipe is gone, the next start moves "sv" whole.
  fs::remove(oldFolder() / "sv" / "pipe");
  migrateMutableDataToCaches(oldFolder(), newOne);
  EXPECT_EQ(read(newOne / "sv" / "user.db"), "learned words");
  EXPECT_FALSE(fs::exists(oldFolder() / "sv"));
  fs::remove_all(caches);
}

TEST_F(DataMigrationsTest, WithoutAnOldFolderOnlyTheNewFolderIsMade) {
  migrateOldEnglishFiles(oldFolder());
  migrateMutableDataToCaches(oldFolder(), newFolder());
  EXPECT_TRUE(fs::is_directory(newFolder()));
  EXPECT_TRUE(listing(newFolder()).empty());
  EXPECT_FALSE(fs::exists(oldFolder()));
}

TEST_F(DataMigrationsTest, DeletingAllCachesRemovesEveryEntryAndSaysSo) {
  platform::TemporaryDirectory caches{"controller-caches"};
  write(caches.path() / "OrvalaMutable" / "en" / "main.db", "words");
  write(caches.path() / "loose.txt", "x");
  platform::LogCapture log;
  deleteAllCaches(caches.path());
  EXPECT_TRUE(listing(caches.path()).empty());
  const auto lines = log.lines(platform::LogChannel::StandardOutput);
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()),
            (std::set<std::string>{"deleting cache OrvalaMutable", "deleting cache loose.txt"}));
  deleteAllCaches(caches.path() / "missing");  // nothing to list: nothing happens
}

}  // namespace
}  // namespace orvala
