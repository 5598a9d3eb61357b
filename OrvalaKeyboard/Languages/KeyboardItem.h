#pragma once
// One key of a keyboard definition and its long-press alternatives.
//
// A key's lower- and upper-case texts are computed once, when the item is built, with the
// current language's locale (globalLocale): Turkish "i" upper-cases to "İ", English "i" to "I".
// The texts do not follow a later change of locale. Items are plain values, shared freely.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/foundation/PropertyList.h"

namespace orvala {

// One long-press alternative of a key.
struct PeripheralGlyph {
  std::string _character;         // as the definition file writes it
  std::optional<bool> fixedCase;  // true: shown unchanged on the shifted keyboard
  std::string uppercase;          // _character when fixedCase, else upper-cased with globalLocale

  // From one alternative entry of the file ("character", optional "fixedCase"); nullopt when
  // "character" is missing or not a string. A "fixedCase" that is not a Boolean counts as absent.
  static std::optional<PeripheralGlyph> fromRawDictionary(const platform::PlistDictionary& entry);
  // From a bare character, upper-cased with globalLocale.
  explicit PeripheralGlyph(std::string character);
  PeripheralGlyph(std::string character, std::optional<bool> fixedCase);

  const std::string& lowercase() const { return _character; }
};

struct KeyboardItem {
  // What the key is: a character key (its text), a function key (its mode name), or an empty slot.
  struct Normal {
    std::string glyph;
  };
  struct Special {
    std::string name;
  };
  struct NoItem {};
  using GlyphItem = std::variant<Normal, Special, NoItem>;

  GlyphItem item = NoItem{};
  std::optional<std::string> secondaryGlyph;  // only 2-D keys set it
  // Band 0-2 of the staggered one-line keyboard; absent: the band after the previous key's.
  std::optional<int> staggeringRow;
  // Long-press alternatives in file order; absent when none were looked up (not the same as empty).
  std::optional<std::vector<PeripheralGlyph>> peripherals;
  std::string lowercase;
  std::string uppercase;

  // An empty slot, with empty case texts.
  KeyboardItem() = default;
  // A one-line key.
  static KeyboardItem glyph(const std::string& glyph, std::optional<int> staggeringRow);
  // A function key named by its mode.
  static KeyboardItem specialKey(const std::string& specialKeyName);
  // A two-dimensional character key.
  static KeyboardItem glyph(const std::string& glyph, std::optional<std::string> secondaryGlyph,
                            std::optional<std::vector<PeripheralGlyph>> peripherals);

  bool isNormal() const { return std::holds_alternative<Normal>(item); }
  bool isSpecial() const { return std::holds_alternative<Special>(item); }

  // The key's lowercase, then each alternative's text unchanged; never empty.
  std::vector<std::string> lowercasePeripheralDisplayGlyphs() const;
  // The key's uppercase, then each alternative's uppercase; never empty.
  std::vector<std::string> uppercasePeripheralDisplayGlyphs() const;

  // For logs: "KeyboardItem: " and the lowercase, then whichever optional parts are present.
  std::string description() const;
};

}  // namespace orvala
