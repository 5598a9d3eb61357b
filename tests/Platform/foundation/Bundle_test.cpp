/*
 * Exercises resource lookup, Info.plist access and string localization against a bundle laid out
 * on disk. The fixture writes a small bundle under a temporary root and registers it as the main
 * bundle, so the tests reach it through Bundle::main(). The main bundle path and the preferred
 * languages are process-wide, so teardown sets both back to empty and one test does not influence
 * the next.
 */
#include "Platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include "Platform/foundation/FileManager.h"
#include "Platform/support/TempRoot.h"

namespace platform {
namespace {

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& fm = FileManager::defaultManager();
    ASSERT_TRUE(fm.createDirectory(dir / "en.lproj", true));
    ASSERT_TRUE(fm.createDirectory(dir / "fr.lproj", true));
    // A plain folder named like the language, beside en.lproj, lets the lookups tell a folder
    // given by the caller from a localization folder.
    ASSERT_TRUE(fm.createDirectory(dir / "en", true));
    ASSERT_TRUE(fm.writeFile(dir / "orvala_keyboards_ios.plist", "x"));
    ASSERT_TRUE(fm.writeFile(dir / "en/reference.db", "db"));
    // Present in no other folder, so finding it depends on the preferred languages alone.
    ASSERT_TRUE(fm.writeFile(dir / "fr.lproj/only-french.txt", "bonjour"));
    ASSERT_TRUE(writePropertyList(dir / "Info.plist",
                                  PlistValue(PlistDictionary{{"CFBundleVersion", "142"},
                                                             {"CFBundleShortVersionString", "1.4"},
                                                             {"CFBundleIdentifier", "com.feldane.Orvala"}})));
    // The English table is binary and the French one uses the default format, so a lookup that
    // falls back reads both files.
    ASSERT_TRUE(writePropertyList(dir / "en.lproj/Localizable.strings",
                                  PlistValue(PlistDictionary{{"greeting", "Hello"}, {"bye", "Bye"}}),
                                  PlistFormat::Binary));
    ASSERT_TRUE(
        writePropertyList(dir / "fr.lproj/Localizable.strings", PlistValue(PlistDictionary{{"greeting", "Bonjour"}})));
    Bundle::setMainBundlePath(dir);
  }
  void TearDown() override {
    Bundle::setMainBundlePath({});
    Bundle::setPreferredLanguages({});
  }
  testing::TempRoot root;
  // Members are initialized in declaration order, so root has to stay above dir.
  std::filesystem::path dir = root.path() / "Bundles" / "Test";
};

TEST_F(BundleTest, ResourcesAreFoundByNameAndType) {
  auto bundle = Bundle::main();
  EXPECT_EQ(bundle->pathForResource("orvala_keyboards_ios", "plist"), dir / "orvala_keyboards_ios.plist");
  // An empty type means a name without an extension, and a folder counts as a resource.
  EXPECT_EQ(bundle->pathForResource("en", ""), dir / "en");
  EXPECT_EQ(bundle->pathForResource("reference", "db", "en"), dir / "en/reference.db");
  EXPECT_EQ(bundle->pathForResource("Themes", "plist"), std::nullopt);
  // The path leads back to the Info.plist that does exist, so nullopt here means refused, not
  // absent.
  EXPECT_EQ(bundle->pathForResource("../Test/Info", "plist"), std::nullopt) << "no way out of the bundle";
  EXPECT_EQ(bundle->pathForResource("only-french", "txt"), std::nullopt);
  Bundle::setPreferredLanguages({"fr"});
  EXPECT_EQ(bundle->pathForResource("only-french", "txt"), dir / "fr.lproj/only-french.txt");
}

TEST_F(BundleTest, InfoDictionaryKeys) {
  auto bundle = Bundle::main();
  EXPECT_EQ(*bundle->objectForInfoDictionaryKey("CFBundleVersion")->string(), "142");
  EXPECT_EQ(*bundle->objectForInfoDictionaryKey("CFBundleShortVersionString")->string(), "1.4");
  EXPECT_EQ(bundle->objectForInfoDictionaryKey("GitBranchName"), std::nullopt);
  EXPECT_EQ(bundle->bundleIdentifier(), "com.feldane.Orvala");
  // A bundle on a folder that was not created gives an empty dictionary, not a failure.
  Bundle empty(root.path() / "nowhere");
  EXPECT_TRUE(empty.infoDictionary().empty());
}

TEST_F(BundleTest, LocalizedStringsFallBackThroughLanguagesToTheKey) {
  Bundle::setPreferredLanguages({"fr"});
  auto bundle = Bundle::main();
  EXPECT_EQ(bundle->localizedString("greeting"), "Bonjour");
  // Only French is preferred, so the English fallback does not come from the preference list.
  EXPECT_EQ(bundle->localizedString("bye"), "Bye") << "English fills what French lacks";
  EXPECT_EQ(bundle->localizedString("Initializing…"), "Initializing…");
  EXPECT_EQ(bundle->localizedString("unknown", "Default text"), "Default text");
  // The default table does translate this key, but a lookup in a named table does not turn to it.
  EXPECT_EQ(bundle->localizedString("greeting", "", "OtherTable"), "greeting");
}

}  // namespace
}  // namespace platform
