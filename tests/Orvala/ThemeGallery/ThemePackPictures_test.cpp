// Pictures larger than a theme may use: a pack whose key picture is larger than the keyboard (or
// any picture larger than a screen) is refused at install, and such a file already in a pack is
// left undecoded by the keyboard, with one log line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"
#include "OrvalaKeyboard/Settings/Theme.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/TemporaryDirectory.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void appendChunk(std::string& png, const std::string& type, const std::string& data) {
  appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
  png += type + data;
  appendBigEndian(png, crc32(type + data));
}

// A PNG file whose header says width × height (RGBA); its image data is a few bytes, as a
// hostile pack's is: nothing reads past the header to refuse it.
std::string pngOfSize(std::uint32_t width, std::uint32_t height) {
  std::string header;
  appendBigEndian(header, width);
  appendBigEndian(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  appendChunk(png, "IHDR", header);
  appendChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
  appendChunk(png, "IEND", "");
  return png;
}

class ThemePackPicturesTest : public testing::StoreTest {
 protected:
  // A pack folder of one theme whose key picture is "key.png" of the given size, and its archive.
  fs::path packArchive(const std::string& picture, std::uint32_t width, std::uint32_t height) {
    const fs::path folder = scratch() / "pack";
    fs::remove_all(folder);
    testing::writeThemePack(folder, testing::themePackDescription(
                                        "com.test.Huge", 6, {{"huge", "Huge", {{"keyboardButtonImage", "key.png"}}}}));
    testing::writeText(folder / picture, pngOfSize(width, height));
    const fs::path archive = scratch() / "pack.zip";
    fs::remove(archive);
    testing::writeZip(archive, testing::folderEntries(folder));
    return archive;
  }
};

TEST_F(ThemePackPicturesTest, APackWhosePicturesAreTooLargeIsRefusedAtInstall) {
  struct Case {
    const char* what;
    std::string picture;
    std::uint32_t width, height;
    const char* says;  // nullptr: installed
  } cases[] = {
      {"a key picture larger than the keyboard", "key.png", 8192, 8192, "larger than the screen"},
      {"a key picture taller than the keyboard", "key.png", 600, 1400, "larger than the keyboard"},
      {"a key picture of the keyboard's size", "key.png", 1242, 648, nullptr},
      {"a preview as large as a screen", "preview.png", 1242, 2208, nullptr},
      {"a preview larger than a screen", "preview.png", 4000, 3000, "larger than the screen"},
  };
  const fs::path packs = scratch() / "ThemePacks";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(packs);
    fs::create_directories(packs);
    const auto installed = installThemePackArchive(packArchive(c.picture, c.width, c.height), "com.test.Huge", packs);
    if (c.says == nullptr) {
      EXPECT_TRUE(installed.isOk()) << installed.message();
      continue;
    }
    ASSERT_FALSE(installed.isOk());
    EXPECT_NE(installed.message().find(c.says), std::string::npos) << installed.message();
    EXPECT_NE(installed.message().find(c.picture), std::string::npos) << installed.message();
    EXPECT_TRUE(fs::is_empty(packs)) << "nothing is left of the refused pack";
  }
}

TEST_F(ThemePackPicturesTest, AnOversizedPictureInAPackIsNotDecodedAndLoggedOnce) {
  const fs::path folder = scratch() / "installed";
  fs::create_directories(folder);
  testing::writeText(folder / "key.png", pngOfSize(8192, 8192));
  fs::copy_file(fs::path(ORVALA_SOURCE_DIR) / "Resources" / "KeyButton@2x.png", folder / "fits.png");
  const Theme theme(platform::PlistDictionary{{"keyboardButtonImage", "key.png"}, {"otherImage", "fits.png"}}, "Huge",
                    nullptr, folder);
  platform::LogCapture log;
  EXPECT_FALSE(theme.imageForKey("keyboardButtonImage", folder).has_value());
  EXPECT_FALSE(theme.imageForKey("keyboardButtonImage", folder).has_value());
  EXPECT_TRUE(theme.imageForKey("otherImage", folder).has_value());
  size_t said = 0;
  for (const std::string& line : log.lines(platform::LogChannel::SystemLog))
    said += line.find("key.png") != std::string::npos && line.find("8192 × 8192") != std::string::npos;
  EXPECT_EQ(said, 1u);
}

}  // namespace
}  // namespace orvala
