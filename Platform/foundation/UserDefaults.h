#pragma once
// User-defaults stores. Each store is one property-list file; every process that opens the same
// store sees the others' writes:
//   - a write (setObject, removeObject, update) takes an exclusive lock on "<file>.lock"
//     (flock), re-reads the file, applies the change and replaces the file atomically
//     (temporary file + rename), so concurrent writers in any number of processes lose nothing;
//   - a read re-reads the file whenever it has changed on disk since this process last read it.
// Writes go to disk at once; synchronize() only picks up what other processes wrote.
//
// Typed reads follow the platform's conversions: a missing key reads as false, 0 or 0.0;
// strings, data, arrays and dictionaries read as nullopt when missing or of another kind
// (a number reads as its text through stringForKey).
//
// Stores: standard() is the running process's own (for the keyboard, the extension's own store),
// and its reads fall back to the system-wide global domain; suite(name) opens a named suite,
// kept in the app-group container when the name is an app group of this process
// (kSharedAppGroupIdentifier in Directories.h), else among the process's own preferences.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <sys/types.h>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/PropertyList.h"

namespace platform {

class UserDefaults {
 public:
  static std::shared_ptr<UserDefaults> standard();
  // nullptr for a name that cannot be a suite (empty, a path, the process's own identifier).
  static std::shared_ptr<UserDefaults> suite(const std::string& suiteName);
  // The system-wide domain (for example "AppleKeyboards", the keyboards the user added).
  static std::shared_ptr<UserDefaults> globalDomain();
  // A store kept in the given file.
  static std::shared_ptr<UserDefaults> atPath(const std::filesystem::path& file);

  std::optional<PlistValue> objectForKey(const std::string& key);
  std::optional<std::string> stringForKey(const std::string& key);
  bool boolForKey(const std::string& key);
  std::int64_t integerForKey(const std::string& key);
  double doubleForKey(const std::string& key);
  float floatForKey(const std::string& key);
  std::optional<PlistData> dataForKey(const std::string& key);
  std::optional<PlistArray> arrayForKey(const std::string& key);
  std::optional<PlistDictionary> dictionaryForKey(const std::string& key);

  Status setObject(const std::string& key, PlistValue value);
  Status removeObject(const std::string& key);
  // Read-modify-write of the whole store under the inter-process lock: `change` gets the
  // current contents, as on disk at that moment, and edits them in place. It must not use
  // this store itself (the store is locked while it runs).
  Status update(const std::function<void(PlistDictionary&)>& change);
  // Re-reads the file if another process changed it. False when it cannot be read.
  bool synchronize();

  // This store's own contents (without the global domain).
  PlistDictionary dictionaryRepresentation();
  const std::filesystem::path& filePath() const { return file_; }

  explicit UserDefaults(std::filesystem::path file, std::shared_ptr<UserDefaults> fallback = nullptr);

 private:
  struct Signature {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    long long mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Signature&) const = default;
  };

  // Caller holds mutex_. Reloads when the file changed (or always, when `force`).
  bool refresh(bool force);
  std::optional<PlistValue> lookup(const std::string& key);

  const std::filesystem::path file_;
  const std::shared_ptr<UserDefaults> fallback_;
  std::mutex mutex_;
  PlistDictionary contents_;
  std::optional<Signature> loaded_;      // nullopt: never read, or the file is missing
  std::optional<Signature> unreadable_;  // the last version of the file that failed to parse
  bool racy_ = false;                    // loaded_ too recent to tell apart from a rewrite
};

}  // namespace platform
