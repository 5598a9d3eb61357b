#pragma once
// Installed language packs. English is built in; every other language is a pack that the app
// unpacks into the shared container:
//   LanguagePacks/<short name>/info.json   the pack's description (LanguagePackDescriber)
//   LanguagePacks/<short name>/...         the engine's reference files of the language
//   LanguagePacks/cache.json               the app's copy of the store's index (not a pack)
//   LanguagePacks/temp/                    the app's unpacking area while it installs
// Readers may run on any thread while the app installs: a pack appears as a whole folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/JSON.h"

namespace orvala {

// What a pack's "info.json" (or an entry of the store's index) says of it. Missing or mistyped
// members take their defaults ("" or absent); reading never fails.
struct LanguagePackDescriber {
  std::optional<std::string> date;
  std::string hash;
  std::string href;
  std::optional<std::int64_t> jsonFormat;
  std::string name;
  // The pack's version; no key of the pack's files sets it, so it stays absent when read.
  std::optional<std::int64_t> packVersion;
  std::string shortName;

  static LanguagePackDescriber fullPack(const platform::JSONValue& json);
};

// Whether a language identifier may name a folder: a plain language tag of ASCII letters and
// digits, such as "fr", "pt-br" or "zh-hant" (2-3 letters, then "-" subtags of 1-8 letters or
// digits). Anything else (empty, ".", "..", "/", "a/b") names no folder.
bool isPlainLanguageTag(const std::string& identifier);

// The container's "LanguagePacks" folder.
std::filesystem::path languagePacksDirectory();
// The pack folder of a language, or nothing when the identifier is not a plain language tag.
std::optional<std::filesystem::path> languagePackDirectory(const std::string& identifier);

// The entries of "LanguagePacks/" in listing order, without "cache.json"; empty when the folder
// cannot be listed. Logs "url: <folder> files: <listing>".
std::vector<std::string> installedLanguages();

// The languages to offer: "en" when enabled, then each installed pack whose "info.json" reads and
// whose language is enabled.
std::vector<std::string> read_enabled_languages_from_disk();

}  // namespace orvala
