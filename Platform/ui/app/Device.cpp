/*
 * Answers which hardware model and idiom the process runs as, trying an override first, then the
 * environment, then a fallback. The overrides are shared by the whole process and guarded by one
 * mutex, which readers and setters both take. Nothing is cached, so a changed override shows in
 * the next query.
 */
#include "Platform/ui/app/Device.h"

#include "Platform/foundation/Mutex.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

struct Overrides {
  Mutex mutex;
  std::optional<std::string> model GUARDED_BY(mutex);
  std::optional<UserInterfaceIdiom> idiom GUARDED_BY(mutex);
};

// Never destroyed, so the mutex and overrides remain valid for calls made during exit.
Overrides& overrides() {
  static auto* o = new Overrides();
  return *o;
}

std::optional<std::string> nonEmptyEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the next source is tried.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> Device::hardwareModelIdentifier() {
  {
    // The block limits the lock to the override; the value is copied out before the lock is
    // released, and the environment is read without it.
    MutexLock lock(overrides().mutex);
    if (overrides().model) return overrides().model;
  }
  if (auto fromEnvironment = nonEmptyEnvironment("ORVALA_DEVICE_MODEL")) return fromEnvironment;
  utsname names{};
  if (uname(&names) == 0 && names.machine[0] != '\0') return std::string(names.machine);
  return std::nullopt;
}

UserInterfaceIdiom Device::userInterfaceIdiom() {
  {
    MutexLock lock(overrides().mutex);
    if (overrides().idiom) return *overrides().idiom;
  }
  auto fromEnvironment = nonEmptyEnvironment("ORVALA_DEVICE_IDIOM");
  // The match is exact: "pad" gives a tablet, while "Pad" or "tablet" gives a phone.
  return fromEnvironment && *fromEnvironment == "pad" ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone;
}

void Device::setHardwareModelIdentifier(std::optional<std::string> identifier) {
  MutexLock lock(overrides().mutex);
  // Passing nullopt drops the override, and queries fall back to the other sources.
  overrides().model = std::move(identifier);
}

void Device::setUserInterfaceIdiom(std::optional<UserInterfaceIdiom> idiom) {
  MutexLock lock(overrides().mutex);
  overrides().idiom = idiom;
}

}  // namespace platform
