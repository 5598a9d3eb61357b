// The pack command: the pack folder's info.json, its archive and the store's index.
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <nlohmann/json.hpp>

#include <set>

#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "tools/wordloom-build/src/BuildCommand.h"
#include "tools/wordloom-build/src/BuildError.h"
#include "tools/wordloom-build/src/PackWriter.h"
#include "tools/wordloom-build/support/BuildFixtures.h"

namespace wordloombuild {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The archive's entries: name to bytes.
std::map<std::string, std::string> unzipAll(const std::filesystem::path& archive) {
  std::map<std::string, std::string> entries;
  // An archive that can't be opened gives an empty map, so the caller's comparison of names is
  // what fails.
  unzFile zip = unzOpen64(archive.c_str());
  if (!zip) return entries;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    // Sized from the entry's header, so that a single read can take the whole entry.
    std::string bytes(info.uncompressed_size, '\0');
    unzOpenCurrentFile(zip);
    const int read = unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size()));
    unzCloseCurrentFile(zip);
    // A short read or a negative error code stores this text instead of the bytes, so the
    // comparison with the pack folder's file fails under the entry's name.
    entries[name] = read == static_cast<int>(bytes.size()) ? bytes : "<unreadable>";
  }
  unzClose(zip);
  return entries;
}

// Runs the pack command on a small fixture language, with inputs, pack folders and store all
// inside one temporary folder per test.
class PackCommand : public ::testing::Test {
 protected:
  void SetUp() override { fixture_ = testing::writeFixtureLanguage(dir_.path(), 80); }

  // Each language has its own folder under "packs", but all share one store. Successive calls in a
  // test therefore update the same index, and a repeated language builds over its earlier folder
  // and archive.
  BuildReport pack(const std::string& language, const std::string& date = "2024-05-31") {
    return runBuild(parseCommandLine({"pack", language, "--counts", fixture_.counts.string(), "--text",
                                      fixture_.textFolder.string(), "--out", (dir_ / "packs" / language).string(),
                                      "--store", (dir_ / "store").string(), "--date", date}),
                    nullptr);
  }

  // Parsed anew from disk at each call, so it shows the index as the latest pack() left it.
  nlohmann::json index() { return nlohmann::json::parse(readFile(dir_ / "store" / kStoreIndexName)); }

  TempDir dir_;
  testing::FixtureLanguage fixture_;
};

TEST_F(PackCommand, TheArchiveHoldsInfoJsonAndTheReferenceFilesAtItsTop) {
  const BuildReport report = pack("fr");
  const auto entries = unzipAll(dir_ / "store" / "languages" / "fr.zip");
  std::set<std::string> names;
  for (const auto& [name, bytes] : entries) names.insert(name);
  // The set is exact: eval-phrases.txt and the folder marker, which a plain build writes beside
  // the data, must stay out of the archive.
  EXPECT_EQ(names, (std::set<std::string>{"info.json", "reference.db", "reference.ver", "ngramsngram", "ngramsbloom",
                                          "ngramsbits", "ngramshasher"}));
  for (const auto& [name, bytes] : entries) EXPECT_EQ(bytes, readFile(dir_ / "packs" / "fr" / name)) << name;

  // The app reads the descriptor as the keyboard does: its short name names the install folder.
  const auto json = platform::JSONValue::parse(entries.at("info.json"));
  // Must stop the test here, because the next line dereferences the parsed value.
  ASSERT_TRUE(json);
  const orvala::LanguagePackDescriber info = orvala::LanguagePackDescriber::fullPack(*json);
  EXPECT_EQ(info.shortName, "fr");
  EXPECT_EQ(info.name, "Fran\u00e7ais");  // the keyboard's display name
  EXPECT_EQ(info.date, "2024-05-31");
  EXPECT_EQ(info.jsonFormat, kPackJsonFormat);
  // Relative to the store folder, and the same path the archive was opened under above.
  EXPECT_EQ(info.href, "languages/fr.zip");
}

