/*
 * Finds the language packs in the shared container and works out which languages to offer. A
 * folder name must pass the tag check before it becomes a path; the pack's info.json is then read
 * into a describer, and a LanguageObject made from that consults the preferences. No state is kept
 * here, so each request for the enabled languages lists the folder again.
 */
#include "OrvalaKeyboard/Languages/LanguagePacks.h"

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

LanguagePackDescriber LanguagePackDescriber::fullPack(const platform::JSONValue& json) {
  LanguagePackDescriber d;
  d.date = json["date"].string();
  d.hash = json.stringOr("hash");
  d.href = json.stringOr("href");
  d.jsonFormat = json["jsonformat"].integer();
  d.name = json.stringOr("name");
  d.shortName = json.stringOr("shortname");
  return d;
}

bool isPlainLanguageTag(const std::string& identifier) {
  size_t i = 0;
  while (i < identifier.size() && isAsciiLetter(identifier[i])) ++i;
  // "en" stops at i = 2 and passes; "e", "engl" and an empty string fail here.
  if (i < 2 || i > 3) return false;
  while (i < identifier.size()) {
    if (identifier[i] != '-') return false;
    size_t start = ++i;
    while (i < identifier.size() && (isAsciiLetter(identifier[i]) || isAsciiDigit(identifier[i]))) ++i;
    // For "pt-br" start is 3 and i ends at 5, a length of 2. "pt-" and "pt--br" give a length of 0
    // and fail.
    if (i - start < 1 || i - start > 8) return false;
  }
  return true;
}

std::filesystem::path languagePacksDirectory() { return orvala_shared_directory_url() / "LanguagePacks"; }

std::optional<std::filesystem::path> languagePackDirectory(const std::string& identifier) {
  if (!isPlainLanguageTag(identifier)) return std::nullopt;
  return languagePacksDirectory() / identifier;
}

std::vector<std::string> installedLanguages() {
  const std::filesystem::path folder = languagePacksDirectory();
  std::vector<std::string> names;
  if (auto listing = platform::FileManager::defaultManager().contentsOfDirectory(folder)) {
    for (const std::string& name : listing.value()) {
      // "temp" passes this filter, but it has four letters, so languagePackDirectory turns it away
      // later.
      if (name != "cache.json") names.push_back(name);
    }
  }
  std::string line = "url: " + folder.string() + " files: [";
  for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + names[i];
  platform::printLine(line + "]");
  return names;
}

std::vector<std::string> read_enabled_languages_from_disk() {
  std::vector<std::string> result;
  // isEnabled stores a default preference entry when there is none, so this read can write to the
  // shared defaults.
  if (LanguageObject("en", "English", std::nullopt, "").isEnabled()) result.push_back("en");
  for (const std::string& name : installedLanguages()) {
    auto folder = languagePackDirectory(name);
    if (!folder) continue;
    auto text = platform::FileManager::defaultManager().readFile(*folder / "info.json");
    if (!text) continue;
    auto json = platform::JSONValue::parse(text.value());
    const LanguagePackDescriber describer =
        LanguagePackDescriber::fullPack(json ? json.value() : platform::JSONValue());
    LanguageObject language(describer);
    // The name offered is the one inside info.json, not the folder's.
    if (language.isEnabled()) result.push_back(language.shortName);
  }
  return result;
}

}  // namespace orvala
