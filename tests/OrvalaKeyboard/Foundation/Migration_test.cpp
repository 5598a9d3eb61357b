/*
 * Checks the move of stored data from an old folder to a new one, by the fixed locations and by
 * explicit paths. Each test makes its TempRoot before it asks for any directory or writes a file.
 * The migration creates the target, moves the top-level entries of the old folder one by one,
 * leaves behind any whose name is already taken, and keeps the old folder itself.
 */
#include "OrvalaKeyboard/Foundation/Migration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "Platform/foundation/Directories.h"
#include "Platform/support/TempRoot.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// An output stream does not create folders, so the parents come first. The stream is a temporary,
// so the text is flushed and the file closed by the end of the statement, before any test moves or
// reads it.
void writeFile(const fs::path& path, const std::string& contents) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << contents;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the non-empty text expected.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists one level only. A set is used because directory iteration has no fixed order.
std::set<std::string> entriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(Migration, WithoutOldFolderOnlyCreatesTheNewOne) {
  platform::testing::TempRoot root;
  migrateMutableDataToCaches();
  const fs::path target = platform::cachesDirectory() / "OrvalaMutable";
  EXPECT_TRUE(fs::is_directory(target));
  EXPECT_TRUE(entriesOf(target).empty());
  EXPECT_FALSE(fs::exists(platform::libraryDirectory() / "Orvala"));
}

// A clash is judged by top-level name: "fr" exists on both sides, so the whole folder stays where
// it was, while "en" and the loose file still move.
TEST(Migration, MovesEveryEntryAndKeepsWhatCannotMove) {
  platform::testing::TempRoot root;
  const fs::path old = platform::libraryDirectory() / "Orvala";
  const fs::path target = platform::cachesDirectory() / "OrvalaMutable";
  writeFile(old / "en" / "main.db", "english words");
  writeFile(old / "en" / "main.ver", "version\t3\n");
  writeFile(old / "fr" / "main.db", "old french");
  writeFile(old / "stray.txt", "loose file");
  // A folder already at the new place is not overwritten: the old copy stays behind.
  writeFile(target / "fr" / "main.db", "new french");

  migrateMutableDataToCaches();

  EXPECT_EQ(entriesOf(target), (std::set<std::string>{"en", "fr", "stray.txt"}));
  EXPECT_EQ(readFile(target / "en" / "main.db"), "english words");
  EXPECT_EQ(readFile(target / "en" / "main.ver"), "version\t3\n");
  EXPECT_EQ(readFile(target / "stray.txt"), "loose file");
  EXPECT_EQ(readFile(target / "fr" / "main.db"), "new french");
  EXPECT_EQ(entriesOf(old), (std::set<std::string>{"fr"}));
  EXPECT_EQ(readFile(old / "fr" / "main.db"), "old french");

  // A second run changes nothing.
  migrateMutableDataToCaches();
  EXPECT_EQ(entriesOf(target), (std::set<std::string>{"en", "fr", "stray.txt"}));
  EXPECT_EQ(entriesOf(old), (std::set<std::string>{"fr"}));
}

TEST(Migration, LeavesTheOldFolderEmptyWhenEverythingMoves) {
  platform::testing::TempRoot root;
  const fs::path old = root.path() / "old";
  const fs::path target = root.path() / "deep" / "new";  // parents made too
  writeFile(old / "en" / "cache.db", "a");
  writeFile(old / "fr" / "cache.db", "b");
  migrateMutableData(old, target);
  EXPECT_EQ(entriesOf(target), (std::set<std::string>{"en", "fr"}));
  EXPECT_TRUE(fs::is_directory(old));
  EXPECT_TRUE(entriesOf(old).empty());
}

}  // namespace
}  // namespace orvala
