// The theme-pack model: themes read from a pack's description file and from catalogue entries,
// with their defaults; the two pack kinds; theme order.
#include "Orvala/ThemeGallery/ThemePackModel.h"

#include <gtest/gtest.h>

#include "Orvala/ThemeGallery/ThemePacks.h"
#include "Orvala/ThemeGallery/support/ThemeTestSupport.h"

namespace orvala {
namespace {

namespace fs = std::filesystem;

// Tells the picture an InstalledTheme gives when it could load none: a single pixel with alpha 0.
// An absent picture also answers false, so callers that negate the result check for presence
// first, as the loop below does.
bool isEmptyImage(const std::optional<platform::Image>& image) {
  return image && image->pixelWidth() == 1 && image->pixelHeight() == 1 && image->rgbaPixels()[3] == 0;
}

// Keeps the pack's order and any repeated names, so comparing the result checks the order of
// themes as well as which ones there are.
std::vector<std::string> names(const ThemePack& pack) {
  std::vector<std::string> result;
  for (const auto& theme : pack.selectableThemes()) result.push_back(theme->themeName());
  return result;
}

// The parse result is dereferenced unchecked, so the text must be valid JSON. A bare "null" or an
// array is valid too, and the cases below use both.
platform::JSONValue json(const std::string& text) { return *platform::JSONValue::parse(text); }

class ThemePackModelTest : public testing::StoreTest {
 protected:
  // Only builds the path. A test that needs the folder's files has to call writeThemePack first;
  // tests that read nothing but the description go without.
  fs::path pack() { return scratch() / "pack"; }
};

TEST_F(ThemePackModelTest, AnInstalledThemeLoadsItsPicturesFromThePackFolder) {
  // An empty theme list is enough here: the pictures come with the folder, and each case builds
  // its InstalledTheme from its own dictionary, not from this description.
  testing::writeThemePack(pack(), testing::themePackDescription("p", 1, {}));
  struct Case {
    const char* what;
    platform::PlistDictionary dictionary;
    std::string displayName;
    // preview and thumbnail say whether a real picture is expected instead of the empty one.
    // thumbnailIsBackground is separate because a non-empty thumbnail alone does not show which
    // file it came from.
    bool preview, thumbnailIsBackground, thumbnail;
  } cases[] = {
      {"all pictures",
       {{"fullName", "Ocean"}, {"previewImage", "preview.png"}, {"thumbnailImage", "thumb.png"}},
       "Ocean",
       true,
       false,
       true},
      {"no fullName", {{"previewImage", "preview.png"}}, "", true, false, false},
      {"a number as fullName", {{"fullName", 12}}, "12", false, false, false},
      {"background as thumbnail", {{"backgroundImage", "background.png"}}, "", false, true, true},
      {"pictures that are not there",
       {{"previewImage", "gone.png"}, {"thumbnailImage", "../thumb.png"}},
       "",
       false,
       false,
       false},
  };
  // The reference for the background case, whose pixels are compared inside the loop. It is
  // asserted here because the loop dereferences it.
  auto background = platform::Image::contentsOfFile(pack() / "background.png");
  ASSERT_TRUE(background);
  // A picture beside the pack folder: a name that leaves the folder must not reach it.
  fs::copy_file(pack() / "thumb.png", scratch() / "thumb.png", fs::copy_options::overwrite_existing);
  // Proves that the file can be read through "..", so the empty thumbnail of the last case means
  // that the name was refused, not that the picture was missing.
  ASSERT_TRUE(platform::Image::contentsOfFile(pack() / ".." / "thumb.png"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InstalledTheme theme("Sea", c.dictionary, pack());
    EXPECT_EQ(theme.themeName(), "Sea");
    EXPECT_EQ(theme.displayName(), c.displayName);
    ASSERT_TRUE(theme.preview() && theme.thumbnail());  // never absent
    EXPECT_EQ(!isEmptyImage(theme.preview()), c.preview);
    EXPECT_EQ(!isEmptyImage(theme.thumbnail()), c.thumbnail);
    if (c.thumbnailIsBackground) {
      EXPECT_EQ(theme.thumbnail()->rgbaPixels(), background->rgbaPixels());
    }
  }
  // Without a dictionary or a folder the theme still has both names and both pictures, so code
  // showing it needs no special case for absent ones.
  InstalledTheme placeholder;
  EXPECT_EQ(placeholder.themeName(), "Default");
  EXPECT_EQ(placeholder.displayName(), "Test Theme");
  EXPECT_TRUE(isEmptyImage(placeholder.thumbnail()));
  EXPECT_TRUE(placeholder.preview().has_value());
}

TEST_F(ThemePackModelTest, CatalogueThemesReadTheirMembersAsText) {
  struct Case {
    const char* entry;
    // Expected texts, in the order of the fields. A number or boolean becomes text for name and
    // thumbnailImage (12 gives "12", true gives "true"), but a number as fullName gives "", unlike
    // in an InstalledTheme, where 12 gives "12". Null, an array or a missing member gives "", and
    // so does an entry that is not an object.
    std::string themeName, displayName, thumbnailPath, previewPath;
  } cases[] = {
      {R"({"name": "Sea", "fullName": "Deep Sea", "thumbnailImage": "t/sea.png", "previewImage": "p/sea.png"})", "Sea",
       "Deep Sea", "t/sea.png", "p/sea.png"},
      {R"({"name": 12, "fullName": 5, "thumbnailImage": true})", "12", "", "true", ""},
      {R"({"name": 1.5, "fullName": null, "previewImage": ["x"]})", "1.5", "", "", ""},
      {R"(["not", "an", "object"])", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BuyableTheme theme(json(c.entry));
    EXPECT_EQ(theme.themeName(), c.themeName);
    EXPECT_EQ(theme.displayName(), c.displayName);
    EXPECT_EQ(theme.thumbnailPath(), c.thumbnailPath);
    EXPECT_EQ(theme.previewPath(), c.previewPath);
    // A catalogue theme starts with paths only. Its pictures are absent rather than empty, so the
    // two theme kinds differ in what a caller must check.
    EXPECT_FALSE(theme.thumbnail().has_value());
    EXPECT_FALSE(theme.preview().has_value());
  }
  // The dictionary constructor takes the name as its own argument and, like the JSON one, gives an
  // empty display name for a number.
  BuyableTheme fromDictionary("Sun", {{"fullName", 3}, {"thumbnailImage", "t.png"}, {"previewImage", "p.png"}});
  EXPECT_EQ(fromDictionary.themeName(), "Sun");
  EXPECT_EQ(fromDictionary.displayName(), "");
  EXPECT_EQ(fromDictionary.thumbnailPath(), "t.png");
}

TEST_F(ThemePackModelTest, ThemesAreInCodePointOrderOfTheirCanonicalNames) {
  platform::PlistDictionary description{{"productID", "p"}};
  // Each theme is a dictionary member beside productID. The names are set out of order, so the
  // sorted result cannot come from the order of insertion.
  for (const char* name : {"b", "a", "Z", "A", "\xC3\xA9", "e"}) description.set(name, platform::PlistDictionary{});
  InstalledThemePack installed(description, pack());
  // Case is not folded: "Z" (0x5A) comes before "a" (0x61), and "é" (0xE9) comes after "e" (0x65)
  // and would come after "z" as well.
  EXPECT_EQ(names(installed), (std::vector<std::string>{"A", "Z", "a", "b", "e", "\xC3\xA9"}));

  BuyableThemePack catalogue("p", std::nullopt, std::nullopt, std::nullopt,
                             json(R"({"themes": [{"name": "b"}, {"name": "A"}, {"name": "a"}]})"));
  EXPECT_EQ(names(catalogue), (std::vector<std::string>{"A", "a", "b"}));
  // Compared in their canonical forms: "e" + U+0301 is "\u00e9", after "\u00e9a".
  BuyableThemePack equivalent("p", std::nullopt, std::nullopt, std::nullopt,
                              json(R"({"themes": [{"name": "e\u0301b"}, {"name": "\u00e9a"}]})"));
  // By raw code points the name starting with a plain "e" (0x65) would come first. In canonical
  // form both start with U+00E9, so "a" against "b" decides. The names themselves come back with
  // their original bytes; only the comparison uses the canonical form.
  EXPECT_EQ(names(equivalent), (std::vector<std::string>{"\xC3\xA9"
                                                         "a",
                                                         "e\xCC\x81"
                                                         "b"}));
}

TEST_F(ThemePackModelTest, AnInstalledPackReadsItsDescription) {
  // Only productID is given, so the checks that follow show the defaults: absent title and
  // description, version "1.0.0" and tag 1000.
  InstalledThemePack bare({{"productID", "only"}}, pack());
  EXPECT_EQ(bare.productID(), "only");
  EXPECT_FALSE(bare.title().has_value());
  EXPECT_FALSE(bare.description().has_value());
  EXPECT_EQ(bare.contentVersion(), "1.0.0");
  EXPECT_EQ(bare.tag(), 1000);
  EXPECT_TRUE(bare.selectableThemes().empty());
  EXPECT_EQ(bare.state(), ThemePackState::Installed());
  EXPECT_EQ(bare.locationURL(), pack());

  // Only numbers count as a tag: the real 2.0 gives 2, while the string "3" and the boolean true
  // fall back to 1000.
  struct Case {
    platform::PlistValue tag;
    std::int64_t expected;
  } tags[] = {{3, 3}, {"3", 1000}, {2.0, 2}, {true, 1000}};
  for (const Case& c : tags) {
    platform::PlistDictionary d{{"productID", "p"}, {"tag", c.tag}};
    EXPECT_EQ(InstalledThemePack(d, pack()).tag(), c.expected);
  }

  // Themes share the top level with the pack's own members, so the value's type tells them apart:
  // "Sea" is a dictionary and becomes a theme, while the array, the string and the number are
  // passed over.
  InstalledThemePack mixed({{"productID", 7},
                            {"title", "T"},
                            {"Sea", platform::PlistDictionary{{"fullName", "Sea"}}},
                            {"list", platform::PlistArray{"x"}},
                            {"text", "x"},
                            {"number", 4}},
                           pack());
  // A productID of the wrong type reads as empty text; the number 7 is not turned into "7".
  EXPECT_EQ(mixed.productID(), "");
  EXPECT_EQ(mixed.title(), "T");
  EXPECT_EQ(names(mixed), std::vector<std::string>{"Sea"});
}

TEST_F(ThemePackModelTest, ACataloguePackReadsItsEntryAndMovesBetweenStates) {
  // Two themes of the same name both count, so the first case expects 2. A "themes" member that is
  // an object instead of an array gives none, and an entry of null still makes a pack with the
  // default tag.
  struct Case {
    const char* entry;
    std::int64_t tag;
    size_t themes;
  } cases[] = {
      {R"({"tag": 4, "themes": [{"name": "a"}, {"name": "a"}]})", 4, 2},
      {R"({"themes": {"name": "a"}})", 1000, 0},
      {R"({"tag": "4"})", 1000, 0},
      {"null", 1000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    BuyableThemePack pack("id", "Title", "About", "2.0", json(c.entry));
    EXPECT_EQ(pack.productID(), "id");
    EXPECT_EQ(pack.title(), "Title");
    EXPECT_EQ(pack.contentVersion(), "2.0");
    EXPECT_EQ(pack.tag(), c.tag);
    EXPECT_EQ(pack.selectableThemes().size(), c.themes);
    EXPECT_FALSE(pack.locationURL().has_value());
    EXPECT_EQ(pack.state(), ThemePackState::Available());
  }
  BuyableThemePack pack("id", std::nullopt, std::nullopt, std::nullopt, json("{}"));
  // The fraction belongs to the Downloading state, so it is checked apart from the kind, with a
  // tolerance for floats. Going back to Available must then equal a fresh Available state.
  pack.updateState(ThemePackState::Downloading(0.5f));
  EXPECT_EQ(pack.state().kind, ThemePackState::Kind::Downloading);
  EXPECT_FLOAT_EQ(pack.state().fraction, 0.5f);
  pack.updateState(ThemePackState::Available());
  EXPECT_EQ(pack.state(), ThemePackState::Available());
}

}  // namespace
}  // namespace orvala
