// Language-pack archives of any content given to the installer: a pack is installed only when
// the engine can load it, and anything refused leaves no folder behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Orvala/LanguagePacks/LanguagePackInstaller.h"
#include "Wordloom/CDisambiguator.h"
#include "support/FuzzFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path archive = fuzzsupport::writeInput("pack.zip", data, size);
  const std::filesystem::path languages = fuzzsupport::scratch() / "LanguagePacks";
  std::error_code ec;
  std::filesystem::remove_all(languages, ec);
  std::filesystem::create_directories(languages, ec);
  const auto installed =
      orvala::installLanguagePackArchive(archive, "fr", languages, orvala::ArchiveLimits{64, 4 << 20});
  if (installed) {
    if (!wordloom::CDisambiguator::checkReferenceDir((languages / "fr").string()).loaded()) __builtin_trap();
  } else if (std::filesystem::exists(languages / "fr")) {
    __builtin_trap();
  }
  // The unpacking area is left empty either way.
  if (std::filesystem::exists(languages / "temp") && !std::filesystem::is_empty(languages / "temp")) __builtin_trap();
  if (!fuzzsupport::staysInside(languages)) __builtin_trap();
  return 0;
}
