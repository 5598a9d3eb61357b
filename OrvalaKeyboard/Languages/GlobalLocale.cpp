#include "OrvalaKeyboard/Languages/GlobalLocale.h"

#include <mutex>

namespace orvala {
namespace {

std::mutex& localeMutex() {
  static std::mutex mutex;
  return mutex;
}

platform::Locale& currentLocale() {
  static platform::Locale locale("en");
  return locale;
}

}  // namespace

platform::Locale globalLocale() {
  std::lock_guard lock(localeMutex());
  return currentLocale();
}

void setGlobalLocale(const std::string& localeIdentifier) {
  std::lock_guard lock(localeMutex());
  currentLocale() = platform::Locale(localeIdentifier);
}

}  // namespace orvala
