// Installed language packs: the listing, the descriptions, the enabled languages and which
// identifiers may name a folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "OrvalaKeyboard/Languages/LanguageNames.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/FileManager.h"
#include "Platform/foundation/Log.h"

namespace orvala {
namespace {

using Strings = std::vector<std::string>;

// Takes a copy to sort, so that tests need not rely on the order in which the folder is listed.
Strings sorted(Strings s) {
  std::sort(s.begin(), s.end());
  return s;
}

class LanguagePacksTest : public testing::LanguagesTest {};

// English needs no pack: it is enabled even when the packs folder is missing. It can still be
// switched off, which leaves an empty list and no fallback.
TEST_F(LanguagePacksTest, NoPacksFolder) {
  platform::LogCapture log;
  EXPECT_TRUE(installedLanguages().empty());
  EXPECT_TRUE(log.contains(platform::LogChannel::StandardOutput, "url: "));
  EXPECT_EQ(read_enabled_languages_from_disk(), Strings{"en"});
  LanguageObject("en", "English").setEnabled(false);
  EXPECT_TRUE(read_enabled_languages_from_disk().empty());
}

// Being installed takes only a folder. Being offered also takes a readable info.json whose short
// name equals the folder's name, and a preference that is not off.
TEST_F(LanguagePacksTest, OnlyPacksWithADescriptionAndThePreferenceOnAreOffered) {
  installPack("fr", infoJSON("fr", "Français"));
  installPack("de", "");  // no info.json
  installPack("es", infoJSON("es", "Español"));
  installPack("it", "{ not json");                          // unreadable description
  installPack("nl", infoJSON("nederlands", "Nederlands"));  // names another short name
  installPack("temp", "");
  // A plain file beside the packs, which the listing must leave out.
  ASSERT_TRUE(platform::FileManager::defaultManager().writeFile(languagePacksDirectory() / "cache.json", "{}"));
  LanguageObject("es", "Español").setEnabled(false);

  EXPECT_EQ(sorted(installedLanguages()), (Strings{"de", "es", "fr", "it", "nl", "temp"}));
  // Compared without sorting, so "en" has to come first. No preference was written for "fr", which
  // shows that an installed pack is on by default.
  EXPECT_EQ(read_enabled_languages_from_disk(), (Strings{"en", "fr"}));
}

// A missing or mistyped value never makes the reading fail: text fields fall back to "", optional
// ones to no value. So "jsonformat": "3" gives no format, as it is a string, and "hash": 5 gives
// "". A root that is not an object reads as if all its keys were missing.
TEST_F(LanguagePacksTest, DescriptionsReadLeniently) {
  struct Case {
    const char* json;
    LanguagePackDescriber expected;
  } cases[] = {
      {R"({"shortname": "fr", "name": "Français", "hash": "ab", "href": "fr.zip", "date": "d", "jsonformat": 3})",
       {"d", "ab", "fr.zip", 3, "Français", std::nullopt, "fr"}},
      // No key of the files sets the pack version.
      {R"({"shortname": "fr", "packVersion": 4, "packversion": 4, "version": 4})",
       {std::nullopt, "", "", std::nullopt, "", std::nullopt, "fr"}},
      {R"({"shortname": "fr", "jsonformat": "3", "hash": 5})",
       {std::nullopt, "", "", std::nullopt, "", std::nullopt, "fr"}},
      {R"([1, 2])", {std::nullopt, "", "", std::nullopt, "", std::nullopt, ""}},
      {R"("text")", {std::nullopt, "", "", std::nullopt, "", std::nullopt, ""}},
  };
  for (const Case& c : cases) {
    auto json = platform::JSONValue::parse(c.json);
    // Only text that is not JSON fails here; an array or a bare string parses and goes on to the
    // describer.
    ASSERT_TRUE(json) << c.json;
    LanguagePackDescriber d = LanguagePackDescriber::fullPack(json.value());
    EXPECT_EQ(d.date, c.expected.date) << c.json;
    EXPECT_EQ(d.hash, c.expected.hash) << c.json;
    EXPECT_EQ(d.href, c.expected.href) << c.json;
    EXPECT_EQ(d.jsonFormat, c.expected.jsonFormat) << c.json;
    EXPECT_EQ(d.name, c.expected.name) << c.json;
    EXPECT_EQ(d.packVersion, c.expected.packVersion) << c.json;
    EXPECT_EQ(d.shortName, c.expected.shortName) << c.json;
  }
  // A describer built in code may carry a pack version, unlike one read from JSON. The language
  // object takes its short name, href and hash from it.
  LanguageObject fromPack(LanguagePackDescriber{std::nullopt, "h", "x.zip", 3, "Name", 2, "xx"});
  EXPECT_EQ(fromPack.shortName, "xx");
  EXPECT_EQ(fromPack.href, "x.zip");
  EXPECT_EQ(fromPack.hash, "h");
}

// The rows sit on both sides of each limit. The first part has two or three letters, so "f" and
// "abcd" fail; a part of nine letters after the hyphen is too long and an empty one is refused.
// "é" is two bytes in UTF-8, so a check of length alone would let it through, and "fr\n" catches a
// match that tolerates a final newline.
TEST_F(LanguagePacksTest, WhichIdentifiersNameAFolder) {
  struct Case {
    const char* identifier;
    bool plain;
  } cases[] = {
      {"en", true},     {"fr", true},     {"pt-br", true},  {"zh-Hant", true}, {"ast", true},
      {"", false},      {".", false},     {"..", false},    {"f", false},      {"abcd", false},
      {"fr/..", false}, {"../fr", false}, {"pt_BR", false}, {"pt-", false},    {"fr-abcdefghi", false},
      {"é", false},     {"fr\n", false},  {" fr", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPlainLanguageTag(c.identifier), c.plain) << "'" << c.identifier << "'";
    // A folder is given for exactly the plain tags, so callers can rely on the empty result to
    // stop a path from being built.
    EXPECT_EQ(languagePackDirectory(c.identifier).has_value(), c.plain) << "'" << c.identifier << "'";
  }
  EXPECT_EQ(*languagePackDirectory("fr"), languagePacksDirectory() / "fr");
}

// Names are looked up by exact short name: "EN" and "pt_BR" find nothing, and "pt" has no name
// without its region. The fixture sets the global locale to "en" before each test, and "da" is
// expected by its English name.
TEST_F(LanguagePacksTest, DisplayNames) {
  struct Case {
    const char* shortName;
    std::optional<std::string> name;
  } cases[] = {
      {"en", "English"},       {"fr", "Français"},        {"es", "Español"},         {"de", "Deutsch"},
      {"sv", "Svenska"},       {"tr", "Türkçe"},          {"it", "Italiano"},        {"nl", "Nederlands"},
      {"pl", "Polski"},        {"pt-br", "Português-br"}, {"pt-pt", "Português-pt"}, {"cs", "Čeština"},
      {"ru", "Кириллица"},     {"da", "Danish"},          {"EN", std::nullopt},      {"pt", std::nullopt},
      {"pt_BR", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(display_name_for_short_name(c.shortName), c.name) << c.shortName;
}

}  // namespace
}  // namespace orvala
