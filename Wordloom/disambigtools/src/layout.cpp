// Keyboard layouts: glyph placement, look-ups, the nearest glyph and the transliterators.
#include "layout.h"

#include <algorithm>
#include <cstring>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "feerror.h"
#include "femath.h"
#include "util.h"

// =============================================================================================
// Rule texts

// Each set pairs an initial consonant with its final form; the members are not comma-separated
// (inside ICU sets a comma would be a member itself and turn every comma into a consonant).
const char* const rulesDuboliskCompat =
    "[ᄇᆸ]>ㅂ;[ᄆᆷ]>ㅁ;[ᄏᆿ]>ㅋ;[ᄌᆽ]>ㅈ;[ᄂᆫ]>ㄴ;[ᄐᇀ]>ㅌ;[ᄃᆮ]>ㄷ;[ᄋᆼ]>ㅇ;[ᄎᆾ]>ㅊ;[ᄀᆨ]>ㄱ;"
    "[ᄅᆯ]>ㄹ;[ᄑᇁ]>ㅍ;[ᄉᆺ]>ㅅ;[ᄒᇂ]>ㅎ;[ᅲ]>ㅠ;[ᅭ]>ㅛ;[ᅩ]>ㅗ;[ᅮ]>ㅜ;[ᅧ]>ㅕ;[ᅥ]>ㅓ;[ᅳ]>ㅡ;[ᅣ]>ㅑ;"
    "[ᅡ]>ㅏ;[ᅢ]>ㅐ;[ᅵ]>ㅣ;[ᅦ]>ㅔ;";

// The umlauts need no rule: feKeyboardLayoutGetPosition decomposes ä into a plus a mark and finds
// the a key, but ß has no decomposition and would be found nowhere.
const char* const rulesDe = "ß>ss;";

// The decomposed ñ (n + U+0303) back to the single letter on the ñ key.
const char* const rulesEs = "n\u0303>ñ";

// й comes first in both forms: decomposed (и + U+0306) and composed, because words are chunked in
// NFC and ICU rules match code points as written. The soft and hard signs become an apostrophe
// and a number sign (escaped: both are syntax in ICU rules).
const char* const rulesRuLatin =
    "\u0438\u0306>j;\u0439>j;ф>f;я>ya;ц>c;ы>y;ч>ch;у>u;в>v;с>s;к>k;а>a;м>m;е>e;п>p;и>i;н>n;р>r;т>t;"
    "г>g;о>o;ь>\\';ш>sh;л>l;б>b;щ>shh;д>d;ю>yu;з>z;ж>zh;х>h;э>je;ъ>\\#;";

// The null value passes through feInverseTransliteratorForLang and createTransliterator as "no
// transliterator", so a layout created with it gets no inverse.
const char* rulesLatinRu = nullptr;

const char* const rulesTrCombine = "g\u0306>ğ;";

// The order is the geometry: a glyph's index in the string becomes its x. With 26 letters, q sits
// at 0.5 / 26 ≈ 0.019 and p at 25.5 / 26 ≈ 0.981, so reordering the string moves keys.
const char* const feDefault1DGlyphsLatin = "qazwsxedcrfvtgbyhnujmikolp";
// These are compatibility letters, the same ones rulesDuboliskCompat produces. NFD splits a Hangul
// syllable into conjoining jamo, which are different code points, so text has to go through those
// rules before its letters match a glyph here. Keep the two in step.
const char* const feDefault1DGlyphsKo = "ㅂㅁㅋㅈㄴㅌㄷㅇㅊㄱㄹㅍㅅㅎㅠㅛㅗㅜㅕㅓㅡㅑㅏㅐㅣㅔ";
// With 32 letters instead of 26 the keys share the same unit line more tightly, 1 / 32 apart.
// Dotless ı and dotted i are separate keys.
const char* const feDefault1DGlyphsTr = "qazwsxedcrfvtgbyhnujmıköolçpşğiü";

