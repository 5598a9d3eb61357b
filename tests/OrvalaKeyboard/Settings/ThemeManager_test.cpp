/*
 * Tests how themes are loaded, linked to their parent and selected. A ThemeManager reads the main
 * bundle's Themes.plist, then the pack named in the shared settings from ThemePacks in its
 * container, and chooses a theme by the name in those settings. Since the settings are read again
 * in reloadTheme(), a test changes them with select() and reloads to see the effect. Most tests
 * build their own manager over temporary folders; the process-wide one is used in a child process,
 * as it is made once and cannot be reset.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "OrvalaKeyboard/Settings/OrvalaSettingsManager.h"
#include "OrvalaKeyboard/Settings/ThemeKeys.h"
#include "OrvalaKeyboard/Settings/ThemeManager.h"
#include "OrvalaKeyboard/Settings/ThemeTestSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/support/TempRoot.h"

namespace orvala {
namespace {

using platform::PlistDictionary;
using platform::PlistValue;

// Gives each test an empty bundle and an empty container under a fresh root. The files have to be
// written before the manager is constructed, because the constructor already loads and selects.
class ThemeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bundle_ = root_.path() / "bundle";
    container_ = root_.path() / "container";
    std::filesystem::create_directories(bundle_);
    std::filesystem::create_directories(container_);
    platform::Bundle::setMainBundlePath(bundle_);
  }
  void TearDown() override { platform::Bundle::setMainBundlePath({}); }

  void writeBuiltIn(const PlistValue& root) { testing::writePlist(bundle_ / "Themes.plist", root); }
  // A pack is a folder under ThemePacks with a ThemePack.plist in it; the folder's name is the
  // pack's name in the settings.
  void writePack(const std::string& pack, const PlistValue& root) {
    testing::writePlist(container_ / "ThemePacks" / pack / "ThemePack.plist", root);
  }
  // Without a pack this leaves an already stored pack name in place, since setThemePack ignores
  // nullopt. It does not reload: a manager that already exists needs reloadTheme() afterwards.
  static void select(const std::string& theme, const std::optional<std::string>& pack = std::nullopt) {
    OrvalaSharedSettingsManager settings;
    settings.setTheme(theme);
    settings.setThemePack(pack);
  }
  // Names in the order of loading, with duplicates kept, which is what the tests of order and of
  // repeated loading compare.
  static std::vector<std::string> namesOf(const ThemeManager& manager) {
    std::vector<std::string> names;
    for (const auto& theme : manager._allThemes()) names.push_back(theme->name());
    return names;
  }

  platform::testing::TempRoot root_;
  std::filesystem::path bundle_;
  std::filesystem::path container_;
};

TEST_F(ThemeManagerTest, DefaultEntryInAnyCaseIsEveryThemesParent) {
  writeBuiltIn(PlistDictionary{{"Default", PlistDictionary{{"keyTextColour", "#FF0000"}}},
                               {"Dark", PlistDictionary{{"menuColourNormal", "#000000"}}}});
  select("default");
  ThemeManager manager(container_);
  const auto defaultTheme = manager.defaultTheme();
  EXPECT_EQ(defaultTheme->name(), "Default");
  EXPECT_EQ(defaultTheme->parentTheme(), nullptr);
  // The order of the file is kept: sorted by name, "Dark" would come first.
  EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"Default", "Dark"}));
  // Compares the pointers, so the parent must be the same theme object and not an equal copy.
  EXPECT_EQ(manager.themeNamed("Dark")->parentTheme(), defaultTheme);
  // "default" names no theme exactly, so the default theme is chosen as the fallback.
  EXPECT_EQ(manager.selectedTheme(), defaultTheme);

  select("Default");
  manager.reloadTheme();
  EXPECT_EQ(manager.selectedTheme(), defaultTheme);
  select("Dark");
  manager.reloadTheme();
  EXPECT_EQ(manager.selectedTheme()->name(), "Dark");
  // "Dark" has no keyTextColour of its own; the value comes from its parent.
  EXPECT_EQ(manager.selectedTheme()->colourForKey("keyTextColour"), colorWithHex(0xFF0000));
}

// Two names equal "default" apart from case, and the later one becomes the parent. "Broken" holds
// a string where a dictionary is needed and is left out without stopping the load.
TEST_F(ThemeManagerTest, LastDefaultEntryWinsAndNonDictionariesAreSkipped) {
  writeBuiltIn(PlistDictionary{
      {"default", PlistDictionary{{"v", 1}}}, {"Broken", "not a theme"}, {"DEFAULT", PlistDictionary{{"v", 2}}}});
  ThemeManager manager(container_);
  EXPECT_EQ(manager.defaultTheme()->name(), "DEFAULT");
  EXPECT_EQ(manager.defaultTheme()->integerForKey("v"), 2);
  EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"default", "DEFAULT"}));
  // The earlier entry stays in the list as an ordinary theme whose parent is the later one.
  EXPECT_EQ(manager.themeNamed("default")->parentTheme(), manager.defaultTheme());
}

TEST_F(ThemeManagerTest, WithoutAUsableBuiltInFileTheDefaultThemeIsEmpty) {
  // Variant 0 has no file, variant 1 has an array at the root, and variant 2 is a valid file
  // without a default entry.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    // Clears what the previous variant wrote. Removing a file that does not exist is no error, so
    // the first pass is fine too.
    std::filesystem::remove(bundle_ / "Themes.plist");
    if (variant == 1) writeBuiltIn(PlistValue(platform::PlistArray{"x"}));
    if (variant == 2) writeBuiltIn(PlistDictionary{{"Dark", PlistDictionary{{"v", 1}}}});
    ThemeManager manager(container_);
    ASSERT_NE(manager.selectedTheme(), nullptr);
    // The manager supplies an empty theme of this name, so selectedTheme() is not null even
    // without a file.
    EXPECT_EQ(manager.defaultTheme()->name(), "default");
    // Green is what a colour lookup gives when neither the theme nor its parent has the key.
    EXPECT_EQ(manager.selectedTheme()->colourForKey("keyTextColour"), platform::Color::green());
    if (variant == 2) {
      // Themes that did load still get the supplied empty theme as their parent.
      EXPECT_EQ(manager.themeNamed("Dark")->parentTheme(), manager.defaultTheme());
    }
  }
}

TEST_F(ThemeManagerTest, PackThemesUseThePackFolderAndInheritTheDefault) {
  writeBuiltIn(
      PlistDictionary{{"default", PlistDictionary{{"keyTextColour", "#0000FF"}, {"menuColourNormal", "#111111"}}}});
  // "title" and "tag" are not dictionaries, so they do not count as themes; "Ocean" is the single
  // theme of this pack.
  writePack("ocean",
            PlistDictionary{{"title", "Ocean pack"},
                            {"Ocean", PlistDictionary{{"menuColourNormal", "#00FFFF"}, {"backgroundImage", "bg"}}},
                            {"tag", 3}});
  testing::copyImage(testing::kMediumImage, container_ / "ThemePacks" / "ocean" / "bg");
  // Both settings are needed: the pack says which file to load, the theme which entry to choose.
  select("Ocean", "ocean");
  ThemeManager manager(container_);
  EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"default", "Ocean"}));
  EXPECT_EQ(manager.currentThemePack(), "ocean");
  const auto ocean = manager.selectedTheme();
  EXPECT_EQ(ocean->name(), "Ocean");
  EXPECT_EQ(ocean->parentTheme(), manager.defaultTheme());
  // Images are looked up from the pack's own folder, which is why "bg" was copied there and not
  // into the bundle.
  EXPECT_EQ(ocean->baseAssetURL(), container_ / "ThemePacks" / "ocean");
  EXPECT_EQ(ocean->colourForKey("menuColourNormal"), colorWithHex(0x00FFFF));
  // Not defined in the pack, so the built-in default supplies it: the parent link crosses from the
  // pack to the bundle.
  EXPECT_EQ(ocean->colourForKey("keyTextColour"), colorWithHex(0x0000FF));
  ASSERT_TRUE(ocean->imageForKey("backgroundImage").has_value());
  EXPECT_EQ(ocean->imageForKey("backgroundImage")->pixelWidth(), 48u);
}

// The same name exists in the bundle and in both packs; "from" tells which one was picked.
TEST_F(ThemeManagerTest, PackThemeWinsSelectionButNotThemeNamed) {
  writeBuiltIn(PlistDictionary{{"default", PlistDictionary{}}, {"Ocean", PlistDictionary{{"from", "built-in"}}}});
  writePack("a", PlistDictionary{{"Ocean", PlistDictionary{{"from", "a"}}}});
  writePack("b", PlistDictionary{{"Ocean", PlistDictionary{{"from", "b"}}}, {"Reef", PlistDictionary{}}});
  select("Ocean", "a");
  ThemeManager manager(container_);
  EXPECT_EQ(manager.selectedTheme()->stringForKey("from"), "a");
  // themeNamed gives the first match in the list, and built-in themes are loaded first. The
  // selection prefers the pack's theme, so the two can differ for one name.
  EXPECT_EQ(manager.themeNamed("Ocean")->stringForKey("from"), "built-in");

  select("Ocean", "b");
  manager.reloadTheme();
  // Packs add up: the built-in pair, then the theme of "a", then the two of "b". Loading "b" does
  // not remove what "a" brought.
  EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"default", "Ocean", "Ocean", "Ocean", "Reef"}));
  EXPECT_EQ(manager.selectedTheme()->stringForKey("from"), "b");
  EXPECT_EQ(manager.currentThemePack(), "b");

  // The same pack again is not read again; going back to an earlier pack appends it anew, so
  // that its theme is the one selected.
  manager.reloadTheme();
  EXPECT_EQ(manager._allThemes().size(), 5u);
  select("Ocean", "a");
  manager.reloadTheme();
  // The 5 themes before plus "Ocean" from "a" once more. The selection goes to the copy loaded
  // last, so without the second copy the theme from "b" would still win.
  EXPECT_EQ(manager._allThemes().size(), 6u);
  EXPECT_EQ(manager.selectedTheme()->stringForKey("from"), "a");
}

TEST_F(ThemeManagerTest, ReloadWithoutPackSettingKeepsWhatWasLoaded) {
  writeBuiltIn(PlistDictionary{{"default", PlistDictionary{}}});
  writePack("a", PlistDictionary{{"Coral", PlistDictionary{}}});
  select("Coral", "a");
  ThemeManager manager(container_);
  ASSERT_EQ(manager.selectedTheme()->name(), "Coral");
  // The key is removed in the store itself because setThemePack(std::nullopt) would leave the old
  // name there.
  ASSERT_TRUE(OrvalaSharedSettingsManager().sharedDefaults()->removeObject("themePack"));
  manager.reloadTheme();
  // With no pack in the settings the reload skips loading and keeps the last pack name, so its
  // theme can still be found.
  EXPECT_EQ(manager.currentThemePack(), "a");
  EXPECT_EQ(namesOf(manager), (std::vector<std::string>{"default", "Coral"}));
  EXPECT_EQ(manager.selectedTheme()->name(), "Coral");
}

TEST_F(ThemeManagerTest, ThemeOfAnUnloadedOrUnreadablePackGivesTheDefault) {
  writeBuiltIn(PlistDictionary{{"default", PlistDictionary{}}});
  // Names a theme that nothing defines while no pack is set; the choice falls back to the default
  // theme.
  select("Coral");
  ThemeManager manager(container_);
  EXPECT_EQ(manager.selectedTheme(), manager.defaultTheme());

  select("Coral", "missing");
  manager.reloadTheme();
  // The name is recorded even though there is no file to read, which is what prevents another
  // attempt below.
  EXPECT_EQ(manager.currentThemePack(), "missing");
  EXPECT_EQ(manager._allThemes().size(), 1u);
  EXPECT_EQ(manager.selectedTheme(), manager.defaultTheme());

  // Recorded as loaded: a file that appears later is not read in this process.
  writePack("missing", PlistDictionary{{"Coral", PlistDictionary{}}});
  manager.reloadTheme();
  EXPECT_EQ(manager._allThemes().size(), 1u);

  std::filesystem::create_directories(container_ / "ThemePacks" / "garbled");
  { std::ofstream(container_ / "ThemePacks" / "garbled" / "ThemePack.plist") << "<plist><dict><key>"; }
  // The stream above is a temporary, so the broken file is written and closed before this reload
  // reads it.
  select("Coral", "garbled");
  manager.reloadTheme();
  // A file that cannot be parsed adds no themes and leaves those already loaded alone.
  EXPECT_EQ(manager._allThemes().size(), 1u);
}

// A pack name must be one plain folder name. Each file written here sits where a careless join of
// paths would find it, and each defines "Evil", the selected theme, so reading one would change
// both the count and the selection.
TEST_F(ThemeManagerTest, PackNamesThatLeaveThePacksFolderAreRefused) {
  writeBuiltIn(PlistDictionary{{"default", PlistDictionary{}}});
  // Reachable as "ThemePacks/../evil" and "ThemePacks/nested/pack" if the name were a path.
  testing::writePlist(container_ / "evil" / "ThemePack.plist", PlistDictionary{{"Evil", PlistDictionary{}}});
  writePack("nested/pack", PlistDictionary{{"Evil", PlistDictionary{}}});
  writePack(".", PlistDictionary{{"Evil", PlistDictionary{}}});
  // The place that the name ".." would lead to from ThemePacks.
  testing::writePlist(container_ / "ThemePack.plist", PlistDictionary{{"Evil", PlistDictionary{}}});
  select("Evil");
  ThemeManager manager(container_);
  // An absolute name such as "/tmp" matters as well: joining an absolute path with
  // std::filesystem's operator/ discards the folder on the left.
  for (const char* name : {"../evil", "nested/pack", ".", "..", "", "/tmp"}) {
    SCOPED_TRACE(name);
    OrvalaSharedSettingsManager().setThemePack(std::string(name));
    manager.reloadTheme();
    // A refused name is still recorded as the current pack; refusal shows in the themes, not here.
    EXPECT_EQ(manager.currentThemePack(), name);
    EXPECT_EQ(manager._allThemes().size(), 1u);
    EXPECT_EQ(manager.selectedTheme(), manager.defaultTheme());
  }
}

// The repository's built-in file defines every key the system reads, in its form, for the
// default theme; its images are in the bundle and its fonts are installed.
TEST_F(ThemeManagerTest, BuiltInThemesDefineEveryKeyTheSystemReads) {
  // Replaces the empty bundle from SetUp with the repository's Resources, so this test depends on
  // the real files.
  platform::Bundle::setMainBundlePath(testing::resourcesDirectory());
  select("Dark");
  ThemeManager manager(container_);
  const auto defaultTheme = manager.defaultTheme();
  ASSERT_EQ(defaultTheme->name(), "default");
  // At least the default theme and one more, so the loop below covers a theme that has a parent.
  ASSERT_GE(manager._allThemes().size(), 2u);
  EXPECT_EQ(manager.selectedTheme()->name(), "Dark");
  EXPECT_EQ(manager.selectedTheme()->preferredContentTint(), PreferredContentTint::Dark);
  EXPECT_EQ(defaultTheme->preferredContentTint(), PreferredContentTint::Light);

  for (const auto& theme : manager._allThemes()) {
    // kThemeKeysRead lists each key with the kind of value it holds. A key added there is checked
    // here for all built-in themes without further changes.
    for (const ThemeKey& entry : kThemeKeysRead) {
      SCOPED_TRACE(theme->name() + ": " + entry.key);
      const auto text = theme->stringForKey(entry.key);
      // An ASSERT because the cases below dereference `text`; the first missing key therefore ends
      // the test.
      ASSERT_TRUE(text.has_value());
      switch (entry.kind) {
        case ThemeValueKind::Colour:
          EXPECT_NE(text->find_first_of("0123456789ABCDEFabcdef"), std::string::npos);
          break;
        case ThemeValueKind::Image: {
          const auto image = theme->imageForKey(entry.key);
          ASSERT_TRUE(image.has_value()) << *text;
          // The images must load at twice the point size; one found at scale 1 would fail here.
          EXPECT_EQ(image->scale(), 2.0);
          break;
        }
        case ThemeValueKind::Font:
          // The font is looked up by name, so this fails on a machine where the font is not
          // installed.
          EXPECT_TRUE(platform::Font::withName(*text, 12).has_value()) << *text;
          break;
        case ThemeValueKind::Text:
          EXPECT_FALSE(text->empty());
          break;
        case ThemeValueKind::ContentTint:
          EXPECT_TRUE(preferredContentTintFromRawValue(*text).has_value()) << *text;
          break;
      }
    }
  }
}

// The process-wide manager is made once, on first use, from the real bundle and container.
TEST_F(ThemeManagerTest, SharedManagerSelectsByTheSettings) {
  // The shared manager lives until its process ends, so it is made in a child: its choice of
  // bundle and theme then does not reach the other tests.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Bundle and settings must be in place before the first call to ThemeManager, as that call
    // builds the shared manager from them.
    platform::Bundle::setMainBundlePath(testing::resourcesDirectory());
    select("Dark");
    bool ok = ThemeManager::currentTheme()->name() == "Dark";
    select("nothing by this name");
    // Changing the settings has no effect on the shared manager by itself; loadTheme() makes it
    // choose again, and an unknown name gives the default theme.
    ThemeManager::loadTheme();
    ok = ok && ThemeManager::currentTheme() == ThemeManager::sharedManager().defaultTheme();
    ok = ok && &ThemeManager::sharedManager() == &ThemeManager::sharedManager();
    // The result travels in the exit code, and _exit keeps the child from running the fixture's
    // teardown or any further tests.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Checked before the exit code is read, so that a child that crashed is reported as such.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace orvala
