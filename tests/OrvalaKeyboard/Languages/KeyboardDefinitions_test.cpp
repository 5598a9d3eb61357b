// Keyboard-definition values: case texts by locale, long-press display lists, glyph tables and
// layout renaming.
#include <gtest/gtest.h>

#include "OrvalaKeyboard/Languages/GlobalLocale.h"
#include "OrvalaKeyboard/Languages/KeyboardDefinitions.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"

namespace orvala {
namespace {

using testing::plistFromJSON;
using Strings = std::vector<std::string>;

class KeyboardDefinitionsTest : public testing::LanguagesTest {};

TEST_F(KeyboardDefinitionsTest, CaseTextsFollowTheLocaleCurrentWhenTheItemIsBuilt) {
  struct Case {
    const char* locale;
    const char* glyph;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"en", "i", "i", "I"}, {"tr", "i", "i", "İ"},  {"tr", "I", "ı", "I"},
      {"en", "I", "i", "I"}, {"de", "ß", "ß", "SS"}, {"ru", "Ж", "ж", "Ж"},
  };
  for (const Case& c : cases) {
    setGlobalLocale(c.locale);
    KeyboardItem item = KeyboardItem::glyph(c.glyph, std::nullopt);
    setGlobalLocale("en");  // a later change does not touch a built item
    EXPECT_EQ(item.lowercase, c.lower) << c.locale << " " << c.glyph;
    EXPECT_EQ(item.uppercase, c.upper) << c.locale << " " << c.glyph;
  }
}

TEST_F(KeyboardDefinitionsTest, DisplayListsStartWithTheKeyAndKeepFixedCaseAlternatives) {
  KeyboardItem e = KeyboardItem::glyph(
      "e", std::nullopt,
      std::vector<PeripheralGlyph>{PeripheralGlyph("é"), PeripheralGlyph("ß", true), PeripheralGlyph("É")});
  EXPECT_EQ(e.lowercasePeripheralDisplayGlyphs(), (Strings{"e", "é", "ß", "É"}));
  EXPECT_EQ(e.uppercasePeripheralDisplayGlyphs(), (Strings{"E", "É", "ß", "É"}));

  KeyboardItem bare = KeyboardItem::glyph("q", std::nullopt, std::nullopt);
  EXPECT_EQ(bare.lowercasePeripheralDisplayGlyphs(), Strings{"q"});
  EXPECT_EQ(bare.uppercasePeripheralDisplayGlyphs(), Strings{"Q"});
}

TEST_F(KeyboardDefinitionsTest, KindsOfItems) {
  KeyboardItem empty;
  EXPECT_FALSE(empty.isNormal());
  EXPECT_FALSE(empty.isSpecial());
  EXPECT_EQ(empty.lowercase, "");
  EXPECT_EQ(empty.uppercase, "");
  EXPECT_EQ(empty.lowercasePeripheralDisplayGlyphs(), Strings{""});

  KeyboardItem special = KeyboardItem::specialKey("Shift");
  EXPECT_TRUE(special.isSpecial());
  EXPECT_FALSE(special.isNormal());
  EXPECT_EQ(special.lowercase, "shift");

  KeyboardDef line{
      "line", {{KeyboardItem::glyph("q", 0), special, empty, KeyboardItem::glyph("É", 1)}}, KeyboardMode::Mode1d};
  EXPECT_EQ(line.glyphString(), "qshifté");
  EXPECT_EQ(KeyboardDef{}.glyphString(), "");
}

TEST_F(KeyboardDefinitionsTest, DescriptionNamesOnlyThePartsPresent) {
  EXPECT_EQ(KeyboardItem::glyph("a", std::nullopt).description(), "KeyboardItem: a");
  EXPECT_EQ(KeyboardItem::glyph("a", 2).description(), "KeyboardItem: a\nstaggeringRow = 2");
  EXPECT_EQ(KeyboardItem::glyph("a", std::string("1"),
                                std::vector<PeripheralGlyph>{PeripheralGlyph("à"), PeripheralGlyph("á")})
                .description(),
            "KeyboardItem: a secondary: 1peripherals: àá");
  EXPECT_EQ(KeyboardItem::glyph("a", std::nullopt, std::vector<PeripheralGlyph>{}).description(),
            "KeyboardItem: aperipherals: ");
}

TEST_F(KeyboardDefinitionsTest, GlyphTablesOfEveryShape) {
  struct Case {
    const char* name;
    const char* table;
    std::map<std::string, Strings> expected;
  } cases[] = {
      {"well formed",
       R"({"e": [{"character": "é"}, {"character": "ß", "fixedCase": true}], "a": []})",
       {{"e", {"é", "ß"}}, {"a", {}}}},
      {"a key whose value is a string", R"({"e": [{"character": "é"}], "a": "à"})", {}},
      {"not a dictionary", R"(["e"])", {}},
      {"an array of strings", R"({"e": ["é"], "a": [{"character": "à"}]})", {{"e", {}}, {"a", {"à"}}}},
      {"an entry without a character", R"({"e": [{"char": "é"}, {"character": "ê"}]})", {{"e", {"ê"}}}},
  };
  for (const Case& c : cases) {
    GlyphDefSet set("t", plistFromJSON(c.table));
    std::map<std::string, Strings> got;
    for (const auto& [key, list] : set.glyphs) {
      for (const PeripheralGlyph& g : list) got[key].push_back(g._character);
      got[key];
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(KeyboardDefinitionsTest, FixedCaseOfAnotherKindCountsAsAbsent) {
  GlyphDefSet set("t", plistFromJSON(R"({"s": [{"character": "ß", "fixedCase": "yes"},
                                              {"character": "ß", "fixedCase": true}]})"));
  const auto& s = set.glyphs.at("s");
  EXPECT_FALSE(s[0].fixedCase.has_value());
  EXPECT_EQ(s[0].uppercase, "SS");
  EXPECT_EQ(s[1].uppercase, "ß");
  EXPECT_EQ(set.description(), "t\ns: ß, ß, \n");
}

TEST_F(KeyboardDefinitionsTest, RussifiedNames) {
  const std::map<std::string, std::string> keyboards{{"letters2D", "qwerty"}};
  struct Case {
    const char* identifier;
    const char* expected;
  } cases[] = {
      {"qwerty", "транслит: QWERTY"}, {"alpha", "транслит: Алфавитная"}, {"qwertz", "транслит: QWERTZ"},
      {"azerty", "транслит: AZERTY"}, {"cyrillic", "Own name"},          {"QWERTY", "Own name"},
  };
  for (const Case& c : cases) {
    LayoutDef layout{c.identifier, "Own name", keyboards};
    LayoutDef russified = layout.russifiedLayout();
    EXPECT_EQ(russified.name, c.expected) << c.identifier;
    EXPECT_EQ(russified.identifier, c.identifier);
    EXPECT_EQ(russified.keyboards, keyboards);
    EXPECT_EQ(layout.offeredFor("ru").name, c.expected) << c.identifier;
    EXPECT_EQ(layout.offeredFor("en").name, "Own name") << c.identifier;
  }
}

TEST_F(KeyboardDefinitionsTest, LayoutEntriesNeedANameAndKeyboardsOfStrings) {
  auto entry = [](const char* json) { return *plistFromJSON(json).dictionary(); };
  auto good = LayoutDef::fromDictionary("q", entry(R"({"name": "Q", "keyboards": {"letters2D": "q2"}})"));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->description(), "q Q");
  EXPECT_EQ(good->keyboards.at("letters2D"), "q2");
  EXPECT_FALSE(LayoutDef::fromDictionary("q", entry(R"({"keyboards": {}})")));
  EXPECT_FALSE(LayoutDef::fromDictionary("q", entry(R"({"name": 3, "keyboards": {}})")));
  EXPECT_FALSE(LayoutDef::fromDictionary("q", entry(R"({"name": "Q", "keyboards": {"letters2D": 1}})")));
  EXPECT_FALSE(LayoutDef::fromDictionary("q", entry(R"({"name": "Q", "keyboards": ["q"]})")));
}

}  // namespace
}  // namespace orvala