// =============================================================================================
// Construction

FeKeyboardLayout* feKeyboardLayoutCreate(const char* language, const char* layoutName, const char* rules,
                                         const char* inverseRules, bool is2d) {
  // The memory arrives uninitialised, so a field added to the struct must also be set here and
  // copied in feKeyboardLayoutClone.
  auto* layout = static_cast<FeKeyboardLayout*>(feMalloc(sizeof(FeKeyboardLayout)));
  layout->nGlyphs = 0;
  layout->is2d = is2d;
  layout->glyphs = nullptr;
  std::memset(layout->asciiGlyphs, 0, sizeof(layout->asciiGlyphs));
  layout->language = feStrdup(language != nullptr ? language : "");
  layout->layoutName = feStrdup(layoutName != nullptr ? layoutName : "");
  layout->transliterator = createTransliterator(rules);
  layout->inverseTransliterator = createTransliterator(inverseRules);
  return layout;
}

// A linear scan keeps code points unique. Moving a glyph leaves its index alone, so asciiGlyphs
// needs an update just when a glyph is appended.
bool feKeyboardLayoutPositionGlyph(FeKeyboardLayout* layout, int glyph, FePosition pos) {
  FE_ASSERT(layout->is2d == pos.is2d);
  FE_ASSERT(!u_isupper(glyph));
  for (int i = 0; i < layout->nGlyphs; i++) {
    if (layout->glyphs[i].glyph == glyph) {
      layout->glyphs[i].pos = pos;
      return true;
    }
  }
  // The array grows by one element and may move in memory, so a pointer obtained from
  // feKeyboardLayoutAsciiGlyph does not survive placing a new glyph.
  layout->glyphs =
      static_cast<FePositionedGlyph*>(feRealloc(layout->glyphs, sizeof(FePositionedGlyph) * (layout->nGlyphs + 1)));
  layout->glyphs[layout->nGlyphs].glyph = glyph;
  layout->glyphs[layout->nGlyphs].pos = pos;
  layout->nGlyphs++;
  // The count has already been raised, so it equals the new glyph's index plus one, the form the
  // table stores. The first glyph of an empty layout is at index 0 and gets entry 1, which leaves
  // 0 free to mean "not a glyph".
  if (glyph >= 0 && glyph < 128) layout->asciiGlyphs[glyph] = layout->nGlyphs;
  return false;
}

FeKeyboardLayout* feUKeyboardLayout1DCreateAndFill(const UChar* glyphs, const char* rules, const char* inverseRules,
                                                   const char* language, const char* layoutName) {
  FeKeyboardLayout* layout = feKeyboardLayoutCreate(language, layoutName, rules, inverseRules, false);
  int32_t n = u_strlen(glyphs);
  int index = 0;
  // U16_NEXT advances i by one or two code units while index advances by one per code point. An
  // empty string skips the loop, so the division by n is not reached with n = 0. A repeated glyph
  // ends up at its last place, because placing it again moves it.
  for (int32_t i = 0; i < n; index++) {
    UChar32 c;
    U16_NEXT(glyphs, i, n, c);  // a lone surrogate comes out as it stands
    FePosition pos = {false, (index + 0.5f) / n, 0.0f};
    feKeyboardLayoutPositionGlyph(layout, c, pos);
  }
  return layout;
}

FeKeyboardLayout* feKeyboardLayout1DCreateAndFill(const char* glyphs, const char* rules, const char* inverseRules,
                                                  const char* language, const char* layoutName) {
  UChar* utf16 = feUTF16FromUTF8(glyphs);
  if (utf16 == nullptr) {
    return nullptr;
  }
  // The layout stores code points rather than pointers into the text, so the UTF-16 buffer can be
  // freed straight afterwards.
  FeKeyboardLayout* layout = feUKeyboardLayout1DCreateAndFill(utf16, rules, inverseRules, language, layoutName);
  std::free(utf16);
  return layout;
}

