// Keyboard layouts: placement, look-ups, nearest glyph, built-in layouts and transliterators.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Wordloom/support/EngineTestSupport.h"

using namespace enginetest;

namespace {

FePosition positionOf(const FeKeyboardLayout* layout, int glyph) {
  FePosition pos;
  EXPECT_TRUE(feKeyboardLayoutGetPositionNoNormalize(layout, glyph, &pos)) << glyph;
  return pos;
}

// The layout's forward (or inverse) transliteration of a UTF-8 text, as UTF-8.
std::string norm(const FeKeyboardLayout* layout, const char* text, bool inverse = false) {
  Owned<UChar> in(feUTF16FromUTF8(text));
  return takeUTF8(inverse ? feKeyboardLayoutNormInv(layout, in.get()) : feKeyboardLayoutNorm(layout, in.get()));
}

std::string rulesApplied(const char* rules, const char* text) {
  UTransliterator* t = createTransliterator(rules);
  Owned<UChar> in(feUTF16FromUTF8(text));
  std::string out = takeUTF8(transliteratorNorm(t, in.get()));
  if (t != nullptr) {
    utrans_close(t);
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Placement

TEST(Layout1D, SpreadsGlyphsWithHalfAKeyOfMargin) {
  Layout layout(feKeyboardLayout1DCreateAndFill("qwertyuiop", nullptr, nullptr, "en", "qwerty"));
  ASSERT_EQ(layout->nGlyphs, 10);
  EXPECT_FALSE(layout->is2d);
  EXPECT_STREQ(layout->language, "en");
  EXPECT_STREQ(layout->layoutName, "qwerty");
  EXPECT_FLOAT_EQ(positionOf(layout.get(), 'q').x, 0.05f);
  EXPECT_FLOAT_EQ(positionOf(layout.get(), 'p').x, 0.95f);
  EXPECT_FALSE(positionOf(layout.get(), 'p').is2d);
}

TEST(Layout1D, EmptyOneGlyphAndNonBMPStrings) {
  Layout empty(feKeyboardLayout1DCreateAndFill("", nullptr, nullptr, "en", "x"));
  EXPECT_EQ(empty->nGlyphs, 0);
  Layout one(feKeyboardLayout1DCreateAndFill("a", nullptr, nullptr, "en", "x"));
  ASSERT_EQ(one->nGlyphs, 1);
  EXPECT_FLOAT_EQ(positionOf(one.get(), 'a').x, 0.5f);
  // Positions count UTF-16 units: a surrogate pair takes a slot but yields one glyph.
  Layout wide(feKeyboardLayout1DCreateAndFill("a😀b", nullptr, nullptr, "en", "x"));
  ASSERT_EQ(wide->nGlyphs, 3);
  EXPECT_FLOAT_EQ(positionOf(wide.get(), 'a').x, 0.125f);
  EXPECT_FLOAT_EQ(positionOf(wide.get(), 0x1F600).x, 0.375f);
  EXPECT_FLOAT_EQ(positionOf(wide.get(), 'b').x, 0.625f);
  EXPECT_EQ(feKeyboardLayout1DCreateAndFill("a\xFF", nullptr, nullptr, "en", "x"), nullptr);
  // A lone surrogate in a UTF-16 glyph string is a glyph as it stands.
  const UChar lone[] = {u'a', 0xD800, u'b', 0};
  Layout odd(feUKeyboardLayout1DCreateAndFill(lone, nullptr, nullptr, "en", "x"));
  ASSERT_EQ(odd->nGlyphs, 3);
  EXPECT_EQ(odd->glyphs[1].glyph, 0xD800);
  EXPECT_FLOAT_EQ(odd->glyphs[1].pos.x, 0.5f);
}

TEST(Layout2D, BasicQwertyCentresItsRows) {
  Layout layout(feBasic2dQwertyLayout());
  ASSERT_EQ(layout->nGlyphs, 26);
  EXPECT_TRUE(layout->is2d);
  EXPECT_STREQ(layout->language, "en");
  EXPECT_STREQ(layout->layoutName, "qwerty");
  EXPECT_EQ(layout->transliterator, nullptr);
  EXPECT_EQ(layout->inverseTransliterator, nullptr);
  const struct {
    int glyph;
    float x, y;
  } cases[] = {
      {'q', 0.05f, 1.0f / 6}, {'p', 0.95f, 1.0f / 6}, {'a', 0.1f, 0.5f},
      {'l', 0.9f, 0.5f},      {'z', 0.2f, 5.0f / 6},  {'m', 0.8f, 5.0f / 6},
  };
  for (const auto& c : cases) {
    FePosition pos = positionOf(layout.get(), c.glyph);
    EXPECT_TRUE(pos.is2d);
    EXPECT_NEAR(pos.x, c.x, 1e-6) << static_cast<char>(c.glyph);
    EXPECT_NEAR(pos.y, c.y, 1e-6) << static_cast<char>(c.glyph);
  }
}

TEST(Layout2D, EmptyAndOneGlyphLayouts) {
  Layout noRows(feKeyboardLayout2DCreateAndFill(0, nullptr, nullptr, nullptr, "en", "x"));
  EXPECT_EQ(noRows->nGlyphs, 0);
  EXPECT_TRUE(noRows->is2d);
  const char* const emptyRows[] = {"", ""};
  Layout blank(feKeyboardLayout2DCreateAndFill(2, emptyRows, nullptr, nullptr, "en", "x"));
  EXPECT_EQ(blank->nGlyphs, 0);
  const char* const oneRow[] = {"a"};
  Layout one(feKeyboardLayout2DCreateAndFill(1, oneRow, nullptr, nullptr, "en", "x"));
  ASSERT_EQ(one->nGlyphs, 1);
  EXPECT_FLOAT_EQ(positionOf(one.get(), 'a').x, 0.5f);
  EXPECT_FLOAT_EQ(positionOf(one.get(), 'a').y, 0.5f);
  const char* const badRows[] = {"ab", "\xC3"};
  EXPECT_EQ(feKeyboardLayout2DCreateAndFill(2, badRows, nullptr, nullptr, "en", "x"), nullptr);
}

TEST(PositionGlyph, MovesAnExistingGlyph) {
  Layout layout(feKeyboardLayoutCreate("en", "custom", nullptr, nullptr, true));
  EXPECT_EQ(layout->nGlyphs, 0);
  EXPECT_FALSE(feKeyboardLayoutPositionGlyph(layout.get(), 'a', {true, 0.1f, 0.2f}));
  EXPECT_FALSE(feKeyboardLayoutPositionGlyph(layout.get(), 'b', {true, 0.3f, 0.2f}));
  EXPECT_TRUE(feKeyboardLayoutPositionGlyph(layout.get(), 'a', {true, 0.7f, 0.8f}));
  EXPECT_EQ(layout->nGlyphs, 2);
  EXPECT_FLOAT_EQ(positionOf(layout.get(), 'a').x, 0.7f);
  EXPECT_FLOAT_EQ(positionOf(layout.get(), 'a').y, 0.8f);
  EXPECT_EQ(layout->glyphs[0].glyph, 'a');  // keeps its place in the order
}

TEST(PositionGlyphDeathTest, RejectsWrongModeAndUpperCase) {
  Layout layout(feKeyboardLayoutCreate("en", "custom", nullptr, nullptr, true));
  EXPECT_DEATH(feKeyboardLayoutPositionGlyph(layout.get(), 'a', {false, 0.5f, 0.0f}), "layout->is2d == pos.is2d");
  EXPECT_DEATH(feKeyboardLayoutPositionGlyph(layout.get(), 'A', {true, 0.5f, 0.5f}), "isupper");
}

// ---------------------------------------------------------------------------------------------
// Look-ups

TEST(GetPosition, LowerCasesAndDecomposes) {
  Layout qwerty(feBasic2dQwertyLayout());
  Layout turkish(feDefaultLayoutForLang("tr"));
  const struct {
    const FeKeyboardLayout* layout;
    int codePoint;
    int expectedKey;  // 0: not on the layout
  } cases[] = {
      {qwerty.get(), 'a', 'a'},     {qwerty.get(), 'A', 'a'},   {qwerty.get(), 0x00C1, 'a'},  // Á
      {qwerty.get(), 0x00E9, 'e'},                                                            // é
      {qwerty.get(), 0x00F1, 'n'},  // ñ: n is the first code point of its decomposition
      {qwerty.get(), 0x00DF, 0},    // ß has no decomposition
      {qwerty.get(), '1', 0},       {qwerty.get(), 0x1F600, 0}, {qwerty.get(), 'I', 'i'},
      {turkish.get(), 'I', 0x0131},  // Turkish casing: I → ı
      {turkish.get(), 0x0130, 'i'},  // İ → i
      {qwerty.get(), -5, 0},        {qwerty.get(), 0xD800, 0},  {qwerty.get(), 0x110000, 0},
  };
  for (const auto& c : cases) {
    FePosition pos = {true, 9, 9};
    bool found = feKeyboardLayoutGetPosition(c.layout, c.codePoint, &pos);
    EXPECT_EQ(found, c.expectedKey != 0) << std::hex << c.codePoint;
    if (c.expectedKey != 0) {
      FePosition key = positionOf(c.layout, c.expectedKey);
      EXPECT_EQ(pos.x, key.x) << std::hex << c.codePoint;
      EXPECT_EQ(pos.y, key.y);
    } else {
      EXPECT_TRUE(fePositionIsNotOnLayout(pos)) << std::hex << c.codePoint;
    }
  }
  EXPECT_TRUE(feKeyboardLayoutGetPosition(qwerty.get(), 'x', nullptr));
}

TEST(GetPosition, NoNormalizeMatchesExactly) {
  Layout qwerty(feBasic2dQwertyLayout());
  FePosition pos;
  EXPECT_TRUE(feKeyboardLayoutGetPositionNoNormalize(qwerty.get(), 'a', &pos));
  EXPECT_FALSE(feKeyboardLayoutGetPositionNoNormalize(qwerty.get(), 'A', &pos));
  EXPECT_TRUE(fePositionIsNotOnLayout(pos));
  EXPECT_FALSE(feKeyboardLayoutGetPositionNoNormalize(qwerty.get(), 0x00E9, nullptr));
}

TEST(GetPosition, EmptyLayoutHasNothing) {
  Layout empty(feKeyboardLayoutCreate("en", "none", nullptr, nullptr, false));
  FePosition pos;
  EXPECT_FALSE(feKeyboardLayoutGetPosition(empty.get(), 'a', &pos));
  EXPECT_TRUE(fePositionIsNotOnLayout(pos));
}

TEST(NearestGlyph, PicksTheClosestAndTheFirstOnTies) {
  Layout qwerty(feBasic2dQwertyLayout());
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(qwerty.get(), {true, 0.1f, 0.5f}, 1.0f), 'a');
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(qwerty.get(), {true, 0.0f, 0.0f}, 1.0f), 'q');
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(qwerty.get(), {true, 0.99f, 0.99f}, 1.0f), 'm');

