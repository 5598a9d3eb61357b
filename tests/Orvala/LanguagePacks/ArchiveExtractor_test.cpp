// Unpacking archives from the network: good archives come out whole; names that leave the
// folder, links, too many entries and too many bytes refuse the archive before anything is
// written outside it.
#include "Orvala/LanguagePacks/ArchiveExtractor.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "Orvala/LanguagePacks/LanguagePackInstaller.h"
#include "Orvala/LanguagePacks/support/StoreTestSupport.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using testing::ZipEntry;

class ArchiveExtractorTest : public testing::StoreTest {
 protected:
  fs::path destination() {
    auto made = createUniqueDirectory(scratch() / "out", "unpack-");
    EXPECT_TRUE(made.isOk()) << made.message();
    return made.isOk() ? made.value() : fs::path();
  }
};

// An archive written byte by byte, so that the directory may announce any size: stored (not
// compressed) entries, each announcing `declaredSize` whatever its contents hold, with the CRC of
// the whole contents. The local headers defer their sizes to the directory.
struct ForgedEntry {
  std::string name;
  std::string contents;
  std::uint32_t declaredSize;
};

void putLE(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

void writeForgedZip(const fs::path& archive, const std::vector<ForgedEntry>& entries) {
  std::string body;
  std::string directory;
  for (const ForgedEntry& entry : entries) {
    const auto crc =
        ::crc32(0, reinterpret_cast<const Bytef*>(entry.contents.data()), static_cast<uInt>(entry.contents.size()));
    const std::uint64_t offset = body.size();
    putLE(body, 0x04034b50, 4);
    putLE(body, 20, 2);
    putLE(body, 8, 2);  // sizes and CRC deferred to the directory
    putLE(body, 0, 2);  // stored
    putLE(body, 0, 4);  // time and date
    putLE(body, 0, 4);
    putLE(body, 0, 4);
    putLE(body, 0, 4);
    putLE(body, entry.name.size(), 2);
    putLE(body, 0, 2);
    body += entry.name;
    body += entry.contents;

    putLE(directory, 0x02014b50, 4);
    putLE(directory, (3 << 8) | 20, 2);
    putLE(directory, 20, 2);
    putLE(directory, 8, 2);
    putLE(directory, 0, 2);
    putLE(directory, 0, 4);
    putLE(directory, crc, 4);
    putLE(directory, entry.contents.size(), 4);
    putLE(directory, entry.declaredSize, 4);
    putLE(directory, entry.name.size(), 2);
    putLE(directory, 0, 2);
    putLE(directory, 0, 2);
    putLE(directory, 0, 2);
    putLE(directory, 0, 2);
    putLE(directory, std::uint64_t(0100644) << 16, 4);
    putLE(directory, offset, 4);
    directory += entry.name;
  }
  std::string end;
  putLE(end, 0x06054b50, 4);
  putLE(end, 0, 4);
  putLE(end, entries.size(), 2);
  putLE(end, entries.size(), 2);
  putLE(end, directory.size(), 4);
  putLE(end, body.size(), 4);
  putLE(end, 0, 2);
  std::ofstream(archive, std::ios::binary) << body << directory << end;
}

struct EventLog : ArchiveExtractorDelegate {
  std::vector<std::string> events;
  void willUnzipArchive(const fs::path&, const ArchiveGlobalInfo& info) override {
    events.push_back("will " + std::to_string(info.numberOfEntries));
  }
  void unzipProgress(std::uint64_t done, std::uint64_t total) override {
    events.push_back(std::to_string(done) + "/" + std::to_string(total));
  }
  void didUnzipArchive(const fs::path&, const ArchiveGlobalInfo&, const fs::path&) override { events.push_back("did"); }
};

TEST_F(ArchiveExtractorTest, UnpacksFilesAndFoldersAndTellsTheDelegateInOrder) {
  const fs::path archive = scratch() / "good.zip";
  testing::writeZip(archive, {{"info.json", "{}"}, {"data/", ""}, {"data/words.txt", "hello world"}});
  const fs::path out = destination();
  EventLog log;
  ASSERT_TRUE(extractArchive(archive, out, {}, &log));
  EXPECT_EQ(testing::readText(out / "info.json"), "{}");
  EXPECT_EQ(testing::readText(out / "data" / "words.txt"), "hello world");
  EXPECT_EQ(log.events, (std::vector<std::string>{"will 3", "1/3", "2/3", "3/3", "did"}));
}

TEST_F(ArchiveExtractorTest, EntryNames) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"info.json", true}, {"a/b/c.db", true},           {"folder/", true},      {"..", false},
      {"../x", false},     {"a/../../x", false},         {"a/..", false},        {"/etc/passwd", false},
      {"", false},         {"a\\..\\x", false},          {"./info.json", false}, {"a//b", false},
      {"..x", true},       {"pt-br/reference.db", true},
  };
  for (const Case& c : cases) EXPECT_EQ(isSafeArchiveEntryName(c.name), c.safe) << '"' << c.name << '"';
}