FeKeyboardLayout* feUKeyboardLayout2DCreateAndFill(int nRows, const UChar* const* rows, const char* rules,
                                                   const char* inverseRules, const char* language,
                                                   const char* layoutName) {
  FeKeyboardLayout* layout = feKeyboardLayoutCreate(language, layoutName, rules, inverseRules, true);
  int32_t m = 0;
  for (int r = 0; r < nRows; r++) {
    m = std::max(m, u_strlen(rows[r]));
  }
  // With no rows, or with empty rows throughout, m would be a zero divisor below. The caller still
  // gets a valid layout without glyphs.
  if (m == 0) {
    return layout;
  }
  for (int r = 0; r < nRows; r++) {
    int32_t len = u_strlen(rows[r]);
    // Half of the missing width goes to the left of a shorter row. For the QWERTY rows m is 10:
    // the second row has 9 letters and offset 0.05, so a sits at x = 0.1, between q at 0.05 and w
    // at 0.15. The third has 7 letters and offset 0.15, which puts z at 0.2.
    float offset = (m - len) * 0.5f / m;
    float y = (r + 0.5f) / nRows;
    int index = 0;
    for (int32_t i = 0; i < len; index++) {
      UChar32 c;
      U16_NEXT(rows[r], i, len, c);
      FePosition pos = {true, offset + (index + 0.5f) / m, y};
      feKeyboardLayoutPositionGlyph(layout, c, pos);
    }
  }
  return layout;
}

FeKeyboardLayout* feKeyboardLayout2DCreateAndFill(int nRows, const char* const* rows, const char* rules,
                                                  const char* inverseRules, const char* language,
                                                  const char* layoutName) {
  // Zeroed entries matter for the clean-up: the conversion loop stops at the first invalid row,
  // and the rows after it must still be null when they are passed to free.
  auto** utf16Rows = static_cast<UChar**>(feCalloc(nRows, sizeof(UChar*)));
  bool valid = true;
  for (int r = 0; r < nRows && valid; r++) {
    utf16Rows[r] = feUTF16FromUTF8(rows[r]);
    valid = utf16Rows[r] != nullptr;
  }
  FeKeyboardLayout* layout = nullptr;
  if (valid) {
    layout = feUKeyboardLayout2DCreateAndFill(nRows, utf16Rows, rules, inverseRules, language, layoutName);
  }
  for (int r = 0; r < nRows; r++) {
    std::free(utf16Rows[r]);
  }
  std::free(utf16Rows);
  return layout;
}

FeKeyboardLayout* feBasic2dQwertyLayout(void) {
  const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  return feKeyboardLayout2DCreateAndFill(3, rows, nullptr, nullptr, "en", "qwerty");
}

// The stored language later drives lower-casing in feKeyboardLayoutGetPosition, so an unlisted
// language is looked up with English case rules.
FeKeyboardLayout* feDefaultLayoutForLang(const char* language) {
  if (language == nullptr || std::strcmp(language, "ru") == 0) {
    return nullptr;
  }
  const char* glyphs = feDefault1DGlyphsLatin;
  const char* storedLanguage = "en";
  const char* name = "qwerty";
  if (std::strcmp(language, "en") == 0 || std::strcmp(language, "fr") == 0 || std::strcmp(language, "de") == 0 ||
      std::strcmp(language, "es") == 0) {
    storedLanguage = language;
  } else if (std::strcmp(language, "ko") == 0) {
    glyphs = feDefault1DGlyphsKo;
    storedLanguage = "ko";
    name = "dubeolsik";
  } else if (std::strcmp(language, "tr") == 0) {
    glyphs = feDefault1DGlyphsTr;
    storedLanguage = "tr";
    name = "qwerty-tr";
  }
  // The rules are chosen by the language as passed, not by storedLanguage. A null layout name is
  // enough because it matters just for "ru", which has already returned. Turkish gets no rules,
  // and none of these layouts has an inverse.
  return feKeyboardLayout1DCreateAndFill(glyphs, feTransliteratorForLang(language, nullptr), nullptr, storedLanguage,
                                         name);
}

