#include "OrvalaKeyboard/Languages/KeyboardItem.h"

#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "Platform/foundation/CaseMapping.h"

namespace orvala {
namespace {

std::string upper(const std::string& text) { return platform::uppercased(text, globalLocale()); }
std::string lower(const std::string& text) { return platform::lowercased(text, globalLocale()); }

void setCaseTexts(KeyboardItem& item, const std::string& text) {
  item.lowercase = lower(text);
  item.uppercase = upper(text);
}

}  // namespace

PeripheralGlyph::PeripheralGlyph(std::string character) : PeripheralGlyph(std::move(character), std::nullopt) {}

PeripheralGlyph::PeripheralGlyph(std::string character, std::optional<bool> fixedCase)
    : _character(std::move(character)), fixedCase(fixedCase) {
  uppercase = fixedCase.value_or(false) ? _character : upper(_character);
}

std::optional<PeripheralGlyph> PeripheralGlyph::fromRawDictionary(const platform::PlistDictionary& entry) {
  const platform::PlistValue* character = entry.find("character");
  if (character == nullptr || !character->isString()) return std::nullopt;
  std::optional<bool> fixedCase;
  if (const platform::PlistValue* fixed = entry.find("fixedCase")) fixedCase = fixed->boolean();
  return PeripheralGlyph(*character->string(), fixedCase);
}

KeyboardItem KeyboardItem::glyph(const std::string& glyph, std::optional<int> staggeringRow) {
  KeyboardItem item;
  item.item = Normal{glyph};
  item.staggeringRow = staggeringRow;
  setCaseTexts(item, glyph);
  return item;
}

KeyboardItem KeyboardItem::specialKey(const std::string& specialKeyName) {
  KeyboardItem item;
  item.item = Special{specialKeyName};
  setCaseTexts(item, specialKeyName);
  return item;
}

KeyboardItem KeyboardItem::glyph(const std::string& glyph, std::optional<std::string> secondaryGlyph,
                                 std::optional<std::vector<PeripheralGlyph>> peripherals) {
  KeyboardItem item;
  item.item = Normal{glyph};
  item.secondaryGlyph = std::move(secondaryGlyph);
  item.peripherals = std::move(peripherals);
  setCaseTexts(item, glyph);
  return item;
}

std::vector<std::string> KeyboardItem::lowercasePeripheralDisplayGlyphs() const {
  std::vector<std::string> glyphs{lowercase};
  if (peripherals) {
    for (const PeripheralGlyph& p : *peripherals) glyphs.push_back(p.lowercase());
  }
  return glyphs;
}

std::vector<std::string> KeyboardItem::uppercasePeripheralDisplayGlyphs() const {
  std::vector<std::string> glyphs{uppercase};
  if (peripherals) {
    for (const PeripheralGlyph& p : *peripherals) glyphs.push_back(p.uppercase);
  }
  return glyphs;
}

std::string KeyboardItem::description() const {
  std::string text = "KeyboardItem: " + lowercase;
  if (secondaryGlyph) text += " secondary: " + *secondaryGlyph;
  if (staggeringRow) text += "\nstaggeringRow = " + std::to_string(*staggeringRow);
  if (peripherals) {
    text += "peripherals: ";
    for (const PeripheralGlyph& p : *peripherals) text += p._character;
  }
  return text;
}

}  // namespace orvala