TEST_F(ArchiveExtractorTest, HostileArchivesAreRefusedAndWriteNothingOutside) {
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    ArchiveLimits limits;
    const char* reason;
  } cases[] = {
      {"zip-slip", {{"info.json", "{}"}, {"../escaped.txt", "x"}}, {}, "leaves the folder"},
      {"deep zip-slip", {{"a/../../escaped.txt", "x"}}, {}, "leaves the folder"},
      {"absolute path", {{"/tmp/escaped.txt", "x"}}, {}, "leaves the folder"},
      {"symbolic link", {{"link", "/etc", 0120777}, {"link/escaped.txt", "x"}}, {}, "link"},
      {"device", {{"dev", "", 0020666}}, {}, "special file"},
      {"too many entries", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {2, 1000}, "entries"},
      {"too many bytes", {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}}, {10, 1000}, "bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path archive = scratch() / "hostile.zip";
    fs::remove(archive);
    testing::writeZip(archive, c.entries);
    const fs::path out = destination();
    EventLog log;
    auto status = extractArchive(archive, out, c.limits, &log);
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
    // Refused while reading the directory: nothing was written at all.
    EXPECT_TRUE(fs::is_empty(out));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(fs::exists(out.parent_path() / "escaped.txt"));
    EXPECT_FALSE(fs::exists(scratch() / "escaped.txt"));
  }
}

TEST_F(ArchiveExtractorTest, TheByteCapHoldsExactly) {
  const fs::path archive = scratch() / "bomb.zip";
  testing::writeZip(archive, {{"big", std::string(1 << 20, 'z')}});
  ArchiveLimits limits{10, 1 << 20};
  EXPECT_TRUE(extractArchive(archive, destination(), limits));
  limits.maxTotalBytes = (1 << 20) - 1;
  EXPECT_FALSE(extractArchive(archive, destination(), limits));
}

TEST_F(ArchiveExtractorTest, AnEntryHoldingMoreThanItsDeclaredSizeIsRefusedAsDamaged) {
  // "b" announces 100 bytes and holds 5000: it passes the check of the announced sizes, the
  // reader stops at 100 bytes, and what came out is not what the CRC was made of.
  const fs::path archive = scratch() / "lying.zip";
  writeForgedZip(archive, {{"a", "a", 1}, {"b", std::string(5000, 'b'), 100}});
  const fs::path out = destination();
  auto status = extractArchive(archive, out, {10, 1000});
  ASSERT_FALSE(status);
  EXPECT_NE(status.message().find("entry \"b\" is damaged"), std::string::npos) << status.message();
  EXPECT_LE(fs::file_size(out / "b"), 100u);

  // The same entries announcing their true sizes come out whole: the archive is well formed.
  writeForgedZip(archive, {{"a", "a", 1}, {"b", std::string(5000, 'b'), 5000}});
  const fs::path whole = destination();
  auto honest = extractArchive(archive, whole, {10, 5001});
  EXPECT_TRUE(honest) << honest.message();
  EXPECT_EQ(testing::readText(whole / "b"), std::string(5000, 'b'));
}

TEST_F(ArchiveExtractorTest, FilesThatAreNotArchivesAreRefused) {
  const fs::path notZip = scratch() / "page.html";
  testing::writeText(notZip, "<html>404</html>");
  auto status = extractArchive(notZip, destination());
  EXPECT_FALSE(status);
  EXPECT_NE(status.message().find("not a zip archive"), std::string::npos);
  EXPECT_FALSE(extractArchive(scratch() / "missing.zip", destination()));
}

TEST_F(ArchiveExtractorTest, UniqueFoldersAreNewEachTime) {
  auto a = createUniqueDirectory(scratch() / "temp", "fr-");
  auto b = createUniqueDirectory(scratch() / "temp", "fr-");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.value(), b.value());
  EXPECT_TRUE(fs::is_directory(a.value()));
  EXPECT_EQ(a.value().parent_path(), scratch() / "temp");
  testing::writeText(scratch() / "file", "x");
  EXPECT_FALSE(createUniqueDirectory(scratch() / "file", "x-"));
}

// The downloader tells a full disk from other failures by the system's error number, so a
// folder that cannot be made keeps it, up through the pack's install.
TEST_F(ArchiveExtractorTest, AFolderThatCannotBeMadeKeepsTheSystemsError) {
  testing::writeText(scratch() / "file", "x");
  auto blocked = createUniqueDirectory(scratch() / "file", "x-");
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.systemError(), 0) << blocked.message();
  testing::writeText(scratch() / "packs" / "temp", "x");
  auto installed = installLanguagePackArchive(scratch() / "missing.zip", "fr", scratch() / "packs");
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.systemError(), blocked.systemError()) << installed.message();
}

}  // namespace
}  // namespace orvala
