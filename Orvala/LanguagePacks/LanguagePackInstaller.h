#pragma once
// Installing a downloaded language-pack archive into "LanguagePacks/" of the shared container:
//   1. unpack it (ArchiveExtractor.h's checks) into a fresh folder of its own under
//      "LanguagePacks/temp/", which the installed-pack listing and the store screen ignore;
//   2. read the unpacked "info.json": it must parse, and its "shortname" must equal the short
//      name the index gave for the archive and be a plain language tag ("pt-br", never a path);
//   3. check the engine's files as a load reads them (CDisambiguator::checkReferenceDir): the
//      version file, the lexicon and the n-gram files must be usable;
//   4. rename the folder into place as "LanguagePacks/<shortname>".
// A pack that is installed already is never replaced: the rename fails. On every failure the
// unpacked folder is removed and installed packs are left as they were. Runs on the calling
// thread (the download's delegate queue).

#include <filesystem>
#include <string>

#include "Orvala/LanguagePacks/ArchiveExtractor.h"
#include "Platform/foundation/Error.h"

namespace orvala {

platform::Status installLanguagePackArchive(const std::filesystem::path& archive, const std::string& expectedShortName,
                                            const std::filesystem::path& languageDirectory,
                                            const ArchiveLimits& limits = {},
                                            ArchiveExtractorDelegate* delegate = nullptr);

}  // namespace orvala
