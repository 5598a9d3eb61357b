// The keyboard-definition loader over small definition files, and the bundled file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "OrvalaKeyboard/Languages/KeyboardDataLoader.h"
#include "OrvalaKeyboard/Languages/LanguageModel.h"
#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/Characters.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"
#include "Wordloom/disambigtools/src/layout.h"

namespace orvala {
namespace {

using json = nlohmann::ordered_json;
using Strings = std::vector<std::string>;

// A layout names its four keyboards by identifier only. These names must match keys under
// KeyboardDefs1D and KeyboardDefs2D in fixtureDefinitions, or the loader reports the layout as
// naming a missing keyboard.
json layoutEntry(const std::string& name, const std::string& letters2D = "grid") {
  return {
      {"name", name},
      {"keyboards",
       {{"letters1D", "line"}, {"letters2D", letters2D}, {"numbers", "ios-numbers"}, {"specials", "ios-specials"}}}};
}

// A small definition file: one line keyboard and one grid with language filters, shared by
// every layout.
json fixtureDefinitions() {
  // The json alias is the ordered kind, which keeps insertion order. The expected layout lists and
  // the order of the reported problems depend on it.
  json root;
  // The "fr" table has "e" but no "a", while "default" has both, so a test can tell whether a
  // language's own table replaces the default one or is merged with it.
  root["GlyphDefs"] = {
      {"default", {{"e", json::array({{{"character", "é"}}})}, {"a", json::array({{{"character", "à"}}})}}},
      {"fr", {{"e", json::array({{{"character", "è"}}})}}},
      {"ios-specials", {{"1", json::array({{{"character", "¹"}}})}}},
  };
  // Two entries are faulty on purpose: "fr" lists a layout set that does not exist, which is
  // skipped without a report, and "xx" names a default layout that does not exist, which is
  // reported as a problem. "en" names no glyph table and so uses "default".
  root["Languages"] = {
      {"default", {{"defaultLayout", "qwerty"}, {"layoutSets", {"latin"}}}},
      {"en", {{"defaultLayout", "qwerty"}, {"layoutSets", {"latin"}}}},
      {"fr", {{"defaultLayout", "azerty"}, {"layoutSets", {"latin", "no-such-set"}}, {"glyphDefs", "fr"}}},
      {"ru", {{"defaultLayout", "cyrillic"}, {"layoutSets", {"cyrillic", "latin"}}}},
      {"xx", {{"defaultLayout", "nowhere"}, {"layoutSets", {"latin", "extra"}}}},
  };
  // "qwerty" is defined in both "latin" and "extra", so a language that lists both sets shows it
  // twice.
  root["LayoutSetDefs"] = {
      {"latin",
       {{"qwerty", layoutEntry("QWERTY")},
        {"alpha", layoutEntry("ABC")},
        {"qwertz", layoutEntry("QWERTZ")},
        {"azerty", layoutEntry("AZERTY")}}},
      {"cyrillic", {{"cyrillic", layoutEntry("ЙЦУКЕН")}}},
      {"extra", {{"qwerty", layoutEntry("QWERTY")}, {"dvorak", layoutEntry("Dvorak")}}},
  };
  // Each item tries one filter: "b" is for French only, "c" for all but French, "d" is both listed
  // and excluded for German and so appears nowhere, and "e" is listed for French and English but
  // excluded for English. json::array is spelt out because a bare brace list of name and value
  // pairs would become an object.
  root["KeyboardDefs1D"] = {
      {"line", json::array({
                   {{"glyph", "a"}},
                   {{"glyph", "b"}, {"languages", {"fr"}}},
                   {{"glyph", "c"}, {"notlanguages", {"fr"}}},
                   {{"glyph", "d"}, {"languages", {"de"}}, {"notlanguages", {"de"}}},
                   {{"glyph", "e"}, {"languages", {"fr", "en"}}, {"notlanguages", {"en"}}},
                   {{"glyph", "f"}, {"staggeringRow", 0}},
               })},
  };
  // The second row of "grid" holds a German key only, so other languages get an empty row there
  // instead of a missing one. The Shift entry carries glyphs beside its mode, to show that the
  // mode decides what the key is.
  root["KeyboardDefs2D"] = {
      {"grid", json::array({
                   json::array({{{"glyph", "a"}}, {{"glyph", "e"}}, {{"glyph", "x"}, {"languages", {"fr"}}}}),
                   json::array({{{"glyph", "q"}, {"languages", {"de"}}}}),
                   json::array({{{"mode", "Shift"}, {"glyph", "s"}, {"secondaryGlyph", "S"}},
                                {{"glyph", "e"}, {"secondaryGlyph", "3"}}}),
               })},
      {"ios-numbers",
       json::array({json::array({{{"glyph", "1"}}, {{"glyph", "e"}}}), json::array({{{"glyph", "2"}}})})},
      {"ios-specials", json::array({json::array({{{"glyph", "#"}}}), json::array({{{"glyph", "$"}}})})},
  };
  return root;
}

// Builds a loader from definitions turned into a plist dictionary. The map plays the part of the
// user's saved layouts, and a language it does not list answers "qwerty". The lambda holds its own
// copy of the map, because the loader may ask after this function has returned.
std::unique_ptr<KeyboardDataLoader> loaderFor(const json& definitions, std::map<std::string, std::string> saved = {}) {
  return std::make_unique<KeyboardDataLoader>(testing::plistDictionaryFromJSON(definitions.dump()), "fixture",
                                              [saved](const std::string& language) {
                                                auto found = saved.find(language);
                                                return found == saved.end() ? std::string("qwerty") : found->second;
                                              });
}

std::string rowText(const std::vector<KeyboardItem>& row) {
  std::string text;
  // Function keys are set in brackets, so a Shift key reads "[shift]" and cannot be taken for
  // letters.
  for (const KeyboardItem& item : row) text += item.isSpecial() ? "[" + item.lowercase + "]" : item.lowercase;
  return text;
}

Strings rowsText(const KeyboardDef& def) {
  Strings rows;
  for (const auto& row : def.items) rows.push_back(rowText(row));
  return rows;
}

Strings names(const std::optional<std::vector<LayoutDef>>& layouts) {
  Strings result;
  // value() throws when there is no list, so an absent list fails the test instead of passing for
  // an empty one.
  for (const LayoutDef& l : layouts.value()) result.push_back(l.identifier + "=" + l.name);
  return result;
}

class KeyboardDataLoaderTest : public testing::LanguagesTest {};

TEST_F(KeyboardDataLoaderTest, LanguageFiltersOfOneLineAndGridKeyboards) {
  auto loader = loaderFor(fixtureDefinitions());
  struct Case {
    const char* language;
    const char* line;
    Strings grid;
  } cases[] = {
      {"en", "acf", {"ae", "", "[shift]e"}},
      {"fr", "abef", {"aex", "", "[shift]e"}},
      {"de", "acf", {"ae", "q", "[shift]e"}},
      {"zz", "acf", {"ae", "", "[shift]e"}},  // no entry: "default" stands in, filters use "zz"
  };
  // For "fr" the line keeps "b" and "e" and drops "c", giving "abef"; for "en" it is the other way
  // round, giving "acf". "d" is missing even for "de", which shows that an exclusion wins over a
  // listing.
  for (const Case& c : cases) {
    auto keyboards = loader->_keyboardsForLanguage(c.language);
    ASSERT_EQ(keyboards.size(), 4u) << c.language;
    const KeyboardDef& line = keyboards.at(LETTERS_1D_LAYOUT_NAME);
    EXPECT_EQ(line.keyboardMode, KeyboardMode::Mode1d);
    ASSERT_EQ(line.items.size(), 1u);
    EXPECT_EQ(line.glyphString(), c.line) << c.language;
    // An explicit row 0 on "f" must stay distinct from no row at all on the first key, so the
    // field is an optional and not a plain number.
    EXPECT_EQ(line.items[0].back().staggeringRow, 0);
    EXPECT_FALSE(line.items[0].front().staggeringRow.has_value());
    const KeyboardDef& grid = keyboards.at(LETTERS_2D_LAYOUT_NAME);
    EXPECT_EQ(grid.keyboardMode, KeyboardMode::Mode2d);
    EXPECT_EQ(rowsText(grid), c.grid) << c.language;
  }

  // Grid keys know no "notlanguages": a key carrying it shows for the languages it names too.
  json definitions = fixtureDefinitions();
  definitions["KeyboardDefs2D"]["grid"][1].push_back({{"glyph", "n"}, {"notlanguages", {"en"}}});
  EXPECT_EQ(rowsText(loaderFor(definitions)->_keyboardsForLanguage("en").at(LETTERS_2D_LAYOUT_NAME)),
            (Strings{"ae", "n", "[shift]e"}));
}

TEST_F(KeyboardDataLoaderTest, RussifiedNamesOnlyForRussian) {
  auto loader = loaderFor(fixtureDefinitions());
  struct Case {
    const char* language;
    Strings layouts;
  } cases[] = {
      {"ru",
       {"cyrillic=ЙЦУКЕН", "qwerty=транслит: QWERTY", "alpha=транслит: Алфавитная", "qwertz=транслит: QWERTZ",
        "azerty=транслит: AZERTY"}},
      {"en", {"qwerty=QWERTY", "alpha=ABC", "qwertz=QWERTZ", "azerty=AZERTY"}},
      {"fr", {"qwerty=QWERTY", "alpha=ABC", "qwertz=QWERTZ", "azerty=AZERTY"}},  // a missing set adds nothing
      {"xx", {"qwerty=QWERTY", "alpha=ABC", "qwertz=QWERTZ", "azerty=AZERTY", "qwerty=QWERTY", "dvorak=Dvorak"}},
  };
  // Sets appear in the order the language names them, and a layout found in two sets is listed
  // twice, as "xx" shows. For Russian the Latin layouts get a prefix, and "ABC" is translated as
  // well, while the Cyrillic one keeps its own name.
  for (const Case& c : cases) EXPECT_EQ(names(loader->layoutsForLanguage(c.language)), c.layouts) << c.language;

  // A missing set listed first is skipped as well, and the sets after it still count.
  json definitions = fixtureDefinitions();
  definitions["Languages"]["fr"]["layoutSets"] = {"no-such-set", "cyrillic", "latin"};
  // The renaming depends on the language and not on the mix of sets: French lists the Cyrillic
  // layout beside the Latin ones, and all keep their own names.
  EXPECT_EQ(names(loaderFor(definitions)->layoutsForLanguage("fr")),
            (Strings{"cyrillic=ЙЦУКЕН", "qwerty=QWERTY", "alpha=ABC", "qwertz=QWERTZ", "azerty=AZERTY"}));
}

TEST_F(KeyboardDataLoaderTest, DefaultLayouts) {
  auto loader = loaderFor(fixtureDefinitions());
  struct Case {
    const char* language;
    const char* expected;
  } cases[] = {
      {"en", "qwerty QWERTY"},   {"fr", "azerty AZERTY"},
      {"ru", "cyrillic ЙЦУКЕН"}, {"xx", "qwerty QWERTY"},  // "nowhere" is no layout: qwerty under its own name
      {"zz", "qwerty QWERTY"},
  };
  for (const Case& c : cases) EXPECT_EQ(loader->defaultLayoutForLanguage(c.language).description(), c.expected);
  // Russian with a Latin default gets it under its transliteration name.
  json definitions = fixtureDefinitions();
  definitions["Languages"]["ru"]["defaultLayout"] = "qwerty";
  // The fallback and the renaming meet here: the default layout goes through the same naming as
  // the layout list.
  EXPECT_EQ(loaderFor(definitions)->defaultLayoutForLanguage("ru").description(), "qwerty транслит: QWERTY");

  // A language without an entry keeps its own identifier but takes its layouts from "default".
  // That entry names no glyph table, so the field stays empty.
  LanguageDef unknown = loader->languageDefinition("zz");
  EXPECT_EQ(unknown.identifier, "zz");
  EXPECT_EQ(unknown.defaultLayout, "qwerty");
  EXPECT_EQ(unknown.allowedLayouts, (Strings{"qwerty", "alpha", "qwertz", "azerty"}));
  EXPECT_FALSE(unknown.glyphDefIdentifier.has_value());
}

TEST_F(KeyboardDataLoaderTest, LongPressAlternativesComeFromTheLanguagesTable) {
  auto loader = loaderFor(fixtureDefinitions());
  // The glyph tables are built when a language first needs them, so a new loader holds none.
  EXPECT_TRUE(loader->glyphDefinitionSets().allKeys().empty());

  auto en = loader->_keyboardsForLanguage("en");
  // The row is a reference into the map, so the map is kept in a variable that lives as long as
  // the reference is used.
  const auto& row0 = en.at(LETTERS_2D_LAYOUT_NAME).items[0];
  // The list starts with the key's own letter, and the alternatives follow it.
  EXPECT_EQ(row0[0].lowercasePeripheralDisplayGlyphs(), (Strings{"a", "à"}));
  EXPECT_EQ(row0[1].lowercasePeripheralDisplayGlyphs(), (Strings{"e", "é"}));
  // Loading English brought in its own table and the one for numbers. "fr" is absent because
  // nothing has asked for it yet.
  EXPECT_EQ(loader->glyphDefinitionSets().allKeys(), (Strings{"default", "ios-specials"}));

  auto fr = loader->_keyboardsForLanguage("fr");
  const auto& frRow0 = fr.at(LETTERS_2D_LAYOUT_NAME).items[0];
  EXPECT_FALSE(frRow0[0].peripherals.has_value());  // "a" has no entry in "fr": absent, not empty
  EXPECT_EQ(frRow0[1].lowercasePeripheralDisplayGlyphs(), (Strings{"e", "è"}));
  // Numbers take "ios-specials" whatever the language names.
  const auto& numbers = fr.at(NUMBERS_LAYOUT_NAME).items[0];
  EXPECT_EQ(numbers[0].lowercasePeripheralDisplayGlyphs(), (Strings{"1", "¹"}));
  // "e" has alternatives in "default" and in "fr", but the number keyboard looks only in
  // "ios-specials", where it has none.
  EXPECT_FALSE(numbers[1].peripherals.has_value());

  // A function key keeps only its mode name.
  const KeyboardItem& shift = en.at(LETTERS_2D_LAYOUT_NAME).items[2][0];
  EXPECT_TRUE(shift.isSpecial());
  EXPECT_FALSE(shift.secondaryGlyph.has_value());
  // An ordinary key keeps its secondary glyph; the Shift key beside it was defined with "S" and
  // lost it.
  EXPECT_EQ(en.at(LETTERS_2D_LAYOUT_NAME).items[2][1].secondaryGlyph, "3");
}

TEST_F(KeyboardDataLoaderTest, TheLayoutOfAModel) {
  // The saved layouts cover a usable choice for French and one for German that no set defines any
  // more.
  auto loader = loaderFor(fixtureDefinitions(), {{"fr", "qwertz"}, {"de", "no-longer-defined"}});
  EXPECT_EQ(loader->loadLanguageModel("fr")->layoutIdentifier, "qwertz");  // the user's choice
  EXPECT_EQ(loader->loadLanguageModel("en")->layoutIdentifier, "qwerty");
  EXPECT_EQ(loader->loadLanguageModel("en", "cyrillic")->layoutIdentifier, "cyrillic");  // given, even if not allowed
  EXPECT_EQ(loader->loadLanguageModel("de")->layoutIdentifier, "qwerty");                // a lost choice: the default
  // The layout passed in wins over the saved "qwertz".
  auto model = loader->loadLanguageModel("fr", "azerty");
  EXPECT_EQ(model->identifier, "fr");
  // The identifier is the keyboard's own, taken from the layout's "letters2D" entry, and not
  // "azerty".
  EXPECT_EQ(model->keyboard(KeyboardMode::Mode2d, KeyboardDisplayCharacterSet::Letters)->keyboardDef().identifier,
            "grid");
}

TEST_F(KeyboardDataLoaderTest, AMissingLineKeyboardIsReportedAndHasNoKeys) {
  json definitions = fixtureDefinitions();
  for (const char* set : {"latin", "extra"}) {  // one layout, defined alike in both sets
    definitions["LayoutSetDefs"][set]["qwerty"]["keyboards"]["letters1D"] = "gone";
    definitions["LayoutSetDefs"][set]["qwerty"]["keyboards"]["letters2D"] = "gone-too";
  }
  auto loader = loaderFor(definitions);
  // The capture opens after the loader exists, so the message checked below comes from building
  // the keyboards and not from loading the definitions.
  platform::LogCapture log;
  auto keyboards = loader->_keyboardsForLanguage("en");
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "failed to find 1D keyboard with identifier gone"));
  // The two kinds differ when missing: a line keyboard still has its single row, empty, so code
  // that reads row 0 keeps working, while a grid has no rows at all.
  ASSERT_EQ(keyboards.at(LETTERS_1D_LAYOUT_NAME).items.size(), 1u);
  EXPECT_TRUE(keyboards.at(LETTERS_1D_LAYOUT_NAME).items[0].empty());
  EXPECT_TRUE(keyboards.at(LETTERS_2D_LAYOUT_NAME).items.empty());
}

