#pragma once
// The language store screen's lists, built from the shared container and the cached index each
// time the screen appears and after every change (nothing is kept between runs):
//   installed   English first, then one entry per installed pack, in the folder's listing
//               order: a folder of "LanguagePacks/" whose "info.json" reads and names the
//               folder's own name as "shortname" (so the unpacking area "temp/", or a folder
//               whose description names another language, is no installed language); the
//               name "French" is shown as "Français";
//   available   the installed list, then each pack of the index whose short name no installed
//               entry has, in the index's order (an index without a "packs" array adds none);
//   requests    the fixed names of languages users can ask for.
// The keyboard's setting of enabled languages is rewritten from the installed list: the enabled
// entries' short names in order (a language without stored preferences counts as enabled).
// Main thread; the file reads are synchronous.

#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "Platform/foundation/JSON.h"

namespace orvala {

struct LanguageStoreLists {
  std::vector<LanguageObject> available;
  std::vector<LanguageObject> installed;
};

// The 54 request names, the last one "More...".
const std::vector<std::string>& futureLanguageRequests();

std::vector<LanguageObject> installedLanguageObjects();
std::vector<LanguageObject> availableLanguageObjects(const std::optional<platform::JSONValue>& cachedIndex);
// Writes the enabled languages of `installed` to the shared settings.
void updateEnabledLanguagesSetting(const std::vector<LanguageObject>& installed);
// Both lists, then the setting from the installed one.
LanguageStoreLists prepareLanguageStoreLists(const std::optional<platform::JSONValue>& cachedIndex);

}  // namespace orvala
