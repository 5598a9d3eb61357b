/*
 * Checks how a Theme turns property-list entries into typed values: colours, numbers, texts,
 * fonts, insets, animations and images. The value tests build small in-memory themes with themeOf,
 * sometimes linked through a parent, and compare each typed lookup with the expected result,
 * including the fallback for a key that is absent or holds the wrong kind of value. The image
 * tests use a fixture that points the process-wide main bundle at a temporary folder, place PNG
 * files of known widths there and in a pack folder, and tell from the width which file was picked.
 * The bundle path and device idiom are shared by the whole process, so the fixture resets both
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "OrvalaKeyboard/Settings/Theme.h"
#include "OrvalaKeyboard/Settings/ThemeTestSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/support/TempRoot.h"
#include "Platform/ui/app/Device.h"

namespace orvala {
namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::RGBA;

// Builds a theme that has a parent but no asset folder, so image lookups are left to the fixture
// below. It returns a shared pointer because a child theme takes its parent as one.
std::shared_ptr<Theme> themeOf(PlistDictionary values, std::shared_ptr<const Theme> parent = nullptr) {
  return std::make_shared<Theme>(std::move(values), "Test", std::move(parent), std::nullopt);
}

// Compares channel by channel with a small tolerance, since a channel such as 0x1A / 255 has no
// exact binary form and may be rounded on the way through Color.
void expectColour(const platform::Color& colour, RGBA expected) {
  const RGBA got = RGBAValues(colour);
  EXPECT_NEAR(got.red, expected.red, 1e-6);
  EXPECT_NEAR(got.green, expected.green, 1e-6);
  EXPECT_NEAR(got.blue, expected.blue, 1e-6);
  EXPECT_NEAR(got.alpha, expected.alpha, 1e-6);
}

// The chain is leaf, middle, root, and the nearest theme that holds the key wins: "depth" is 1
// from middle although root says 0, while "keyTextColour" is found only at root, two steps up.
TEST(Theme, LookupsWalkUpTheParentChain) {
  auto root = themeOf({{"keyTextColour", "#FF0000"}, {"depth", 0}, {"shared", "root"}});
  auto middle = themeOf({{"depth", 1}}, root);
  auto leaf = themeOf({{"shared", "leaf"}}, middle);
  expectColour(leaf->colourForKey("keyTextColour"), {1, 0, 0, 1});
  EXPECT_EQ(leaf->integerForKey("depth"), 1);
  EXPECT_EQ(leaf->stringForKey("shared"), "leaf");
  // Lookups go from child to parent and not back down, so middle still sees root's text although
  // leaf overrides it.
  EXPECT_EQ(middle->stringForKey("shared"), "root");
  EXPECT_EQ(leaf->objectForKey("absent"), nullptr);

  // Found nowhere: green, and the same on the next call.
  expectColour(leaf->colourForKey("menuColourNormal"), {0, 1, 0, 1});
  // Exact equality here, unlike the tolerance above: the fallback has to equal the platform's own
  // green.
  EXPECT_EQ(leaf->colourForKey("menuColourNormal"), platform::Color::green());
  EXPECT_EQ(leaf->integerForKey("absent"), 0);
  EXPECT_EQ(leaf->doubleForKey("absent"), 0.0);
  EXPECT_EQ(leaf->timeIntervalForKey("absent"), 0.0);
  EXPECT_FALSE(leaf->boolForKey("absent"));
  EXPECT_EQ(leaf->stringForKey("absent"), std::nullopt);
  EXPECT_EQ(leaf->textCaseForKey("absent"), TextCaseTransform::None);
}

// The short constructor and fromNativeDictionary both leave the name at "Default". A theme made by
// the short constructor also has no parent and no asset folder.
TEST(Theme, ConstructorsSetNameParentAndFolder) {
  Theme plain(PlistDictionary{{"a", 1}});
  EXPECT_EQ(plain.name(), "Default");
  EXPECT_EQ(plain.parentTheme(), nullptr);
  EXPECT_EQ(plain.baseAssetURL(), std::nullopt);
  auto native = Theme::fromNativeDictionary({{"b", PlistValue("text")}});
  EXPECT_EQ(native->stringForKey("b"), "text");
  EXPECT_EQ(native->name(), "Default");
}

// The format is hex digits, then optionally a colon and an alpha. Surrounding whitespace and every
// '#' are dropped, an alpha that is not a number counts as 1, and anything after a second colon is
// ignored, so "#00FF00:0.5:0.1" has alpha 0.5.
TEST(Theme, ColourTextsParse) {
  struct Row {
    PlistValue value;
    RGBA expected;
  };
  const double g = 1.0;
  const Row rows[] = {
      {"#00FF00:0.5", {0, g, 0, 0.5}},
      {"00FF00:0.5", {0, g, 0, 0.5}},
      {" #00FF00:0.5\n", {0, g, 0, 0.5}},
      {"#00FF00:abc", {0, g, 0, 1}},
      {"#00FF00:0.5:0.1", {0, g, 0, 0.5}},
      {"#1A2B3C", {0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 1}},
      {"##1A#2B3C", {0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0, 1}},
      {std::int64_t{255}, {0, 2 / 255.0, 0x55 / 255.0, 1}},  // the text "255", read as 0x255
      {"zz:0.25", {0, 0, 0, 0.25}},                          // no digits: black
      {"", {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    // A failing row is named by its value's text, or "?" for a value that has none.
    SCOPED_TRACE(row.value.toText().value_or("?"));
    auto theme = themeOf({{"c", row.value}});
    expectColour(theme->colourForKey("c"), row.expected);
    expectColour(theme->colourForKey("c"), row.expected);  // from the cache
  }
  // A dictionary has no text to parse, so the lookup ends in the same green as a missing key. An
  // empty string is different: it is text without digits and gives black, as in the last row of
  // the table.
  expectColour(themeOf({{"c", PlistValue(PlistDictionary{})}})->colourForKey("c"), {0, 1, 0, 1});
  expectColour(colorWithHexString(std::nullopt), {0, 1, 0, 1});
}

// Numbers and booleans have a text form, with true as "1" and false as "0". Containers have none
// and read as nullopt, or as 0 when asked for a number.
TEST(Theme, TextOfValues) {
  auto theme = themeOf({{"int", 12},
                        {"real", 2.5},
                        {"yes", true},
                        {"no", false},
                        {"dict", PlistValue(PlistDictionary{})},
                        {"array", PlistValue(platform::PlistArray{})},
                        {"text", "word"}});
  EXPECT_EQ(theme->stringForKey("int"), "12");
  EXPECT_EQ(theme->stringForKey("real"), "2.5");
  EXPECT_EQ(theme->stringForKey("yes"), "1");
  EXPECT_EQ(theme->stringForKey("no"), "0");
  EXPECT_EQ(theme->stringForKey("dict"), std::nullopt);
  EXPECT_EQ(theme->stringForKey("array"), std::nullopt);
  EXPECT_EQ(theme->stringForKey("text"), "word");
  EXPECT_TRUE(theme->boolForKey("yes"));
  // The fraction is lost when a real is read as an integer: 2.5 gives 2.
  EXPECT_EQ(theme->integerForKey("real"), 2);
  EXPECT_EQ(theme->floatForKey("int"), 12.0);
  EXPECT_EQ(theme->integerForKey("dict"), 0);

  EXPECT_TRUE(stringIsEmpty(std::nullopt));
  EXPECT_TRUE(stringIsEmpty(std::string_view()));
  // A single space counts as content; stringIsEmpty does not trim.
  EXPECT_FALSE(stringIsEmpty(std::string_view(" ")));
}

TEST(Theme, TextCaseCurveAndTintWords) {
  struct CaseRow {
    PlistValue value;
    TextCaseTransform expected;
  };
  // The whole word has to match, though in any letter case: "Lowercase" is accepted and the
  // shortened "upper" is not. The number 3 is read as the text "3", which is no known word.
  for (const CaseRow& row : {CaseRow{"UPPERCASE", TextCaseTransform::Upper},
                             CaseRow{"Lowercase", TextCaseTransform::Lower}, CaseRow{"upper", TextCaseTransform::None},
                             CaseRow{"", TextCaseTransform::None}, CaseRow{3, TextCaseTransform::None}}) {
    EXPECT_EQ(themeOf({{"k", row.value}})->textCaseForKey("k"), row.expected) << row.value.toText().value_or("?");
  }

  struct CurveRow {
    PlistValue value;
    platform::ViewAnimationOptions expected;
  };
  // Ease-in-out has the value 0, which is also the answer for unknown words, empty text and
  // numbers. The "easeInOut" row therefore cannot be told from the fallback by its result alone.
  for (const CurveRow& row : {CurveRow{"EaseIn", 0x10000}, CurveRow{"LINEAR", 0x30000}, CurveRow{"easeout", 0x20000},
                              CurveRow{"easeInOut", 0}, CurveRow{"bounce", 0}, CurveRow{"", 0}, CurveRow{7, 0}}) {
    EXPECT_EQ(themeOf({{"k", row.value}})->curveForKey("k"), row.expected) << row.value.toText().value_or("?");
  }
  EXPECT_EQ(themeOf({})->curveForKey("absent"), platform::ViewAnimationOptionCurveEaseInOut);

  auto parent = themeOf({{"preferredContentTint", "dark"}});
  EXPECT_EQ(parent->preferredContentTint(), PreferredContentTint::Dark);
  // The tint is the exception to the parent chain: the child answers Light although its parent
  // says "dark".
  EXPECT_EQ(themeOf({}, parent)->preferredContentTint(), PreferredContentTint::Light);
  // Unlike the text case and curve words, tint words are matched with their exact letter case, so
  // "Dark" falls back to Light.
  EXPECT_EQ(themeOf({{"preferredContentTint", "Dark"}})->preferredContentTint(), PreferredContentTint::Light);
  EXPECT_EQ(themeOf({{"preferredContentTint", true}})->preferredContentTint(), PreferredContentTint::Light);
  EXPECT_EQ(preferredContentTintFromRawValue("dark"), PreferredContentTint::Dark);
  EXPECT_EQ(preferredContentTintFromRawValue("light"), PreferredContentTint::Light);
  EXPECT_EQ(preferredContentTintFromRawValue("Light"), std::nullopt);
}

// A composite is assembled from separate lookups of the name plus a suffix, such as "padLeft" and
// "padTop". Parts that are not found count as 0.
TEST(Theme, CompositeValuesReadTheirSuffixedKeys) {
  auto parent = themeOf({{"padBottom", 9}});
  auto theme = themeOf({{"padLeft", 4},
                        {"padTop", 2},
                        {"spotX", 1.5},
                        {"spotY", -3},
                        {"boxWidth", 30},
                        {"boxHeight", 40.25},
                        {"slideDuration", 0.25},
                        {"slideDelay", 1},
                        {"slideCurve", "easeOut"}},
                       parent);
  EXPECT_EQ(themeOf({{"padLeft", 4}, {"padTop", 2}})->edgeInsetsForKey("pad"), (platform::EdgeInsets{2, 4, 0, 0}));
  // Each part walks the parent chain by itself: top 2 and left 4 come from the theme, bottom 9
  // from its parent, and right is 0 because neither has it.
  EXPECT_EQ(theme->edgeInsetsForKey("pad"), (platform::EdgeInsets{2, 4, 9, 0}));
  EXPECT_EQ(theme->pointForKey("spot"), (platform::Point{1.5, -3}));
  EXPECT_EQ(theme->sizeForKey("box"), (platform::Size{30, 40.25}));
  // The fields are delay, duration and curve in that order, so slideDelay 1 comes before
  // slideDuration 0.25.
  EXPECT_EQ(theme->animationSpecifierForKey("slide"), (AnimationSpecifier{1, 0.25, 0x20000}));
  EXPECT_EQ(theme->animationSpecifierForKey("none"), (AnimationSpecifier{0, 0, 0}));
}

// The same key is asked for at 14, then 20, then 14 again. A font remembered by name alone would
// come back at the wrong size.
TEST(Theme, FontsByNameAndSize) {
  auto theme =
      themeOf({{"font", "DejaVuSans-Bold"}, {"empty", ""}, {"missing", "NoSuchFont-Regular"}, {"sizedSize", 17}});
  EXPECT_EQ(theme->fontForKey("font", 14).pointSize(), 14);
  const platform::Font twenty = theme->fontForKey("font", 20);
  EXPECT_EQ(twenty.pointSize(), 20);
  EXPECT_EQ(twenty.fontName(), "DejaVuSans-Bold");
  EXPECT_EQ(theme->fontForKey("font", 14).pointSize(), 14);

  const std::string system = platform::Font::systemFontOfSize(10).fontName();
  // Without a size argument the size is read from the key plus "Size", here "sizedSize" with 17.
  // There is no "sized" entry to name a font, so the system font is used at that size.
  const platform::Font sized = theme->fontForKey("sized");
  EXPECT_EQ(sized.pointSize(), 17);
  EXPECT_EQ(sized.fontName(), system);
  EXPECT_EQ(theme->fontForKey("empty", 12).fontName(), system);
  EXPECT_EQ(theme->fontForKey("missing", 12).fontName(), system);
  EXPECT_EQ(theme->fontForKey("missing", 12).pointSize(), 12);
}

// The leading colons are needed: inside this namespace a plain testing:: finds orvala::testing,
// which holds the image helpers.
class ThemeImageTest : public ::testing::Test {
 protected:
  // Only the bundle folder is created here. The pack folder appears when a test copies a file into
  // it or creates it directly.
  void SetUp() override {
    folder_ = root_.path() / "pack";
    bundle_ = root_.path() / "bundle";
    std::filesystem::create_directories(bundle_);
    platform::Bundle::setMainBundlePath(bundle_);
  }
  // Undoes the process-wide settings, so that no later test keeps a forced device idiom or a
  // bundle path into this test's temporary folder.
  void TearDown() override {
    platform::Device::setUserInterfaceIdiom(std::nullopt);
    platform::Bundle::setMainBundlePath({});
  }
  // A missing image counts as width 0, which none of the sample images has, so a failed lookup
  // shows up as a plain mismatch.
  static std::uint32_t widthOf(const std::optional<platform::Image>& image) { return image ? image->pixelWidth() : 0; }

  platform::testing::TempRoot root_;
  std::filesystem::path folder_;
  std::filesystem::path bundle_;
};

// Three files of different widths compete for the name "key": 16 pixels for "key~ipad", 48 for
// "key@3x" and 320 for the bare name.
TEST_F(ThemeImageTest, PackFilesByDeviceSuffixThenTheBundle) {
  testing::copyImage(testing::kSmallImage, folder_ / "key~ipad");
  testing::copyImage(testing::kMediumImage, folder_ / "key@3x");
  testing::copyImage(testing::kLargeImage, folder_ / "key");
  auto theme = std::make_shared<Theme>(PlistDictionary{{"k", "key"}, {"other", "plain"}, {"gone", "nothing"}}, "Pack",
                                       nullptr, folder_);

  platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
  EXPECT_EQ(widthOf(theme->imageForKey("k")), 16u);
  platform::Device::setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
  EXPECT_EQ(widthOf(theme->imageForKey("k")), 48u);
  // A file from the pack folder has scale 1 even when its name ends in "@3x"; the suffix only
  // takes part in choosing the file.
  EXPECT_EQ(theme->imageForKey("k")->scale(), 1.0);
  std::filesystem::remove(folder_ / "key@3x");
  // With the "@3x" file gone the bare name is next. The theme notices the removal on the very next
  // call, so an earlier result is not reused.
  EXPECT_EQ(widthOf(theme->imageForKey("k")), 320u);

  // Nothing in the pack folder: the bundle's image of that name.
  testing::copyImage(testing::kMediumImage, bundle_ / "plain@2x.png");
  const auto fromBundle = theme->imageForKey("other");
  EXPECT_EQ(widthOf(fromBundle), 48u);
  EXPECT_EQ(fromBundle->scale(), 2.0);
  // Bundle images do take their scale from the name: 48 pixels at "@2x" make 24 points.
  EXPECT_EQ(fromBundle->size(), (platform::Size{24, 24}));
  // "gone" is an entry whose file exists nowhere, while "absent" is no entry at all. Both give no
  // image.
  EXPECT_EQ(theme->imageForKey("gone"), std::nullopt);
  EXPECT_EQ(theme->imageForKey("absent"), std::nullopt);
}

TEST_F(ThemeImageTest, UndecodableFilesAreSkipped) {
  std::filesystem::create_directories(folder_);
  { std::ofstream(folder_ / "key@3x") << "not a png"; }
  // A readable file under the bare name stands behind the broken "@3x" one, so the lookup has
  // something to go on to.
  testing::copyImage(testing::kSmallImage, folder_ / "key");
  auto theme = std::make_shared<Theme>(PlistDictionary{{"k", "key"}}, "Pack", nullptr, folder_);
  EXPECT_EQ(widthOf(theme->imageForKey("k")), 16u);
  { std::ofstream(folder_ / "key") << "\x89PNG\r\n\x1a\n truncated"; }
  // The bare file now begins with the PNG signature but has no image after it, so a correct
  // signature is not enough. Nothing readable is left in the pack or the bundle.
  EXPECT_EQ(theme->imageForKey("k"), std::nullopt);
}

// Real images are placed where a careless join of folder and name would find them, so a refusal
// cannot be mistaken for a missing file. "../outside" leads from the pack folder to an existing
// PNG, and "..png" in the bundle is what "." becomes once ".png" is appended.
TEST_F(ThemeImageTest, ImageNamesThatLeaveTheFolderAreRefused) {
  testing::copyImage(testing::kSmallImage, root_.path() / "outside");
  testing::copyImage(testing::kSmallImage, folder_ / "sub" / "inner");
  testing::copyImage(testing::kSmallImage, bundle_ / "..png");
  for (const char* name : {"../outside", "sub/inner", ".", "..", "/etc/passwd", ""}) {
    auto theme = std::make_shared<Theme>(PlistDictionary{{"k", name}}, "Pack", nullptr, folder_);
    // Asked both with the folder passed in and through the theme's own folder, where the bundle is
    // a further place to look.
    EXPECT_EQ(theme->imageForKey("k", folder_), std::nullopt) << name;
    EXPECT_EQ(theme->imageForKey("k"), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace orvala
