#pragma once
// The values that the keyboard-definition file describes, as the loader (KeyboardDataLoader.h)
// builds them: glyph tables of long-press alternatives, keyboards, layouts, layout sets and
// languages. All are plain values, built once and then copied freely; they are found by
// identifier in maps and define no equality of their own.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "OrvalaKeyboard/Languages/KeyboardItem.h"
#include "OrvalaKeyboard/Languages/KeyboardMode.h"
#include "Platform/foundation/PropertyList.h"

namespace orvala {

// The four layout names that key every layout's keyboards and every language model's keyboards.
inline constexpr const char* LETTERS_1D_LAYOUT_NAME = "letters1D";
inline constexpr const char* LETTERS_2D_LAYOUT_NAME = "letters2D";
inline constexpr const char* NUMBERS_LAYOUT_NAME = "numbers";
inline constexpr const char* SPECIALS_LAYOUT_NAME = "specials";
const std::vector<std::string>& KEYBOARD_LAYOUT_NAMES();

// Keyboards that take their alternatives from the table "ios-specials", whatever the language.
inline constexpr const char* IOS_NUMBERS_LAYOUT_KEY = "ios-numbers";
inline constexpr const char* IOS_SPECIALS_LAYOUT_KEY = "ios-specials";
// Glyph tables: the one for languages that name none, and the one of numbers and specials.
inline constexpr const char* GLYPH_DEFS_KEY_DEFAULT = "default";
inline constexpr const char* GLYPH_DEFS_KEY_IOS_SPECIALS = "ios-specials";

// A named table: for each key text, its long-press alternatives in file order.
struct GlyphDefSet {
  std::string identifier;
  std::map<std::string, std::vector<PeripheralGlyph>> glyphs;

  // From one table of the file: a dictionary from key text to an array of alternative entries.
  // A table that is not a dictionary of arrays has no entries; a key whose array holds anything
  // but dictionaries gets an empty list; an entry without a "character" string is left out.
  GlyphDefSet(std::string identifier, const platform::PlistValue& glyphDefinitions);

  // The identifier, then a line per key: "key: alt1, alt2, ".
  std::string description() const;
  static std::string descriptionForComplexGlyph(const std::string& key, const std::vector<PeripheralGlyph>& glyphs);
};

// One keyboard: rows of items (2-D: top to bottom, left to right; the one-line keyboard: one row).
struct KeyboardDef {
  std::string identifier;
  std::vector<std::vector<KeyboardItem>> items;
  KeyboardMode keyboardMode = KeyboardMode::Mode2d;

  // The lowercase texts of the first row's items run together; empty without rows.
  std::string glyphString() const;
};

// One layout (QWERTY, AZERTY, ...): its display name and the keyboard identifier it uses for
// each of the four layout names.
struct LayoutDef {
  std::string identifier;
  std::string name;
  std::map<std::string, std::string> keyboards;

  // From one layout entry: "name" (string) and "keyboards" (dictionary of strings), both
  // required; nullopt when either is missing or of another kind.
  static std::optional<LayoutDef> fromDictionary(const std::string& identifier, const platform::PlistDictionary& entry);

  // The copy offered to Russian users, whose Latin layouts transliterate: the names of "qwerty",
  // "alpha", "qwertz" and "azerty" say so; any other layout is returned unchanged.
  LayoutDef russifiedLayout() const;
  // The layout as the keyboard offers it to users of `languageCode`: russifiedLayout() for
  // "ru", itself for any other language.
  LayoutDef offeredFor(const std::string& languageCode) const;
  // "identifier name".
  std::string description() const;
};

struct LayoutSetDef {
  std::string identifier;
  std::vector<std::string> layoutIdentifiers;  // in the file's order
};

struct LanguageDef {
  std::string identifier;  // language code; the fallback entry is "default"
  std::string defaultLayout;
  std::vector<std::string> allowedLayouts;
  std::optional<std::string> glyphDefIdentifier;  // absent: "default"
};

}  // namespace orvala
