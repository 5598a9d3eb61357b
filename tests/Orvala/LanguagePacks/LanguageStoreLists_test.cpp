// The language store's lists and the enabled-languages setting, built from the shared container
// and the cached index: which folders are installed languages, what the index adds, and what the
// keyboard is told.
#include "Orvala/LanguagePacks/LanguageStoreLists.h"

#include <gtest/gtest.h>

#include "Orvala/LanguagePacks/support/StoreTestSupport.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Builds the text of an info.json: info("fr", "French") gives shortname "fr", name "French" and
// hash "h-fr". The arguments are inserted without escaping, so they must not contain quotes or
// backslashes.
std::string info(const std::string& shortName, const std::string& name) {
  return R"({"shortname": ")" + shortName + R"(", "name": ")" + name + R"(", "hash": "h-)" + shortName + R"("})";
}

// Wraps a JSON array as the index. The parse result is dereferenced unchecked, so the argument has
// to be valid JSON.
platform::JSONValue index(const std::string& packs) {
  return *platform::JSONValue::parse(R"({"packs": )" + packs + "}");
}

// Keeps order and duplicates, so that the tests can check both.
Strings shortNames(const std::vector<LanguageObject>& list) {
  Strings names;
  for (const auto& language : list) names.push_back(language.shortName);
  return names;
}

class LanguageStoreListsTest : public testing::StoreTest {
 protected:
  // With an empty infoJSON the folder is made without an info.json.
  void install(const std::string& folder, const std::string& infoJSON) {
    fs::create_directories(languagePacksDirectory() / folder);
    if (!infoJSON.empty()) testing::writeText(languagePacksDirectory() / folder / "info.json", infoJSON);
  }
  // Reads the setting through a new manager each time, after prepareLanguageStoreLists() has
  // written it.
  Strings setting() { return OrvalaSharedSettingsManager().enabledLanguages(); }
};

TEST_F(LanguageStoreListsTest, NothingInstalledAndNoIndex) {
  auto lists = prepareLanguageStoreLists(std::nullopt);
  // English is listed although no folder exists for it.
  EXPECT_EQ(shortNames(lists.installed), Strings{"en"});
  EXPECT_EQ(shortNames(lists.available), Strings{"en"});
  EXPECT_EQ(lists.installed[0].name, "English");
  // Nothing to download for the built-in language.
  EXPECT_FALSE(lists.installed[0].href.has_value());
  // Building the lists also writes the enabled-languages setting, here with English alone.
  EXPECT_EQ(setting(), Strings{"en"});
}

TEST_F(LanguageStoreListsTest, TheIndexAddsWhatIsNotInstalledInItsOrder) {
  // The pack calls itself "French", yet the list is expected to show "Français": the displayed
  // name does not come from info.json here.
  install("fr", info("fr", "French"));
  install("sv", info("sv", "Svenska"));  // no longer in the index
  const auto cached = index(R"([{"shortname": "de", "name": "Deutsch", "href": "languages/de.zip", "hash": "d"},
      {"shortname": "fr", "name": "French", "href": "languages/fr.zip"},
      {"shortname": "es", "name": "Español"}, {"shortname": "es", "name": "Español"}, {}])");
  auto lists = prepareLanguageStoreLists(cached);
  ASSERT_EQ(lists.installed.size(), 3u);
  EXPECT_EQ(lists.installed[0].shortName, "en");
  Strings installed = shortNames(lists.installed);
  // Only English has a fixed place. The others are compared as a set, so the test does not depend
  // on the order in which the folders are found.
  EXPECT_EQ(std::set<std::string>(installed.begin() + 1, installed.end()), (std::set<std::string>{"fr", "sv"}));
  for (const auto& language : lists.installed)
    if (language.shortName == "fr") {
      EXPECT_EQ(language.name, "Français");
    }
  Strings available = shortNames(lists.available);
  // The available list starts with the installed one, in the same order.
  EXPECT_EQ(Strings(available.begin(), available.begin() + 3), installed);
  // From the index, "fr" is dropped because it is installed, "es" stays twice because repeats are
  // not merged, and the empty object gives an entry with an empty short name.
  EXPECT_EQ(Strings(available.begin() + 3, available.end()), (Strings{"de", "es", "es", ""}));
  EXPECT_EQ(lists.available[3].href, "languages/de.zip");
  EXPECT_EQ(lists.available[3].hash, "d");

  // No array under "packs": the installed list alone.
  EXPECT_EQ(shortNames(availableLanguageObjects(*platform::JSONValue::parse(R"({"packs": {}})"))), installed);
  // A null value, as cachedLanguageIndex() gives for a damaged cache, is handled like an index
  // without packs.
  EXPECT_EQ(shortNames(availableLanguageObjects(platform::JSONValue())), installed);
}

TEST_F(LanguageStoreListsTest, OnlyFoldersNamedByTheirOwnLanguageAreInstalled) {
  install("fr", info("fr", "Français"));
  // The unpacking area, mid-install, holding a copy of French; a folder whose description names
  // another language; one without a readable description; one that is not a language tag.
  install("temp", info("fr", "Français"));
  // The folder is "nl" but its description says "nederlands", so the two do not match.
  install("nl", info("nederlands", "Nederlands"));
  install("it", "{ torn");
  install("de", "");
  // Folder and description agree here, so only the space in the name rules it out.
  install("a b", info("a b", "Spaced"));
  auto lists = prepareLanguageStoreLists(index(R"([{"shortname": "it", "name": "Italiano"}])"));
  EXPECT_EQ(shortNames(lists.installed), (Strings{"en", "fr"}));
  // A language whose pack cannot be read comes from the index instead.
  EXPECT_EQ(shortNames(lists.available), (Strings{"en", "fr", "it"}));
  // "it" is available from the index but not installed, so the keyboard is not told of it.
  EXPECT_EQ(setting(), (Strings{"en", "fr"}));
}

TEST_F(LanguageStoreListsTest, TheSettingFollowsTheInstalledListsOrderAndPreferences) {
  install("fr", info("fr", "Français"));
  install("de", info("de", "Deutsch"));
  install("es", info("es", "Español"));
  // The object is a temporary, so the preference has to be stored outside it, where the lists
  // built next can find it.
  LanguageObject("de", "Deutsch").setEnabled(false);
  auto lists = prepareLanguageStoreLists(std::nullopt);
  // The expected order is taken from the installed list, leaving out "de", because the order of
  // the folders is not fixed.
  Strings expected;
  for (const auto& language : lists.installed)
    if (language.shortName != "de") expected.push_back(language.shortName);
  EXPECT_EQ(setting(), expected);
  EXPECT_EQ(setting().front(), "en");

  LanguageObject("en", "English").setEnabled(false);
  ASSERT_TRUE(LanguageObject("es", "Español").deleteLanguage());
  // Called for its effect on the setting. "en" and "de" are now disabled and "es" is deleted,
  // which leaves "fr"; English can be turned off like the others.
  prepareLanguageStoreLists(std::nullopt);
  EXPECT_EQ(setting(), Strings{"fr"});
}

TEST_F(LanguageStoreListsTest, RequestNames) {
  const auto& names = futureLanguageRequests();
  ASSERT_EQ(names.size(), 54u);
  EXPECT_EQ(names.front(), "Afrikaans");
  EXPECT_EQ(names.back(), "More...");
  // Gives the position of a name, or names.size() when it is not in the list.
  auto at = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  // The order is not strictly alphabetical: "French (CA)" stands before "Finnish", so sorting the
  // list would break this.
  EXPECT_LT(at("French (CA)"), at("Finnish"));
}

}  // namespace
}  // namespace orvala