// A deep copy: the clone shares no memory with the original, so the two can be changed and freed
// in any order.
FeKeyboardLayout* feKeyboardLayoutClone(const FeKeyboardLayout* layout) {
  auto* clone = static_cast<FeKeyboardLayout*>(feMalloc(sizeof(FeKeyboardLayout)));
  clone->nGlyphs = layout->nGlyphs;
  clone->is2d = layout->is2d;
  clone->glyphs = nullptr;
  if (layout->nGlyphs > 0) {
    clone->glyphs = static_cast<FePositionedGlyph*>(feMalloc(sizeof(FePositionedGlyph) * layout->nGlyphs));
    std::memcpy(clone->glyphs, layout->glyphs, sizeof(FePositionedGlyph) * layout->nGlyphs);
  }
  // The table can be copied as it is because it holds indices, not pointers, and the glyphs keep
  // their order in the clone.
  std::memcpy(clone->asciiGlyphs, layout->asciiGlyphs, sizeof(clone->asciiGlyphs));
  clone->language = feStrdup(layout->language);
  clone->layoutName = feStrdup(layout->layoutName);
  clone->transliterator = nullptr;
  clone->inverseTransliterator = nullptr;
  UErrorCode uErr = U_ZERO_ERROR;
  if (layout->transliterator != nullptr) {
    // Each layout closes its own transliterators in feKeyboardLayoutFree, so copying the pointer
    // would close the same object twice.
    clone->transliterator = utrans_clone(layout->transliterator, &uErr);
    FE_ASSERT(U_SUCCESS(uErr));
  }
  if (layout->inverseTransliterator != nullptr) {
    clone->inverseTransliterator = utrans_clone(layout->inverseTransliterator, &uErr);
    FE_ASSERT(U_SUCCESS(uErr));
  }
  return clone;
}

// Clearing the caller's pointer makes a second call with the same variable do nothing. The
// transliterators are ICU objects and must go through utrans_close, not free.
void feKeyboardLayoutFree(FeKeyboardLayout** layout) {
  if (layout == nullptr || *layout == nullptr) {
    return;
  }
  FeKeyboardLayout* l = *layout;
  std::free(l->glyphs);
  std::free(l->language);
  std::free(l->layoutName);
  if (l->transliterator != nullptr) {
    utrans_close(l->transliterator);
  }
  if (l->inverseTransliterator != nullptr) {
    utrans_close(l->inverseTransliterator);
  }
  std::free(l);
  *layout = nullptr;
}

// =============================================================================================
// Look-ups

bool feKeyboardLayoutGetPositionNoNormalize(const FeKeyboardLayout* layout, int codePoint, FePosition* out) {
  // The range check keeps the table index within its 128 entries. The table answers misses as well
  // as hits, so an ASCII code point does not reach the scan below; a negative value does, and is
  // compared like any other.
  if (codePoint >= 0 && codePoint < 128) {
    const FePositionedGlyph* glyph = feKeyboardLayoutAsciiGlyph(layout, codePoint);
    if (out != nullptr) *out = glyph != nullptr ? glyph->pos : FE_POSITION_NOT_ON_LAYOUT;
    return glyph != nullptr;
  }
  for (int i = 0; i < layout->nGlyphs; i++) {
    if (layout->glyphs[i].glyph == codePoint) {
      if (out != nullptr) {
        *out = layout->glyphs[i].pos;
      }
      return true;
    }
  }
  if (out != nullptr) {
    *out = FE_POSITION_NOT_ON_LAYOUT;
  }
  return false;
}

