// Per-language preferences in the shared suite: default entries, installed checks, writes that
// keep the rest, deleting packs, and writers in two threads and two processes at once.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "OrvalaKeyboard/Foundation/AppGroup.h"
#include "OrvalaKeyboard/Languages/LanguagePacks.h"
#include "OrvalaKeyboard/Languages/LanguagePreferences.h"
#include "OrvalaKeyboard/Languages/support/LanguagesTestSupport.h"
#include "Platform/foundation/UserDefaults.h"

// POSIX leaves it to the program to declare this variable; `spawnHelper` copies the environment
// from it.
extern char** environ;

namespace orvala {
namespace {

namespace fs = std::filesystem;

// Synchronizes before reading, so that entries written by the helper processes are seen. A missing
// key reads as an empty dictionary, so a test that must tell the two apart has to ask for the
// object itself.
platform::PlistDictionary storedPrefs() {
  auto suite = platform::UserDefaults::suite(applicationGroupIdentifier);
  suite->synchronize();
  return suite->dictionaryForKey(kLanguagesPrefsKey).value_or(platform::PlistDictionary{});
}

// Gives no value both for a missing entry and for one that is not a dictionary. The entry is
// returned as a copy because `prefs` ends with this call.
std::optional<platform::PlistDictionary> storedEntry(const std::string& language) {
  auto prefs = storedPrefs();
  const platform::PlistValue* entry = prefs.find(language);
  if (entry == nullptr || !entry->isDictionary()) return std::nullopt;
  return *entry->dictionary();
}

class LanguagePreferencesTest : public testing::LanguagesTest {};

TEST_F(LanguagePreferencesTest, AFreshInstallGetsTheDefaultEntryOnFirstRead) {
  // This has to come first: the `isEnabled` call below already writes the default entry.
  EXPECT_FALSE(platform::UserDefaults::suite(applicationGroupIdentifier)->objectForKey(kLanguagesPrefsKey));
  EXPECT_TRUE(LanguageObject("en", "English").isEnabled());
  EXPECT_EQ(storedPrefs(),
            (platform::PlistDictionary{{"en", platform::PlistDictionary{{"enabled", true}, {"layout", "qwerty"}}}}));
}

// Preferences may be written before the pack exists. They are kept but do not show: the language
// reads as off with an empty layout, and the layout loader falls back to "qwerty".
TEST_F(LanguagePreferencesTest, ALanguageWithoutItsPackIsOffNoMatterItsEntry) {
  LanguageObject fr("fr", "Français");
  fr.setEnabled(true);
  fr.setCurrentLayout("azerty");
  EXPECT_FALSE(fr.isInstalled());
  EXPECT_FALSE(fr.isEnabled());
  EXPECT_EQ(fr.currentLayout(), "");
  EXPECT_EQ(loadLayoutIdentifierForLanguage("fr"), "qwerty");

  installPack("fr", infoJSON("fr", "Français"));
  // The same object now sees the pack, so installation is checked anew on each call and not
  // remembered from construction.
  EXPECT_TRUE(fr.isInstalled());
  EXPECT_TRUE(fr.isEnabled());
  EXPECT_EQ(loadLayoutIdentifierForLanguage("fr"), "azerty");
}

// Without a pack, reading leaves no trace in the store. With one, the first read stores the whole
// default entry, `enabled` included.
TEST_F(LanguagePreferencesTest, ReadingTheLayoutWritesOnlyForAnInstalledLanguage) {
  LanguageObject es("es", "Español");
  EXPECT_EQ(es.currentLayout(), "");
  EXPECT_FALSE(storedEntry("es"));
  installPack("es", infoJSON("es", "Español"));
  EXPECT_EQ(es.currentLayout(), "qwerty");
  EXPECT_EQ(storedEntry("es"), (platform::PlistDictionary{{"enabled", true}, {"layout", "qwerty"}}));
}

TEST_F(LanguagePreferencesTest, ANewlyInstalledLanguageTakesItsDefaultLayout) {
  installPack("de", infoJSON("de", "Deutsch"));
  EXPECT_TRUE(LanguageObject("de", "Deutsch").isEnabled());
  // The conditional yields a new string, so the compared value does not depend on the temporary
  // entries it was read from. The null check covers a layout that is not a string.
  EXPECT_EQ(storedEntry("de")->find("layout")->string() ? *storedEntry("de")->find("layout")->string() : "", "qwertz");
  EXPECT_EQ(loadLayoutIdentifierForLanguage("de"), "qwertz");
}

// An entry has two keys, and all languages share one stored dictionary, so a write must keep both
// the other key and the other entries. For "en" the first write also fills in the default layout.
TEST_F(LanguagePreferencesTest, WritingOneKeyKeepsTheOthers) {
  installPack("fr", infoJSON("fr", "Français"));
  LanguageObject("en", "English").setEnabled(false);
  LanguageObject fr("fr", "Français");
  fr.setEnabled(false);
  fr.setCurrentLayout("qwerty");
  EXPECT_FALSE(fr.isEnabled());
  EXPECT_EQ(fr.currentLayout(), "qwerty");
  EXPECT_EQ(*storedEntry("en"), (platform::PlistDictionary{{"enabled", false}, {"layout", "qwerty"}}));
}

// A value of the wrong type is not the same as a missing entry: "yes" reads as off, while a
// missing entry would be on by default. The layout 3 reads as "", and the loader then falls back
// to "qwerty". The malformed entry of "de" must not disturb the one of "fr".
TEST_F(LanguagePreferencesTest, MistypedValuesReadAsOffAndEmpty) {
  installPack("fr", infoJSON("fr", "Français"));
  auto suite = platform::UserDefaults::suite(applicationGroupIdentifier);
  ASSERT_TRUE(
      suite->setObject(kLanguagesPrefsKey,
                       platform::PlistDictionary{{"fr", platform::PlistDictionary{{"enabled", "yes"}, {"layout", 3}}},
                                                 {"de", "not an entry"}}));
  LanguageObject fr("fr", "Français");
  EXPECT_FALSE(fr.isEnabled());
  EXPECT_EQ(fr.currentLayout(), "");
  EXPECT_EQ(loadLayoutIdentifierForLanguage("fr"), "qwerty");
}

// On a file system that ignores case, asking whether "fr" exists would find the folder "FR"; the
// names have to be compared as they are spelled. An empty folder is enough to count as installed.
TEST_F(LanguagePreferencesTest, InstalledComparesNamesExactly) {
  installPack("FR", "");
  EXPECT_FALSE(LanguageObject("fr", "Français").isInstalled());
  EXPECT_TRUE(LanguageObject("FR", "Français").isInstalled());
  EXPECT_TRUE(LanguageObject("en", "English").isInstalled());
}

// Only the folder goes. The entry stays, so the earlier layout is still there if the pack is
// installed again. A second removal reports an error, and English is refused because it has no
// pack.
TEST_F(LanguagePreferencesTest, DeletingAPackKeepsItsEntry) {
  installPack("fr", infoJSON("fr", "Français"));
  LanguageObject fr("fr", "Français");
  fr.setCurrentLayout("azerty");
  EXPECT_TRUE(fr.deleteLanguage());
  EXPECT_FALSE(fs::exists(languagePacksDirectory() / "fr"));
  EXPECT_EQ(fr.deleteLanguage().message(), "\"fr\" is not installed");
  EXPECT_TRUE(storedEntry("fr"));
  EXPECT_EQ(LanguageObject("en", "English").deleteLanguage().message(), "\"en\" has no pack to remove");
}

// Joined to the packs folder, ".." would be the shared folder that holds `keep` and "." the packs
// folder itself, so both must still exist afterwards.
TEST_F(LanguagePreferencesTest, OnlyAPackFolderCanBeDeleted) {
  // A listed entry that is not a plain language tag names no folder to remove.
  const fs::path outside = orvala_shared_directory_url() / "keep";
  fs::create_directories(outside);
  fs::create_directories(languagePacksDirectory());
  for (const char* name : {"..", "."}) {
    EXPECT_FALSE(LanguageObject(name, "x").deleteLanguage()) << name;
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(languagePacksDirectory()));
}

// The same identifier can have a different name per language, and an unknown one gives an empty
// name.
TEST_F(LanguagePreferencesTest, LayoutNamesForTheLanguage) {
  LanguageObject ru("ru", "Кириллица");
  EXPECT_EQ(ru.layoutNameForIdentifier("qwerty"), "транслит: QWERTY");
  EXPECT_EQ(ru.layoutNameForIdentifier("cyrillic"), "ЙЦУКЕН");
  EXPECT_EQ(ru.layoutNameForIdentifier("dvorak"), "");
  EXPECT_EQ(LanguageObject("en", "English").layoutNameForIdentifier("qwerty"), "QWERTY");
  EXPECT_EQ(ru.defaultLayout().identifier, "cyrillic");
  EXPECT_EQ(ru.availableLayouts()->size(), 5u);
}

// Every write reads the shared dictionary, changes one entry and stores the whole again. Without
// mutual exclusion one thread would overwrite entries the other had just added, and fewer than 40
// + 40 = 80 would remain. The exact count also shows that writing these languages adds no entry
// for "en".
TEST_F(LanguagePreferencesTest, TwoThreadsWritingDifferentLanguagesBothKeepTheirChanges) {
  auto writer = [](const std::string& prefix) {
    for (int i = 0; i < 40; ++i) LanguageObject(prefix + std::to_string(i), prefix).setCurrentLayout("alpha");
  };
  std::thread a(writer, "a"), b(writer, "b");
  a.join();
  b.join();
  auto prefs = storedPrefs();
  EXPECT_EQ(prefs.size(), 80u);
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < 40; ++i) {
      auto entry = storedEntry(prefix + std::to_string(i));
      ASSERT_TRUE(entry) << prefix << i;
      EXPECT_EQ(*entry->find("layout")->string(), "alpha");
    }
  }
}

