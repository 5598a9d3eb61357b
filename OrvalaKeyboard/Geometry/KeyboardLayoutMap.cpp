/*
 * Places the keys of one keyboard in a key area and derives the conversions between that area and
 * the engine's unit square. The constructor picks one of two layouts by the model's mode. Each
 * layout works out its cell sizes from the area, stores a frame and a label size for each key
 * under its KeyPosition, and sets both conversions from the same cells. Lookup and the debug text
 * then only read the finished table.
 */
#include "OrvalaKeyboard/Geometry/KeyboardLayoutMap.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace orvala {
namespace {

using platform::EdgeInsets;
using platform::Float;
using platform::Rect;

// Rows of five normal keys or fewer have wider keys.
constexpr std::int64_t kShortRowLength = 5;
constexpr Float kShortRowWidening = 1.35;
// Every 1-D key is a marker of this side, centred on its point.
constexpr Float kMarkerSide = 20;

std::string printed(Float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string printed(const Rect& r) {
  return "(" + printed(r.origin.x) + ", " + printed(r.origin.y) + ", " + printed(r.size.width) + ", " +
         printed(r.size.height) + ")";
}

}  // namespace

// The height follows the mode of the layout values while the placement follows the mode of the
// model, so a caller must pass values built for the model's mode. The table is filled in the body
// because the layouts read size_ and replace the two conversions, which must already be
// constructed.
KeyboardLayoutMap::KeyboardLayoutMap(const KeyboardLayoutModel& model, Float width,
                                     const LayoutValueCollection& layoutValues)
    : size_{width, layoutValues.keyboardHeight()},
      mode_(model.keyboardMode()),
      displayCharacterSet_(model.layoutIdentifier()) {
  _keyPositions = mode_ == KeyboardMode::Mode2d ? _layout2d(model, layoutValues) : _layout1d(model, layoutValues);
}

KeyboardLayoutMap::PlacedKeys KeyboardLayoutMap::_layout2d(const KeyboardLayoutModel& model,
                                                           const LayoutValueCollection& values) {
  const Float W = size_.width, H = size_.height;
  const std::int64_t L = model.longestRowLength(), R = model.rowCount();
  const Float padH = values.keyboardPaddingHorizontal, spH = values.keySpacingHorizontal;
  const Float spV = values.keySpacingVertical;

  // Width left for keys in the longest row: with W 375, ten keys, padH 2 and spH 4 it is 375 - 40
  // = 335, so each key is 33 wide and 5 points stay over.
  const Float available = W - (2 * padH + static_cast<Float>(L - 1) * spH);
  const Float keyWidth = L > 0 ? std::floor(available / static_cast<Float>(L)) : 0;
  // Rounding up can make the rows too tall together; the row gap absorbs that, so the last row
  // still ends spV above the bottom. With H 174, spV 12 and four rows, 28.5 becomes 29 and the gap
  // shrinks from 12 to 11.33.
  const Float keyHeight = R > 0 ? std::ceil((H - static_cast<Float>(R + 1) * spV) / static_cast<Float>(R)) : 0;
  // One row has no gap to spread; it sits spV below the top.
  const Float rowGap = R > 1 ? (H - keyHeight * static_cast<Float>(R) - 2 * spV) / static_cast<Float>(R - 1) : 0;
  const Float rowPitch = keyHeight + rowGap;

  PlacedKeys placed;
  for (const auto& [position, item] : model.indexedGlyphs()) {
    const std::int64_t n = model.keysInRow(static_cast<int>(position.row));
    const Float w = n > kShortRowLength ? keyWidth : keyWidth * kShortRowWidening;
    const Float rowWidth = 2 * padH + static_cast<Float>(n - 1) * spH + static_cast<Float>(n) * w;
    // The row is centred on its own width: nine keys of 33 take 333 of 375, so the row starts at
    // 21 and its first key at 23.
    const Float x = (W - rowWidth) / 2 + padH + static_cast<Float>(position.item) * (w + spH);
    const Float y = static_cast<Float>(position.row) * rowPitch + spV;
    placed.emplace(position, KeyboardKeyItem(item, Rect(x, y, w, keyHeight), values.keyFontSize));
  }

  // Half of the width lost to rounding down goes to each side, 2.5 in the example of 335. The
  // insets then leave 370 by 162, which is ten cells of 37 by three rows of 54.
  const Float E = L > 0 ? (available - keyWidth * static_cast<Float>(L)) / 2 : 0;
  const EdgeInsets insets{spV / 2, E, spV / 2, E};
  setNormalizer(normalizerForRectWithSize(size_, insets));
  setDenormalizer(denormalizerForRectWithSize(size_, insets));
  return placed;
}

KeyboardLayoutMap::PlacedKeys KeyboardLayoutMap::_layout1d(const KeyboardLayoutModel& model,
                                                           const LayoutValueCollection& values) {
  const Float W = size_.width, H = size_.height;
  const Float padH = values.keyboardPaddingHorizontal, padV = values.keyboardPaddingVertical;
  const auto& rows = model.keyboardDef().items;
  const std::vector<KeyboardItem> noKeys;
  const std::vector<KeyboardItem>& row = rows.empty() ? noKeys : rows.front();
  const auto n = static_cast<std::int64_t>(row.size());

  // A single key stands in the middle of the line, in a cell as wide as the line.
  const Float step = n > 1 ? (W - 2 * padH) / static_cast<Float>(n - 1) : W - 2 * padH;
  const Float firstX = n > 1 ? padH : padH + step / 2;
  const Float levelStep = (H - 2 * padV) / 2;

  // Each key keeps the position of its own place in the row (staggering row, index within it),
  // which is the language model's index of it; repeated glyphs cannot make two keys share one.
  const std::vector<int> bands = resolvedStaggeringRows(row);
  // Indexed by the staggering row, so a band must be 0, 1 or 2. Bands 0, 1, 0 give the positions
  // (0,0), (1,0) and (0,1).
  std::int64_t countInBand[3] = {0, 0, 0};
  PlacedKeys placed;
  for (std::int64_t i = 0; i < n; ++i) {
    const int band = bands[static_cast<size_t>(i)];
    const KeyPosition position{band, countInBand[band]++};
    const Float cx = std::round(firstX + step * static_cast<Float>(i));
    const Float cy = std::round(padV + levelStep * band);
    const Float fontSize = std::round((1 - band * values.perRowFontSizeDecreaseFactor) * values.keyFontSize);
    const Rect frame(cx - kMarkerSide / 2, cy - kMarkerSide / 2, kMarkerSide, kMarkerSide);
    placed.emplace(position, KeyboardKeyItem(row[static_cast<size_t>(i)], frame, fontSize));
  }

  // Half a step outside the first key and half a level above the first band, so each key centre
  // falls in the middle of a cell. With H 80 and padV 28 the levels are 12 apart and the inset is
  // 22, leaving three bands of 12. Two keys 343 apart give a negative horizontal inset, 16 -
  // 171.5.
  const Float insetH = firstX - step / 2;
  const Float insetV = padV - levelStep / 2;
  const EdgeInsets insets{insetV, insetH, insetV, insetH};
  setNormalizer(normalizerForRectWithSize(size_, insets));
  setDenormalizer(denormalizerForRectWithSize(size_, insets));
  return placed;
}

std::optional<KeyboardKeyItem> KeyboardLayoutMap::keyItemAtPosition(const KeyPosition& position) const {
  auto found = _keyPositions.find(position);
  if (found == _keyPositions.end()) return std::nullopt;
  return found->second;
}

std::string KeyboardLayoutMap::description() const {
  std::string text =
      "\nKeyboardLayoutMap for " + orvala::description(mode_) + " " + orvala::description(displayCharacterSet_) + "\n";
  // The table is unordered, so pointers to its entries are sorted instead of copying the keys.
  std::vector<const std::pair<const KeyPosition, KeyboardKeyItem>*> keys;
  keys.reserve(_keyPositions.size());
  for (const auto& entry : _keyPositions) keys.push_back(&entry);
  std::sort(keys.begin(), keys.end(), [](const auto* a, const auto* b) {
    return a->first.row != b->first.row ? a->first.row < b->first.row : a->first.item < b->first.item;
  });
  std::string line = "0:";
  std::int64_t currentRow = 0;
  for (const auto* key : keys) {
    if (key->first.row != currentRow) {
      text += line + "\n";
      line = std::to_string(key->first.row) + ": ";
      currentRow = key->first.row;
    }
    line += key->second.lowercase() + printed(key->second.frame) + " ";
  }
  return text + line + "\n";
}

}  // namespace orvala
