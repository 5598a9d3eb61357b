/*
 * Maps principal class names to factories and remembers which name the plug-in should start with.
 * Registration fills the map, setPrincipalClassName() chooses a name, and extensionMain() succeeds
 * only if that name is registered; it creates no controller itself.
 */
#include "Platform/keyboardhost/ExtensionMain.h"

#include <map>
#include <mutex>

#include "Platform/foundation/Log.h"
#include "Platform/foundation/Mutex.h"
#include "Platform/keyboardhost/InputViewController.h"

namespace platform {

namespace {

struct Registry {
  Mutex mutex;
  std::map<std::string, PrincipalClassFactory> factories GUARDED_BY(mutex);
  std::string principal GUARDED_BY(mutex);
};

// Built on first use, so registrations made by static initializers in other source files work
// whatever order those run in.
Registry& registry() {
  static Registry instance;
  return instance;
}

}  // namespace

bool registerPrincipalClass(const std::string& name, PrincipalClassFactory factory) {
  MutexLock lock(registry().mutex);
  registry().factories[name] = std::move(factory);
  return true;
}

std::shared_ptr<InputViewController> makePrincipalViewController(const std::string& name) {
  PrincipalClassFactory factory;
  {
    MutexLock lock(registry().mutex);
    auto found = registry().factories.find(name);
    if (found == registry().factories.end()) return nullptr;
    // The factory is copied out and called after the lock is released, so a controller's
    // constructor may itself use the registry without deadlock.
    factory = found->second;
  }
  return factory ? factory() : nullptr;
}

void setPrincipalClassName(std::string name) {
  MutexLock lock(registry().mutex);
  registry().principal = std::move(name);
}

const std::string& principalClassName() { return registry().principal; }

int extensionMain(int, char**) {
  MutexLock lock(registry().mutex);
  if (registry().principal.empty() || !registry().factories.count(registry().principal)) {
    systemLog("extension: the principal class \"" + registry().principal + "\" is not registered by the plug-in");
    return 1;
  }
  return 0;
}

}  // namespace platform