// Starts the helper without waiting for it; the caller has to collect the process by the returned
// id. The child gets the same platform root, so it works on the same preference file, but its own
// process identity.
pid_t spawnHelper(const std::string& process, const std::string& prefix, const std::string& frKey) {
  const std::string root = "ORVALA_ROOT=" + testing::testRoot().string();
  const std::string identity = "ORVALA_PROCESS=" + process;
  const std::string bundle = testing::bundleDirectory().string();
  std::vector<std::string> args{ORVALA_PREFS_HELPER, bundle, prefix, "40", frKey};
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, which must not change until the spawn call is
  // over. The closing null marks the end of the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env{root, identity};
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Inherited values of the two variables are dropped, so that each name occurs once and the
    // child cannot pick up the old one.
    if (entry.rfind("ORVALA_ROOT=", 0) != 0 && entry.rfind("ORVALA_PROCESS=", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, ORVALA_PREFS_HELPER, nullptr, nullptr, argv.data(), envp.data()), 0);
  return pid;
}

TEST_F(LanguagePreferencesTest, TheAppAndTheKeyboardWritingAtOnceBothKeepTheirChanges) {
  // Installed before the helpers start, because the reads of "fr" at the end give off and ""
  // without a pack.
  installPack("fr", infoJSON("fr", "Français"));
  pid_t app = spawnHelper("app", "a", "layout");
  pid_t keyboard = spawnHelper("keyboard", "k", "enabled");
  // Both helpers are started before either is waited for, so their writes can overlap. A non-zero
  // exit code, such as 2 for wrong arguments, ends the test here.
  for (pid_t pid : {app, keyboard}) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto prefs = storedPrefs();
  // 40 languages from each process and the one entry of "fr" that they share.
  EXPECT_EQ(prefs.size(), 81u);
  for (const char* prefix : {"a", "k"}) {
    for (int i = 0; i < 40; ++i) {
      auto entry = storedEntry(prefix + std::to_string(i));
      ASSERT_TRUE(entry) << prefix << i;
      EXPECT_EQ(*entry, (platform::PlistDictionary{{"enabled", false}, {"layout", "alpha"}})) << prefix << i;
    }
  }
  // One process chose the layout of "fr", the other switched it off: both changes stand.
  LanguageObject fr("fr", "Français");
  EXPECT_EQ(fr.currentLayout(), "azerty");
  EXPECT_FALSE(fr.isEnabled());
}

}  // namespace
}  // namespace orvala
