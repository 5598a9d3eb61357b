#pragma once
// The placed keys of one keyboard in a key area of a given width and the layout values' key-area
// height, with the pair of conversions between that area and the engine's unit square.
//
//   2-D: rows of keys. With L the longest row's normal keys, R the rows, W x H the area:
//        keyWidth = floor((W - (2 padH + (L - 1) spH)) / L), keyHeight = ceil((H - (R + 1) spV) / R);
//        each row is centred on its own width, and a row of five normal keys or fewer has keys
//        1.35 times as wide; the rows sit spV apart with spV above the first and below the last.
//        Only normal keys take room: function keys and empty slots have no position.
//   1-D: every key of the one row is a 20 x 20 marker; key i of n centres on
//        (round(padH + i (W - 2 padH) / (n - 1)), round(padV + s (H - 2 padV) / 2)) for its
//        staggering row s, with a label round((1 - s * perRowFontSizeDecreaseFactor) * keyFontSize).
// The conversions use the unrounded geometry, so a key's centre normalises to where the language
// model puts its glyph for the engine (except the widened keys of short 2-D rows, which the
// engine still places one cell apart).
//
// Input the definitions' checks report (a 2-D keyboard of fewer than two rows, a 1-D row of fewer
// than two keys or with repeated glyphs) still gives a whole map: a single row sits at the top,
// a single 1-D key in the middle, a keyboard without keys places nothing, and every 1-D key keeps
// the position of its place in the row.
//
// Threads: built on any thread (it reads the model's row counts, which the model guards). After
// construction only setNormalizer/setDenormalizer change it; readers on several threads need no
// lock as long as nobody sets them.

#include <optional>
#include <string>
#include <unordered_map>

#include "OrvalaKeyboard/Geometry/KeyboardKeyItem.h"
#include "OrvalaKeyboard/Geometry/LayoutValueCollection.h"
#include "OrvalaKeyboard/Geometry/PointNormalization.h"
#include "OrvalaKeyboard/Languages/KeyPosition.h"
#include "OrvalaKeyboard/Languages/KeyboardLayoutModel.h"
#include "Platform/ui/layout/Geometry.h"

namespace orvala {

class KeyboardLayoutMap {
 public:
  // Placed by the model's mode; the height is the layout values' keyboardHeight().
  KeyboardLayoutMap(const KeyboardLayoutModel& model, platform::Float width, const LayoutValueCollection& layoutValues);

  KeyboardLayoutMap(const KeyboardLayoutMap&) = delete;
  KeyboardLayoutMap& operator=(const KeyboardLayoutMap&) = delete;

  platform::Size size() const { return size_; }
  KeyboardMode mode() const { return mode_; }
  KeyboardDisplayCharacterSet displayCharacterSet() const { return displayCharacterSet_; }

  // Key area -> unit square, and back.
  const PointConversion& normalizer() const { return normalizer_; }
  const PointConversion& denormalizer() const { return denormalizer_; }
  void setNormalizer(PointConversion normalizer) { normalizer_ = std::move(normalizer); }
  void setDenormalizer(PointConversion denormalizer) { denormalizer_ = std::move(denormalizer); }

  // The key placed at that position, or nothing (past a row's end, a row that does not exist).
  std::optional<KeyboardKeyItem> keyItemAtPosition(const KeyPosition& position) const;

  // For debugging: a header naming mode and character set, then one line per row of
  // "<lower-case glyph><frame> " entries in row and item order.
  std::string description() const;

 private:
  using PlacedKeys = std::unordered_map<KeyPosition, KeyboardKeyItem>;

  PlacedKeys _layout2d(const KeyboardLayoutModel& model, const LayoutValueCollection& values);
  PlacedKeys _layout1d(const KeyboardLayoutModel& model, const LayoutValueCollection& values);

  platform::Size size_;
  PointConversion normalizer_ = identityPointConversion();
  PointConversion denormalizer_ = identityPointConversion();
  KeyboardMode mode_;
  KeyboardDisplayCharacterSet displayCharacterSet_;
  PlacedKeys _keyPositions;
};

}  // namespace orvala
