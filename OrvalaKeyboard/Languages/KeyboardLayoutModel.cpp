#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"

#include <algorithm>

namespace orvala {

std::vector<int> resolvedStaggeringRows(const std::vector<KeyboardItem>& row) {
  std::vector<int> bands;
  bands.reserve(row.size());
  int next = 0;
  for (const KeyboardItem& item : row) {
    int band = next;
    if (item.staggeringRow && *item.staggeringRow >= 0 && *item.staggeringRow <= 2) band = *item.staggeringRow;
    bands.push_back(band);
    next = (band + 1) % 3;
  }
  return bands;
}

KeyboardLayoutModel::KeyboardLayoutModel(std::string language, KeyboardDisplayCharacterSet layoutIdentifier,
                                         KeyboardMode keyboardMode, KeyboardDef keyboardDef)
    : language_(std::move(language)),
      layoutIdentifier_(layoutIdentifier),
      keyboardMode_(keyboardMode),
      keyboardDef_(std::move(keyboardDef)) {}

int KeyboardLayoutModel::_countItemsInRow(const std::vector<KeyboardItem>& row) {
  return static_cast<int>(std::count_if(row.begin(), row.end(), [](const KeyboardItem& i) { return i.isNormal(); }));
}

int KeyboardLayoutModel::rowCount() const { return static_cast<int>(keyboardDef_.items.size()); }

int KeyboardLayoutModel::longestRowLength() const {
  int longest = 0;
  for (const auto& row : keyboardDef_.items) longest = std::max(longest, _countItemsInRow(row));
  return longest;
}

int KeyboardLayoutModel::keysInRow(int row) const {
  if (row < 0 || row >= rowCount()) return 0;
  platform::MutexLock lock(keyCountsMutex_);
  auto cached = _keyCounts.find(row);
  if (cached != _keyCounts.end()) return cached->second;
  int count = _countItemsInRow(keyboardDef_.items[static_cast<size_t>(row)]);
  _keyCounts[row] = count;
  return count;
}

std::unordered_map<KeyPosition, KeyboardItem> KeyboardLayoutModel::indexedGlyphs() const {
  std::unordered_map<KeyPosition, KeyboardItem> index;
  const auto& rows = keyboardDef_.items;
  if (keyboardMode_ == KeyboardMode::Mode2d) {
    for (size_t r = 0; r < rows.size(); ++r) {
      int t = 0;
      for (const KeyboardItem& item : rows[r]) {
        if (!item.isNormal()) continue;
        index.emplace(KeyPosition{static_cast<int>(r), t++}, item);
      }
    }
    return index;
  }
  if (rows.empty()) return index;
  const std::vector<int> bands = resolvedStaggeringRows(rows.front());
  int counts[3] = {0, 0, 0};
  for (size_t k = 0; k < rows.front().size(); ++k) {
    const int band = bands[k];
    index.emplace(KeyPosition{band, counts[band]++}, rows.front()[k]);
  }
  return index;
}

std::string KeyboardLayoutModel::description() const {
  return language_ + " " + keyboardDef_.identifier + " " + orvala::description(layoutIdentifier_) + " " +
         orvala::description(keyboardMode_);
}

}  // namespace orvala