  Layout line(feKeyboardLayoutCreate("en", "x", nullptr, nullptr, false));
  feKeyboardLayoutPositionGlyph(line.get(), 'b', {false, 0.25f, 0});
  feKeyboardLayoutPositionGlyph(line.get(), 'a', {false, 0.75f, 0});
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(line.get(), {false, 0.5f, 0}, 1.0f), 'b');
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(line.get(), {false, 0.51f, 0}, 1.0f), 'a');
}

TEST(NearestGlyph, AspectRatioIsWidthOverHeight) {
  // x sits above the tap, y to its right. On a square keyboard the right-hand key is nearer;
  // on a keyboard four times as wide as high the vertical gap is physically small.
  Layout layout(feKeyboardLayoutCreate("en", "x", nullptr, nullptr, true));
  feKeyboardLayoutPositionGlyph(layout.get(), 'x', {true, 0.5f, 0.1f});
  feKeyboardLayoutPositionGlyph(layout.get(), 'y', {true, 0.7f, 0.5f});
  const FePosition tap = {true, 0.5f, 0.5f};
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(layout.get(), tap, 1.0f), 'y');
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(layout.get(), tap, 4.0f), 'x');
  // A 1-D tap on a 2-D layout is measured along x only.
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(layout.get(), {false, 0.52f, 0}, 1.0f), 'x');
}

