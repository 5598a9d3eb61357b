/*
 * Builds the lists behind the language store: what is installed, what else the cached index
 * offers, and the names of languages not offered yet. Installed packs are read from their folders
 * at each call, and the available list starts as that same list with the index's new languages
 * added after it. prepareLanguageStoreLists ties these together and also has a side effect: it
 * rewrites the shared setting of enabled languages from the installed list.
 */
#include "Orvala/LanguagePacks/LanguageStoreLists.h"

#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "Platform/foundation/FileManager.h"

namespace orvala {

// Built once on the first call; the reference stays valid for the rest of the program. The last
// entry, "More...", is not a language, so code that treats the entries as language names has to
// allow for it.
const std::vector<std::string>& futureLanguageRequests() {
  static const std::vector<std::string> names = {"Afrikaans",
                                                 "Albanian",
                                                 "Arabic",
                                                 "Armenian",
                                                 "Azerbaijani",
                                                 "Basque",
                                                 "Belarusian",
                                                 "Bosnian",
                                                 "Bulgarian",
                                                 "Catalan",
                                                 "Chinese (Simplified)",
                                                 "Chinese (Traditional)",
                                                 "Croatian",
                                                 "Danish",
                                                 "English (AU)",
                                                 "English (CA)",
                                                 "Estonian",
                                                 "Farsi",
                                                 "French (CA)",
                                                 "Finnish",
                                                 "Galician",
                                                 "Georgian",
                                                 "Greek",
                                                 "Hebrew",
                                                 "Hindi",
                                                 "Hinglish",
                                                 "Hungarian",
                                                 "Icelandic",
                                                 "Indonesian",
                                                 "Italian",
                                                 "Japanese",
                                                 "Kazakh",
                                                 "Korean",
                                                 "Kyrgyz",
                                                 "Latvian",
                                                 "Lithuanian",
                                                 "Macedonian",
                                                 "Malay",
                                                 "Mongolian",
                                                 "Norwegian",
                                                 "Romanian",
                                                 "Serbian",
                                                 "Slovak",
                                                 "Slovenian",
                                                 "Spanish (Latin America)",
                                                 "Sundanese",
                                                 "Tagalog",
                                                 "Thai",
                                                 "Turkmen",
                                                 "Ukrainian",
                                                 "Urdu",
                                                 "Uzbek",
                                                 "Vietnamese",
                                                 "More..."};
  return names;
}

std::vector<LanguageObject> installedLanguageObjects() {
  std::vector<LanguageObject> list;
  // English is added without looking at the disk and has an empty hash, so the list has at least
  // this entry even when no pack is installed.
  list.emplace_back("en", "English", std::nullopt, "");
  for (const std::string& folder : installedLanguages()) {
    auto text = platform::FileManager::defaultManager().readFile(languagePacksDirectory() / folder / "info.json");
    // One unreadable pack is left out and the others are still listed.
    if (!text) continue;
    auto json = platform::JSONValue::parse(text.value());
    // Text that does not parse is described from a default JSONValue and still has to pass the
    // name test below.
    const LanguagePackDescriber describer =
        LanguagePackDescriber::fullPack(json ? json.value() : platform::JSONValue());
    // Only a folder named by its own language is that language's pack.
    if (describer.shortName != folder || !isPlainLanguageTag(folder)) continue;
    // Changes the displayed name only; the short name, by which languages are matched, stays as it
    // is.
    const std::string name = describer.name == "French" ? "Français" : describer.name;
    list.emplace_back(describer.shortName, name, std::nullopt, describer.hash);
  }
  return list;
}

std::vector<LanguageObject> availableLanguageObjects(const std::optional<platform::JSONValue>& cachedIndex) {
  std::vector<LanguageObject> list = installedLanguageObjects();
  // Without an index, or with one whose "packs" is not an array, the result is just the installed
  // languages.
  if (!cachedIndex) return list;
  const platform::JSONValue packs = (*cachedIndex)["packs"];
  if (!packs.isArray()) return list;
  // Taken before the loop because the list grows inside it, and only the installed part is to be
  // compared. With "en" and "fr" installed and an index of "fr" and "de", the count stays 2: "fr"
  // matches and is skipped, "de" is appended, and the result is en, fr, de.
  const size_t installedCount = list.size();
  for (const platform::JSONValue& element : packs.elements()) {
    const LanguagePackDescriber describer = LanguagePackDescriber::fullPack(element);
    bool installed = false;
    // Only the short names are compared, not the hashes, so an index entry for an installed
    // language is skipped even if its pack differs.
    for (size_t i = 0; i < installedCount && !installed; ++i) installed = list[i].shortName == describer.shortName;
    if (!installed) list.emplace_back(describer);
  }
  return list;
}

// Replaces the whole setting, keeping the order of the list passed in. A language missing from
// that list drops out of the setting, so callers must pass the full installed list; if none is
// enabled, an empty list is stored.
void updateEnabledLanguagesSetting(const std::vector<LanguageObject>& installed) {
  std::vector<std::string> enabled;
  for (const LanguageObject& language : installed)
    if (language.isEnabled()) enabled.push_back(language.shortName);
  OrvalaSharedSettingsManager().setEnabledLanguages(enabled);
}

LanguageStoreLists prepareLanguageStoreLists(const std::optional<platform::JSONValue>& cachedIndex) {
  // Both members are filled from lists of the same type, so swapping the two would still compile;
  // the order here must follow the struct's. The pack folders are read twice, once for each list.
  LanguageStoreLists lists{availableLanguageObjects(cachedIndex), installedLanguageObjects()};
  // Uses the installed list, since the available one also holds languages that have no pack on
  // disk.
  updateEnabledLanguagesSetting(lists.installed);
  return lists;
}

}  // namespace orvala
