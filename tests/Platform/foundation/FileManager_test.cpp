/*
 * Covers moving, copying, listing, writing and removing files through the shared FileManager, then
 * where the platform's folders are placed. The file tests work in a temporary root of their own
 * and check both the returned status and what is left on disk, since a refused operation must
 * change nothing. The last two tests touch process-wide state, the process identity and the
 * environment. They therefore set it step by step and read each result before the next change.
 */
#include "Platform/foundation/FileManager.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Platform/foundation/Directories.h"
#include "Platform/support/TempRoot.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class FileManagerTest : public ::testing::Test {
 protected:
  // A failed read is recorded as a test failure and gives an empty string, so the calling test
  // carries on to its next check.
  std::string read(const fs::path& p) {
    auto r = fm.readFile(p);
    EXPECT_TRUE(r.isOk()) << r.message();
    return r ? *r : std::string();
  }
  testing::TempRoot root;
  FileManager& fm = FileManager::defaultManager();
  // Initialized from root, so it has to be declared after it.
  fs::path dir = root.path();
};

TEST_F(FileManagerTest, MoveOntoAnExistingPathFailsAndChangesNothing) {
  ASSERT_TRUE(fm.writeFile(dir / "a", "source"));
  ASSERT_TRUE(fm.writeFile(dir / "b", "target"));
  ASSERT_TRUE(fm.createDirectory(dir / "d1/inner", true));
  ASSERT_TRUE(fm.writeFile(dir / "d1/inner/f", "x"));
  ASSERT_TRUE(fm.createDirectory(dir / "d2", false));

  Status fileOntoFile = fm.moveItem(dir / "a", dir / "b");
  EXPECT_FALSE(fileOntoFile);
  EXPECT_NE(fileOntoFile.message().find("exists"), std::string::npos) << fileOntoFile.message();
  // A POSIX rename would replace an empty directory with another directory, and a file with a
  // file, without complaint. The refusals here therefore need a check of the target by moveItem.
  EXPECT_FALSE(fm.moveItem(dir / "d1", dir / "d2")) << "an empty folder is not replaced either";
  EXPECT_FALSE(fm.moveItem(dir / "a", dir / "d2"));

  // Sources and targets are both read back, since a refusal that had already removed either one
  // would lose data.
  EXPECT_EQ(read(dir / "a"), "source");
  EXPECT_EQ(read(dir / "b"), "target");
  EXPECT_EQ(read(dir / "d1/inner/f"), "x");
  EXPECT_TRUE(fm.isDirectory(dir / "d2"));
  EXPECT_TRUE(fm.contentsOfDirectory(dir / "d2")->empty());
}

TEST_F(FileManagerTest, MoveToAFreePathMovesFilesAndFolders) {
  ASSERT_TRUE(fm.createDirectory(dir / "old/en", true));
  ASSERT_TRUE(fm.writeFile(dir / "old/en/main.db", "db"));
  ASSERT_TRUE(fm.moveItem(dir / "old/en", dir / "new-en"));
  EXPECT_EQ(read(dir / "new-en/main.db"), "db");
  EXPECT_FALSE(fm.fileExists(dir / "old/en"));
  // A source that does not exist is reported as a failure, not taken as nothing to do.
  EXPECT_FALSE(fm.moveItem(dir / "missing", dir / "elsewhere"));
}

TEST_F(FileManagerTest, CreateDirectoryWithAndWithoutIntermediates) {
  EXPECT_FALSE(fm.createDirectory(dir / "x/y/z", false)) << "the parent is missing";
  EXPECT_TRUE(fm.createDirectory(dir / "x/y/z", true));
  EXPECT_TRUE(fm.createDirectory(dir / "x/y/z", true)) << "an existing folder is fine with intermediates";
  EXPECT_FALSE(fm.createDirectory(dir / "x/y/z", false)) << "but not without";
  ASSERT_TRUE(fm.writeFile(dir / "file", ""));
  EXPECT_FALSE(fm.createDirectory(dir / "file", true)) << "a file is in the way";
  // Starts as true so that the false below proves the call wrote to it.
  bool isDir = true;
  EXPECT_TRUE(fm.fileExists(dir / "file", isDir));
  EXPECT_FALSE(isDir);
}