TEST(NearestGlyph, EmptyLayoutAnswersZero) {
  Layout empty(feKeyboardLayoutCreate("en", "x", nullptr, nullptr, true));
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(empty.get(), {true, 0.5f, 0.5f}, 1.0f), 0);
  Layout one(feKeyboardLayout1DCreateAndFill("k", nullptr, nullptr, "en", "x"));
  EXPECT_EQ(feKeyboardLayoutGetNearestGlyph(one.get(), {false, 0.01f, 0}, 1.0f), 'k');
}

// ---------------------------------------------------------------------------------------------
// Clone and free

TEST(LayoutClone, IsDeepAndKeepsTransliterators) {
  Layout original(feKeyboardLayout1DCreateAndFill("abs", rulesDe, "s>z;", "de", "qwertz"));
  Layout clone(feKeyboardLayoutClone(original.get()));
  feKeyboardLayoutPositionGlyph(original.get(), 'a', {false, 0.9f, 0});
  original->language[0] = 'X';
  EXPECT_FLOAT_EQ(positionOf(clone.get(), 'a').x, 0.5f / 3);
  EXPECT_STREQ(clone->language, "de");
  EXPECT_STREQ(clone->layoutName, "qwertz");
  EXPECT_EQ(clone->nGlyphs, 3);
  original.reset();
  EXPECT_EQ(norm(clone.get(), "ß"), "ss");
  EXPECT_EQ(norm(clone.get(), "ss", true), "zz");

  Layout empty(feKeyboardLayoutCreate(nullptr, nullptr, nullptr, nullptr, true));
  Layout emptyClone(feKeyboardLayoutClone(empty.get()));
  EXPECT_EQ(emptyClone->nGlyphs, 0);
  EXPECT_STREQ(emptyClone->language, "");
}