TEST_F(KeyboardDataLoaderTest, BrokenDefinitionsAreReportedByIdentifierAndLeftOut) {
  // breakIt damages a fresh copy of the fixture, and reported is a piece of text that at least one
  // of the resulting problems must contain.
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* reported;
  } cases[] = {
      {"1-D item without glyph", [](json& d) { d["KeyboardDefs1D"]["line"][0].erase("glyph"); },
       "1D keyboard \"line\", item 0 has no \"glyph\""},
      {"1-D band out of range", [](json& d) { d["KeyboardDefs1D"]["line"][5]["staggeringRow"] = 5; },
       "1D keyboard \"line\", item 5: \"staggeringRow\""},
      {"1-D keyboard not an array", [](json& d) { d["KeyboardDefs1D"]["line"] = "abc"; }, "1D keyboard \"line\""},
      {"2-D row not an array", [](json& d) { d["KeyboardDefs2D"]["grid"][1] = 7; }, "2D keyboard \"grid\", row 1"},
      {"2-D item without glyph or mode", [](json& d) { d["KeyboardDefs2D"]["grid"][0][1] = json::object(); },
       "2D keyboard \"grid\", row 0, item 1"},
      {"filter of strings and numbers",
       [](json& d) {
         // A brace list of a string and a number becomes a JSON array, so the filter is still a
         // list and only its second entry has the wrong type.
         d["KeyboardDefs2D"]["grid"][0][2]["languages"] = {"fr", 3};
       },
       "2D keyboard \"grid\", row 0, item 2: \"languages\""},
      {"layout without a name", [](json& d) { d["LayoutSetDefs"]["latin"]["alpha"].erase("name"); },
       "layout \"alpha\""},
      {"layout naming a missing keyboard",
       [](json& d) { d["LayoutSetDefs"]["latin"]["qwertz"]["keyboards"]["letters2D"] = "nope"; },
       "layout \"qwertz\": keyboard \"nope\""},
      {"language with an unknown default", [](json& d) { d["Languages"]["fr"]["defaultLayout"] = "nowhere"; },
       "language \"fr\": default layout \"nowhere\""},
      {"language naming a missing table", [](json& d) { d["Languages"]["fr"]["glyphDefs"] = "nope"; },
       "language \"fr\": glyph table \"nope\""},
      {"language without sets", [](json& d) { d["Languages"]["fr"].erase("layoutSets"); }, "language \"fr\""},
      {"glyph alternative without character",
       [](json& d) {
         // The nested braces form an object with the key "char" in place of "character", so the
         // alternative exists but lacks the field the loader needs.
         d["GlyphDefs"]["fr"]["e"][0] = {{"char", "è"}};
       },
       "glyph table \"fr\", key \"e\""},
      {"no default language", [](json& d) { d["Languages"].erase("default"); }, "no language \"default\""},
      {"glyph tables not a dictionary", [](json& d) { d["GlyphDefs"] = json::array(); }, "\"GlyphDefs\""},
      {"no layouts at all", [](json& d) { d.erase("LayoutSetDefs"); }, "\"LayoutSetDefs\""},
  };
  for (const Case& c : cases) {
    json definitions = fixtureDefinitions();
    c.breakIt(definitions);
    auto loader = loaderFor(definitions);
    const auto& problems = loader->problems();
    // A search for part of the text is used instead of comparing whole lists, because the
    // fixture's own fault in "xx" is normally reported too and one break may cause several
    // reports.
    bool named = std::any_of(problems.begin(), problems.end(),
                             [&](const std::string& p) { return p.find(c.reported) != std::string::npos; });
    EXPECT_TRUE(named) << c.name << ": " << ::testing::PrintToString(problems);
    // Whatever is broken, every language still yields a model without stopping the keyboard.
    for (const char* language : {"en", "fr", "ru", "xx", "zz"}) {
      // The results are thrown away: the check is that these calls return at all on damaged
      // definitions.
      auto model = loader->loadLanguageModel(language);
      (void)model->disambiguatorLayoutForMode(KeyboardMode::Mode2d);
      (void)model->disambiguatorLayoutForMode(KeyboardMode::Mode1d);
      (void)model->keyboard(KeyboardMode::Mode2d, KeyboardDisplayCharacterSet::Numbers);
    }
  }
  // The fixture's one deliberate fault.
  EXPECT_EQ(loaderFor(fixtureDefinitions())->problems(),
            Strings{"language \"xx\": default layout \"nowhere\" is not defined"});
}

