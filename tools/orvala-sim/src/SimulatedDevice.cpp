/*
 * Lays out on disk what the keyboard expects to find on a phone, and answers which languages can
 * be typed there. prepareDevice checks both source folders before it changes anything, so a wrong
 * path leaves the device as it was; then it takes on the keyboard's identity, links the data and
 * resources into the bundle and collects the folders. The enabled languages are recorded in the
 * shared settings by a separate call, which belongs after it because the platform's folders depend
 * on that identity.
 */
#include "tools/orvala-sim/src/SimulatedDevice.h"

#include <system_error>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Directories.h"
#include "Wordloom/CDisambiguator.h"

namespace orvalasim {
namespace fs = std::filesystem;
using platform::Result;

namespace {

// Points `link` at `target`, replacing what stood there before; a link already right is kept.
platform::Status linkInto(const fs::path& target, const fs::path& link) {
  std::error_code ec;
  // symlink_status looks at the link itself and does not follow it, so a link whose target is gone
  // is still found and replaced.
  const fs::file_status existing = fs::symlink_status(link, ec);
  if (fs::is_symlink(existing) && fs::read_symlink(link, ec) == target && !ec) return platform::Status::ok();
  // A link that does not exist yet can leave "not found" in ec, which is no failure here.
  ec.clear();
  if (fs::exists(existing)) {
    // For a link this removes only the link, never what it points at; a real folder standing in
    // its place goes with all its contents.
    fs::remove_all(link, ec);
    if (ec) return platform::Status::failure("cannot replace " + link.string() + ": " + ec.message());
  }
  if (fs::is_directory(target, ec)) {
    fs::create_directory_symlink(target, link, ec);
  } else {
    fs::create_symlink(target, link, ec);
  }
  if (ec)
    return platform::Status::failure("cannot link " + link.string() + " to " + target.string() + ": " + ec.message());
  return platform::Status::ok();
}

// Links need an absolute target, since a relative one would be resolved from the bundle's folder
// and not from where the program was started. A folder that does not exist passes through here and
// is reported by the checks that follow.
fs::path absoluteFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  return ec ? folder : canonical;
}

}  // namespace

bool holdsLanguageData(const fs::path& folder) {
  // With an error code passed in, is_regular_file answers false for a missing or unreadable folder
  // instead of throwing.
  std::error_code ec;
  return fs::is_regular_file(folder / "reference.ver", ec) && fs::is_regular_file(folder / "reference.db", ec);
}

Result<DeviceFolders> prepareDevice(const fs::path& englishData, const fs::path& resources) {
  using R = Result<DeviceFolders>;
  const fs::path data = absoluteFolder(englishData);
  const fs::path definitions = absoluteFolder(resources);
  if (!holdsLanguageData(data)) {
    return R::failure("no English language data in " + data.string() +
                      " (scripts/setup.sh builds it; --data names another folder)");
  }
  // Checked as the keyboard's engine will read it, so that a damaged folder is said at once
  // rather than awaited for the whole load time-out.
  if (const wordloom::LoadResult checked = wordloom::CDisambiguator::checkReferenceDir(data.string());
      !checked.loaded()) {
    return R::failure("the English language data in " + data.string() + " cannot be used: " + checked.message);
  }
  std::error_code ec;
  if (!fs::is_regular_file(definitions / (std::string(orvala::kKeyboardDefinitionsResource) + ".plist"), ec)) {
    return R::failure("no keyboard definitions (" + std::string(orvala::kKeyboardDefinitionsResource) + ".plist) in " +
                      definitions.string() + " (--resources names the folder)");
  }

  // Must come before the bundle, container and caches folders are asked for below, as they are the
  // keyboard's own.
  platform::setProcessIdentity(platform::ProcessIdentity::Keyboard);
  DeviceFolders folders;
  folders.bundle = platform::Bundle::main()->bundlePath();
  fs::create_directories(folders.bundle, ec);
  if (ec) return R::failure("cannot create the bundle folder " + folders.bundle.string() + ": " + ec.message());
  if (auto linked = linkInto(data, folders.bundle / "en"); !linked) return R::failure(linked.message());
  // If the folder cannot be opened, the loop runs zero times and ec tells why after it. Each entry
  // gets its own link, so a changed file is seen at once, but a new one only after the next
  // prepareDevice.
  for (const fs::directory_entry& entry : fs::directory_iterator(definitions, ec)) {
    if (auto linked = linkInto(entry.path(), folders.bundle / entry.path().filename()); !linked) {
      return R::failure(linked.message());
    }
  }
  if (ec) return R::failure("cannot list " + definitions.string() + ": " + ec.message());

  const auto container = platform::appGroupContainer(platform::kSharedAppGroupIdentifier);
  if (!container)
    return R::failure(std::string("the keyboard is not entitled to the app group ") +
                      platform::kSharedAppGroupIdentifier);
  folders.appGroup = *container;
  folders.caches = platform::cachesDirectory();
  folders.console = platform::platformRoot() / "Processes" / platform::processName() / "console.log";
  platform::libraryDirectory();
  platform::documentsDirectory();
  return folders;
}

std::optional<std::string> languageNotInstalled(const std::string& language,
                                                const std::optional<std::string>& referenceDirectory) {
  // The three cases go from the code to the files: no folder at all means the code itself was not
  // accepted, while a folder without the two files means the language is missing. English has its
  // own message because its data comes with the bundle, not in a pack.
  if (!referenceDirectory) return "'" + language + "' is not a language code (such as en or pt-br)";
  if (holdsLanguageData(*referenceDirectory)) return std::nullopt;
  if (language == "en") return "the keyboard's bundle has no English language data in " + *referenceDirectory;
  return "the language '" + language + "' is not installed (no language pack in " + *referenceDirectory + ")";
}

// The enabled languages as the keyboard finds them on its first start: what the shared settings
// list, else the languages on disk, else English; stored when nothing was stored.
void recordEnabledLanguages() {
  orvala::OrvalaSharedSettingsManager settings;
  // A list already stored is left untouched, even when the languages on disk have changed since.
  if (!settings.enabledLanguages().empty()) return;
  std::vector<std::string> languages = orvala::read_enabled_languages_from_disk();
  if (languages.empty()) languages = {"en"};
  settings.setEnabledLanguages(languages);
}

}  // namespace orvalasim
