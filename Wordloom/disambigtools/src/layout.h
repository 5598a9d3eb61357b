// Keyboard layouts as the engine sees them: lower-case glyphs placed at points on a line (1-D) or
// in the unit square (2-D), with the transliteration rules of the layout's language that turn
// lexicon spellings into the letters that are on the keys.
//
// Every returned string and layout is new and owned by the caller; layouts are released with
// feKeyboardLayoutFree. Mismatched position modes and upper-case glyphs are programming errors and
// stop the program (FE_ASSERT); a character that is not on a layout is an ordinary answer.
#pragma once

#include <unicode/utrans.h>
#include <unicode/utypes.h>

#include "fetypes.h"

struct FePositionedGlyph {
  int glyph;  // Unicode code point, never an upper-case letter
  FePosition pos;
};

struct FeKeyboardLayout {
  int nGlyphs;
  bool is2d;                               // every glyph position has this mode
  FePositionedGlyph* glyphs;               // insertion order; code points unique
  char* language;                          // "en", "ru", "ko", …
  char* layoutName;                        // "qwerty", "cyrillic", "dubeolsik", …
  UTransliterator* transliterator;         // lexicon spelling → typed spelling, or NULL
  UTransliterator* inverseTransliterator;  // typed spelling → lexicon spelling, or NULL
  // For each ASCII code point, 1 + its index in `glyphs`, or 0 when it is not a glyph: the
  // look-ups of ASCII words need no scan. Kept by the functions below that place glyphs.
  int asciiGlyphs[128];
};

// ---------------------------------------------------------------------------------------------
// Transliteration rule texts (ICU rule syntax), read when a transliterator is chosen.

extern const char* const rulesDuboliskCompat;  // Korean conjoining jamo → compatibility letters
extern const char* const rulesDe;              // "ß>ss;"
extern const char* const rulesEs;              // decomposed ñ → ñ
extern const char* const rulesRuLatin;         // Russian Cyrillic → Latin spelling
extern const char* rulesLatinRu;               // inverse Russian rules; NULL (none defined)
extern const char* const rulesTrCombine;       // decomposed ğ → ğ; never chosen

// Default 1-D glyph strings: the keys of the 2-D keyboard column by column, top to bottom.
extern const char* const feDefault1DGlyphsLatin;  // "qazwsxedcrfvtgbyhnujmikolp"
extern const char* const feDefault1DGlyphsKo;
extern const char* const feDefault1DGlyphsTr;

// ---------------------------------------------------------------------------------------------
// Construction

// An empty layout; the strings are copied, the rule texts compiled (createTransliterator).
// A NULL language or layout name is stored as the empty string.
FeKeyboardLayout* feKeyboardLayoutCreate(const char* language, const char* layoutName, const char* rules,
                                         const char* inverseRules, bool is2d);

// Places a glyph: moves it if present (answers true) or appends it (answers false).
// The position's mode must equal the layout's and the glyph must not be upper case.
bool feKeyboardLayoutPositionGlyph(FeKeyboardLayout* layout, int glyph, FePosition pos);

// A 1-D layout whose i-th code point of n UTF-16 units sits at x = (i + 0.5) / n.
FeKeyboardLayout* feUKeyboardLayout1DCreateAndFill(const UChar* glyphs, const char* rules, const char* inverseRules,
                                                   const char* language, const char* layoutName);
// The same from UTF-8; NULL when the glyph string is not valid UTF-8.
FeKeyboardLayout* feKeyboardLayout1DCreateAndFill(const char* glyphs, const char* rules, const char* inverseRules,
                                                  const char* language, const char* layoutName);

// A 2-D layout of nRows centred rows: with m the longest row's length, the i-th code point of a
// row of length len sits at x = (m - len) * 0.5 / m + (i + 0.5) / m, y = (r + 0.5) / nRows.
FeKeyboardLayout* feUKeyboardLayout2DCreateAndFill(int nRows, const UChar* const* rows, const char* rules,
                                                   const char* inverseRules, const char* language,
                                                   const char* layoutName);
