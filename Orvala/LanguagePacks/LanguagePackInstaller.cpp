/*
 * Turns a downloaded archive into an installed pack, or leaves nothing behind but a log line. Each
 * step returns a status, and the first failure ends the run through one cleanup lambda that
 * removes the temporary folder. The move comes last, so a folder under the final name has already
 * passed the descriptor and engine checks.
 */
#include "Orvala/LanguagePacks/LanguagePackInstaller.h"

#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/JSON.h"
#include "Platform/foundation/Log.h"
#include "Wordloom/CDisambiguator.h"

namespace orvala {
namespace {

// For the log only: a folder that cannot be listed prints as empty brackets and does not stop the
// installation.
void printListing(const std::filesystem::path& folder) {
  std::string line = "unpacked " + folder.string() + ": [";
  if (auto listing = platform::FileManager::defaultManager().contentsOfDirectory(folder)) {
    for (size_t i = 0; i < listing->size(); ++i) line += (i ? ", " : "") + listing.value()[i];
  }
  platform::printLine(line + "]");
}

platform::Status checkDescriptor(const std::filesystem::path& unpacked, const std::string& expectedShortName) {
  auto info = platform::JSONValue::read(unpacked / "info.json");
  if (!info) return platform::Status::failure("Error reading info.json: " + info.message());
  if (!info->isObject()) return platform::Status::failure("Error reading info.json: not a JSON object");
  const LanguagePackDescriber describer = LanguagePackDescriber::fullPack(info.value());
  // The comparison below would refuse a bad tag too, since the expected name was checked earlier;
  // testing it first gives this case its own message.
  if (!isPlainLanguageTag(describer.shortName))
    return platform::Status::failure("info.json names no language: \"" + describer.shortName + "\"");
  if (describer.shortName != expectedShortName)
    return platform::Status::failure("info.json names the language \"" + describer.shortName + "\", the index \"" +
                                     expectedShortName + "\"");
  return platform::Status::ok();
}

}  // namespace

platform::Status installLanguagePackArchive(const std::filesystem::path& archive, const std::string& expectedShortName,
                                            const std::filesystem::path& languageDirectory, const ArchiveLimits& limits,
                                            ArchiveExtractorDelegate* delegate) {
  // This has to precede any use of the name, which becomes part of two paths below: the temporary
  // folder's and the destination's.
  if (!isPlainLanguageTag(expectedShortName))
    return platform::Status::failure("not a language to install: \"" + expectedShortName + "\"");
  auto unpacked = createUniqueDirectory(languageDirectory / "temp", expectedShortName + "-");
  if (!unpacked)
    return platform::Status::failure("Error creating temp directory: " + unpacked.message(), unpacked.systemError());
  const platform::FileManager& files = platform::FileManager::defaultManager();
  // Takes the failure and hands the same one back, so the caller learns the original cause; an
  // error while removing the folder is only logged. Every exit between here and a successful move
  // has to go through it, or the unpacked folder stays in "temp".
  auto discard = [&](platform::Status failure) {
    if (auto removed = files.removeItem(unpacked.value()); !removed)
      platform::printLine("error deleting file " + unpacked.value().string() + ": " + removed.message());
    return failure;
  };

  if (auto extracted = extractArchive(archive, unpacked.value(), limits, delegate); !extracted)
    return discard(extracted);
  // Printed before the checks, so the log shows what a refused archive contained.
  printListing(unpacked.value());
  if (auto checked = checkDescriptor(unpacked.value(), expectedShortName); !checked) return discard(checked);
  // The keyboard would fail to load a pack whose engine files are damaged, and type in English.
  if (auto engine = wordloom::CDisambiguator::checkReferenceDir(unpacked.value().string()); !engine.loaded())
    return discard(platform::Status::failure(engine.message));
  const std::filesystem::path destination = languageDirectory / expectedShortName;
  // On success the temporary folder has itself become the destination, so there is nothing left to
  // discard.
  if (auto moved = files.moveItem(unpacked.value(), destination); !moved)
    return discard(platform::Status::failure(
        "error moving from temporary directory to final location at " + destination.string() + ": " + moved.message(),
        moved.systemError()));
  return platform::Status::ok();
}

}  // namespace orvala
