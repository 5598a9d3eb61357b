/*
 * Finds a key map by a text key made from everything the layout depends on, and builds it on a
 * miss with the lock released.
 */
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMapCache.h"

#include <cstdio>

namespace orvala {

std::string KeyboardLayoutMapCache::cacheKey(const KeyboardLayoutModel& keyboard, const LayoutValueCollection& values,
                                             platform::Float width) {
  // Enough digits that different widths never share a key.
  char widthText[40];
  // Seventeen significant digits tell any two doubles apart, and the longest such text, 24
  // characters, fits the buffer.
  std::snprintf(widthText, sizeof widthText, "%.17g", width);
  return keyboard.description() + values.description() + widthText;
}

std::shared_ptr<KeyboardLayoutMap> KeyboardLayoutMapCache::layoutMapForKeyboard(const KeyboardLayoutModel& keyboard,
                                                                                const LayoutValueCollection& values,
                                                                                platform::Float width) {
  const std::string key = cacheKey(keyboard, values, width);
  {
    platform::MutexLock lock(mutex_);
    if (auto found = _layoutMaps.find(key); found != _layoutMaps.end()) return found->second;
  }
  auto built = std::make_shared<KeyboardLayoutMap>(keyboard, width, values);
  platform::MutexLock lock(mutex_);
  // If another thread stored this key meanwhile, emplace leaves that map in place and the one
  // built here is dropped. Callers share the map, so setting a conversion on it changes it for all
  // of them.
  return _layoutMaps.emplace(key, std::move(built)).first->second;
}

std::size_t KeyboardLayoutMapCache::count() const {
  platform::MutexLock lock(mutex_);
  return _layoutMaps.size();
}

}  // namespace orvala