TEST_F(PackCommand, TheIndexGivesTheArchivesHashAndPathAndKeepsOtherPacks) {
  pack("fr");
  pack("de");
  const BuildReport again = pack("fr", "2024-06-01");  // a new release of a pack replaces its entry
  const nlohmann::json packs = index()["packs"];
  // Fatal on a mismatch, since the lines below index both entries.
  ASSERT_EQ(packs.size(), 2u);
  // The calls were fr, de, fr. Replacing the entry where it stood would leave fr first, but de is
  // expected before it.
  EXPECT_EQ(packs[0]["shortname"], "de");
  EXPECT_EQ(packs[1]["shortname"], "fr");
  EXPECT_EQ(packs[1]["date"], "2024-06-01");
  for (const auto& p : packs) {
    const std::string href = p["href"], hash = p["hash"];
    EXPECT_FALSE(href.starts_with("/")) << href;
    // Hashing the file that href leads to checks both fields at once; for fr it also shows that
    // the entry describes the second archive, not the first.
    EXPECT_EQ(hash, sha256File(dir_ / "store" / href));
    EXPECT_EQ(hash.size(), 64u);
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << hash;
    // The index's descriptor reads like the pack's own.
    const auto describer = orvala::LanguagePackDescriber::fullPack(*platform::JSONValue::parse(p.dump()));
    EXPECT_EQ(describer.hash, hash);
  }
  EXPECT_EQ(again.pack->hash, packs[1]["hash"]);
}

// All three calls write the same archive path, so the hashes are taken from the reports. Anything
// in the archive that varied between runs, such as a time of packing, would break the first
// comparison.
TEST_F(PackCommand, TheSameInputsGiveTheSameArchive) {
  const std::string first = pack("fr").pack->hash;
  EXPECT_EQ(pack("fr").pack->hash, first);
  EXPECT_NE(pack("fr", "2024-07-01").pack->hash, first);  // info.json changed
}

// The expected digest is the well-known SHA-256 example for "abc", so the function is checked
// against a value it did not compute itself.
TEST(PackHash, IsTheSha256OfTheFile) {
  TempDir dir;
  writeFile(dir / "abc", "abc");
  EXPECT_EQ(sha256File(dir / "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(PackCommand, AnIndexThatCannotBeReadIsLeftAsItIs) {
  // Three kinds of damage: JSON that is cut off, valid JSON that is not an object, and an object
  // without "packs". Each must be refused without rewriting the index, as it may still list other
  // packs.
  for (const std::string bad : {"{\"packs\": [", "[1, 2]", "{\"other\": 3}"}) {
    writeFile(dir_ / "store" / kStoreIndexName, bad);
    EXPECT_THROW(pack("fr"), BuildError) << bad;
    EXPECT_EQ(readFile(dir_ / "store" / kStoreIndexName), bad);
  }
}

TEST(PackCommandLine, WrongPackCommandLinesAreUsageErrors) {
  const std::vector<std::vector<std::string>> bad = {
      {"pack", "fr", "--counts", "c", "--text", "t", "--out", "o"},          // no --store
      {"fr", "--counts", "c", "--text", "t", "--out", "o", "--store", "s"},  // not pack
      {"pack", "fr", "--counts", "c", "--text", "t", "--out", "o", "--store", "s", "--date", "31.5.2024"},
      {"pack", "pt-BR", "--counts", "c", "--text", "t", "--out", "o", "--store", "s"},  // no folder name
      {"fr", "--words", "w", "--out", "o"},                                             // no text source
      {"fr", "--man", "m", "--out", "o"},                                               // no word source
  };
  // Only the parser runs, so the one-letter paths need not exist.
  for (const auto& args : bad) EXPECT_THROW(parseCommandLine(args), UsageError) << ::testing::PrintToString(args);
  // The valid counterpart: a lower-case language code, word lists and manual pages in place of
  // --counts and --text, and no --date. A repeated --words adds a source instead of replacing the
  // one before.
  const CommandLine c = parseCommandLine({"pack", "pt-br", "--words", "a", "--words", "b", "--man", "m", "--fortunes",
                                          "f", "--presage", "p", "--out", "o", "--store", "s"});
  ASSERT_TRUE(c.pack);
  EXPECT_EQ(c.sources.words.size(), 2u);
  EXPECT_EQ(c.pack->store, "s");
}

}  // namespace
}  // namespace wordloombuild