// The same from UTF-8 rows; NULL when a row is not valid UTF-8.
FeKeyboardLayout* feKeyboardLayout2DCreateAndFill(int nRows, const char* const* rows, const char* rules,
                                                  const char* inverseRules, const char* language,
                                                  const char* layoutName);

// Three-row QWERTY ("qwertyuiop", "asdfghjkl", "zxcvbnm"), "en", "qwerty", no transliterators.
FeKeyboardLayout* feBasic2dQwertyLayout(void);

// The default 1-D layout of a language ("en"/"fr"/"de"/"es" qwerty, "ko" dubeolsik, "tr"
// qwerty-tr, any other "en" qwerty) with the language's forward transliterator. Russian has no
// default layout (its rules depend on the layout name): NULL for "ru".
FeKeyboardLayout* feDefaultLayoutForLang(const char* language);

FeKeyboardLayout* feKeyboardLayoutClone(const FeKeyboardLayout* layout);
void feKeyboardLayoutFree(FeKeyboardLayout** layout);

// ---------------------------------------------------------------------------------------------
// Look-ups

// True and the glyph's position (when `out` is given) if the code point is on the layout after
// lower-casing in the layout's language and NFD decomposition (the first code point of the
// decomposition that is a glyph wins: É is found at e). Otherwise false and
// FE_POSITION_NOT_ON_LAYOUT.
bool feKeyboardLayoutGetPosition(const FeKeyboardLayout* layout, int codePoint, FePosition* out);
// Exact glyph match only: no case mapping, no normalisation.
bool feKeyboardLayoutGetPositionNoNormalize(const FeKeyboardLayout* layout, int codePoint, FePosition* out);
// The glyph of an ASCII code point (0 <= codePoint < 128), exactly as above, or NULL.
inline const FePositionedGlyph* feKeyboardLayoutAsciiGlyph(const FeKeyboardLayout* layout, int codePoint) {
  const int index = layout->asciiGlyphs[codePoint];
  return index > 0 ? &layout->glyphs[index - 1] : nullptr;
}

// The glyph nearest to `pos` by fePositionDistSq (aspectRatio = layout width / height); the
// earlier glyph wins ties; 0 for an empty layout.
int feKeyboardLayoutGetNearestGlyph(const FeKeyboardLayout* layout, FePosition pos, float aspectRatio);

// ---------------------------------------------------------------------------------------------
// Transliteration

// Rule text of the forward transliterator for a language and layout name (may be NULL), or NULL.
const char* feTransliteratorForLang(const char* language, const char* layoutName);
// Rule text of the inverse transliterator, or NULL. Only "ru" has one, and it needs a layout name.
const char* feInverseTransliteratorForLang(const char* language, const char* layoutName);

// Compiles rules in the forward direction; a text beginning with "*" opens the system
// transliterator whose identifier follows. NULL rules give NULL. Rules ICU cannot compile are
// fatal.
UTransliterator* createTransliterator(const char* rules);

// A new transliterated copy of a zero-terminated UTF-16 text (a plain copy without a
// transliterator).
UChar* transliteratorNorm(const UTransliterator* transliterator, const UChar* text);
UChar* feKeyboardLayoutNorm(const FeKeyboardLayout* layout, const UChar* text);
UChar* feKeyboardLayoutNormInv(const FeKeyboardLayout* layout, const UChar* text);

// The UTF-8 word through the layout's inverse transliterator; NULL when the layout has none or
// the word is not valid UTF-8.
char* feInverseTransliterateWord(const char* word, const FeKeyboardLayout* layout);

// Name equals "cyrillic" / differs from "cyrillic". The name must not be NULL.
bool isLayoutCyrillic(const char* layoutName);
bool isLayoutLatin(const char* layoutName);
