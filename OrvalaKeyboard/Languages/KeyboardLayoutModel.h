#pragma once
// One keyboard of a language as the views see it: its definition with the language, the
// character set and the mode it is shown in, and the counts and key index that the key geometry
// reads. Only normal (glyph) keys are counted and indexed; function keys and empty slots keep
// their place in the rows but take no position.
//
// Thread-safe: the row-count cache is filled under a lock, since key frames are computed on the
// main thread and on a background queue.

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyPosition.h"
#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/foundation/Mutex.h"

namespace orvala {

// The staggering band (0, 1 or 2) of each item of a one-line row: an item's own band, else the
// band after the previous item's, starting at 0. A band outside 0-2 counts as absent.
std::vector<int> resolvedStaggeringRows(const std::vector<KeyboardItem>& row);

class KeyboardLayoutModel {
 public:
  KeyboardLayoutModel(std::string language, KeyboardDisplayCharacterSet layoutIdentifier, KeyboardMode keyboardMode,
                      KeyboardDef keyboardDef);

  const std::string& language() const { return language_; }
  // The character set this keyboard shows.
  KeyboardDisplayCharacterSet layoutIdentifier() const { return layoutIdentifier_; }
  KeyboardMode keyboardMode() const { return keyboardMode_; }
  const KeyboardDef& keyboardDef() const { return keyboardDef_; }

  int rowCount() const;
  // The largest number of normal keys in any row; 0 without rows.
  int longestRowLength() const;
  // Normal keys in row `row`, counted once per row; 0 for a row that does not exist.
  int keysInRow(int row) const;

  // A new map of the normal keys by position. 2-D: (row, index among the row's normal keys).
  // 1-D: every item of the single row under (staggering band, index within that band).
  std::unordered_map<KeyPosition, KeyboardItem> indexedGlyphs() const;

  // "<language> <keyboard identifier> KeyboardDisplayCharacterSet.<set> <1D|2D>": distinct for
  // every keyboard, so the key geometry caches by it.
  std::string description() const;

 private:
  static int _countItemsInRow(const std::vector<KeyboardItem>& row);

  const std::string language_;
  const KeyboardDisplayCharacterSet layoutIdentifier_;
  const KeyboardMode keyboardMode_;
  const KeyboardDef keyboardDef_;
  mutable platform::Mutex keyCountsMutex_;
  mutable std::map<int, int> _keyCounts GUARDED_BY(keyCountsMutex_);
};

}  // namespace orvala