// The character is lower-cased, decomposed, and its parts are tried in order. É becomes é, then e
// plus U+0301, and the e is found first.
bool feKeyboardLayoutGetPosition(const FeKeyboardLayout* layout, int codePoint, FePosition* out) {
  // Set up front because the early return for an invalid code point, or an empty decomposition,
  // leaves without another write to out.
  if (out != nullptr) {
    *out = FE_POSITION_NOT_ON_LAYOUT;
  }
  // Room for a surrogate pair and the terminator.
  UChar single[3];
  if (feUTF16FromCodePoint(codePoint, single) == 0) {
    return false;  // not a Unicode scalar value: on no layout
  }
  UChar* lower = feUTF16ToLower(single, layout->language);
  int32_t length = 0;
  UChar* decomposed = feUTF16ToNFDNorm(lower, &length);
  std::free(lower);
  bool found = false;
  // The loop must stop at the first hit: each look-up writes to out, so trying the accent after
  // the base letter would replace the position found with FE_POSITION_NOT_ON_LAYOUT.
  for (int32_t i = 0; i < length && !found;) {
    UChar32 c;
    U16_NEXT(decomposed, i, length, c);
    found = feKeyboardLayoutGetPositionNoNormalize(layout, c, out);
  }
  std::free(decomposed);
  return found;
}

int feKeyboardLayoutGetNearestGlyph(const FeKeyboardLayout* layout, FePosition pos, float aspectRatio) {
  int best = 0;
  float bestDistance = 0;
  for (int i = 0; i < layout->nGlyphs; i++) {
    float d = fePositionDistSq(layout->glyphs[i].pos, pos, aspectRatio);
    // The first glyph has to be taken unconditionally, since no distance could be below the
    // initial 0. The strict comparison then keeps the earlier glyph on a tie.
    if (i == 0 || d < bestDistance) {
      best = layout->glyphs[i].glyph;
      bestDistance = d;
    }
  }
  return best;
}

// =============================================================================================
// Transliteration

