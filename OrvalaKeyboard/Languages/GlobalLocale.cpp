/*
 * Keeps one process-wide locale behind a mutex. Both are created on first use, and readers receive
 * a copy made under the lock, so no reference to the shared object gets out.
 */
#include "OrvalaKeyboard/Languages/GlobalLocale.h"

#include "Platform/foundation/Mutex.h"

namespace orvala {
namespace {

platform::Mutex& localeMutex() {
  static platform::Mutex mutex;
  return mutex;
}

platform::Locale& currentLocale() REQUIRES(localeMutex()) {
  static platform::Locale locale("en");
  return locale;
}

}  // namespace

platform::Locale globalLocale() {
  platform::MutexLock lock(localeMutex());
  return currentLocale();
}

void setGlobalLocale(const std::string& localeIdentifier) {
  platform::MutexLock lock(localeMutex());
  currentLocale() = platform::Locale(localeIdentifier);
}

}  // namespace orvala
