/*
 * Keeps a per-process cache of each property-list file and reconciles it with the disk on every
 * access. Reads go through lookup(), which lets refresh() compare the file's signature with the
 * loaded one and parse only when needed, then tries the fallback store. Writes go through
 * update(), which takes the in-process mutex first and the file lock second, re-reads, edits a
 * copy and replaces the file. Instances are shared by path, so callers in one process meet on the
 * same mutex and cache.
 */
#include "Platform/foundation/UserDefaults.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>

#include "Platform/foundation/Directories.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Longer than the timestamp granularity of common file systems.
constexpr double kRacyWindowSeconds = 1.0;

// One instance per file in a process, so that in-process users share one cache and one mutex.
std::shared_ptr<UserDefaults> instanceFor(const fs::path& file, std::shared_ptr<UserDefaults> fallback) {
  // Neither object is ever freed, so both stay usable for code that runs during static
  // destruction.
  static std::mutex* mutex = new std::mutex();
  static auto* instances = new std::map<fs::path, std::shared_ptr<UserDefaults>>();
  std::lock_guard lock(*mutex);
  // The key is the path as spelled, and the fallback counts only for the call that creates the
  // instance; later calls get the existing store with its first fallback.
  auto& slot = (*instances)[file];
  if (!slot) slot = std::make_shared<UserDefaults>(file, std::move(fallback));
  return slot;
}

// Refusing slashes and leading dots keeps the file directly inside a Preferences folder and apart
// from the global domain's dot file.
bool validSuiteName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.front() != '.' &&
         name != processBundleIdentifier() && name != "NSGlobalDomain";
}

// An exclusive flock on "<file>.lock" for the lifetime of the object.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) {
    fs::path lockPath = file;
    // The lock needs a file of its own: a write replaces the store by rename, so a lock on the
    // store would stay with the old inode while another process locked the new one.
    lockPath += ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      error_ = "cannot open lock \"" + lockPath.string() + "\": " + strerror(errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      // A signal can interrupt the wait for another holder; that is no failure, so the wait starts
      // again.
      if (errno == EINTR) continue;
      error_ = "cannot lock \"" + lockPath.string() + "\": " + strerror(errno);
      ::close(fd_);
      // Both locked() and the destructor test for -1, so the descriptor is not closed a second
      // time.
      fd_ = -1;
      return;
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool locked() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  fs::path file = libraryDirectory() / "Preferences" / (processBundleIdentifier() + ".plist");
  return instanceFor(file, globalDomain());
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& suiteName) {
  if (!validSuiteName(suiteName)) return nullptr;
  if (auto container = appGroupContainer(suiteName))
    return instanceFor(*container / "Library" / "Preferences" / (suiteName + ".plist"), nullptr);
  return instanceFor(libraryDirectory() / "Preferences" / (suiteName + ".plist"), nullptr);
}

std::shared_ptr<UserDefaults> UserDefaults::globalDomain() {
  return instanceFor(globalPreferencesDirectory() / ".GlobalPreferences.plist", nullptr);
}

std::shared_ptr<UserDefaults> UserDefaults::atPath(const fs::path& file) { return instanceFor(file, nullptr); }

UserDefaults::UserDefaults(fs::path file, std::shared_ptr<UserDefaults> fallback)
    : file_(std::move(file)), fallback_(std::move(fallback)) {}

// Brings contents_ in line with the file. On false contents_ is untouched, so callers can carry on
// with the last good version; a missing file counts as success with an empty store.
bool UserDefaults::refresh(bool force) {
  int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    contents_ = PlistDictionary();  // no file yet, or removed: an empty store
    loaded_.reset();
    return true;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  // Times are folded into whole nanoseconds so that equality is exact: 2 s and 5 ns become
  // 2000000005. Inode and change time help to reveal a replacement that kept the size and
  // modification time.
  Signature signature{st.st_dev, st.st_ino, st.st_size,
                      (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                      (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
  if (!force && loaded_ && *loaded_ == signature && !racy_) {
    ::close(fd);
    return true;
  }
  // Remembering the failed version avoids parsing and logging it again on each read. A forced call
  // skips this shortcut and tries once more.
  if (!force && unreadable_ && *unreadable_ == signature) {
    ::close(fd);
    return false;  // reported already
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, size_t(n));
  }
  ::close(fd);
  auto parsed = parsePropertyList(bytes);
  if (!parsed || !parsed->isDictionary()) {
    systemLog("defaults: unreadable store \"" + file_.string() +
              "\": " + (parsed ? std::string("root is not a dictionary") : parsed.message()));
    unreadable_ = signature;
    return false;
  }
  contents_ = *parsed->dictionary();
  loaded_ = signature;
  // File times are coarse, and a replaced file may reuse the old inode: a file changed again
  // within the same tick could look unchanged. Until the file is older than any tick, the
  // signature is not trusted and every read parses it again.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // For a file modified at 10.0 s, a read at 10.4 s gives 0.4 and stays racy, while one at 11.2 s
  // gives 1.2 and lets later reads use the cache. A modification time in the future gives a
  // negative age, which is racy too.
  double age = double(now.tv_sec - st.st_mtim.tv_sec) + double(now.tv_nsec - st.st_mtim.tv_nsec) * 1e-9;
  racy_ = age < kRacyWindowSeconds;
  return true;
}

// The result of refresh() is ignored on purpose of this path: an unreadable file still answers
// from the last good contents. The mutex is released before the fallback is asked, so the two
// stores' locks are not held together.
std::optional<PlistValue> UserDefaults::lookup(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    refresh(false);
    if (const PlistValue* value = contents_.find(key)) return *value;
  }
  if (fallback_) return fallback_->lookup(key);
  return std::nullopt;
}

std::optional<PlistValue> UserDefaults::objectForKey(const std::string& key) { return lookup(key); }

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) {
  auto value = lookup(key);
  return value ? value->toText() : std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) {
  auto value = lookup(key);
  return value && value->toBool();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) {
  auto value = lookup(key);
  return value ? value->toInteger() : 0;
}

