/*
 * Finds the shared container once per process and derives the proof file's path from it. The
 * checks read the file system or the defaults afresh at each call, so a change made while the
 * process runs is seen by the next call.
 */
#include "OrvalaKeyboard/Foundation/AppGroup.h"

#include <cstdlib>
#include <string_view>

#include "Platform/foundation/Characters.h"
#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Platform/foundation/Random.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/keyboardhost/SystemKeyboards.h"

namespace orvala {

// The platform grants the processes the group the two of them are built with.
static_assert(std::string_view(applicationGroupIdentifier) == platform::kSharedAppGroupIdentifier);

const std::filesystem::path& orvala_shared_directory_url() {
  // Initialisation of a local static runs once even if several threads arrive together, which
  // matters because the keyboard also gets here from a background queue.
  static const std::filesystem::path url = [] {
    const auto container = platform::FileManager::defaultManager().containerURLForSecurityApplicationGroupIdentifier(
        applicationGroupIdentifier);
    if (!container) {
      platform::fatalError(std::string("fatal: no app-group container for ") + applicationGroupIdentifier +
                           " (missing entitlement)");
    }
    return *container;
  }();
  return url;
}

const std::filesystem::path& proof_file_url() {
  static const std::filesystem::path url = orvala_shared_directory_url() / PROOF_FILENAME;
  return url;
}

bool hasKeyboardBeenOpened() { return platform::FileManager::defaultManager().fileExists(proof_file_url()); }

bool hasKeyboardBeenOpened(const std::filesystem::path& container) {
  return platform::FileManager::defaultManager().fileExists(container / PROOF_FILENAME);
}

std::string fullAccessProbeName() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  std::string name;
  // The bound 26 leaves out the array's terminating zero. Ten letters give 26^10, about 141
  // trillion names, so a clash with an existing item is very unlikely.
  for (int i = 0; i < 10; ++i) name += kLetters[platform::secureRandomUniform(26)];
  return name;
}

bool checkIfFullAccess() { return checkIfFullAccess(orvala_shared_directory_url()); }

bool checkIfFullAccess(const std::filesystem::path& container) {
  const auto& files = platform::FileManager::defaultManager();
  const std::filesystem::path probe = container / fullAccessProbeName();
  // Without intermediate directories, a missing container makes the probe fail instead of being
  // created by it.
  if (!files.createDirectory(probe, /*withIntermediateDirectories=*/false)) return false;
  // Creation is the proof; a failed removal does not take it back.
  (void)files.removeItem(probe);
  return true;
}

bool isCustomKeyboardEnabled() { return isCustomKeyboardEnabled(*platform::UserDefaults::standard()); }

bool isCustomKeyboardEnabled(platform::UserDefaults& defaults) {
  const auto list = defaults.arrayForKey(platform::kSystemKeyboardsKey);
  // A missing list answers true, but an empty one falls through the loop and answers false.
  if (!list) return true;
  for (const auto& entry : *list) {
    // Entries that are not strings give a null pointer and are skipped.
    if (const std::string* id = entry.string();
        id && platform::canonicallyEqual(*id, kKeyboardExtensionBundleIdentifier)) {
      return true;
    }
  }
  return false;
}

}  // namespace orvala
