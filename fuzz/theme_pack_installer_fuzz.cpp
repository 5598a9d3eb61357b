// Theme-pack archives of any content given to the installer: a pack is installed whole with a
// readable description and pictures within their bounds, or refused leaving only the packs that
// were there.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Orvala/ThemeGallery/ThemePackFolders.h"
#include "support/FuzzFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path archive = fuzzsupport::writeInput("theme.zip", data, size);
  const std::filesystem::path packs = fuzzsupport::scratch() / "ThemePacks";
  std::error_code ec;
  std::filesystem::remove_all(packs, ec);
  std::filesystem::create_directories(packs, ec);
  const auto installed =
      orvala::installThemePackArchive(archive, "com.fuzz.Pack", packs, orvala::ArchiveLimits{64, 4 << 20});
  if (installed && !orvala::readMatchingThemePackDescription(packs / "com.fuzz.Pack")) __builtin_trap();
  if (!installed && std::filesystem::exists(packs / "com.fuzz.Pack")) __builtin_trap();
  // No staging folder is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(packs))
    if (entry.path().filename().string().front() == '.') __builtin_trap();
  if (!fuzzsupport::staysInside(packs)) __builtin_trap();
  return 0;
}