// The limits that placing the keys relies on, checked for each language as it gets its keyboards.
TEST_F(KeyboardDataLoaderTest, KeyboardsThatCannotBePlacedAreReportedByKeyboardAndRow) {
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    // The complete list of expected problems, in order, since the fixture's own fault is removed
    // for this test.
    Strings reported;
  } cases[] = {
      {"a grid of one row",
       [](json& d) { d["KeyboardDefs2D"]["ios-specials"].erase(1); },
       {"2D keyboard \"ios-specials\" has 1 row(s); a keyboard needs at least two"}},
      {"a grid without rows",
       [](json& d) { d["KeyboardDefs2D"]["grid"] = json::array(); },
       {"2D keyboard \"grid\" has 0 row(s); a keyboard needs at least two"}},
      {"a grid whose only glyph keys are for other languages",
       [](json& d) {
         // One row holds a glyph key for French alone and the other only a Delete key, which does
         // not count as a glyph key. So four of the five entries are reported, and "fr" is not.
         d["KeyboardDefs2D"]["ios-numbers"] =
             json::array({json::array({{{"glyph", "1"}, {"languages", {"fr"}}}}), json::array({{{"mode", "Delete"}}})});
       },
       {"2D keyboard \"ios-numbers\" has no glyph key in any row for language \"default\"",
        "2D keyboard \"ios-numbers\" has no glyph key in any row for language \"en\"",
        "2D keyboard \"ios-numbers\" has no glyph key in any row for language \"ru\"",
        "2D keyboard \"ios-numbers\" has no glyph key in any row for language \"xx\""}},
      {"a row of thirteen keys",
       [](json& d) {
         // The row starts with "#", and twelve more keys make thirteen, one over the limit. None
         // of them has a language filter, so all five entries are reported.
         auto& row = d["KeyboardDefs2D"]["ios-specials"][0];
         for (const char* g : {"%", "&", "*", "+", "=", "<", ">", "~", "^", "|", "{", "}"})
           row.push_back({{"glyph", g}});
       },
       {"2D keyboard \"ios-specials\", row 0, for language \"default\": 13 glyph keys; the key view shows 12 a row, "
        "the rest are left out",
        "2D keyboard \"ios-specials\", row 0, for language \"en\": 13 glyph keys; the key view shows 12 a row, the "
        "rest are left out",
        "2D keyboard \"ios-specials\", row 0, for language \"fr\": 13 glyph keys; the key view shows 12 a row, the "
        "rest are left out",
        "2D keyboard \"ios-specials\", row 0, for language \"ru\": 13 glyph keys; the key view shows 12 a row, the "
        "rest are left out",
        "2D keyboard \"ios-specials\", row 0, for language \"xx\": 13 glyph keys; the key view shows 12 a row, the "
        "rest are left out"}},
      {"glyph keys in a fourth row, for one language",
       [](json& d) {
         // This becomes row 3, the fourth. Its Delete key is no fault there; only "z" is, and it
         // is shown for Russian alone, so there is a single report with a count of one.
         d["KeyboardDefs2D"]["grid"].push_back(
             json::array({{{"mode", "Delete"}}, {{"glyph", "z"}, {"languages", {"ru"}}}}));
       },
       {"2D keyboard \"grid\", row 3, for language \"ru\": 1 glyph key(s) past the key view's 3 rows; they are left "
        "out"}},
      {"a line of one key for a language",
       [](json& d) {
         // Both keys show for the other languages. Russian loses "b" and is left with one key,
         // below the minimum of two.
         d["KeyboardDefs1D"]["line"] = json::array({{{"glyph", "a"}}, {{"glyph", "b"}, {"notlanguages", {"ru"}}}});
       },
       {"1D keyboard \"line\", row 0, for language \"ru\": 1 key(s); a one-line keyboard needs at least two"}},
      {"a line showing one letter twice (after lower-casing)",
       [](json& d) {
         // The line already has items 0 to 5, so this one is item 6. In lower case it clashes with
         // the "a" of item 0, and the filter limits the report to English.
         d["KeyboardDefs1D"]["line"].push_back({{"glyph", "A"}, {"languages", {"en"}}});
       },
       {"1D keyboard \"line\", row 0, for language \"en\": items 0 and 6 both show \"a\""}},
  };
  for (const Case& c : cases) {
    json definitions = fixtureDefinitions();
    definitions["Languages"].erase("xx");  // the fixture's deliberate fault, reported apart
    // "xx" is put back with a valid default layout, so five entries are still checked and the
    // per-language reports keep their order.
    definitions["Languages"]["xx"] = {{"defaultLayout", "qwerty"}, {"layoutSets", {"latin"}}};
    c.breakIt(definitions);
    auto loader = loaderFor(definitions);
    // The whole list is compared, so an extra, missing or reordered report also fails.
    EXPECT_EQ(loader->problems(), c.reported) << c.name;
    // The keyboards still load and place, without stopping the keyboard.
    for (const char* language : {"en", "ru", "zz"}) {
      auto model = loader->loadLanguageModel(language);
      (void)model->disambiguatorLayoutForMode(KeyboardMode::Mode1d);
      (void)model->keyboard(KeyboardMode::Mode2d, KeyboardDisplayCharacterSet::Specials);
    }
  }
}

