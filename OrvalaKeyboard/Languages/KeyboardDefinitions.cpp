/*
 * Turns parsed property-list values into glyph tables and layouts, and derives texts and display
 * names from them. Both builders test the kind of a value before reading it, but one bad value
 * costs them differently: a glyph table may lose one entry, one key's list or all its keys, while
 * a layout is refused whole. No fault is reported here, so a caller sees only the reduced or
 * absent result.
 */
#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"

namespace orvala {

const std::vector<std::string>& KEYBOARD_LAYOUT_NAMES() {
  static const std::vector<std::string> names{LETTERS_1D_LAYOUT_NAME, LETTERS_2D_LAYOUT_NAME, NUMBERS_LAYOUT_NAME,
                                              SPECIALS_LAYOUT_NAME};
  return names;
}

namespace {

// One value of another kind rejects the whole table, however many good keys surround it. An empty
// dictionary passes.
bool isDictionaryOfArrays(const platform::PlistValue& value) {
  const platform::PlistDictionary* table = value.dictionary();
  if (table == nullptr) return false;
  for (size_t i = 0; i < table->size(); ++i) {
    if (!table->valueAt(i).isArray()) return false;
  }
  return true;
}

// True for an empty array as well, which then gives its key an empty list.
bool holdsOnlyDictionaries(const platform::PlistArray& array) {
  for (const platform::PlistValue& v : array) {
    if (!v.isDictionary()) return false;
  }
  return true;
}

}  // namespace

GlyphDefSet::GlyphDefSet(std::string identifier, const platform::PlistValue& glyphDefinitions)
    : identifier(std::move(identifier)) {
  if (!isDictionaryOfArrays(glyphDefinitions)) return;
  const platform::PlistDictionary& table = *glyphDefinitions.dictionary();
  for (size_t i = 0; i < table.size(); ++i) {
    const platform::PlistArray& entries = *table.valueAt(i).array();
    std::vector<PeripheralGlyph> alternatives;
    if (holdsOnlyDictionaries(entries)) {
      for (const platform::PlistValue& entry : entries) {
        if (auto glyph = PeripheralGlyph::fromRawDictionary(*entry.dictionary())) alternatives.push_back(*glyph);
      }
    }
    // Stored outside the test above, so a key with a rejected array is still present in the map,
    // with no alternatives.
    glyphs[table.keys()[i]] = std::move(alternatives);
  }
}

std::string GlyphDefSet::descriptionForComplexGlyph(const std::string& key,
                                                    const std::vector<PeripheralGlyph>& glyphs) {
  std::string text = key + ": ";
  for (const PeripheralGlyph& g : glyphs) text += g._character + ", ";
  return text;
}

std::string GlyphDefSet::description() const {
  std::string text = identifier + "\n";
  for (const auto& [key, list] : glyphs) text += descriptionForComplexGlyph(key, list) + "\n";
  return text;
}

std::string KeyboardDef::glyphString() const {
  std::string text;
  // Calling front() on an empty vector is undefined, so a keyboard without rows has to leave
  // first.
  if (items.empty()) return text;
  for (const KeyboardItem& item : items.front()) text += item.lowercase;
  return text;
}

std::optional<LayoutDef> LayoutDef::fromDictionary(const std::string& identifier,
                                                   const platform::PlistDictionary& entry) {
  const platform::PlistValue* name = entry.find("name");
  const platform::PlistValue* keyboards = entry.find("keyboards");
  if (name == nullptr || !name->isString() || keyboards == nullptr || !keyboards->isDictionary()) {
    return std::nullopt;
  }
  LayoutDef layout{identifier, *name->string(), {}};
  const platform::PlistDictionary& table = *keyboards->dictionary();
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string* keyboard = table.valueAt(i).string();
    // A single non-string keyboard identifier discards the layout, including the keyboards already
    // copied.
    if (keyboard == nullptr) return std::nullopt;
    layout.keyboards[table.keys()[i]] = *keyboard;
  }
  return layout;
}

LayoutDef LayoutDef::russifiedLayout() const {
  static const std::map<std::string, std::string> names{
      {"qwerty", "транслит: QWERTY"},
      {"alpha", "транслит: Алфавитная"},
      {"qwertz", "транслит: QWERTZ"},
      {"azerty", "транслит: AZERTY"},
  };
  LayoutDef copy = *this;
  // Only the display name changes; identifier and keyboards stay as they were, so lookups by
  // identifier work the same on the copy.
  if (auto found = names.find(identifier); found != names.end()) copy.name = found->second;
  return copy;
}

LayoutDef LayoutDef::offeredFor(const std::string& languageCode) const {
  return languageCode == "ru" ? russifiedLayout() : *this;
}

std::string LayoutDef::description() const { return identifier + " " + name; }

}  // namespace orvala