namespace {

// A null first argument matches nothing, so a null language falls through to "no rules" in both
// choosers below. The second argument must not be null.
bool equals(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

}  // namespace

const char* feTransliteratorForLang(const char* language, const char* layoutName) {
  if (equals(language, "en") || equals(language, "fr")) {
    return nullptr;
  }
  if (equals(language, "ko")) {
    return rulesDuboliskCompat;
  }
  if (equals(language, "es")) {
    return rulesEs;
  }
  if (equals(language, "de")) {
    return rulesDe;
  }
  // The null check must come before isLayoutLatin, which stops the program on a null name.
  // Cyrillic layouts need no rules, as their keys carry the lexicon's own letters.
  if (equals(language, "ru") && layoutName != nullptr && isLayoutLatin(layoutName)) {
    return rulesRuLatin;
  }
  return nullptr;
}

const char* feInverseTransliteratorForLang(const char* language, const char* layoutName) {
  // Without a layout name there is no way to tell the Latin layout: no inverse.
  if (equals(language, "ru") && layoutName != nullptr && isLayoutLatin(layoutName)) {
    return rulesLatinRu;
  }
  return nullptr;
}

UTransliterator* createTransliterator(const char* rules) {
  if (rules == nullptr) {
    return nullptr;
  }
  // The marker is stripped before conversion, so "*Name" hands just "Name" to ICU.
  bool isSystemId = rules[0] == '*';
  UChar* rulesUTF16 = feUTF16FromUTF8(isSystemId ? rules + 1 : rules);
  FE_ASSERT(rulesUTF16 != NULL);
  UErrorCode uErr = U_ZERO_ERROR;
  UParseError parseError;
  UTransliterator* transliterator;
  // The two calls differ in what they hand over: the first passes an identifier and no rules, so
  // ICU looks up a transliterator it already knows; the second passes the rule text to be
  // compiled. A length of -1 marks zero-terminated text.
  if (isSystemId) {
    transliterator = utrans_openU(rulesUTF16, -1, UTRANS_FORWARD, nullptr, 0, &parseError, &uErr);
  } else {
    transliterator = utrans_openU(u"", 0, UTRANS_FORWARD, rulesUTF16, -1, &parseError, &uErr);
  }
  std::free(rulesUTF16);
  FE_ASSERT(U_SUCCESS(uErr));
  return transliterator;
}

// ICU rewrites the text inside the buffer it is given, so the work is done on a copy and repeated
// with a larger one until the result and its terminator fit.
UChar* transliteratorNorm(const UTransliterator* transliterator, const UChar* text) {
  int32_t length = u_strlen(text);
  // The terminator is copied too, so capacity must be at least length + 1; the smallest one used,
  // with k = 1, is exactly that.
  auto copyInto = [&](int32_t capacity) {
    auto* out = static_cast<UChar*>(feMalloc(sizeof(UChar) * capacity));
    std::memcpy(out, text, sizeof(UChar) * (length + 1));
    return out;
  };
  if (transliterator == nullptr) {
    return copyInto(length + 1);
  }
  // Rules can lengthen the text. For "ß" the first buffer holds 2 units; "ss" fills it with no
  // room for the terminator, so k = 2 retries with 4 units and succeeds. Each round starts from a
  // fresh copy with the lengths and the error code reset, because the failed attempt may have
  // altered all of them.
  for (int32_t k = 1;; k++) {
    int32_t capacity = (length + 1) * k;
    UChar* out = copyInto(capacity);
    int32_t textLength = length;
    int32_t limit = length;
    UErrorCode uErr = U_ZERO_ERROR;
    utrans_transUChars(transliterator, out, &textLength, capacity, 0, &limit, &uErr);
    // A result that fills the buffer exactly leaves no room for the terminator: grow too.
    if (uErr == U_BUFFER_OVERFLOW_ERROR || uErr == U_STRING_NOT_TERMINATED_WARNING ||
        (U_SUCCESS(uErr) && textLength >= capacity)) {
      std::free(out);
      continue;
    }
    FE_ASSERT(U_SUCCESS(uErr));
    // Written explicitly because the result can be shorter or longer than the input, so the copied
    // terminator may be in the wrong place.
    out[textLength] = 0;
    return out;
  }
}

UChar* feKeyboardLayoutNorm(const FeKeyboardLayout* layout, const UChar* text) {
  return transliteratorNorm(layout->transliterator, text);
}

// Without an inverse transliterator this answers a plain copy, whereas feInverseTransliterateWord
// answers null. Callers that must tell the two cases apart need the latter.
UChar* feKeyboardLayoutNormInv(const FeKeyboardLayout* layout, const UChar* text) {
  return transliteratorNorm(layout->inverseTransliterator, text);
}

char* feInverseTransliterateWord(const char* word, const FeKeyboardLayout* layout) {
  // Checked before any conversion, so a layout without an inverse costs no allocation and the
  // caller can tell "no inverse" from an unchanged word.
  if (layout->inverseTransliterator == nullptr) {
    return nullptr;
  }
  UChar* utf16 = feUTF16FromUTF8(word);
  if (utf16 == nullptr) {
    return nullptr;
  }
  UChar* inverse = feKeyboardLayoutNormInv(layout, utf16);
  char* out = feUTF16ToUTF8(inverse);
  std::free(utf16);
  std::free(inverse);
  return out;
}

bool isLayoutCyrillic(const char* layoutName) {
  FE_ASSERT(layoutName != NULL);
  return std::strcmp(layoutName, "cyrillic") == 0;
}

// The test is purely "not cyrillic": "qwerty" and "dubeolsik" both pass, as does any unknown name.
// The rule choosers combine it with a check for "ru".
bool isLayoutLatin(const char* layoutName) {
  FE_ASSERT(layoutName != NULL);
  return std::strcmp(layoutName, "cyrillic") != 0;
}
