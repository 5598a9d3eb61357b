#pragma once
// The key view's cache of key maps by keyboard, layout values and width, so that a layout pass
// with nothing changed, a rotation back or a return to the other mode finds its map ready. Maps
// are kept for the cache's life and never replaced; the cache is never trimmed.
//
// Thread-safe: the main thread and the key view's background work use it at once. A map is built
// outside the lock; when two threads miss on the same key, the first map stored is kept and both
// get it.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"
#include "Platform/foundation/Mutex.h"

namespace orvala {

class KeyboardLayoutMapCache {
 public:
  // The keyboard's description, the values' description and the width, with no separator.
  static std::string cacheKey(const KeyboardLayoutModel& keyboard, const LayoutValueCollection& values,
                              platform::Float width);

  // The cached map for the three, built on a miss.
  std::shared_ptr<KeyboardLayoutMap> layoutMapForKeyboard(const KeyboardLayoutModel& keyboard,
                                                          const LayoutValueCollection& values, platform::Float width);
  std::size_t count() const;

 private:
  mutable platform::Mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<KeyboardLayoutMap>> _layoutMaps GUARDED_BY(mutex_);
};

}  // namespace orvala
