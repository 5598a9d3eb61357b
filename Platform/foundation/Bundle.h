#pragma once
// A bundle is a folder of resources with an "Info.plist" information dictionary and localised
// strings in "<language>.lproj/<table>.strings" (property-list dictionaries, XML or binary).
// The main bundle is the running process's: Bundles/<process>/ under the platform root
// (Directories.h), unless a program or test points it elsewhere with setMainBundlePath().
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/Mutex.h"
#include "Platform/foundation/PropertyList.h"

namespace platform {

class Bundle {
 public:
  explicit Bundle(std::filesystem::path path);

  static std::shared_ptr<Bundle> main();
  // Replaces the main bundle for this process (an empty path returns to the default).
  static void setMainBundlePath(const std::filesystem::path& path);

  const std::filesystem::path& bundlePath() const { return path_; }
  const std::filesystem::path& resourcePath() const { return path_; }

  // The path of resource `name` with extension `type` ("plist", or "" for none), looked up
  // first in the bundle's folder (or `subdirectory` of it), then in the preferred
  // language's ".lproj" folder; nullopt when no such file exists.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type,
                                                       const std::string& subdirectory = "") const;

  // The "Info.plist" dictionary (empty when missing or unreadable), read once.
  const PlistDictionary& infoDictionary() const;
  // A value of the information dictionary, e.g. "CFBundleVersion".
  std::optional<PlistValue> objectForInfoDictionaryKey(const std::string& key) const;
  std::optional<std::string> bundleIdentifier() const;

  // The localised text of `key` in `table` ("Localizable" when empty): the preferred
  // language first, then "en", then "Base"; `value` when it is not found and not empty,
  // else the key itself.
  std::string localizedString(const std::string& key, const std::string& value = "",
                              const std::string& table = "") const;

  // Language order for localised lookups: setPreferredLanguages(), else the language of
  // $LANG, then "en".
  static std::vector<std::string> preferredLanguages();
  static void setPreferredLanguages(std::vector<std::string> languages);

 private:
  const PlistDictionary* stringsTable(const std::string& language, const std::string& table) const;

  std::filesystem::path path_;
  mutable std::once_flag infoOnce_;
  mutable PlistDictionary info_;
  mutable platform::Mutex tablesMutex_;
  mutable std::map<std::string, std::optional<PlistDictionary>> tables_ GUARDED_BY(tablesMutex_);
};

}  // namespace platform
