// Archives of any content given to the extractor: it unpacks or refuses them, within its limits,
// and never writes outside the folder it was given, follows a link or stops the process.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "Orvala/LanguagePacks/ArchiveExtractor.h"
#include "support/FuzzFolders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path archive = fuzzsupport::writeInput("input.zip", data, size);
  const std::filesystem::path destination = fuzzsupport::scratch() / "box" / "out";
  std::error_code ec;
  std::filesystem::remove_all(fuzzsupport::scratch() / "box", ec);
  std::filesystem::create_directories(destination, ec);
  (void)orvala::extractArchive(archive, destination, orvala::ArchiveLimits{64, 1 << 20});
  // Nothing beside the destination, nothing leaving it.
  for (const auto& entry : std::filesystem::directory_iterator(fuzzsupport::scratch() / "box"))
    if (entry.path() != destination) __builtin_trap();
  if (!fuzzsupport::staysInside(destination)) __builtin_trap();
  return 0;
}