// A key the key view cannot show is left out of the keyboard, so that the word engine never reads
// a key the user does not see.
TEST_F(KeyboardDataLoaderTest, KeysPastTheKeyViewsRowsAndColumnsAreLeftOut) {
  json definitions = fixtureDefinitions();
  // The reference points into the keyboard's array of rows. It is filled before further rows are
  // pushed below, because growing that array can move its elements.
  auto& row = definitions["KeyboardDefs2D"]["ios-specials"][0];
  for (const char* g : {"%", "&", "*", "+", "=", "<", ">", "~", "^", "|", "{", "}"}) row.push_back({{"glyph", g}});
  definitions["KeyboardDefs2D"]["ios-specials"].push_back(json::array({{{"mode", "Delete"}}}));
  definitions["KeyboardDefs2D"]["ios-specials"].push_back(json::array({{{"glyph", "@"}}, {{"mode", "Delete"}}}));
  auto loader = loaderFor(definitions);
  auto keyboard =
      loader->loadLanguageModel("en")->keyboard(KeyboardMode::Mode2d, KeyboardDisplayCharacterSet::Specials);
  // The first row has thirteen glyph keys and loses the last, "}". In the fourth row "@" is
  // dropped for lying past the third row, while the Delete key beside it stays, so the limits
  // apply to glyph keys only.
  EXPECT_EQ(rowsText(keyboard->keyboardDef()), (Strings{"#%&*+=<>~^|{", "$", "[delete]", "[delete]"}));
  EXPECT_EQ(keyboard->indexedGlyphs().size(), 13u) << "twelve and one, each with a key view";
}