TEST(LayoutFree, ClearsThePointer) {
  FeKeyboardLayout* layout = feBasic2dQwertyLayout();
  feKeyboardLayoutFree(&layout);
  EXPECT_EQ(layout, nullptr);
  feKeyboardLayoutFree(&layout);
  feKeyboardLayoutFree(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Built-in layouts

TEST(DefaultLayout, ForEachLanguage) {
  const struct {
    const char* language;
    const char* storedLanguage;
    const char* name;
    int glyphs;
    bool transliterates;
  } cases[] = {
      {"en", "en", "qwerty", 26, false}, {"fr", "fr", "qwerty", 26, false},   {"de", "de", "qwerty", 26, true},
      {"es", "es", "qwerty", 26, true},  {"ko", "ko", "dubeolsik", 26, true}, {"tr", "tr", "qwerty-tr", 32, false},
      {"it", "en", "qwerty", 26, false}, {"", "en", "qwerty", 26, false},
  };
  for (const auto& c : cases) {
    Layout layout(feDefaultLayoutForLang(c.language));
    ASSERT_NE(layout, nullptr) << c.language;
    EXPECT_FALSE(layout->is2d);
    EXPECT_STREQ(layout->language, c.storedLanguage) << c.language;
    EXPECT_STREQ(layout->layoutName, c.name) << c.language;
    EXPECT_EQ(layout->nGlyphs, c.glyphs) << c.language;
    EXPECT_EQ(layout->transliterator != nullptr, c.transliterates) << c.language;
    EXPECT_EQ(layout->inverseTransliterator, nullptr);
  }
  // Column by column: q, a, z are the first three keys of the line.
  Layout en(feDefaultLayoutForLang("en"));
  EXPECT_EQ(en->glyphs[0].glyph, 'q');
  EXPECT_EQ(en->glyphs[1].glyph, 'a');
  EXPECT_EQ(en->glyphs[2].glyph, 'z');
  Layout ko(feDefaultLayoutForLang("ko"));
  EXPECT_EQ(ko->glyphs[0].glyph, 0x3142);  // ㅂ
  EXPECT_EQ(feDefaultLayoutForLang("ru"), nullptr);
  EXPECT_EQ(feDefaultLayoutForLang(nullptr), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Transliterators

TEST(TransliteratorChoice, ByLanguageAndLayoutName) {
  const struct {
    const char* language;
    const char* name;
    const char* forward;
    const char* inverse;
  } cases[] = {
      {"en", "qwerty", nullptr, nullptr},
      {"fr", nullptr, nullptr, nullptr},
      {"ko", "dubeolsik", rulesDuboliskCompat, nullptr},
      {"es", "qwerty", rulesEs, nullptr},
      {"de", nullptr, rulesDe, nullptr},
      {"ru", "qwerty", rulesRuLatin, rulesLatinRu},
      {"ru", "cyrillic", nullptr, nullptr},
      {"ru", nullptr, nullptr, nullptr},
      {"tr", "qwerty-tr", nullptr, nullptr},
      {"xx", "qwerty", nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(feTransliteratorForLang(c.language, c.name), c.forward)
        << (c.language ? c.language : "null") << "/" << (c.name ? c.name : "null");
    EXPECT_EQ(feInverseTransliteratorForLang(c.language, c.name), c.inverse);
  }
  EXPECT_EQ(rulesLatinRu, nullptr);
}

TEST(Transliterators, EachLanguageRewritesToTheKeysLetters) {
  const struct {
    const char* rules;
    const char* in;
    const char* out;
  } cases[] = {
      {rulesDe, "straße", "strasse"},
      {rulesDe, "ßßß", "ssssss"},
      {rulesEs, "an\u0303o", "año"},
      {rulesEs, "año", "año"},
      {rulesRuLatin, "привет", "privet"},
      {rulesRuLatin, "щука", "shhuka"},
      {rulesRuLatin, "щщщщщ", "shhshhshhshhshh"},  // needs three times the room
      {rulesRuLatin, "мышь", "mysh'"},
      {rulesRuLatin, "съел", "s#el"},
      {rulesRuLatin, "человек", "chelovek"},
      {rulesRuLatin, "юля", "yulya"},
      {rulesRuLatin, "это", "jeto"},
      {rulesRuLatin, "\u0438\u0306од", "jod"},                // decomposed й
      {rulesRuLatin, "\u0439од", "jod"},                      // composed й, as words are chunked
      {rulesRuLatin, "ёж", "ёzh"},                            // letters without a rule stay
      {rulesDuboliskCompat, "\u1100\u1161\u11A8", "ㄱㅏㄱ"},  // initial, vowel, final
      {rulesDuboliskCompat, "\u1112\u1161\u11AB", "ㅎㅏㄴ"},
      {rulesDuboliskCompat, "a,b", "a,b"},  // a comma is not a consonant
      {rulesTrCombine, "g\u0306", "ğ"},
      {nullptr, "unchanged", "unchanged"},
      {rulesRuLatin, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rulesApplied(c.rules, c.in), c.out) << c.in;
  }
}

TEST(Transliterators, SystemIdentifierIsOpenedNotCompiled) {
  EXPECT_EQ(rulesApplied("*Latin-ASCII", "café ñ"), "cafe n");
  EXPECT_EQ(rulesApplied("*Any-Upper", "abc"), "ABC");
}

TEST(Transliterators, LayoutNormAndInverse) {
  Layout russianLatin(feKeyboardLayout1DCreateAndFill(feDefault1DGlyphsLatin, feTransliteratorForLang("ru", "qwerty"),
                                                      feInverseTransliteratorForLang("ru", "qwerty"), "ru", "qwerty"));
  ASSERT_NE(russianLatin->transliterator, nullptr);
  EXPECT_EQ(russianLatin->inverseTransliterator, nullptr);
  EXPECT_EQ(norm(russianLatin.get(), "борщ"), "borshh");
  EXPECT_EQ(norm(russianLatin.get(), "borshh", true), "borshh");
  EXPECT_EQ(feInverseTransliterateWord("borshh", russianLatin.get()), nullptr);

  Layout cyrillic(feKeyboardLayoutCreate("ru", "cyrillic", feTransliteratorForLang("ru", "cyrillic"), nullptr, false));
  EXPECT_EQ(cyrillic->transliterator, nullptr);
  EXPECT_EQ(norm(cyrillic.get(), "борщ"), "борщ");

  Layout withInverse(feKeyboardLayoutCreate("xx", "latin", nullptr, "sh>ш;a>а;", false));
  EXPECT_EQ(take(feInverseTransliterateWord("shash", withInverse.get())), "шаш");
  EXPECT_EQ(feInverseTransliterateWord("\xFF", withInverse.get()), nullptr);
}

TEST(LayoutNames, LatinIsAnythingButCyrillic) {
  EXPECT_TRUE(isLayoutCyrillic("cyrillic"));
  EXPECT_FALSE(isLayoutLatin("cyrillic"));
  EXPECT_FALSE(isLayoutCyrillic("qwerty"));
  EXPECT_TRUE(isLayoutLatin("qwerty"));
  EXPECT_TRUE(isLayoutLatin(""));
  EXPECT_FALSE(isLayoutCyrillic("Cyrillic"));
}

TEST(LayoutNamesDeathTest, NullNameIsAProgrammingError) { EXPECT_DEATH(isLayoutLatin(nullptr), "layoutName != NULL"); }

TEST(TransliteratorDeathTest, RulesThatDoNotCompileAreFatal) {
  EXPECT_DEATH(createTransliterator("a > ;;; [[["), "U_SUCCESS\\(uErr\\)");
}
