// Words as the keyboard sees them: chunks (grapheme clusters), their key positions and shape
// vectors, and the synthetic taps that type a word.
#include "util.h"

#include <cstdlib>
#include <cstring>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "layout.h"
#include "util_breaks.h"

// =============================================================================================
// Chunks and shapes

FeChunkedString* feChunkString(const char* word, const FeKeyboardLayout* layout) {
  UChar* lowerNFC = feUTF8ToLowerNFCNorm(word, layout->language);
  if (lowerNFC == nullptr) {
    return nullptr;
  }
  UChar* text = feKeyboardLayoutNorm(layout, lowerNFC);
  // Only the intermediate form is released; the transliterated text passes to the result, and
  // feChunkedStringFree frees it.
  std::free(lowerNFC);
  int32_t length = u_strlen(text);

  auto* chunked = static_cast<FeChunkedString*>(feMalloc(sizeof(FeChunkedString)));
  chunked->text = text;
  chunked->textLength = length;
  chunked->count = 0;
  // Every chunk covers at least one UTF-16 unit, so there can be no more chunks than units. The
  // assertion in the loop checks this bound.
  chunked->chunks = static_cast<FeChunk*>(feMalloc(sizeof(FeChunk) * (length + 1)));

  // This iterator belongs to the thread and is reset by the next call for it, so the loop must
  // finish before anything else on this thread chunks text.
  UBreakIterator* it = feutil::characterIterator(text, length);
  int32_t start = ubrk_first(it);
  // Each pair of neighbouring boundaries makes a chunk: "cat" has boundaries 0, 1, 2, 3 and gives
  // three chunks of length 1. Empty text ends at once with a count of 0.
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it)) {
    FE_ASSERT(chunked->count < length + 1);
    chunked->chunks[chunked->count].start = start;
    chunked->chunks[chunked->count].length = end - start;
    chunked->count++;
  }
  return chunked;
}

void feChunkedStringFree(FeChunkedString** chunked) {
  if (chunked == nullptr || *chunked == nullptr) {
    return;
  }
  std::free((*chunked)->chunks);
  std::free((*chunked)->text);
  std::free(*chunked);
  *chunked = nullptr;
}

namespace {

// The first code point of units[0, length) that is a glyph of the layout, if any.
bool placeFirstGlyph(const FeKeyboardLayout* layout, const UChar* units, int32_t length, FePositionedChunk* out) {
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    // Reads a surrogate pair as one code point and advances i past it, so the loop has no
    // increment of its own.
    U16_NEXT(units, i, length, c);
    FePosition pos;
    // The units come from text that feChunkString has already lower-cased and transliterated, or
    // from its decomposition. The first hit wins, and `out` is written only then.
    if (feKeyboardLayoutGetPositionNoNormalize(layout, c, &pos)) {
      out->codePoint = c;
      out->pos = pos;
      return true;
    }
  }
  return false;
}

}  // namespace

FePositionedChunkedString* fePositionChunkString(const char* word, const FeKeyboardLayout* layout) {
  FeChunkedString* chunked = feChunkString(word, layout);
  if (chunked == nullptr) {
    return nullptr;
  }
  auto* positioned = static_cast<FePositionedChunkedString*>(feMalloc(sizeof(FePositionedChunkedString)));
  positioned->chunked = chunked;
  positioned->positioned = static_cast<FePositionedChunk*>(feCalloc(chunked->count, sizeof(FePositionedChunk)));
  positioned->onLayout = static_cast<uint8_t*>(feCalloc(chunked->count, 1));

  for (int i = 0; i < chunked->count; i++) {
    const FeChunk& chunk = chunked->chunks[i];
    const UChar* units = chunked->text + chunk.start;
    FePositionedChunk* entry = &positioned->positioned[i];
    // These defaults stay when both searches below fail, since placeFirstGlyph leaves the entry
    // alone on a miss.
    entry->codePoint = 0;
    entry->pos = FE_POSITION_NOT_ON_LAYOUT;
    bool found = placeFirstGlyph(layout, units, chunk.length, entry);
    if (!found) {
      // An accented letter without its own key sits on the key of its base letter.
      UChar* copy = static_cast<UChar*>(feMalloc(sizeof(UChar) * (chunk.length + 1)));
      // The chunk is a slice of a longer text, while the normaliser reads up to a zero, so it
      // needs a terminated copy.
      std::memcpy(copy, units, sizeof(UChar) * chunk.length);
      copy[chunk.length] = 0;
      int32_t decomposedLength = 0;
      UChar* decomposed = feUTF16ToNFDNorm(copy, &decomposedLength);
      // An equal length is taken to mean that nothing was decomposed, so a second search is
      // skipped. A composed "é" is one unit and becomes two, "e" and U+0301; on a layout without
      // an "é" key the chunk then lands on "e".
      if (decomposedLength != chunk.length) {
        found = placeFirstGlyph(layout, decomposed, decomposedLength, entry);
      }
      std::free(decomposed);
      std::free(copy);
    }
    positioned->onLayout[i] = found ? 1 : 0;
  }
  return positioned;
}