double UserDefaults::doubleForKey(const std::string& key) {
  auto value = lookup(key);
  return value ? value->toDouble() : 0.0;
}

float UserDefaults::floatForKey(const std::string& key) { return float(doubleForKey(key)); }

std::optional<PlistData> UserDefaults::dataForKey(const std::string& key) {
  auto value = lookup(key);
  if (!value || !value->isData()) return std::nullopt;
  return *value->data();
}

std::optional<PlistArray> UserDefaults::arrayForKey(const std::string& key) {
  auto value = lookup(key);
  if (!value || !value->isArray()) return std::nullopt;
  return *value->array();
}

std::optional<PlistDictionary> UserDefaults::dictionaryForKey(const std::string& key) {
  auto value = lookup(key);
  if (!value || !value->isDictionary()) return std::nullopt;
  return *value->dictionary();
}

Status UserDefaults::setObject(const std::string& key, PlistValue value) {
  return update([&](PlistDictionary& all) { all.set(key, std::move(value)); });
}

Status UserDefaults::removeObject(const std::string& key) {
  return update([&](PlistDictionary& all) { all.erase(key); });
}

// The mutex orders threads of this process and the file lock orders processes; both are held from
// the re-read to the final refresh, so no other writer using these locks can slip in between.
Status UserDefaults::update(const std::function<void(PlistDictionary&)>& change) {
  std::lock_guard lock(mutex_);
  std::error_code ec;
  // The folder must exist before the lock file can be created in it. An error here is not checked,
  // because opening the lock then fails and reports it.
  fs::create_directories(file_.parent_path(), ec);
  FileLock fileLock(file_);
  if (!fileLock.locked()) return Status::failure(fileLock.error());
  // Forced, because the change must be applied to what is on disk now and not to a cache judged by
  // its signature.
  if (!refresh(true)) {
    // Keep the unreadable file for inspection instead of writing over what it held, and
    // carry on from the last contents this process could read.
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(std::time(nullptr));
    if (::rename(file_.c_str(), aside.c_str()) != 0)
      return Status::failure("defaults: cannot read or set aside \"" + file_.string() + "\"");
    systemLog("defaults: set the unreadable store aside as \"" + aside.string() + "\"");
    // The file has just been renamed away, so without this reset a change that leaves the contents
    // equal would return early and leave no store on disk.
    loaded_.reset();
  }
  // Editing a copy keeps contents_ as it was if serializing or writing fails, and gives the next
  // line something to compare against.
  PlistDictionary changed = contents_;
  change(changed);
  // An unchanged store is not rewritten, which also leaves its signature alone for other readers.
  // With no file loaded, even an empty result is written.
  if (loaded_ && changed == contents_) return Status::ok();
  auto bytes = serializePropertyList(PlistValue(changed), PlistFormat::Xml);
  if (!bytes) return Status::failure(bytes.message());
  if (auto written = FileManager::defaultManager().writeFile(file_, *bytes, true); !written) return written;
  contents_ = std::move(changed);
  // Record what we wrote, so that our next read does not parse it again.
  refresh(true);
  return Status::ok();
}

bool UserDefaults::synchronize() {
  std::lock_guard lock(mutex_);
  return refresh(false);
}

PlistDictionary UserDefaults::dictionaryRepresentation() {
  std::lock_guard lock(mutex_);
  refresh(false);
  return contents_;
}

}  // namespace platform
