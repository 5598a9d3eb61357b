/*
 * Finds a bundle's resources and localised text on disk, and manages the process-wide main bundle
 * and language list. Resource and text lookups both walk the order given by preferredLanguages().
 * Info.plist and each strings table are read on first use and then kept in the bundle, so changes
 * on disk are seen only by a new Bundle.
 */
#include "Platform/foundation/Bundle.h"

#include <cstdlib>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Mutex.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

struct MainBundleState {
  Mutex mutex;
  fs::path overridePath GUARDED_BY(mutex);
  std::shared_ptr<Bundle> bundle GUARDED_BY(mutex);
  std::vector<std::string> languages GUARDED_BY(mutex);
};

// Allocated once and never destroyed, so it stays usable while other static objects are torn down
// at exit.
MainBundleState& mainState() {
  static auto* state = new MainBundleState();
  return *state;
}

std::string fileName(const std::string& name, const std::string& type) {
  return type.empty() ? name : name + "." + type;
}

// Refuses ".." anywhere, even inside a name such as "a..b", and a leading slash, because joining
// an absolute path would replace the base folder.
bool safeComponent(const std::string& s) {
  return s.find("..") == std::string::npos && (s.empty() || s.front() != '/');
}

}  // namespace

Bundle::Bundle(fs::path path) : path_(std::move(path)) {}

std::shared_ptr<Bundle> Bundle::main() {
  auto& state = mainState();
  MutexLock lock(state.mutex);
  fs::path path = state.overridePath.empty() ? platformRoot() / "Bundles" / processName() : state.overridePath;
  // The path is worked out on every call and the bundle replaced when it differs; callers holding
  // the old one keep it alive through their shared pointer.
  if (!state.bundle || state.bundle->bundlePath() != path) state.bundle = std::make_shared<Bundle>(path);
  return state.bundle;
}

void Bundle::setMainBundlePath(const fs::path& path) {
  auto& state = mainState();
  MutexLock lock(state.mutex);
  state.overridePath = path;
  // Dropped even when the path is unchanged, so the next main() starts with empty caches.
  state.bundle.reset();
}

std::optional<fs::path> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                const std::string& subdirectory) const {
  if (name.empty() || !safeComponent(name) || !safeComponent(type) || !safeComponent(subdirectory)) return std::nullopt;
  const std::string file = fileName(name, type);
  const fs::path base = subdirectory.empty() ? path_ : path_ / subdirectory;
  auto& fm = FileManager::defaultManager();
  if (fm.fileExists(base / file)) return base / file;
  for (const auto& language : preferredLanguages()) {
    fs::path localized = base / (language + ".lproj") / file;
    if (fm.fileExists(localized)) return localized;
  }
  return std::nullopt;
}

const PlistDictionary& Bundle::infoDictionary() const {
  // Concurrent first callers wait for one read. A failed read leaves the dictionary empty and is
  // not retried. Nothing writes info_ afterwards, so the reference can be read without a lock.
  std::call_once(infoOnce_, [this] {
    if (auto read = readPropertyListDictionary(path_ / "Info.plist")) info_ = *read;
  });
  return info_;
}

std::optional<PlistValue> Bundle::objectForInfoDictionaryKey(const std::string& key) const {
  if (const PlistValue* value = infoDictionary().find(key)) return *value;
  return std::nullopt;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
  auto value = objectForInfoDictionaryKey("CFBundleIdentifier");
  if (value && value->isString()) return *value->string();
  return std::nullopt;
}

const PlistDictionary* Bundle::stringsTable(const std::string& language, const std::string& table) const {
  const std::string id = language + "/" + table;
  MutexLock lock(tablesMutex_);
  auto it = tables_.find(id);
  // A table that cannot be read is stored as nullopt, so a missing language costs one file read
  // rather than one per lookup.
  if (it == tables_.end()) {
    std::optional<PlistDictionary> loaded;
    if (auto read = readPropertyListDictionary(path_ / (language + ".lproj") / (table + ".strings"))) loaded = *read;
    // Map nodes do not move, so the pointer returned stays valid for the bundle's life.
    it = tables_.emplace(id, std::move(loaded)).first;
  }
  return it->second ? &*it->second : nullptr;
}

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& table) const {
  const std::string name = table.empty() ? "Localizable" : table;
  std::vector<std::string> languages = preferredLanguages();
  languages.push_back("Base");
  for (const auto& language : languages) {
    if (const PlistDictionary* strings = stringsTable(language, name)) {
      // An entry that is not a string counts as missing, and the search goes on to the next
      // language.
      if (const PlistValue* text = strings->find(key); text && text->isString()) return *text->string();
    }
  }
  return value.empty() ? key : value;
}

std::vector<std::string> Bundle::preferredLanguages() {
  std::vector<std::string> languages;
  {
    auto& state = mainState();
    MutexLock lock(state.mutex);
    languages = state.languages;
  }
  if (languages.empty()) {
    const char* lang = std::getenv("LANG");
    std::string code = lang ? std::string(lang) : std::string();
    // Keeps the part before territory, encoding or modifier: "de_DE.UTF-8" gives "de", and the
    // final list is "de", "en". "C.UTF-8" gives "C", which is then ignored.
    code = code.substr(0, code.find_first_of("_.@"));
    if (!code.empty() && code != "C" && code != "POSIX") languages.push_back(code);
  }
  // "en" is added only when absent, so a list that already places it keeps its order. The match is
  // exact: "en-GB" still gets "en" appended.
  bool hasEnglish = false;
  for (const auto& language : languages) hasEnglish = hasEnglish || language == "en";
  if (!hasEnglish) languages.push_back("en");
  return languages;
}

void Bundle::setPreferredLanguages(std::vector<std::string> languages) {
  auto& state = mainState();
  MutexLock lock(state.mutex);
  state.languages = std::move(languages);
}

}  // namespace platform