void fePositionedChunkedStringFree(FePositionedChunkedString** positioned) {
  if (positioned == nullptr || *positioned == nullptr) {
    return;
  }
  feChunkedStringFree(&(*positioned)->chunked);
  std::free((*positioned)->positioned);
  std::free((*positioned)->onLayout);
  std::free(*positioned);
  *positioned = nullptr;
}

int feWordToVector(const char* word, const FeKeyboardLayout* layout, float** outVector) {
  *outVector = nullptr;
  FePositionedChunkedString* positioned = fePositionChunkString(word, layout);
  if (positioned == nullptr) {
    return 0;
  }
  // The flags are 0 or 1, so their sum is the number of chunks that have a key.
  int onLayout = 0;
  for (int i = 0; i < positioned->chunked->count; i++) {
    onLayout += positioned->onLayout[i];
  }
  if (onLayout == 0) {
    fePositionedChunkedStringFree(&positioned);
    return 0;
  }
  // Chunks off the layout leave no gap in the vector: four chunks with three on a 2-D layout give
  // six floats, x and y in turn. The dimension thus depends on the keys found, not on the word's
  // length.
  int dimension = layout->is2d ? 2 * onLayout : onLayout;
  auto* vector = static_cast<float*>(feMalloc(sizeof(float) * dimension));
  int k = 0;
  for (int i = 0; i < positioned->chunked->count; i++) {
    if (!positioned->onLayout[i]) {
      continue;
    }
    FePosition pos = positioned->positioned[i].pos;
    if (layout->is2d) {
      // Each position carries its own is2d flag, which must agree with the layout; a mismatch
      // would put the wrong number of coordinates into the vector.
      FE_ASSERT(pos.is2d);
      vector[k++] = pos.x;
      vector[k++] = pos.y;
    } else {
      FE_ASSERT(!pos.is2d);
      vector[k++] = pos.x;
    }
  }
  fePositionedChunkedStringFree(&positioned);
  *outVector = vector;
  return dimension;
}

// =============================================================================================
// Synthetic taps

namespace {

// The key a character is typed on: the character lower-cased alone in the layout's language,
// transliterated, and its first code point looked up. False when nothing is left to look up.
bool keyPositionOfCharacter(const FeKeyboardLayout* layout, UChar32 c, FePosition* out) {
  UChar single[3];
  if (feUTF16FromCodePoint(c, single) == 0) {
    return false;
  }
  UChar* lower = feUTF16ToLower(single, layout->language);
  UChar* typed = feKeyboardLayoutNorm(layout, lower);
  std::free(lower);
  bool found = false;
  int32_t length = u_strlen(typed);
  // Transliteration can leave an empty string, which has no key. When it yields several
  // characters, only the first decides the key.
  if (length > 0) {
    UChar32 first;
    int32_t i = 0;
    U16_NEXT(typed, i, length, first);
    found = feKeyboardLayoutGetPosition(layout, first, out);
  }
  std::free(typed);
  return found;
}

}  // namespace

FeUserInputGroup* feWordToInputGroup(const FeKeyboardLayout* layout, const char* word, const char* context,
                                     float spaceWeight) {
  UChar* utf16 = feUTF16FromUTF8(word);
  if (utf16 == nullptr) {
    return nullptr;
  }
  int32_t length = 0;
  // Decomposing first makes a letter and its accent separate taps: "é" gives one for "e" and one
  // for U+0301, and the accent becomes a precise tap if the layout has no key for it.
  UChar* decomposed = feUTF16ToNFDNorm(utf16, &length);
  std::free(utf16);

  // Sizes the group in code points, not units, because a surrogate pair is one tap. The loop must
  // step in the same way to fill it exactly, which the assertion at the end checks.
  int32_t numCodePoints = u_countChar32(decomposed, length);
  FeUserInputGroup* group = feUserInputGroupCreate(numCodePoints, context);
  int32_t inputGroupIndex = 0;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT(decomposed, i, length, c);
    FeUserInput* input = &group->inputs[inputGroupIndex++];
    input->spaceWeight = spaceWeight;
    feInputModifierClear(&input->modifier);
    FePosition pos;
    if (keyPositionOfCharacter(layout, c, &pos)) {
      input->pos = pos;
      input->preciseChar = 0;
      // Tested on the original character, because the key lookup has lower-cased its own copy: "A"
      // is placed on the key of "a" with shifted set to 1.
      input->modifier.shifted = feIsUpperCaseLetter(c) ? 1 : 0;
    } else {
      input->pos = FE_POSITION_NOT_ON_LAYOUT;
      // The character is kept as it was typed, case included, so `shifted` stays 0 here.
      input->preciseChar = c;
    }
  }
  FE_ASSERT(numCodePoints == inputGroupIndex);
  std::free(decomposed);
  return group;
}