TEST_F(FileManagerTest, CopyListAndRemoveRecursively) {
  ASSERT_TRUE(fm.createDirectory(dir / "pack/sub", true));
  ASSERT_TRUE(fm.writeFile(dir / "pack/info.json", "{}"));
  ASSERT_TRUE(fm.writeFile(dir / "pack/sub/ngrams", "n"));
  ASSERT_TRUE(fm.copyItem(dir / "pack", dir / "copy"));
  EXPECT_EQ(read(dir / "copy/sub/ngrams"), "n");
  EXPECT_FALSE(fm.copyItem(dir / "pack", dir / "copy")) << "copying onto an existing path fails";

  // The listing holds bare names of direct children: sub appears but the ngrams file inside it
  // does not. The test sorts them first, so it does not depend on the order in which they are
  // listed.
  auto names = fm.contentsOfDirectory(dir / "copy");
  ASSERT_TRUE(names.isOk());
  auto sorted = names.value();
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"info.json", "sub"}));
  EXPECT_FALSE(fm.contentsOfDirectory(dir / "nothing-here").isOk());

  EXPECT_TRUE(fm.removeItem(dir / "copy"));
  EXPECT_FALSE(fm.fileExists(dir / "copy"));
  EXPECT_FALSE(fm.removeItem(dir / "copy")) << "removing what is not there fails";
  EXPECT_TRUE(fm.fileExists(dir / "pack/sub/ngrams")) << "the original stays";
}

TEST_F(FileManagerTest, WriteReplacesWholeFilesAndLeavesNoTemporaryFiles) {
  // The long text goes first so that a write which did not truncate would leave a tail of a's
  // behind "short". The second round repeats this with atomic writing off.
  for (bool atomically : {true, false}) {
    ASSERT_TRUE(fm.writeFile(dir / "f", std::string(100000, 'a'), atomically));
    ASSERT_TRUE(fm.writeFile(dir / "f", "short", atomically));
    EXPECT_EQ(read(dir / "f"), "short");
  }
  // Both rounds wrote the same f, so a leftover temporary file beside it would raise the count
  // above 1.
  EXPECT_EQ(fm.contentsOfDirectory(dir)->size(), 1u);
  EXPECT_FALSE(fm.writeFile(dir / "no/such/folder/f", "x"));
  auto missing = fm.readFile(dir / "missing");
  EXPECT_FALSE(missing.isOk());
  EXPECT_NE(missing.message().find("missing"), std::string::npos);
  // The explicit length keeps the NUL and what follows it: the bytes are a, 0, b and 0xff. Without
  // it the string would end after the a.
  std::string binary("a\0b\xff", 4);
  ASSERT_TRUE(fm.writeFile(dir / "bin", binary));
  EXPECT_EQ(read(dir / "bin"), binary);
}

TEST_F(FileManagerTest, FoldersLiveUnderTheRootAndFollowTheProcessIdentity) {
  auto container = fm.containerURLForSecurityApplicationGroupIdentifier(kSharedAppGroupIdentifier);
  ASSERT_TRUE(container.has_value());
  EXPECT_TRUE(fm.isDirectory(*container));
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // path begins with dir.
  EXPECT_EQ(container->string().rfind(dir.string(), 0), 0u);
  EXPECT_FALSE(fm.containerURLForSecurityApplicationGroupIdentifier("group.someone.else").has_value());

  // The folders depend on the identity at the moment of the call, so each path is stored before
  // the identity changes again. The test ends with App set.
  setProcessIdentity(ProcessIdentity::App);
  fs::path appCaches = cachesDirectory();
  setProcessIdentity(ProcessIdentity::Keyboard);
  fs::path keyboardCaches = cachesDirectory();
  fs::path keyboardLibrary = libraryDirectory();
  setProcessIdentity(ProcessIdentity::App);
  EXPECT_NE(appCaches, keyboardCaches);
  EXPECT_TRUE(fm.isDirectory(keyboardCaches));
  // Caches sit directly inside the library folder of the same identity, which is why both were
  // read while Keyboard was set.
  EXPECT_EQ(keyboardCaches.parent_path(), keyboardLibrary);
  EXPECT_EQ(appCaches.string().rfind(dir.string(), 0), 0u);
  EXPECT_EQ(documentsDirectory().string().rfind(dir.string(), 0), 0u);
}

TEST(PlatformRoot, ComesFromTheEnvironmentWithAPerUserDefault) {
  // Copies the value, because later setenv calls may invalidate the pointer from getenv. An unset
  // variable gives nullopt, which keeps it distinct from one set to an empty text.
  auto saved = [](const char* name) {
    const char* v = getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto root = saved("ORVALA_ROOT"), xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v)
      setenv(name, v->c_str(), 1);
    else
      unsetenv(name);
  };
  // Clears a root set earlier by code, so that the environment decides below.
  setPlatformRoot({});
  setenv("ORVALA_ROOT", "/tmp/orvala-root", 1);
  // ORVALA_ROOT is taken as it stands, while the two later sources get a subfolder appended. Each
  // variable is removed before the next source is tried.
  EXPECT_EQ(platformRoot(), fs::path("/tmp/orvala-root"));
  unsetenv("ORVALA_ROOT");
  setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
  EXPECT_EQ(platformRoot(), fs::path("/tmp/xdg/orvala"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platformRoot(), fs::path("/home/someone/.local/share/orvala"));
  // The checks above are EXPECT and not ASSERT, so these lines run even after a failed check and
  // later tests see the old environment.
  restore("ORVALA_ROOT", root);
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

}  // namespace
}  // namespace platform
