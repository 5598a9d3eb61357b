/*
 * Works out the folders of the running process from its identity and the root. Both are looked up
 * again on every call, first in the shared settings and then in the environment, so a change
 * applies to later calls but not to paths already handed out. One non-recursive mutex guards the
 * settings, so a function must release it before calling another that takes it.
 */
#include "Platform/foundation/Directories.h"

#include <cstdlib>
#include <mutex>

namespace fs = std::filesystem;

namespace platform {

namespace {

struct Settings {
  std::mutex mutex;
  std::optional<ProcessIdentity> identity;
  fs::path rootOverride;
  std::vector<std::string> entitlements{kSharedAppGroupIdentifier};
};

Settings& settings() {
  // Never deleted, so the settings stay usable for code that still runs while the process exits.
  static Settings* s = new Settings();
  return *s;
}

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

fs::path ensured(fs::path path) {
  std::error_code ec;
  fs::create_directories(path, ec);  // a failure shows up when the folder is used
  return path;
}

// Both calls lock the settings mutex in turn, so the caller must not hold it.
fs::path processHome() { return platformRoot() / "Processes" / processName(); }

}  // namespace

ProcessIdentity processIdentity() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  if (s.identity) return *s.identity;
  // Not stored in the settings; an unset or unknown value means the app.
  return environment("ORVALA_PROCESS") == "keyboard" ? ProcessIdentity::Keyboard : ProcessIdentity::App;
}

void setProcessIdentity(ProcessIdentity identity) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  s.identity = identity;
}

std::string processName() { return processIdentity() == ProcessIdentity::Keyboard ? "OrvalaKeyboard" : "Orvala"; }

std::string processBundleIdentifier() {
  return processIdentity() == ProcessIdentity::Keyboard ? "com.feldane.Orvala.OrvalaKeyboard" : "com.feldane.Orvala";
}

fs::path platformRoot() {
  {
    auto& s = settings();
    std::lock_guard lock(s.mutex);
    if (!s.rootOverride.empty()) return s.rootOverride;
  }
  // environment() returns an empty string for unset variables as well, so a variable set to
  // nothing falls through to the next choice.
  if (auto root = environment("ORVALA_ROOT"); !root.empty()) return root;
  if (auto data = environment("XDG_DATA_HOME"); !data.empty()) return fs::path(data) / "orvala";
  if (auto home = environment("HOME"); !home.empty()) return fs::path(home) / ".local" / "share" / "orvala";
  return fs::temp_directory_path() / "orvala";
}

fs::path executableDirectory() {
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program.parent_path();
}

fs::path installedDataPath(const fs::path& relative, const fs::path& fallback) {
  const fs::path bin = executableDirectory();
  if (bin.empty()) return fallback;
  // For /opt/x/bin/prog, bin is /opt/x/bin and its parent /opt/x, so the data is sought below
  // /opt/x/share.
  const fs::path installed = bin.parent_path() / "share" / "orvala" / relative;
  std::error_code ec;
  return fs::exists(installed, ec) ? installed : fallback;
}

void setPlatformRoot(const fs::path& root) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  s.rootOverride = root;
}

fs::path libraryDirectory() { return ensured(processHome() / "Library"); }
fs::path cachesDirectory() { return ensured(processHome() / "Library" / "Caches"); }
fs::path documentsDirectory() { return ensured(processHome() / "Documents"); }
fs::path globalPreferencesDirectory() { return ensured(platformRoot() / "Global" / "Library" / "Preferences"); }

std::optional<fs::path> appGroupContainer(const std::string& groupIdentifier) {
  // Works on a copy of the list: platformRoot() below locks the same mutex, and holding it here
  // would deadlock.
  auto entitled = appGroupEntitlements();
  bool found = false;
  for (auto& id : entitled) found = found || id == groupIdentifier;
  // Returns before ensured(), so a refused group leaves no folder behind.
  if (!found) return std::nullopt;
  return ensured(platformRoot() / "AppGroups" / groupIdentifier);
}

std::vector<std::string> appGroupEntitlements() {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  return s.entitlements;
}

void setAppGroupEntitlements(std::vector<std::string> groupIdentifiers) {
  auto& s = settings();
  std::lock_guard lock(s.mutex);
  // Replaces the whole list, including the default shared group, which must be passed again to be
  // kept.
  s.entitlements = std::move(groupIdentifiers);
}

}  // namespace platform
