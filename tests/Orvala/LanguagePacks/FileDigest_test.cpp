// The digest a downloaded archive is checked against, for files shorter than the 4096-byte read,
// a whole number of reads and a partial last read; the expected digests were computed apart
// (sha256sum), not with the function under test.
#include "Orvala/LanguagePacks/FileDigest.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala {
namespace {

// `size` bytes, byte i being (7i + 3) mod 256.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
  return bytes;
}

TEST(FileDigest, KnownAnswersOnBothSidesOfTheReadSize) {
  platform::TemporaryDirectory folder("digest");
  ASSERT_TRUE(folder.valid());
  const struct {
    const char* what;
    std::string contents;
    const char* digest;
  } rows[] = {
      {"an empty file", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"three bytes", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"two whole reads", pattern(8192), "79a68194a5a1dc354264d70a556ff0a6acf1478d589a98cbb22bbb81fe55b5e5"},
      {"two reads and a partial one", pattern(10000),
       "6e97d8601cb17906a4819e0fcc8d03150d3e4331353ecaa516c0084cadad54dd"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto file = folder / "archive.zip";
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << row.contents;
    }
    EXPECT_EQ(sha256OfFile(file), row.digest);
  }
  EXPECT_EQ(sha256OfFile(folder / "missing.zip"), std::nullopt);
}

}  // namespace
}  // namespace orvala