TEST_F(KeyboardDataLoaderTest, AFileFromOutsideIsAnErrorWhenUnreadable) {
  auto missing = KeyboardDataLoader::fromFile(scratch / "none.plist");
  ASSERT_FALSE(missing);
  // The message must name the file, so that whoever reads it knows which one could not be loaded.
  EXPECT_NE(missing.message().find("none.plist"), std::string::npos);
  // This file breaks off in the middle of a key, so it fails as a property list. The next one is
  // well formed, but its root is an array where the loader needs a dictionary.
  ASSERT_TRUE(platform::FileManager::defaultManager().writeFile(scratch / "bad.plist", "<plist><dict><key>"));
  EXPECT_FALSE(KeyboardDataLoader::fromFile(scratch / "bad.plist"));
  ASSERT_TRUE(platform::FileManager::defaultManager().writeFile(
      scratch / "array.plist", R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)"));
  EXPECT_FALSE(KeyboardDataLoader::fromFile(scratch / "array.plist"));
}

// --- The bundled definitions --------------------------------------------------------------------

TEST_F(KeyboardDataLoaderTest, TheBundledFileIsSound) {
  // Without arguments the loader reads the bundled definitions, so a faulty edit to that file
  // fails here with the list of its problems.
  KeyboardDataLoader loader;
  EXPECT_TRUE(loader.problems().empty()) << ::testing::PrintToString(loader.problems());
}

TEST_F(KeyboardDataLoaderTest, EveryNamedLanguageHasTheLayoutItsUsersExpect) {
  KeyboardDataLoader loader;
  struct Case {
    const char* language;
    const char* layout;
    Strings letters2D;
  } cases[] = {
      {"en", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"fr", "azerty", {"azertyuiop", "qsdfghjklm", "wxcvbn"}},
      {"es", "qwerty", {"qwertyuiop", "asdfghjklñ", "zxcvbnm"}},
      {"de", "qwertz", {"qwertzuiop", "asdfghjkl", "yxcvbnm"}},
      {"sv", "qwerty", {"qwertyuiopå", "asdfghjklöä", "zxcvbnm"}},
      {"tr", "qwerty-tr", {"qwertyuıopğü", "asdfghjklşi", "zxcvbnmöç"}},
      {"it", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"nl", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"pl", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"pt-br", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"pt-pt", "qwerty", {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
      {"cs", "qwertz", {"qwertzuiop", "asdfghjkl", "yxcvbnm"}},
      {"ru", "cyrillic", {"йцукенгшщзх", "фывапролджэ", "ячсмитьбю"}},
      {"da", "qwerty", {"qwertyuiopå", "asdfghjklæø", "zxcvbnm"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(display_name_for_short_name(c.language)) << c.language;
    EXPECT_EQ(loader.defaultLayoutForLanguage(c.language).identifier, c.layout) << c.language;
    // The layout is passed in, so the rows compared below belong to the expected layout and not to
    // some other choice.
    auto keyboards = loader._keyboardsForLanguage(c.language, std::string(c.layout));
    // The check stops the test here if a keyboard is missing, because the at() calls below would
    // throw on an absent name.
    for (const std::string& name : KEYBOARD_LAYOUT_NAMES()) ASSERT_TRUE(keyboards.count(name)) << c.language << name;
    EXPECT_EQ(rowsText(keyboards.at(LETTERS_2D_LAYOUT_NAME)), c.letters2D) << c.language;
    // The one-line keyboard holds the same letters.
    std::string line = keyboards.at(LETTERS_1D_LAYOUT_NAME).glyphString();
    std::string letters;
    for (const auto& row : c.letters2D) letters += row;
    // The line keyboard has its letters in another order, so both sides are sorted before they are
    // compared. They are sorted as code points because letters such as "ñ" or "й" take several
    // UTF-8 bytes, and sorting bytes would tear them apart.
    std::u32string lineLetters = platform::codePoints(line), gridLetters = platform::codePoints(letters);
    std::sort(lineLetters.begin(), lineLetters.end());
    std::sort(gridLetters.begin(), gridLetters.end());
    EXPECT_TRUE(lineLetters == gridLetters) << c.language << " " << line;
  }
}

TEST_F(KeyboardDataLoaderTest, OneLineKeyboardsRunColumnByColumn) {
  KeyboardDataLoader loader;
  // The order of the keys matters here, unlike in the test above. The expected strings are shared
  // constants and not literals, so a change of order on one side alone shows up.
  EXPECT_EQ(loader._keyboardsForLanguage("en", std::string("qwerty")).at(LETTERS_1D_LAYOUT_NAME).glyphString(),
            feDefault1DGlyphsLatin);
  EXPECT_EQ(loader._keyboardsForLanguage("tr", std::string("qwerty-tr")).at(LETTERS_1D_LAYOUT_NAME).glyphString(),
            feDefault1DGlyphsTr);
}

TEST_F(KeyboardDataLoaderTest, EnglishLongPressAlternatives) {
  KeyboardDataLoader loader;
  auto keyboards = loader._keyboardsForLanguage("en", std::string("qwerty"));
  // Keyed by the lower-case letter, while the values are the glyphs shown on the shifted keyboard.
  std::map<std::string, Strings> alternatives;
  for (const auto& row : keyboards.at(LETTERS_2D_LAYOUT_NAME).items) {
    for (const KeyboardItem& item : row) alternatives[item.lowercase] = item.uppercasePeripheralDisplayGlyphs();
  }
  // The key's own letter counts as the first entry: eight for "e" means seven alternatives, and
  // one for "q" means none.
  EXPECT_EQ(alternatives.at("e").size(), 8u);
  EXPECT_EQ(alternatives.at("e")[2], "É");
  EXPECT_EQ(alternatives.at("s")[1], "ß");  // fixed case: no "SS" on the shifted keyboard
  EXPECT_EQ(alternatives.at("q").size(), 1u);
  const auto& numbers = keyboards.at(NUMBERS_LAYOUT_NAME).items;
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_EQ(rowText(numbers[0]), "1234567890");
  EXPECT_EQ(numbers[1][6].lowercasePeripheralDisplayGlyphs().size(), 8u);  // "$" and the other currencies
  EXPECT_EQ(rowText(keyboards.at(SPECIALS_LAYOUT_NAME).items[0]), "[]{}#%^*+=");
}

}  // namespace
}  // namespace orvala
